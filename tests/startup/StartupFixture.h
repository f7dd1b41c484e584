// The start-up against a content server written with Python's standard library: a running
// engine facade, a temporary content folder served on loopback, a persistent data directory,
// and frames run on demand (the bundle cache's writer among them, as the game root runs it).
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/digests/Digest.h"
#include "engine/RAZEngine.h"
#include "kesto/assets/BundleWriter.h"
#include "kesto/base/Shutdown.h"
#include "kesto/scene/Application.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "kesto/web/WebRequest.h"
#include "startup/WebGLLoadCache.h"

namespace startup_test {

namespace fs = std::filesystem;
using namespace KestoEngine;

inline std::string Md5Hex(std::string_view bytes) {
  std::string out;
  for (uint8_t b : Corvath::ComputeMd5(bytes)) out += fmt::format("{:02x}", b);
  return out;
}

struct PackedBundle {
  std::string name, md5;
  std::string bytes;
  int count = 0;
  std::string Line() const { return fmt::format("{} {} {} {}", name, md5, bytes.size(), count); }
};

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = fs::temp_directory_path() /
           fmt::format("corvath-startup-{}-{}", ::getpid(),
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    served = base / "served";
    data = base / "data";
    fs::create_directories(served);
    fs::create_directories(base / "streaming");
    std::ofstream(base / "streaming" / "file_list.txt");
    Application::SetPaths(base.string(), (base / "streaming").string(), data.string());
    SceneManager::Register("startup-test", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("startup-test");
    ASSERT_TRUE(RazEngine::RAZEngine::IsEngineRunning());
    const std::string cmd = "exec /usr/bin/python3 " + std::string(CORVATH_SOURCE_DIR) +
                            "/tests/startup/content_server.py " + served.string();
    server = popen(cmd.c_str(), "r");
    if (!server || fscanf(server, "%d %d", &port, &serverPid) != 2) FAIL() << cmd;
    url = fmt::format("http://127.0.0.1:{}", port);
  }
  void TearDown() override {
    Shutdown::Run();
    if (serverPid > 0) kill(serverPid, SIGTERM);
    if (server) pclose(server);
    std::error_code ec;
    fs::remove_all(base, ec);
  }

  void Frame() {
    clock.time += 1.0 / 60;
    clock.realTime = clock.unscaledTime = clock.time;
    FrameLoop::RunFrame(clock);
    RazEngine::WebGL::WebGLLoadCache::Update();
    ++frames;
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

  // A GET of the server's own log pages, through the engine's requests.
  std::string Fetch(const std::string& path) {
    Ref<WebRequest> r = WebRequest::Get(url + path);
    r->SendWebRequest();
    EXPECT_TRUE(FramesUntil([&] { return r->IsDone(); }));
    return r->GetText();
  }
  // The paths requested so far, in order.
  std::vector<std::string> Requests() {
    std::vector<std::string> lines;
    std::string text = Fetch("/__requests");
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }
  int CountRequests(const std::string& part) {
    int n = 0;
    for (auto& r : Requests()) n += r.find(part) != std::string::npos;
    return n;
  }

  void WriteServed(const std::string& relative, std::string_view bytes) {
    fs::create_directories((served / relative).parent_path());
    std::ofstream(served / relative, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // A bundle of scripts ("name.lua" -> text), written below LuaAssetBundle/ (Lua bundles) or at
  // the top (others) under its name and MD5.
  PackedBundle Bundle(const std::string& name, const std::map<std::string, std::string>& files) {
    BundleWriter w(name);
    for (auto& [path, text] : files) w.Add(path, text);
    auto bytes = w.Finish();
    PackedBundle b{name, "", std::string(bytes.begin(), bytes.end()),
                   static_cast<int>(files.size())};
    b.md5 = Md5Hex(b.bytes);
    const bool lua = name.starts_with("lua/");
    WriteServed((lua ? "LuaAssetBundle/" : "") + name + "_" + b.md5, b.bytes);
    return b;
  }
  // The init-query reply, the version text, the manifest and the list.
  void Layout(const std::vector<PackedBundle>& bundles, const std::string& manifest = "M = 1",
              const std::string& extraReply = "") {
    WriteServed("init-query.php",
                fmt::format(R"({{"param_list":{{"update_url":"{}","report_url":"{}/report"{}}},)"
                            R"("version_info":{{"assets_info":{{"version":""}}}}}})",
                            url, url, extraReply));
    WriteServed("version.txt", "3_7");
    WriteServed("AssetBundle.lua_3.txt", manifest);
    std::string list;
    for (auto& b : bundles) list += b.Line() + "\n";
    WriteServed("LuaAssetBundle/lua_md5_list.txt_7", list);
  }

  fs::path base, served, data;
  FILE* server = nullptr;
  int serverPid = 0;
  int port = 0;
  std::string url;
  FrameClock clock;
  int frames = 0;
};

}  // namespace startup_test
