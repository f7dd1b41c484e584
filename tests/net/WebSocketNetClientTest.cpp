// The message client and its transport against python3-websockets peers on loopback.
#include <filesystem>
#include <random>

#include <poll.h>
#include <unistd.h>

#include "NetFixture.h"
#include "engine/RAZScheduler.h"
#include "net/ClientWebSocket.h"
#include "net/WebSocketManager.h"
#include "support/AllocationCounter.h"
#include "support/LogCapture.h"

namespace net_test {
namespace {

// Drives the message client from connect to close, in two ways. Most tests talk to a Python peer
// and run frames until the callback counters reach a value, since events are delivered as frames
// run. The dispatch tests connect to a port where nothing listens, write framed bytes straight
// into the client's receive buffer and call ProcessReadBuffer themselves, which makes a single
// pass exact. A few work on the WebSocket below the client, or count the live sockets in
// WebSocketManager, which all tests in the process share.
std::vector<uint8_t> Framed(const std::string& payload) {
  const uint32_t n = static_cast<uint32_t>(payload.size());
  std::vector<uint8_t> f(payload.size() + 4);
  for (int i = 0; i < 4; ++i) f[i] = static_cast<uint8_t>(n >> (8 * i));
  std::copy(payload.begin(), payload.end(), f.begin() + 4);
  return f;
}

// Payloads received, in order.
struct Collector {
  std::vector<std::string> got;
  // The delegate keeps a bare pointer to this Collector, so no message may be dispatched once the
  // Collector is gone.
  WebSocketNetClientExtensions::ReceiveMessageDelegate Delegate() {
    return WebSocketNetClientExtensions::ReceiveMessageDelegate(
        [this](MessageBuffer m, int32_t len) {
          EXPECT_EQ(m.length, len);
          got.emplace_back(reinterpret_cast<const char*>(m.bytes), static_cast<size_t>(len));
        });
  }
};

TEST_F(NetTest, PayloadsComeBackWholeAndInOrderHoweverTheServerCutsThem) {
  const int port = StartServer("echo");
  Counted c;
  Collector col;
  WebSocketNetClientExtensions::ListenMessage(c.client.get(), col.Delegate());
  c.Connect("127.0.0.1", port);
  ASSERT_TRUE(FramesUntil([&] { return c.opened == 1; }));
  // A fixed seed, so every run sends the same payloads. Lengths run from 0 to 699, which includes
  // empty messages, and the bytes take any value, zero included.
  std::mt19937 rng(3);
  std::vector<std::string> sent;
  for (int i = 0; i < 3000; ++i) {
    std::string p(rng() % 700, '\0');
    for (char& ch : p) ch = static_cast<char>(rng());
    if (i == 17) p.assign(70000, 'z');  // longer than one receive segment
    sent.push_back(p);
    // SendMsg takes the bare payload; the length prefix is not the caller's job, unlike with the
    // socket's SendAsync.
    c.client->SendMsg(std::vector<uint8_t>(p.begin(), p.end()));
  }
  ASSERT_TRUE(FramesUntil([&] { return col.got.size() >= sent.size(); }));
  // Compared as one bool, so a mismatch does not print thousands of binary payloads.
  EXPECT_TRUE(col.got == sent);
  EXPECT_EQ(c.disconnects, 0);
  c.client->Disconnect();
  ASSERT_TRUE(FramesUntil([&] { return c.disconnects == 1; }));
  c.client->Clear();
}

TEST_F(NetTest, TheDispatchBudgetSpreadsABacklog) {
  struct Case {
    int queued, dispatched;
  };
  // The cases fit a fifth of the backlog, rounded down, but no fewer than 10 and no more than 200
  // messages. 54 / 5 gives 10 and 55 / 5 gives 11; 2000 / 5 would be 400 and is held to 200. With
  // fewer than 10 queued, all go.
  for (Case k : {Case{1, 1}, Case{10, 10}, Case{54, 10}, Case{55, 11}, Case{2000, 200}}) {
    auto client = MakeRef<WebSocketNetClient>();
    client->Connect("127.0.0.1", 1, false);  // nothing listens; the buffer is fed by hand
    int calls = 0;
    client->ReceiveEvent +=
        WebSocketNetClient::ReceiveDelegate([&](MessageBuffer, int32_t) { ++calls; });
    for (int i = 0; i < k.queued; ++i) {
      auto f = Framed("m");
      client->GetReceiveBuffer()->WriteBuffer(f.data(), static_cast<int>(f.size()));
    }
    // Called directly with no frame run in between, so the count is that of one pass.
    client->ProcessReadBuffer();
    EXPECT_EQ(calls, k.dispatched) << k.queued;
    client->Clear();
  }
}

TEST_F(NetTest, DispatchAllocatesNothing) {
  auto client = MakeRef<WebSocketNetClient>();
  client->Connect("127.0.0.1", 1, false);
  long bytes = 0;
  client->ReceiveEvent +=
      WebSocketNetClient::ReceiveDelegate([&](MessageBuffer m, int32_t) { bytes += m.length; });
  for (int i = 0; i < 1000; ++i) {
    auto f = Framed(std::string(64, 'd'));
    client->GetReceiveBuffer()->WriteBuffer(f.data(), static_cast<int>(f.size()));
  }
  // Counting starts after the buffer is filled, so the test's own frames are left out. The loop
  // repeats because one pass may not empty a backlog of 1000.
  corvath_test::AllocationCounter allocations;
  while (client->GetReceiveBuffer()->MessageCount() > 0) client->ProcessReadBuffer();
  EXPECT_EQ(allocations.Count(), 0);
  EXPECT_EQ(bytes, 64000);
  client->Clear();
}

TEST_F(NetTest, BigFramesGrowThePayloadBufferAndThrowingHandlersAreLogged) {
  corvath_test::LogCapture log;
  auto client = MakeRef<WebSocketNetClient>();
  client->Connect("127.0.0.1", 1, false);
  std::vector<int> lengths;
  client->ReceiveEvent += WebSocketNetClient::ReceiveDelegate([&](MessageBuffer, int32_t n) {
    lengths.push_back(n);
    throw InvalidOperationException("handler failed");
  });
  // The first frame makes the payload buffer grow, the small one must not shrink it, and the third
  // fits without growing. That is why the "too long" line is logged once, and the size ends at
  // exactly 600000.
  for (size_t n : {600000u, 10u, 600000u}) {
    auto f = Framed(std::string(n, 'b'));
    client->GetReceiveBuffer()->WriteBuffer(f.data(), static_cast<int>(f.size()));
  }
  client->ProcessReadBuffer();
  // All three lengths arrive from a single call: an exception is caught around each message and
  // does not end the pass.
  EXPECT_EQ(lengths, (std::vector<int>{600000, 10, 600000}));
  EXPECT_EQ(client->MessageBufferSize(), 600000u);
  EXPECT_EQ(log.Count("receiveBuffer length too long, 600000 600000"), 1);
  EXPECT_EQ(log.Count("[NetClient]ProcessReadBuffer, Exception, "), 3);
  EXPECT_EQ(log.Count("handler failed"), 3);
  // Cleared twice on purpose: a second Clear on an already cleared client must do no harm.
  client->Clear();
  client->Clear();
}

TEST_F(NetTest, ClearOrReconnectFromAHandlerEndsThatTicksDispatch) {
  for (bool reconnect : {false, true}) {
    auto client = MakeRef<WebSocketNetClient>();
    client->Connect("127.0.0.1", 1, false);
    int calls = 0;
    // A bare pointer, since a counted reference stored in the client's own event would keep the
    // client alive through itself.
    WebSocketNetClient* raw = client.get();
    client->ReceiveEvent += WebSocketNetClient::ReceiveDelegate([&, raw](MessageBuffer, int32_t) {
      ++calls;
      if (reconnect)
        raw->Connect("127.0.0.1", 1, false);
      else
        raw->Clear();
    });
    // Five frames are few enough for one pass to dispatch them all, so a count of 1 shows that the
    // handler's call stopped the pass.
    for (int i = 0; i < 5; ++i) {
      auto f = Framed("x");
      raw->GetReceiveBuffer()->WriteBuffer(f.data(), static_cast<int>(f.size()));
    }
    raw->ProcessReadBuffer();
    EXPECT_EQ(calls, 1);
    // At most one in both rounds: a reconnect must take the old socket out of the manager and not
    // just add a new one.
    EXPECT_LE(WebSocketManager::Instance()->Count(), 1u);
    raw->Clear();
  }
}

TEST_F(NetTest, FailuresAndClosesEachGiveOneDisconnect) {
  const int port = StartServer("closer");
  Counted closed, refused;
  closed.Connect("127.0.0.1", port);
  refused.Connect("127.0.0.1", 1);
  ASSERT_TRUE(FramesUntil([&] { return closed.opened == 1; }));
  // This peer closes when it receives a message, so the close comes after a completed open.
  closed.client->SendMsg({1, 2, 3});
  ASSERT_TRUE(FramesUntil([&] { return closed.disconnects == 1 && refused.disconnects == 1; }));
  // A failed connect does not reach the connect callback at all, not even with false; the
  // disconnect callback is its one signal.
  EXPECT_EQ(refused.opened, 0);
  // Extra frames give a second, wrong disconnect time to show up.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(closed.disconnects + refused.disconnects, 2);
  // Closed: sends pass to the socket, which drops them.
  closed.client->SendMsg({1});
  closed.client->Clear();
  refused.client->Clear();
}

TEST_F(NetTest, APortOutsideItsRangeIsABadAddressNotAnotherPort) {
  const int port = StartServer("echo");
  Counted wrapped, negative;
  // Cut to 16 bits, both numbers would be the echo server's own port: 40000 + 65536 = 105536 wraps
  // back to 40000. A client that wrapped them would open, so the test needs a server that really
  // listens there.
  wrapped.Connect("127.0.0.1", port + 65536);
  negative.Connect("127.0.0.1", port - 65536);
  ASSERT_TRUE(FramesUntil([&] { return wrapped.disconnects == 1 && negative.disconnects == 1; }));
  EXPECT_EQ(wrapped.opened + negative.opened, 0);
  wrapped.client->Clear();
  negative.client->Clear();
}

// The events one socket delivers, as "open", "error:MESSAGE" and "close:CODE:REASON".
struct SocketEvents {
  Ref<WebSocket> socket;
  std::vector<std::string> seen;
  // The handlers go on before ConnectAsync, so no event can pass unseen. They hold a pointer to
  // this object, which must therefore stay where it is while the socket can still deliver.
  SocketEvents(const std::string& address)
      : socket(MakeRef<WebSocket>(address, MakeRef<ReceiveBuffer>())) {
    socket->OnOpen += WebSocketHandler<OpenEventArgs>(
        [this](WebSocket*, const OpenEventArgs&) { seen.push_back("open"); });
    socket->OnError += WebSocketHandler<ErrorEventArgs>(
        [this](WebSocket*, const ErrorEventArgs& e) { seen.push_back("error:" + e.Message); });
    socket->OnClose +=
        WebSocketHandler<CloseEventArgs>([this](WebSocket*, const CloseEventArgs& e) {
          // Holds for each close seen here, the server's own close with a code and reason
          // included.
          EXPECT_FALSE(e.WasClean);
          seen.push_back("close:" + std::to_string(e.Code) + ":" + e.Reason);
        });
    socket->ConnectAsync();
  }
};

TEST_F(NetTest, ASocketReportsFailuresAsAnErrorThenA1006CloseAndPassesTheServersClose) {
  SocketEvents refused("ws://127.0.0.1:1");
  ASSERT_TRUE(FramesUntil([&] { return refused.seen.size() >= 2; }));
  ASSERT_EQ(refused.seen.size(), 2u);
  ASSERT_EQ(refused.seen[0].rfind("error:", 0), 0u);
  // Dropping the 6 characters of "error:" leaves the message, which the close repeats as its
  // reason. 1006 is the protocol's code for a connection that ended without a close frame.
  EXPECT_EQ(refused.seen[1], "close:1006:" + refused.seen[0].substr(6));

  const int port = StartServer("closer");
  SocketEvents closed("ws://127.0.0.1:" + std::to_string(port));
  ASSERT_TRUE(FramesUntil([&] { return closed.seen.size() == 1; }));
  closed.socket->SendAsync({1});
  ASSERT_TRUE(FramesUntil([&] { return closed.seen.size() >= 2; }));
  // A close sent by the server brings its own code and reason and has no error event before it,
  // unlike a failure.
  EXPECT_EQ(closed.seen, (std::vector<std::string>{"open", "close:4001:bye"}));
  EXPECT_EQ(WebSocketManager::Instance()->Count(), 0u);  // a delivered close leaves the pump
}

// A server that never answers the handshake fails the connect; one that goes silent after it is
// dropped once it stops answering pings; one that answers pings but says nothing stays.
TEST_F(NetTest, SilentServersAreReportedAndOnesThatAnswerPingsStay) {
  // Set before any socket exists, and short so that the silent peers are dropped within seconds.
  // The limit is static, shared by all sockets, so the last line of the test puts the default
  // back.
  ClientWebSocket::SetSilenceLimit(2);
  const std::string mute = "ws://127.0.0.1:" + std::to_string(StartServer("mute"));
  const std::string answers = "ws://127.0.0.1:" + std::to_string(StartServer("stall"));
  const std::string silent = "ws://127.0.0.1:" + std::to_string(StartServer("silent"));
  SocketEvents noHandshake(mute), pinged(answers), gone(silent);
  // Sending waits for the open of this one socket; the mute peer must not open at all, and its
  // failure is collected below.
  ASSERT_TRUE(FramesUntil([&] { return gone.seen.size() == 1; }));
  for (int i = 0; i < 50; ++i) gone.socket->SendAsync({1, 2, 3});  // sends pile up unanswered
  // Two events for the failed handshake, error and close; three for the silent peer, whose open
  // came first.
  ASSERT_TRUE(FramesUntil([&] { return noHandshake.seen.size() >= 2 && gone.seen.size() >= 3; }));
  const std::string handshake = "did not answer the WebSocket handshake within 2 s";
  ASSERT_EQ(noHandshake.seen.size(), 2u);
  EXPECT_NE(noHandshake.seen[0].find(handshake), std::string::npos) << noHandshake.seen[0];
  EXPECT_EQ(noHandshake.seen[1], "close:1006:" + noHandshake.seen[0].substr(6));
  ASSERT_EQ(gone.seen.size(), 3u);
  EXPECT_EQ(gone.seen[0], "open");
  EXPECT_NE(gone.seen[1].find("the peer did not answer for 2 s"), std::string::npos)
      << gone.seen[1];
  EXPECT_EQ(gone.seen[2], "close:1006:" + gone.seen[1].substr(6));
  // Another silent stretch as long again: the peer that answers pings is still there.
  SocketEvents later(silent);
  ASSERT_TRUE(FramesUntil([&] { return later.seen.size() >= 3; }));
  EXPECT_EQ(pinged.seen, std::vector<std::string>{"open"});
  ClientWebSocket::SetSilenceLimit(ClientWebSocket::kDefaultSilenceSeconds);
}

TEST_F(NetTest, EveryProtocolViolationEndsInOneDisconnect) {
  // In this mode the script prints how many violations it knows, so the loop below follows the
  // script's list without a number kept here.
  FILE* count = popen(
      ("/usr/bin/python3 " + std::string(CORVATH_SOURCE_DIR) + "/tests/net/ws_server.py count")
          .c_str(),
      "r");
  int n = 0;
  ASSERT_EQ(fscanf(count, "%d", &n), 1);
  pclose(count);
  for (int v = 0; v < n; ++v) {
    const int port = StartServer("violate:" + std::to_string(v));
    Counted c;
    c.Connect("127.0.0.1", port);
    // Waits on the disconnect alone, because a violation may come during the handshake or after
    // the open.
    ASSERT_TRUE(FramesUntil([&] { return c.disconnects >= 1; })) << "violation " << v;
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(c.disconnects, 1) << "violation " << v;
    c.client->Clear();
    // Each round stops its own peer, so that they do not pile up until the end. The signal goes
    // first because pclose waits for the process to exit.
    kill(serverPid, SIGTERM);
    pclose(server);
    // With both fields reset, the next StartServer does not file this peer under the earlier ones
    // and TearDown does not close it a second time.
    server = nullptr;
    serverPid = 0;
  }
}

TEST_F(NetTest, WssVerifiesTheCertificateAndTheHostName) {
  // Of this process alone: another run on the machine makes its own authority.
  const std::string dir = testing::TempDir() + "/corvath-wss-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  // Started before ca.pem is named below: the test does not write that file itself, it only hands
  // the peer the directory, and StartServer returns once the peer has printed its port.
  const int port = StartServer("tls", dir);
  ClientWebSocket::SetTrustedAuthorities(dir + "/ca.pem");
  Counted good, wrongName;
  Collector col;
  WebSocketNetClientExtensions::ListenMessage(good.client.get(), col.Delegate());
  good.Connect("127.0.0.1", port, true);
  // The certificate names only 127.0.0.1. Where "localhost" does not resolve (a bare system
  // with no hosts file) the connection fails before the handshake: dropped all the same.
  wrongName.Connect("localhost", port, true);
  ASSERT_TRUE(FramesUntil([&] { return good.opened == 1 && wrongName.disconnects == 1; }))
      << good.opened << good.disconnects << wrongName.opened << wrongName.disconnects;
  // A round trip shows that data passes over the encrypted connection, not just that the handshake
  // ended well.
  good.client->SendMsg({'h', 'i'});
  ASSERT_TRUE(FramesUntil([&] { return col.got.size() == 1; }));
  EXPECT_EQ(col.got[0], "hi");
  EXPECT_EQ(wrongName.opened, 0);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(wrongName.disconnects, 1);
  ClientWebSocket::SetTrustedAuthorities("");
  good.client->Clear();
  wrongName.client->Clear();
  std::filesystem::remove_all(dir);
}

TEST_F(NetTest, AServerThatStopsReadingStallsNoFrame) {
  const int port = StartServer("stall");
  Counted c;
  c.Connect("127.0.0.1", port);
  ASSERT_TRUE(FramesUntil([&] { return c.opened == 1; }));
  // 400 sends of 256 KiB make 100 MiB. A SendMsg that waited for the peer to read would hang the
  // loop here.
  const std::vector<uint8_t> chunk(256 * 1024, 7);
  // Far more than the socket buffers hold: every call returns, and frames go on.
  for (int i = 0; i < 400; ++i) {
    c.client->SendMsg(chunk);
    Frame();
  }
  EXPECT_EQ(c.disconnects, 0);
  // The engine's shutdown (TearDown) ends the stalled connection and joins its tasks.
}

TEST_F(NetTest, ARestartDisposesTheSocketAndClearStaysQuiet) {
  const int port = StartServer("echo");
  Counted c;
  c.Connect("127.0.0.1", port);
  ASSERT_TRUE(FramesUntil([&] { return c.opened == 1; }));
  EXPECT_EQ(WebSocketManager::Instance()->Count(), 1u);
  // Sent before the scheduler is disposed, so that the echo comes back to a client that no longer
  // listens.
  c.client->SendMsg({'e', 'c', 'h', 'o'});
  RazEngine::Modules::RAZScheduler::Instance().Dispose();  // as the restart does
  // The echo arrives at a client whose listener is gone: the socket is disposed.
  ASSERT_TRUE(FramesUntil([&] { return WebSocketManager::Instance()->Count() == 0; }));
  // The client has let go of the socket as well, so the Clear below runs with none and must not
  // throw.
  EXPECT_EQ(c.client->GetSocket(), nullptr);
  EXPECT_NO_THROW(c.client->Clear());
}

// A game's client goes with its Lua state at a restart: its connection must not stay open, each
// one holding a platform socket and two tasks, until the server ends it.
TEST_F(NetTest, AClientThatGoesClosesItsConnection) {
  const int port = StartServer("echo");
  {
    // Counted holds the one reference to the client, so the end of this scope destroys it with the
    // connection still open and no Disconnect or Clear called.
    Counted c;
    c.Connect("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return c.opened == 1; }));
    c.client->SendMsg({'b', 'y', 'e'});
  }
  // The server sees the connection end with a close frame, before the engine's shutdown.
  char line[64] = {};
  ASSERT_NE(fgets(line, sizeof line, server), nullptr);  // the rest of the line with the port
  // Polled without waiting, between frames: a blocking read here would stop the frames that the
  // closing connection may need.
  ASSERT_TRUE(FramesUntil([&] {
    pollfd said{fileno(server), POLLIN, 0};
    return poll(&said, 1, 0) > 0;
  }));
  ASSERT_NE(fgets(line, sizeof line, server), nullptr);
  // 1000 is the protocol's normal closure, so the peer got a proper close frame and not a dropped
  // connection.
  EXPECT_STREQ(line, "closed 1000\n");
}

TEST_F(NetTest, ASecondConnectRetiresTheFirstSocketAndKeepsTheHandlers) {
  const int port = StartServer("echo");
  Counted c;
  Collector col;
  WebSocketNetClientExtensions::ListenMessage(c.client.get(), col.Delegate());
  c.Connect("127.0.0.1", port);
  c.Connect("127.0.0.1", port);
  // Checked before any frame has run: Connect itself takes the first socket out.
  EXPECT_EQ(WebSocketManager::Instance()->Count(), 1u);
  ASSERT_TRUE(FramesUntil([&] { return c.opened == 1; }));
  c.client->SendMsg({'x'});
  ASSERT_TRUE(FramesUntil([&] { return col.got.size() == 1; }));
  for (int i = 0; i < 20; ++i) Frame();
  // One open for two Connect calls: the second callback replaces the first instead of joining it,
  // and the retired socket reports neither an open nor a disconnect.
  EXPECT_EQ(c.opened, 1);
  EXPECT_EQ(c.disconnects, 0);
  c.client->Clear();
}

TEST_F(NetTest, ASocketTakenOffItsClientOutlivesTheClientQuietly) {
  const int port = StartServer("echo");
  Ref<WebSocket> socket;
  {
    Counted c;
    c.Connect("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return c.opened == 1; }));
    socket = c.client->GetSocket();
    // From here the client no longer owns the socket, so its end does not close it. The socket
    // lives on through the local reference, and its events must not reach the destroyed client.
    c.client->SetSocket(nullptr);  // as a script may, through the writable variable
  }
  // The client is gone; its old socket still delivers a message and a close to no one.
  socket->SendAsync(Framed("late"));
  socket->CloseAsync();
  ASSERT_TRUE(FramesUntil([&] { return WebSocketManager::Instance()->Count() == 0; }));
}

TEST_F(NetTest, ACloseAskedWhileConnectingGoesOutOnOpen) {
  const int port = StartServer("echo");
  Counted c;
  c.Connect("127.0.0.1", port);
  // No frame has run since Connect, so the open has not been reported yet. The request must be
  // kept and not lost, or the wait below would run out.
  c.client->Disconnect();
  ASSERT_TRUE(FramesUntil([&] { return c.disconnects == 1; }));
  c.client->Clear();
}

}  // namespace
}  // namespace net_test
