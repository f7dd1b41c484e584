// The development server's relay in a server context of its own, with game-message clients.
#include <libwebsockets.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <thread>

#include "app/serve/ContentServer.h"
#include "app/serve/Relay.h"
#include "net/NetFixture.h"

namespace relay_test {
namespace {

using namespace net_test;

int Http(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len) {
  return lws_callback_http_dummy(wsi, reason, user, in, len);
}

// A server on a free loopback port: a plain HTTP protocol first, the relay made the default by
// its vhost options, serviced on a thread of its own.
class RelayServer {
 public:
  RelayServer() {
    protocols_[0] = lws_protocols{"http", &Http, 0, 0, 0, nullptr, 0};
    protocols_[1] = Corvath::Serve::RelayProtocol();
    protocols_[2] = lws_protocols{};
    lws_context_creation_info info{};
    info.port = 0;
    info.iface = "127.0.0.1";
    info.protocols = protocols_;
    info.pvo = Corvath::Serve::RelayVhostOptions();
    info.gid = -1;
    info.uid = -1;
    lws_set_log_level(LLL_ERR, nullptr);
    context_ = lws_create_context(&info);
    if (!context_) return;
    port_ = lws_get_vhost_listen_port(lws_get_vhost_by_name(context_, "default"));
    thread_ = std::thread([this] {
      while (!stop_) lws_service(context_, 0);
    });
  }
  ~RelayServer() {
    stop_ = true;
    lws_cancel_service(context_);
    if (thread_.joinable()) thread_.join();
    if (context_) lws_context_destroy(context_);
  }
  int Port() const { return port_; }

 private:
  lws_protocols protocols_[3];
  lws_context* context_ = nullptr;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A client that keeps what it receives: the first payload byte names the sender.
struct Peer : Counted {
  std::map<char, std::vector<std::string>> got;
  size_t total = 0;
  Peer() {
    WebSocketNetClientExtensions::ListenMessage(
        client.get(),
        WebSocketNetClientExtensions::ReceiveMessageDelegate([this](MessageBuffer m, int32_t len) {
          std::string p(reinterpret_cast<const char*>(m.bytes), len);
          got[p.empty() ? '?' : p[0]].push_back(p);
          ++total;
        }));
  }
};

class Relay : public NetTest {};

TEST_F(Relay, EveryMessageReachesEveryClientWholeAndInTheSendersOrder) {
  RelayServer server;
  ASSERT_GT(server.Port(), 0);
  Peer peers[3];
  for (auto& p : peers) p.Connect("127.0.0.1", server.Port());
  ASSERT_TRUE(FramesUntil(
      [&] { return peers[0].opened == 1 && peers[1].opened == 1 && peers[2].opened == 1; }));
  std::map<char, std::vector<std::string>> sent;
  for (int i = 0; i < 100; ++i) {
    for (int k = 0; k < 3; ++k) {
      const char who = static_cast<char>('a' + k);
      // One message far larger than a receive piece, to be assembled before it is relayed.
      std::string p = std::string(1, who) + std::to_string(i) +
                      std::string(i == 50 ? 200 * 1024 : i % 7, static_cast<char>('0' + k));
      sent[who].push_back(p);
      peers[k].client->SendMsg(std::vector<uint8_t>(p.begin(), p.end()));
    }
  }
  ASSERT_TRUE(FramesUntil(
      [&] { return peers[0].total >= 300 && peers[1].total >= 300 && peers[2].total >= 300; }));
  for (auto& p : peers) {
    EXPECT_EQ(p.total, 300u);
    EXPECT_TRUE(p.got == sent);
  }
  // A client that leaves is forgotten; the others go on.
  peers[2].client->Disconnect();
  ASSERT_TRUE(FramesUntil([&] { return peers[2].disconnects == 1; }));
  peers[0].client->SendMsg({'a', '!'});
  ASSERT_TRUE(FramesUntil([&] { return peers[1].total == 301 && peers[0].total == 301; }));
  EXPECT_EQ(peers[2].total, 300u);
  for (auto& p : peers) p.client->Clear();
}

TEST_F(Relay, AClientSendingAnOversizeMessageIsClosedAndTheOthersStay) {
  RelayServer server;
  Peer big, other;
  big.Connect("127.0.0.1", server.Port());
  other.Connect("127.0.0.1", server.Port());
  ASSERT_TRUE(FramesUntil([&] { return big.opened == 1 && other.opened == 1; }));
  big.client->SendMsg(std::vector<uint8_t>(Corvath::Serve::kRelayMaxMessage + 1, 'x'));
  ASSERT_TRUE(FramesUntil([&] { return big.disconnects == 1; }));
  other.client->SendMsg({'o', 'k'});
  ASSERT_TRUE(FramesUntil([&] { return other.total == 1; }));
  EXPECT_EQ(other.got['o'][0], "ok");
  EXPECT_EQ(other.disconnects, 0);
  EXPECT_EQ(big.total, 0u);
  big.client->Clear();
  other.client->Clear();
}

TEST_F(Relay, TextMessagesAreNotRelayed) {
  RelayServer server;
  // A python3-websockets client sends a text and then a binary message and reports the first
  // message that comes back.
  const std::string cmd =
      "/usr/bin/python3 -c '\n"
      "import asyncio, sys, websockets\n"
      "async def main():\n"
      "    async with websockets.connect(sys.argv[1]) as ws:\n"
      "        await ws.send(\"text\")\n"
      "        await ws.send(b\"bin\")\n"
      "        print(repr(await asyncio.wait_for(ws.recv(), 20)))\n"
      "asyncio.run(main())' ws://127.0.0.1:" +
      std::to_string(server.Port());
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char line[256] = {};
  const bool read = fgets(line, sizeof line, p) != nullptr;
  pclose(p);
  ASSERT_TRUE(read);
  EXPECT_STREQ(line, "b'bin'\n");
}

}  // namespace
}  // namespace relay_test

namespace relay_test {
namespace {

// The content server carries the relay beside its HTTP service.
TEST_F(Relay, TheContentServerRelaysToo) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("corvath-relay-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Corvath::App::ContentServer server({dir, 0, true});
  server.Start();
  std::thread thread([&] { server.Run(); });
  Peer a, b;
  a.Connect("127.0.0.1", server.Port());
  b.Connect("127.0.0.1", server.Port());
  ASSERT_TRUE(FramesUntil([&] { return a.opened == 1 && b.opened == 1; }));
  a.client->SendMsg({'a', '1'});
  ASSERT_TRUE(FramesUntil([&] { return a.total == 1 && b.total == 1; }));
  EXPECT_EQ(b.got['a'][0], "a1");
  a.client->Clear();
  b.client->Clear();
  server.Stop();
  thread.join();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace relay_test
