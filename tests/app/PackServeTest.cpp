// `corvath pack` and `corvath serve`: the layout, the refusals, and a server that keeps to its
// folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "app/Pack.h"
#include "app/serve/ContentServer.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "kesto/web/WebRequest.h"

namespace {

namespace fs = std::filesystem;
using namespace Corvath::App;

// Gives each test a small game of its own in a temporary folder: a login script, two game scripts
// and two asset folders, where ui refers to common.
class PackTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("corvath-pack-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Write("game/lua/login/lib/startup.lua", "print('start')");
    Write("game/lua/game/ui/MainView.lua", "return {}");
    Write("game/lua/game/Unit.lua", "return {}");
    // The value "common:a" is what makes the ui bundle depend on common, which the manifest check
    // looks for.
    Write("game/assets/ui/panel.json", R"({"kind": "data", "type": "DataAsset", "x": "common:a"})");
    Write("game/assets/common/a.txt", "a");
  }
  void TearDown() override {
    // The error_code form does not throw, so a failed clean-up cannot fail a test that passed.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((dir / relative).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call reads or packs it.
    std::ofstream(dir / relative) << text;
  }
  std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  PackResult Pack(const std::string& out = "out") {
    return PackGame(dir / "game", dir / out, fs::path(CORVATH_SOURCE_DIR) / "content");
  }
  fs::path dir;
};

TEST_F(PackTest, WritesTheWholeLayoutTheSameWayTwice) {
  const PackResult r = Pack();
  EXPECT_EQ(r.luaBundles, 3);  // login, lua/m, lua/u
  EXPECT_EQ(r.assetBundles, 2);
  EXPECT_EQ(Read(dir / "out" / "version.txt"), r.version);
  // The version is two parts joined by an underscore: "12_34" splits into "12", which names the
  // manifest, and "34", which names the list.
  const std::string assetVersion = r.version.substr(0, r.version.find('_'));
  const std::string luaVersion = r.version.substr(r.version.find('_') + 1);
  const std::string manifest = Read(dir / "out" / ("AssetBundle.lua_" + assetVersion + ".txt"));
  EXPECT_NE(manifest.find(R"(["ui"] = {md5 = ")"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find(R"(dependencies = {"common"})"), std::string::npos) << manifest;
  const std::string list =
      Read(dir / "out" / "LuaAssetBundle" / ("lua_md5_list.txt_" + luaVersion));
  // The space after each name ends the match there, so "lua/m " is not found inside a longer
  // bundle name.
  for (const char* name : {"lua/login_ab ", "lua/m ", "lua/u ", "ui ", "common "})
    EXPECT_NE(list.find(name), std::string::npos) << name << "\n" << list;
  // The same input packed into a second folder has to give the same bytes, file by file.
  Pack("again");
  for (const auto& e : fs::recursive_directory_iterator(dir / "out")) {
    if (!e.is_regular_file()) continue;
    const fs::path twin = dir / "again" / fs::relative(e.path(), dir / "out");
    EXPECT_EQ(Read(e.path()), Read(twin)) << e.path();
  }
}

TEST_F(PackTest, RefusesBadScriptsNamingTheFiles) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;
    const char* named;
  };
  const Case cases[] = {
      {"one lower-cased name twice", "game/lua/game/other/mainview.lua", "return 1",
       "mainview.lua"},
      {"a script that does not compile", "game/lua/game/Broken.lua", "return (", "Broken.lua"},
  };
  for (const Case& c : cases) {
    // Rebuilds the game from nothing, so the bad script of the case before cannot cause this
    // case's refusal.
    SetUp();
    Write(c.file, c.text);
    try {
      Pack();
      ADD_FAILURE() << c.what;
    } catch (const KestoEngine::ContentException& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
  SetUp();
  // Another login script takes its place, so the refusal is about the missing start script and not
  // an empty login folder.
  fs::remove(dir / "game/lua/login/lib/startup.lua");
  Write("game/lua/login/other.lua", "return 1");
  EXPECT_THROW(Pack(), KestoEngine::ContentException);
}

TEST_F(PackTest, TheServerAnswersTheQueryAndKeepsToItsFolder) {
  Pack();
  Write("secret.txt", "secret");
  ContentServer server({dir / "out", 0, true});
  server.Start();
  // A link inside the served folder that leads to its parent. "/escape/secret.txt" holds no "..",
  // so it is refused only if the link is followed before the path is judged.
  fs::create_directory_symlink(dir, dir / "out" / "escape");
  for (const std::string bad :
       {"/../secret.txt", "/escape/secret.txt", "/%2e%2e/secret.txt", "", "/"})
    EXPECT_EQ(server.Resolve(bad), "") << bad;
  // Shows that an empty answer above means a refusal, not a Resolve that finds nothing at all.
  EXPECT_NE(server.Resolve("/version.txt"), "");

  // The server runs on a thread of its own because this one has to run the frames that move the
  // requests on.
  std::thread thread([&] { server.Run(); });
  auto get = [&](const std::string& path) {
    auto r = KestoEngine::WebRequest::Get(server.BaseUrl() + path);
    r->SendWebRequest();
    // Gives up after 100000 turns of at least 100 microseconds, some ten seconds, so a lost answer
    // cannot hang the test.
    for (int i = 0; i < 100000 && !r->IsDone(); ++i) {
      KestoEngine::FrameLoop::RunFrame(KestoEngine::FrameClock{i * 0.01, i * 0.01, i * 0.01, 0});
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return r;
  };
  auto version = get("/version.txt?versio=5");
  EXPECT_EQ(version->GetText(), Read(dir / "out" / "version.txt"));
  auto query = get("/init-query.php?os=webGL&plat=dev");
  EXPECT_NE(query->GetText().find("\"update_url\":\"" + server.BaseUrl() + "\""),
            std::string::npos);
  EXPECT_EQ(get("/escape/secret.txt")->GetResponseCode(), 404);
  EXPECT_EQ(get("/../secret.txt")->GetText().find("secret"), std::string::npos);
  // Stop comes before join, as the thread ends only when Run returns.
  server.Stop();
  thread.join();
  KestoEngine::Shutdown::Run();
}

TEST(ServeText, PercentDecoding) {
  // "%09" becomes a tab, while the "%0" at the end lacks its second digit and stays as it is.
  EXPECT_EQ(PercentDecode("12%09kt05%0"), "12\tkt05%0");
  // "zz" is not hexadecimal, so the percent sign and both letters are kept.
  EXPECT_EQ(PercentDecode("a%20b%zz"), "a b%zz");
}

}  // namespace
