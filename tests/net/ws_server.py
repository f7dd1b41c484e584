"""WebSocket peers for the network tests, on loopback.

Usage: ws_server.py MODE [CERT_DIR]. Prints "PORT PID" on its first line, then serves until its
parent process ends. Modes:
  echo       returns every received byte, re-cut into binary messages of random sizes, with a
             text message now and then (which the client must drop); prints "closed CODE" as
             each connection ends (1006 when it ended without a close frame)
  tls        echo over wss with a certificate for 127.0.0.1 made in CERT_DIR (ca.pem there)
  stall      accepts and never reads again
  closer     answers the first message with a close frame 4001 "bye"
  violate:N  completes the handshake by hand, then breaks the protocol in way N
  mute       takes the TCP connection and reads the handshake, but never answers it
  silent     completes the handshake by hand, then reads everything and answers nothing,
             pings included
"""
import asyncio
import base64
import hashlib
import os
import random
import ssl
import subprocess
import sys

import websockets

VIOLATIONS = [
    b"\xc2\x01x",                 # reserved bit set without an extension
    b"\x83\x00",                  # an unknown opcode
    b"\x80\x01x",                 # a continuation with nothing to continue
    b"\x89\x7e\x00\x7e" + b"p" * 126,  # a control frame longer than 125 bytes
    b"\x09\x00",                  # a fragmented control frame
    b"\x88\x01\x03",              # a close frame with a one-byte payload
    b"\x02\x01a\x82\x01b",        # a new message inside an unfinished one
]


IDLE = {"connections": 0, "since": 0.0}


def watch_parent():
    """Ends with the parent, or after 30 s with no connection (a test that failed early)."""
    parent = os.getppid()

    async def loop():
        loop = asyncio.get_running_loop()
        IDLE["since"] = loop.time()
        while os.getppid() == parent:
            if IDLE["connections"] == 0 and loop.time() - IDLE["since"] > 30:
                break
            await asyncio.sleep(0.2)
        os._exit(0)

    return loop()


def tracked(handler):
    async def run(*args):
        IDLE["connections"] += 1
        try:
            await handler(*args)
        finally:
            IDLE["connections"] -= 1
            IDLE["since"] = asyncio.get_running_loop().time()

    return run


async def echo(ws, path=None):
    try:
        await echo_all(ws)
    finally:
        print("closed", ws.close_code, flush=True)


async def echo_all(ws):
    rng = random.Random(7)
    pending = b""
    async for message in ws:
        if isinstance(message, str):
            continue
        pending += message
        while pending:
            cut = min(len(pending), rng.randint(1, 300))
            if rng.random() < 0.5 and len(pending) > cut:
                cut = len(pending)  # sometimes merge everything received so far
            await ws.send(pending[:cut])
            pending = pending[cut:]
            if rng.random() < 0.05:
                await ws.send("a text message in between")


async def stall(ws, path=None):
    await asyncio.Future()


async def closer(ws, path=None):
    await ws.recv()
    await ws.close(4001, "bye")


def make_certificates(folder):
    run = lambda *a: subprocess.run(a, check=True, capture_output=True, cwd=folder)
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
        "-subj", "/CN=Test Authority", "-keyout", "ca.key", "-out", "ca.pem")
    with open(os.path.join(folder, "ext.cnf"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\n")
    run("openssl", "req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
        "-keyout", "server.key", "-out", "server.csr")
    run("openssl", "x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
        "-CAcreateserial", "-days", "2", "-extfile", "ext.cnf", "-out", "server.pem")
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
    return ctx


def accept_key(request):
    key = b""
    for line in request.split(b"\r\n"):
        if line.lower().startswith(b"sec-websocket-key:"):
            key = line.split(b":", 1)[1].strip()
    return base64.b64encode(hashlib.sha1(key + b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11").digest())


def switch_protocols(request, writer):
    """Answers a WebSocket handshake by hand."""
    writer.write(b"HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                 b"Connection: Upgrade\r\nSec-WebSocket-Accept: " + accept_key(request) +
                 b"\r\n\r\n")


async def read_until_closed(reader):
    """Reads and drops what the client sends until it closes or drops the connection."""
    try:
        while await reader.read(4096):
            pass
    except ConnectionError:
        pass


async def violate(index, reader, writer):
    request = await reader.readuntil(b"\r\n\r\n")
    switch_protocols(request, writer)
    writer.write(VIOLATIONS[index])
    await writer.drain()
    await read_until_closed(reader)
    writer.close()


async def quiet(handshake, reader, writer):
    request = await reader.readuntil(b"\r\n\r\n")
    if handshake:
        switch_protocols(request, writer)
        await writer.drain()
    await read_until_closed(reader)
    print("hung up", flush=True)
    writer.close()


async def main():
    mode = sys.argv[1]
    asyncio.ensure_future(watch_parent())
    if mode in ("mute", "silent"):
        server = await asyncio.start_server(
            tracked(lambda r, w: quiet(mode == "silent", r, w)), "127.0.0.1", 0)
    elif mode.startswith("violate:"):
        index = int(mode.split(":")[1])
        server = await asyncio.start_server(tracked(lambda r, w: violate(index, r, w)),
                                            "127.0.0.1", 0)
    else:
        handler = {"echo": echo, "tls": echo, "stall": stall, "closer": closer}[mode]
        ctx = make_certificates(sys.argv[2]) if mode == "tls" else None
        server = await websockets.serve(tracked(handler), "127.0.0.1", 0, ssl=ctx, max_size=None,
                                        # Pings come often and must be answered within a second.
                                        ping_interval=0.05 if mode == "echo" else None,
                                        ping_timeout=1)
    port = server.sockets[0].getsockname()[1]
    print(port, os.getpid(), flush=True)
    await asyncio.Future()


if __name__ == "__main__":
    if sys.argv[1:] == ["count"]:
        print(len(VIOLATIONS))
        sys.exit(0)
    asyncio.run(main())
