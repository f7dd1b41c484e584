// Every script under tests/script/lua (but the harness) runs as a test in the real runtime.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScriptTestRunner.h"

namespace script_test {
namespace {

class LuaScript : public testing::TestWithParam<std::string> {};

TEST_P(LuaScript, Passes) {
  ScriptRuntime runtime;
  runtime.ExpectPasses(GetParam());
}

// Subfolders are not descended into, so a script in one of them needs a test of its own.
std::vector<std::string> Scripts() {
  std::vector<std::string> files;
  for (auto& e :
       std::filesystem::directory_iterator(std::string(CORVATH_SOURCE_DIR) + "/tests/script/lua")) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() == ".lua" && name != "harness.lua") files.push_back(name);
  }
  // Directory iteration has no specified order; sorting keeps the order of the tests the same on
  // every machine.
  std::sort(files.begin(), files.end());
  return files;
}

INSTANTIATE_TEST_SUITE_P(Scripts, LuaScript, testing::ValuesIn(Scripts()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           // Test names may hold only letters, digits and underscores, so the four
                           // characters of ".lua" go and the rest is mapped: "touch-input.lua"
                           // becomes "touch_input".
                           std::string n = info.param.substr(0, info.param.size() - 4);
                           for (char& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
}  // namespace script_test
