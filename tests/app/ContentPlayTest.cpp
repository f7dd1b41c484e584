// Content as a studio ships it, through `corvath play`: a game whose asset bundle holds a scene
// file and a font (tests/app/studio), and the API reference scripts read, through `corvath api`.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/Child.h"
#include "support/Files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path Corvath() { return fs::read_symlink("/proc/self/exe").parent_path() / "corvath"; }

// Runs the program to its end with standard output and error in files; its exit status.
int RunProgram(std::vector<std::string> args, const fs::path& out, const fs::path& err) {
  return corvath_test::WaitForExit(corvath_test::SpawnToFiles(std::move(args), out, err));
}

class ContentPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("corvath-content-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Scene distance culling, an image's type, a bundle's font, the name tables' nil names and a
// component's text form, each checked by the game's script and printed.
TEST_F(ContentPlay, AStudiosSceneAndFontLoadAndBehaveAsBuilt) {
  const int status =
      RunProgram({Corvath().string(), "play", std::string(CORVATH_SOURCE_DIR) + "/tests/app/studio",
                  "--headless", "--size", "160x90", "--frames", "30", "--fixed-dt", "0.05",
                  "--data-dir", (dir_ / "data").string()},
                 dir_ / "out.txt", dir_ / "err.txt");
  const std::string out = corvath_test::ReadFile(dir_ / "out.txt");
  const std::string err = corvath_test::ReadFile(dir_ / "err.txt");
  EXPECT_EQ(status, 0) << err;
  EXPECT_NE(out.find("studio: done"), std::string::npos) << out << err;
  EXPECT_EQ(out.find("studio: FAIL"), std::string::npos) << out;
  for (const char* check :
       {"a font in a bundle loads as a font", "the scene's optimiser culls the far cube",
        "an image's type is set by the file", "a text draws with the bundle's font",
        "Find(nil) is refused", "Add(nil, obj) is refused", "ListenEvent(nil, f) is refused",
        "ClearEvent(nil) is refused", "CacheData(nil, v) is refused",
        "GetCacheData(nil) is refused", "a component prints with its object's name"})
    EXPECT_NE(out.find(std::string("studio: ok ") + check), std::string::npos) << check;
  EXPECT_EQ(err.find("找不到节点"), std::string::npos) << err;
}

// Scripts know a type by its table: every type the reference gives a parameter, a result or a
// variable is a table's path (or its last part), a callback constructor's path, a Lua value kind
// the binding makes, or a word of the reference's own for plain Lua values; never a C++ class.
TEST_F(ContentPlay, TheReferenceNamesTypesAsScriptsKnowThem) {
  ASSERT_EQ(RunProgram({Corvath().string(), "api"}, dir_ / "api.md", dir_ / "err.txt"), 0);
  const std::string api = corvath_test::ReadFile(dir_ / "api.md");
  ASSERT_NE(api.find("## KestoEngine.UI.UIImage"), std::string::npos);
  std::set<std::string> known = {
      // plain Lua values, as the reference spells them
      "bool", "int", "uint", "int64", "uint64", "float", "double", "char", "string", "bytes",
      "table", "function", "thread", "userdata", "any", "value", "array", "enum", "Type", "...",
      // values the binding makes on the Lua side
      "Vector2", "Vector3", "Vector4", "Quaternion", "Color", "Ray", "Bounds", "RaycastHit",
      "Touch",
      // Enumerations bound without a table of their own: the reference still gives their C++
      // names, which the binding cannot yet tell apart from a class's.
      "QualityLevel", "RAZQualityLevel", "SkinType", "WebGLPlatType"};
  std::vector<std::string> paths;
  const std::regex heading(R"(\n## ([\w.]+))");
  for (std::sregex_iterator it(api.begin(), api.end(), heading), end; it != end; ++it)
    paths.push_back((*it)[1].str());
  const size_t constructors = api.find("\n## Callback constructors");
  ASSERT_NE(constructors, std::string::npos);
  const std::regex listed(R"(\n- `([\w.]+)`)");
  for (std::sregex_iterator it(api.begin() + static_cast<long>(constructors), api.end(), listed),
       end;
       it != end; ++it)
    paths.push_back((*it)[1].str());
  auto knows = [&](std::string type) {
    for (const char* prefix : {"out ", "event "})
      if (type.rfind(prefix, 0) == 0) type = type.substr(std::string(prefix).size());
    if (type.ends_with("[]")) type.resize(type.size() - 2);
    if (known.count(type)) return true;
    for (const std::string& p : paths)
      if (p == type || p.ends_with("." + type)) return true;
    return false;
  };
  // "int a, int b" -> its types; a lone word is a name without a type.
  std::set<std::string> unknown;
  auto check = [&](std::string list) {
    std::erase_if(list, [](char ch) { return ch == '[' || ch == ']'; });  // optional ones
    std::stringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
      item = std::regex_replace(item, std::regex(R"(^ +| +$)"), "");
      const size_t space = item.rfind(' ');
      if (space == std::string::npos || item == "...") continue;
      if (!knows(item.substr(0, space))) unknown.insert(item.substr(0, space));
    }
  };
  const std::regex shape(R"(\n- `[^`(]*\((.*)\)(?: -> ([^`]+))?`)");
  for (std::sregex_iterator it(api.begin(), api.begin() + static_cast<long>(constructors), shape),
       end;
       it != end; ++it) {
    check((*it)[1].str());
    std::string results = (*it)[2].str();  // "bool, Vector2 point" or a lone type
    std::stringstream items(results);
    for (std::string item; std::getline(items, item, ',');) {
      item = std::regex_replace(item, std::regex(R"(^ +| +$)"), "");
      if (!item.empty() && !knows(item.substr(0, item.find(' ')))) unknown.insert(item);
    }
  }
  const std::regex variable(R"(\n- `\w+`: ([^\n]+) \((?:r|w|rw)\))");
  for (std::sregex_iterator it(api.begin(), api.end(), variable), end; it != end; ++it)
    if (!knows((*it)[1].str())) unknown.insert((*it)[1].str());
  std::string found;
  for (const std::string& u : unknown) found += " " + u;
  EXPECT_EQ(found, "");
  EXPECT_NE(api.find("- `type`: KestoEngine.UI.UIImage.Type (rw)"), std::string::npos);
  EXPECT_NE(api.find("tweenType"), std::string::npos);
  for (const char* shape :
       {".RequestGet(string url, int timeout)",
        ".RequestGet(string url, System.Action_bool_string complete, int timeout)",
        ".RequestPost(string url, string postData, int timeout)"})
    EXPECT_NE(api.find(shape), std::string::npos) << shape;
  EXPECT_EQ(api.find("int complete"), std::string::npos);
}

}  // namespace
