// The fixed parts of the step reports: step ids and the channel's number.
#include "host/loading/ReportMgr.h"

#include <gtest/gtest.h>

namespace {

using Corvath::ReportMgr;

TEST(ReportMgr, StepIdsAndChannelNumbers) {
  const std::pair<const char*, int> steps[] = {
      {"query_suc", 9000},        {"minifest_start", 9002},
      {"minifest_fail", 9003},    {"minifest_suc", 9004},
      {"md5_start", 9005},        {"md5_fail", 9006},
      {"md5_suc", 9007},          {"login_lua_start", 9008},
      {"login_lua_fail", 9009},   {"login_lua_suc", 9010},
      {"upgrade_apk_suc", 10011}, {"upgrade_apk_fail", 10012},
      {"query_fail", 0},          {"anything", 0}};
  // query_fail shares 0 with a text that has no id, so 0 alone does not tell the two apart.
  for (auto [text, id] : steps) EXPECT_EQ(ReportMgr::StepIdOf(text), id) << text;
  // The first character is the lowest byte: 0x64, 0x65 and 0x76 make 0x766564, or 7759204.
  EXPECT_EQ(ReportMgr::StrToInt32("dev"), 7759204);
  EXPECT_EQ(ReportMgr::StrToInt32(""), 0);
  // Bytes after the fourth do not count.
  EXPECT_EQ(ReportMgr::StrToInt32("abcdef"), ReportMgr::StrToInt32("abcd"));
  // The top bit is the sign, so four 0xff bytes give -1.
  EXPECT_EQ(ReportMgr::StrToInt32("\xff\xff\xff\xff"), -1);
}

}  // namespace
