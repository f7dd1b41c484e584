// A running engine facade (so the client's frame listener ticks) and a WebSocket peer written
// with python3-websockets, started on loopback for the test and stopped after it.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/RAZEngine.h"
#include "kesto/base/Shutdown.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "net/WebSocketNetClient.h"

namespace net_test {

using namespace KestoEngine;
using namespace RazEngine::WebGL;

class NetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Register("net-test", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("net-test");
    ASSERT_TRUE(RazEngine::RAZEngine::IsEngineRunning());
  }
  void TearDown() override {
    Shutdown::Run();  // ends every connection and joins the socket tasks
    for (auto& [file, pid] : earlier) StopServer(file, pid);
    StopServer(server, serverPid);
  }

  // Starts the peer in `mode`; returns its port. `server` is the last one started.
  int StartServer(const std::string& mode, const std::string& certDir = "") {
    if (server) earlier.emplace_back(server, serverPid);
    const std::string cmd = "exec /usr/bin/python3 " + std::string(CORVATH_SOURCE_DIR) +
                            "/tests/net/ws_server.py " + mode + " " + certDir;
    server = popen(cmd.c_str(), "r");
    int port = 0;
    if (!server || fscanf(server, "%d %d", &port, &serverPid) != 2) ADD_FAILURE() << cmd;
    return port;
  }
  static void StopServer(FILE* file, int pid) {
    if (pid > 0) kill(pid, SIGTERM);
    if (file) pclose(file);
  }

  void Frame() {
    clock.time += 1.0 / 60;
    clock.realTime = clock.unscaledTime = clock.time;
    FrameLoop::RunFrame(clock);
  }
  // Runs frames until `done` holds; false when it never did (about a minute of frames).
  bool FramesUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 60000; ++i) {
      if (done()) return true;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  FILE* server = nullptr;
  int serverPid = 0;
  std::vector<std::pair<FILE*, int>> earlier;  // servers started before `server`
  FrameClock clock;
};

// A client whose connect and disconnect callbacks count.
struct Counted {
  Ref<WebSocketNetClient> client = MakeRef<WebSocketNetClient>();
  int opened = 0;
  int disconnects = 0;
  Counted() {
    WebSocketNetClientExtensions::ListenDisconnect(
        client.get(), WebSocketNetClient::DisconnectDelegate([this] { ++disconnects; }));
  }
  void Connect(const std::string& host, int port, bool wss = false) {
    client->Connect(host, port, wss, WebSocketNetClient::ConnectDelegate([this](bool ok) {
                      EXPECT_TRUE(ok);
                      ++opened;
                    }));
  }
};

}  // namespace net_test
