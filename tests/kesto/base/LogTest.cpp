/*
 * Changes the log's filter and on/off switch, runs a shutdown and checks that both are reset while
 * the capturing sink still receives lines.
 */
#include "kesto/base/Log.h"

#include <gtest/gtest.h>

#include "kesto/base/Shutdown.h"
#include "support/LogCapture.h"

using namespace KestoEngine;

namespace {

TEST(Log, AShutdownTurnsTheLogBackOnAtEveryLevelAndKeepsTheSink) {
  corvath_test::LogCapture log;
  Log::SetFilter(LogLevel::Error);
  Log::Info("dropped by the filter");
  Log::SetEnabled(false);
  Log::Error("dropped while off");
  EXPECT_TRUE(log.Lines().empty());

  Shutdown::Run();
  EXPECT_EQ(Log::Filter(), LogLevel::Info);
  EXPECT_TRUE(Log::Enabled());
  Log::Info("written");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "written");
}

}  // namespace
