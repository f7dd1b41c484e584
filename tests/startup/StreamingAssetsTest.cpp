// Packaged files are read through the player activity's asset manager: over JNI from the Java
// double's package, on the desktop from the streaming-assets folder. Bytes above 127 read as
// '?', and a file that is not there reads as "" with one error line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "kesto/base/Shutdown.h"
#include "kesto/java/DesktopJava.h"
#include "kesto/java/Java.h"
#include "kesto/scene/Application.h"
#include "startup/FilesUtility.h"
#include "support/JavaDouble.h"
#include "support/LogCapture.h"

namespace {

using RazEngine::StreamingAssets;
namespace fs = std::filesystem;

TEST(JniStreamingAssets, ReadsThePackageThroughTheActivity) {
  if (!test_support::UseJavaDouble()) GTEST_SKIP() << "no Java VM in this build";
  EXPECT_EQ(StreamingAssets::ReadAllText("file_list.txt"), "lua/login_ab\nAssetBundle/a\n");
  corvath_test::LogCapture log;
  EXPECT_EQ(StreamingAssets::ReadAllText("missing.txt"), "");
  EXPECT_EQ(log.Count("[StreamingAssets] ReadAllText: cannot read missing.txt"), 1);
}

TEST(DesktopStreamingAssets, ReadsTheStreamingFolderAsAscii) {
  const fs::path dir = fs::temp_directory_path() / "corvath-streaming-test";
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "sub" / "a.txt", std::ios::binary) << "ok \xe4\xb8\xad\n";
  KestoEngine::Application::SetPaths(dir.string(), dir.string(), dir.string());
  KestoEngine::Shutdown::Run();  // the asset manager is reached again, from this back end
  KestoEngine::Java::SetBackend(std::make_unique<KestoEngine::DesktopJava>());
  EXPECT_EQ(StreamingAssets::ReadAllText("sub/a.txt"), "ok ???\n");
  corvath_test::LogCapture log;
  EXPECT_EQ(StreamingAssets::ReadAllText("../a.txt"), "");
  EXPECT_EQ(StreamingAssets::ReadAllText("none.txt"), "");
  EXPECT_EQ(log.Count("cannot read"), 2);
  KestoEngine::Shutdown::Run();
  fs::remove_all(dir);
}

}  // namespace
