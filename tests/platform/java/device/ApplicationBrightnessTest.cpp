// The application's brightness goes to the activity's window attributes on the UI thread: set
// there through the JNI back end, and a failure there stays there (logged, not raised).
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "kesto/base/Shutdown.h"
#include "kesto/java/DesktopJava.h"
#include "kesto/java/Java.h"
#include "platform/java/device/ApplicationBrightness.h"
#include "support/JavaDouble.h"
#include "support/LogCapture.h"

namespace {

using namespace KestoEngine;
using Corvath::ApplicationBrightness;

TEST(JniApplicationBrightness, TheUiThreadSetsTheWindowAttributes) {
  if (!test_support::UseJavaDouble()) GTEST_SKIP() << "no Java VM in this build";
  auto player = Java::FindClass(kJavaPlayerClass);
  auto activity = Java::GetStaticField(*player, "currentActivity", JavaResult::Object).Object();
  auto window = Java::Call(*activity, "getWindow", {}, JavaResult::Object).Object();
  ApplicationBrightness::SetApplicationBrightnessTo(0.3f);
  // The double's UI thread writes "applied" once setAttributes has run.
  while (Java::GetField(*window, "applied", JavaResult::Float).Float() != 0.3f)
    std::this_thread::yield();
  ApplicationBrightness::SetApplicationBrightnessTo(-1.0f);
  while (Java::GetField(*window, "applied", JavaResult::Float).Float() != -1.0f)
    std::this_thread::yield();
}

TEST(DesktopApplicationBrightness, AFailureOnTheUiThreadIsLoggedThere) {
  corvath_test::LogCapture log;
  auto desktop = std::make_unique<DesktopJava>();
  DesktopJava* d = desktop.get();
  Java::SetBackend(std::move(desktop));
  EXPECT_NO_THROW(ApplicationBrightness::SetApplicationBrightnessTo(0.5f));
  d->Settle();
  EXPECT_EQ(log.Count("[ApplicationBrightness] 0.5 was not applied"), 1) << log.Lines().size();
  Shutdown::Run();
}

}  // namespace
