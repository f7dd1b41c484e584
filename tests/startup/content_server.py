#!/usr/bin/python3
# A content server for the start-up tests, on the standard library's HTTP server: it serves the
# files of a folder and keeps a log of what was asked. Prints "PORT PID" when ready.
#   /__requests        the request paths so far, one a line (the log's own paths excluded)
#   /__reports         the bodies of the POSTs so far, one a line
#   /__fail/...        status 500 with the body "fail body"
#   /__stall/PATH      held until /__release, then served as PATH
import http.server
import os
import sys
import threading

root = sys.argv[1]
requests = []
reports = []
lock = threading.Lock()
release = threading.Event()


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=root, **kwargs)

    def log_message(self, *args):
        pass

    def reply(self, status, body):
        data = body.encode()
        self.send_response(status)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.path == "/__requests":
            with lock:
                return self.reply(200, "".join(p + "\n" for p in requests))
        if self.path == "/__reports":
            with lock:
                return self.reply(200, "".join(r + "\n" for r in reports))
        if self.path == "/__release":
            release.set()
            return self.reply(200, "released")
        with lock:
            requests.append(self.path)
        if self.path.startswith("/__fail/"):
            return self.reply(500, "fail body")
        if self.path.startswith("/__stall/"):
            release.wait()
            self.path = self.path[len("/__stall"):]
        return super().do_GET()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("latin-1")
        with lock:
            requests.append("POST " + self.path)
            reports.append(self.headers.get("Content-Type", "") + " " + body)
        self.reply(200, "ok")


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], os.getpid(), flush=True)
server.serve_forever()
