// A clean engine for each web request test, frames to run while requests go on, and the local
// servers the requests talk to (started once for all tests).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "LocalServer.h"
#include "kesto/base/Shutdown.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "kesto/web/WebRequest.h"

namespace web_test {

using namespace KestoEngine;

class WebTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TempFolder>();
    server_ = std::make_unique<LocalServer>(folder_->Path());
  }
  static void TearDownTestSuite() {
    server_.reset();
    folder_.reset();
  }
  void TearDown() override { Shutdown::Run(); }

  static std::string Url(const std::string& path) { return server_->Url(path); }
  static const TempFolder& Folder() { return *folder_; }

  // One frame; returns how long it took to run.
  std::chrono::duration<double> Frame() {
    clock_.time += 0.02;
    clock_.unscaledTime += 0.02;
    clock_.realTime += 0.02;
    const auto start = std::chrono::steady_clock::now();
    FrameLoop::RunFrame(clock_);
    ++frames_;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took > longestFrame_) longestFrame_ = took;
    return took;
  }
  // Runs frames until the condition holds; false when it does not within a generous count of
  // frames (each paced by a short pause, as real frames are).
  template <class Condition>
  bool RunUntil(Condition done) {
    for (int i = 0; i < 20000; ++i) {
      if (done()) return true;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  bool RunUntilDone(const Ref<WebRequest>& request) {
    return RunUntil([&] { return request->IsDone(); });
  }
  // Sends a GET and runs frames until it is done.
  Ref<WebRequest> Fetch(const std::string& url, int timeout = 30) {
    Ref<WebRequest> request = WebRequest::Get(url);
    request->SetTimeout(timeout);
    request->SendWebRequest();
    EXPECT_TRUE(RunUntilDone(request)) << url;
    return request;
  }

  FrameClock clock_;
  int frames_ = 0;
  std::chrono::duration<double> longestFrame_{0};

 private:
  static inline std::unique_ptr<TempFolder> folder_;
  static inline std::unique_ptr<LocalServer> server_;
};

}  // namespace web_test
