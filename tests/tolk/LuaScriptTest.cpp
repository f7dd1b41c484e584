// Tests written as Lua scripts in tests/tolk/scripts/, run in the real runtime. A script sets
// the global table `tests`; each entry runs as a routine, so it can wait for frames, seconds,
// fixed steps and frame ends, and fails by raising an error (assert).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "TolkFixture.h"

namespace tolk_test {

namespace {
constexpr int kMaxFrames = 600;  // a test still waiting after this many frames fails

std::vector<std::filesystem::path> Scripts() {
  std::vector<std::filesystem::path> files;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(CORVATH_SOURCE_DIR) + "/tests/tolk/scripts"))
    if (e.path().extension() == ".lua") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}
}  // namespace

TEST_F(TolkTest, LuaScripts) {
  reader_.AddSearchPath(std::string(CORVATH_SOURCE_DIR) + "/tests/tolk/scripts");
  const auto files = Scripts();
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    state_ = std::make_unique<tolk::LuaState>();
    tolk::OpenNativeModules(L());
    state_->Start();
    state_->DoFile(file.stem().string());
    const int count = std::stoi(Run(R"(
      local names = {}
      for name in pairs(tests or {}) do names[#names + 1] = name end
      table.sort(names)
      failures = {}
      for _, name in ipairs(names) do
        StartRoutine(function()
          local ok, err = xpcall(tests[name], debug.traceback)
          if not ok then failures[#failures + 1] = name .. ": " .. tostring(err) end
        end)
      end
      return #names)"));
    EXPECT_GT(count, 0);
    int frame = 0;
    while (frame < kMaxFrames && Run("return tolk.RoutineCount()") != "0") {
      state_->FixedUpdate(0.02f);
      state_->Update(1.0f / 60, 1.0f / 60);
      state_->LateUpdate();
      state_->Collect();
      ++frame;
    }
    EXPECT_EQ(Run("return tolk.RoutineCount()"), "0")
        << "tests still waiting after " << kMaxFrames << " frames";
    EXPECT_EQ(Run("return table.concat(failures, '\\n')"), "");
  }
}

}  // namespace tolk_test
