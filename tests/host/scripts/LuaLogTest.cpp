/*
 * Runs print calls from Lua chunks and compares the text that reaches the log. The fixture
 * registers the functions on its own Lua state. Line then runs one chunk under a fresh log capture
 * and returns the last line logged.
 */
#include "host/scripts/LuaLog.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "tolk/state/LuaState.h"

namespace {

class LuaLogTest : public testing::Test {
 protected:
  void SetUp() override { Corvath::LuaLog::OpenLibs(state_.L()); }
  std::string Line(const std::string& chunk) {
    corvath_test::LogCapture log;
    state_.DoString(chunk);
    lua_settop(state_.L(), 0);
    // The placeholder keeps a chunk that logs nothing apart from print_log(), which logs an empty
    // line.
    return log.Lines().empty() ? "<none>" : log.Lines().back();
  }
  tolk::LuaState state_;
};

TEST_F(LuaLogTest, FormatsEveryKindOfValue) {
  struct Case {
    const char* chunk;
    const char* line;
  } cases[] = {
      {"print_log()", ""},
      {"print_log(1, 'a', nil, true)", "1    a    nil    true"},
      {"print_warning({})", "{}"},
      {"print_error({{{{{1}}}}})", "{1 = {1 = {1 = {1 = {...}}}}}"},
      {"c_print({{{{1}}}})", "{1 = {1 = {1 = {1 = 1}}}}"},
      {"print_log({[{}] = 2.5})", "{{} = 2.5}"},
  };
  // Four levels of tables are written out; a fifth becomes {...}.
  for (auto& c : cases) EXPECT_EQ(Line(c.chunk), c.line) << c.chunk;
  const std::string fn = Line("print_log(print_log)");
  EXPECT_EQ(fn.rfind("function:0x", 0), 0u) << fn;
  // The search starts at 11, the length of the prefix, whose own f and c would match.
  EXPECT_EQ(fn.find_first_of("abcdef", 11), std::string::npos) << "upper-case hex: " << fn;
}

TEST_F(LuaLogTest, NumberKeysKeepTheTraversalIntact) {
  // Number keys are formatted from copies, so lua_next still finds every pair.
  const std::string line = Line("local t = {} for i = 1, 50 do t[i * 10] = i end print_log(t)");
  size_t pairs = 0;
  for (size_t at = line.find(" = "); at != std::string::npos; at = line.find(" = ", at + 1))
    ++pairs;
  // Keys and values are plain numbers, so each equals sign stands for one pair.
  EXPECT_EQ(pairs, 50u) << line;
}

}  // namespace
