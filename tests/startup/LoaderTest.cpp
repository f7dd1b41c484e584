// The start-up loader from the init query to the game bundles, against a real server.
#include "startup/WebGLLoader.h"

#include <set>

#include "StartupFixture.h"
#include "kesto/assets/AssetBundle.h"
#include "startup/WebGLLoadUtility.h"
#include "support/LogCapture.h"

namespace startup_test {
namespace {

using RazEngine::WebGL::WebGLLoader;
using Step = WebGLLoader::LoadStepType;

// Runs a loader against the test server and records all that it reports, so that each test can
// compare steps, results, requests and cache files afterwards.
class LoaderTest : public StartupTest {
 protected:
  // What one load reported. `results` is a list and not a single value, so that a second
  // completion would be seen.
  struct Run {
    Ref<WebGLLoader> loader = MakeRef<WebGLLoader>();
    std::vector<std::string> steps;
    std::vector<WebGLLoader::LoadResult> results;
    std::string manifest;
  };

  std::unique_ptr<Run> Start(const std::string& query = "") {
    // The callbacks keep the raw pointer `r`. The Run is on the heap, so returning the unique_ptr
    // changes its owner but not its address.
    auto run = std::make_unique<Run>();
    Run* r = run.get();
    r->loader->SetStepCallback([r](const std::string& s) { r->steps.push_back(s); });
    r->loader->SetReadAssetBundleManifestAction([r](std::span<const uint8_t> bytes) {
      r->manifest.assign(bytes.begin(), bytes.end());
      // Stands for a manifest script that raises; BadRepliesAndListsEndTheLoadOnceWithTheReason
      // serves this text.
      if (r->manifest == "error()") throw std::runtime_error("the manifest raised an error");
    });
    r->loader->StartLoad({query.empty() ? url + "/init-query.php?os=webGL" : query, true}, nullptr,
                         [r](const WebGLLoader::LoadResult& res) { r->results.push_back(res); });
    return run;
  }
  // True means that some result arrived, be it success or failure, so callers check isSucc
  // themselves.
  bool Ends(Run& r) {
    return FramesUntil([&] { return !r.results.empty(); });
  }
  PackedBundle Login() { return Bundle("lua/login_ab", {{"lib/startup.lua.bytes", "return 1"}}); }
  // Game bundles "lua/a" .. one each.
  std::vector<PackedBundle> Game(int n) {
    std::vector<PackedBundle> out;
    for (int i = 0; i < n; ++i) {
      // One letter per bundle, so n can go up to 26; 25 gives lua/a to lua/y.
      const std::string letter(1, static_cast<char>('a' + i));
      out.push_back(Bundle("lua/" + letter, {{letter + "x.lua.bytes", "return '" + letter + "'"}}));
    }
    return out;
  }
  // Downloads the game bundles; the outcomes the completion was called with.
  std::vector<bool> LoadGame(Run& r) {
    std::vector<bool> outcomes;
    r.loader->StartDownloadLuaAssetBundles(nullptr, [&](bool ok) { outcomes.push_back(ok); });
    // Waiting for the outcome alone is not enough: a failure can be reported while other bundles
    // are still loading, and the callback writes to a local. A timeout leaves the list empty,
    // which no caller expects.
    FramesUntil([&] {
      return !outcomes.empty() && RazEngine::WebGL::WebGLLoadUtility::DownloadingCount() == 0;
    });
    // A wrong second outcome would come in during these frames and show in the returned list.
    for (int i = 0; i < 10; ++i) Frame();
    return outcomes;
  }
};

TEST_F(LoaderTest, RunsTheSixStepsWithTheExactUrlsAndStepStrings) {
  auto login = Login();
  Layout({login});
  auto run = Start();
  ASSERT_TRUE(Ends(*run));
  ASSERT_EQ(run->results.size(), 1u);
  EXPECT_TRUE(run->results[0].isSucc);
  EXPECT_EQ(run->manifest, "M = 1");
  // The manifest and the list run side by side: only the order within each is fixed.
  auto& steps = run->steps;
  // Four steps in a fixed order, then md5_suc, login_lua_start, login_lua_suc and minifest_suc,
  // which can interleave.
  ASSERT_EQ(steps.size(), 8u);
  EXPECT_EQ(
      std::vector<std::string>(steps.begin(), steps.begin() + 4),
      (std::vector<std::string>{"query_suc", "upgrade_apk_suc", "minifest_start", "md5_start"}));
  // Gives the index of a step, or 8 when it is missing.
  auto at = [&](const char* s) { return std::find(steps.begin(), steps.end(), s) - steps.begin(); };
  EXPECT_LT(at("md5_suc"), at("login_lua_start"));
  EXPECT_LT(at("login_lua_start"), at("login_lua_suc"));
  // The manifest may finish at any point among the later steps, so only its presence is checked.
  EXPECT_LT(at("minifest_suc"), 8);
  auto requests = Requests();
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[0], "/init-query.php?os=webGL");
  // The value after "versio=" is not fixed here, so only the start of the URL is compared.
  EXPECT_TRUE(requests[1].starts_with("/version.txt?versio=")) << requests[1];
  // These two go side by side, so the server may see either first.
  EXPECT_EQ(
      std::set<std::string>(requests.begin() + 2, requests.begin() + 4),
      (std::set<std::string>{"/AssetBundle.lua_3.txt", "/LuaAssetBundle/lua_md5_list.txt_7"}));
  EXPECT_EQ(requests[4], "/LuaAssetBundle/lua/login_ab_" + login.md5);
  EXPECT_EQ(run->loader->GetUpdateUrl(), url);
  // This is the number in the manifest's URL above; the list's URL carries the other one, 7.
  EXPECT_EQ(run->loader->GetAssetVersion(), "3");
  ASSERT_TRUE(run->results[0].luaAbDic->items.at("lua/login_ab").ab);
}

// The first launch fills the cache on disk and the second must load everything from there, which
// shows as an unchanged request count.
TEST_F(LoaderTest, ASecondLaunchWith25GameBundlesRequestsNone) {
  std::vector<PackedBundle> all = {Login()};
  for (auto& b : Game(25)) all.push_back(b);
  Layout(all);
  {
    auto run = Start();
    ASSERT_TRUE(Ends(*run));
    ASSERT_TRUE(run->results[0].isSucc);
    EXPECT_EQ(LoadGame(*run), std::vector<bool>{true});
    // The cache file is named by bundle name and MD5, and all of them must be on disk before the
    // second launch.
    for (auto& b : all) EXPECT_TRUE(fs::exists(data / "LuaAssetBundle" / (b.name + "_" + b.md5)));
    // The loader is stopped before its Run, which the callbacks point to, goes out of scope.
    run->loader->StopLoad();
  }
  const int before = CountRequests("/LuaAssetBundle/lua/");
  // One login bundle and 25 game bundles, each asked for once.
  EXPECT_EQ(before, 26);
  auto run = Start();
  ASSERT_TRUE(Ends(*run));
  ASSERT_TRUE(run->results[0].isSucc);
  EXPECT_EQ(LoadGame(*run), std::vector<bool>{true});
  EXPECT_EQ(CountRequests("/LuaAssetBundle/lua/"), before);
  // No requests is not enough: every listed bundle must also be loaded.
  for (auto& [name, item] : run->results[0].luaAbDic->items) EXPECT_TRUE(item.ab) << name;
}

TEST_F(LoaderTest, ATamperedBundleOfTheRightSizeNeverLoads) {
  auto login = Login();
  Layout({login});
  std::string tampered = login.bytes;
  // Flipping bits in one middle byte keeps the length, so a check of the size alone would let the
  // file through.
  tampered[tampered.size() / 2] ^= 0x5a;
  // The altered bytes are served under the name that carries the good MD5.
  WriteServed("LuaAssetBundle/lua/login_ab_" + login.md5, tampered);
  corvath_test::LogCapture log;
  auto run = Start();
  ASSERT_TRUE(Ends(*run));
  EXPECT_FALSE(run->results[0].isSucc);
  EXPECT_EQ(run->steps.back(), "login_lua_fail");
  EXPECT_EQ(AssetBundle::FindBundle("lua/login_ab"), nullptr);
  EXPECT_EQ(CountRequests("login_ab_"), 8);  // every attempt fails its check
  // Bytes that failed the check must not reach the cache, or the next launch would find them
  // there.
  EXPECT_FALSE(fs::exists(data / "LuaAssetBundle" / ("lua/login_ab_" + login.md5)));
  EXPECT_GE(log.Count("MD5"), 1);
}

TEST_F(LoaderTest, ACutOrTamperedCacheFileHeals) {
  auto login = Login();
  Layout({login});
  const fs::path cached = data / "LuaAssetBundle" / ("lua/login_ab_" + login.md5);
  // Two kinds of damage: a file cut in half, and one byte of wrong content.
  for (const std::string& bad : {login.bytes.substr(0, login.bytes.size() / 2), std::string("x")}) {
    fs::create_directories(cached.parent_path());
    // Truncation matters in the second pass, where the healed copy from the first is already in
    // place.
    std::ofstream(cached, std::ios::binary | std::ios::trunc) << bad;
    // Requests add up over both passes, so each compares with its own starting count.
    const int before = CountRequests("login_ab_");
    auto run = Start();
    ASSERT_TRUE(Ends(*run));
    EXPECT_TRUE(run->results[0].isSucc);
    // Exactly one more request: the bad copy is turned down and a single download replaces it.
    EXPECT_EQ(CountRequests("login_ab_"), before + 1);
    // The load can end before the cache file is written, so the size is read only once the
    // writer's queue is empty.
    FramesUntil([] { return RazEngine::WebGL::WebGLLoadCache::PendingWrites() == 0; });
    EXPECT_EQ(fs::file_size(cached), login.bytes.size());
    run->loader->StopLoad();
  }
}

TEST_F(LoaderTest, AnInterruptedCacheWriteLeavesNoCopy) {
  auto login = Login();
  Layout({login});
  // What a process killed in the middle of a write leaves: a temporary file, no copy.
  const fs::path cached = data / "LuaAssetBundle" / ("lua/login_ab_" + login.md5);
  fs::create_directories(cached.parent_path());
  // Ten bytes under the temporary name, next to where the finished copy belongs.
  std::ofstream(cached.string() + ".part", std::ios::binary) << login.bytes.substr(0, 10);
  auto run = Start();
  ASSERT_TRUE(Ends(*run));
  EXPECT_TRUE(run->results[0].isSucc);
  FramesUntil([] { return RazEngine::WebGL::WebGLLoadCache::PendingWrites() == 0; });
  // The leftover neither passes for a cached copy nor blocks the new write, which ends at full
  // size.
  EXPECT_EQ(fs::file_size(cached), login.bytes.size());
}

TEST_F(LoaderTest, NamesThatStepOutsideTheCacheWriteNothingThere) {
  auto login = Login();
  auto game = Bundle("lua/g", {{"gx.lua.bytes", "return 1"}});
  Layout({login, game});
  // The same bundle listed under a name that climbs out of the cache root.
  std::string list = login.Line() + "\n" +
                     fmt::format("lua/../../../../escape {} {} 1\n", game.md5, game.bytes.size());
  // Replaces the list that Layout wrote. The login line stays good, so the load gets as far as the
  // game bundles.
  WriteServed("LuaAssetBundle/lua_md5_list.txt_7", list);
  // With its dots resolved, the climbing URL can lead to this file at the server's root, so a
  // download may well succeed and the cache path has to stop it.
  WriteServed("escape_" + game.md5, game.bytes);
  auto run = Start();
  ASSERT_TRUE(Ends(*run));
  ASSERT_TRUE(run->results[0].isSucc);
  // The outcome is ignored, since only the files left on disk matter here.
  LoadGame(*run);
  for (const auto& e : fs::recursive_directory_iterator(base)) {
    const std::string p = e.path().string();
    // The served and streaming folders are the test's own input. Anything else under `base` has to
    // lie in the data folder.
    if (p.starts_with(served.string()) || p.starts_with((base / "streaming").string())) continue;
    EXPECT_TRUE(p.starts_with(data.string())) << p;
    EXPECT_EQ(p.find("escape"), std::string::npos) << p;
  }
}

TEST_F(LoaderTest, BadRepliesAndListsEndTheLoadOnceWithTheReason) {
  // `logged` is a piece of text that must appear in the log at least once; an empty one skips that
  // check.
  struct Case {
    const char* what;
    std::string reply;  // "" keeps the good one
    std::string list;   // "" keeps the good one
    std::string manifest = "M = 1";
    const char* logged;
  };
  auto login = Login();
  const std::string good = login.Line() + "\n";
  // This text is used as it stands, so its braces are single. The next two go through fmt::format,
  // where a literal brace is doubled.
  const std::string noUrl = R"({"version_info":{"assets_info":{"version":""}}})";
  const std::string noVersion = fmt::format(R"({{"param_list":{{"update_url":"{}"}}}})", url);
  // "37" has no underscore between the asset and Lua versions, so it cannot be split.
  const std::string badVersion = fmt::format(
      R"({{"param_list":{{"update_url":"{}"}},"version_info":{{"assets_info":{{"version":"37"}}}}}})",
      url);
  // Each row breaks one thing and leaves the rest good, so the logged reason belongs to that
  // fault.
  std::vector<Case> cases = {
      {"no update URL", noUrl, "", "M = 1", "param_list.update_url"},
      {"no version", noVersion, "", "M = 1", "version_info.assets_info.version"},
      {"an invalid version", badVersion, "", "M = 1", "version is Invalid"},
      {"an array", "[1]", "", "M = 1", ""},
      {"a bad number", "", "lua/login_ab " + login.md5 + " 12x 1\n", "M = 1", "not a number"},
      {"a duplicate", "", good + good, "M = 1", "listed twice"},
      {"no login entry", "", "lua/s " + login.md5 + " 1 1\n", "M = 1", "no lua/login_ab"},
      {"a bad MD5", "", "lua/login_ab nothex 1 1\n", "M = 1", "32 hexadecimal"},
      {"a manifest error", "", "", "error()", "the manifest raised"},
  };
  for (const Case& c : cases) {
    // Layout runs again for every row and puts back the good reply and list that the row before
    // replaced.
    Layout({login}, c.manifest);
    if (!c.reply.empty()) WriteServed("init-query.php", c.reply);
    if (!c.list.empty()) WriteServed("LuaAssetBundle/lua_md5_list.txt_7", c.list);
    corvath_test::LogCapture log;
    auto run = Start();
    ASSERT_TRUE(Ends(*run)) << c.what;
    // The load has already ended; these frames would bring out a second completion.
    for (int i = 0; i < 30; ++i) Frame();
    ASSERT_EQ(run->results.size(), 1u) << c.what;
    EXPECT_FALSE(run->results[0].isSucc) << c.what;
    if (*c.logged) {
      EXPECT_GE(log.Count(c.logged), 1) << c.what;
    }
    run->loader->StopLoad();
  }
}

TEST_F(LoaderTest, AFailedGameBundleReportsFalseOnceAndNeverTrue) {
  auto login = Login();
  auto game = Game(3);
  Layout({login, game[0], game[1], game[2]});
  // Only the middle bundle is taken off the server, so the other two can load and the single false
  // comes from this one.
  fs::remove(served / "LuaAssetBundle" / (game[1].name + "_" + game[1].md5));
  auto run = Start();
  ASSERT_TRUE(Ends(*run));
  ASSERT_TRUE(run->results[0].isSucc);
  EXPECT_EQ(LoadGame(*run), std::vector<bool>{false});
  // A later call tries the failed bundle again; while it still fails, no true either.
  EXPECT_EQ(LoadGame(*run), std::vector<bool>{false});
  Bundle(game[1].name, {{"bx.lua.bytes", "return 'b'"}});
  // Served again under the name and MD5 that the loaded list already holds, so the same loader can
  // finish without a new start.
  WriteServed("LuaAssetBundle/" + game[1].name + "_" + game[1].md5, game[1].bytes);
  EXPECT_EQ(LoadGame(*run), std::vector<bool>{true});
}

TEST_F(LoaderTest, NoGameBundlesCompletesAtOnceAndAnEarlyCallIsIgnored) {
  Layout({Login()});
  auto run = Start();
  corvath_test::LogCapture log;
  bool called = false;
  // No frame has run, so the list is not there yet: the call is logged and its callback is not
  // invoked.
  run->loader->StartDownloadLuaAssetBundles(nullptr, [&](bool) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_EQ(log.Count("StartDownloadLuaAssetBundles"), 1);
  ASSERT_TRUE(Ends(*run));
  std::vector<bool> outcomes;
  run->loader->StartDownloadLuaAssetBundles(nullptr, [&](bool ok) { outcomes.push_back(ok); });
  // With the login bundle alone in the list there is nothing to fetch, and true arrives inside the
  // call, before any frame.
  EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(LoaderTest, FramesTickWhileTheReplyStalls) {
  Layout({Login()});
  // This path holds the reply back until /__release is fetched.
  auto run = Start(url + "/__stall/init-query.php");
  const int start = frames;
  for (int i = 0; i < 50; ++i) {
    Frame();
    // Fifty pauses of 2 ms give the request at least 100 ms of real time, in which no result may
    // appear.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(frames - start, 50);
  EXPECT_TRUE(run->results.empty());
  Fetch("/__release");
  ASSERT_TRUE(Ends(*run));
  EXPECT_TRUE(run->results[0].isSucc);
}

TEST_F(LoaderTest, APackageUpdateGoesToTheDeviceAndComparesByComponent) {
  auto login = Login();
  Layout({login});
  // "PV" marks the place where `reply` puts each case's package version.
  const std::string info =
      R"("package_info":{"version":"PV","url":"u","md5":"m","size":12.7,"name":"n"})";
  auto reply = [&](const char* version) {
    std::string i = info;
    i.replace(i.find("PV"), 2, version);
    WriteServed(
        "init-query.php",
        fmt::format(R"({{"param_list":{{"update_url":"{}","switch_list":{{"update_package":)"
                    R"(true}}}},"version_info":{{"assets_info":{{"version":"3_7"}},{}}}}})",
                    url, i));
  };
  std::vector<std::string> sent;
  bool start = true;
  // The handler is set on the class, not on one loader, and it captures locals of this test, so it
  // is cleared at the end.
  WebGLLoader::SetUpdateApkHandler([&](const std::string& json) {
    sent.push_back(json);
    return start;
  });
  struct Case {
    const char* package;
    bool deviceStarts;
    // Also what the wait below looks for, since one case never completes.
    const char* last;  // the last step string
    bool completes, succeeds;
  };
  // 1.2.10 is above 1.3.0 only when versions are read as joined digits.
  const Case cases[] = {{"1.2.10", true, "login_lua_suc", true, true},
                        {"1.3.10", true, "upgrade_apk_suc", false, false},
                        {"1.3.10", false, "upgrade_apk_fail", true, false}};
  // The app is at 1.3.0. Package 1.2.10 is older, so the load goes on to the end. Package 1.3.10
  // is newer and goes to the device: if the device starts the update, the load stays open without
  // a result; if not, it ends in failure.
  for (const Case& c : cases) {
    reply(c.package);
    start = c.deviceStarts;
    sent.clear();
    auto run = std::make_unique<Run>();
    // The version must be set before StartLoad, which is why this test does not use Start.
    run->loader->SetApplicationVersion("1.3.0");
    Run* r = run.get();
    r->loader->SetStepCallback([r](const std::string& s) { r->steps.push_back(s); });
    r->loader->StartLoad({url + "/init-query.php", true}, nullptr,
                         [r](const WebGLLoader::LoadResult& res) { r->results.push_back(res); });
    FramesUntil(
        [&] { return !r->results.empty() || (!r->steps.empty() && r->steps.back() == c.last); });
    // When the device takes the update, no completion may follow, and these frames would show one.
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_FALSE(r->steps.empty()) << c.package;
    EXPECT_EQ(r->steps.back(), c.last) << c.package;
    EXPECT_EQ(r->results.size(), c.completes ? 1u : 0u) << c.package;
    if (c.completes) {
      EXPECT_EQ(r->results[0].isSucc, c.succeeds) << c.package;
    }
    if (std::string(c.package) == "1.3.10") {
      ASSERT_EQ(sent.size(), 1u);
      // The size 12.7 goes out as the whole number 12, and the description, absent from the reply,
      // as an empty string.
      EXPECT_EQ(sent[0],
                R"({"ApkUrl":"u","ApkMD5":"m","ApkVersion":"1.3.10","ApkName":"n","ApkDesc":"",)"
                R"("ApkSize":12,"Msg":"","ClearCache":false})");
    } else {
      EXPECT_TRUE(sent.empty());
    }
    r->loader->StopLoad();
  }
  WebGLLoader::SetUpdateApkHandler(nullptr);
}

TEST(LoaderFormats, VersionTexts) {
  struct Case {
    const char* text;
    bool dxt, valid;
    const char* asset;
    const char* lua;
  };
  // The part after the bar is for dxt. Without one, dxt falls back to the first part, but a
  // malformed one, as in "3_7|59", is an error and does not fall back. Anything after a second
  // underscore is ignored.
  const Case cases[] = {{"3_7", false, true, "3", "7"},    {"3_7|5_9", true, true, "5", "9"},
                        {"3_7", true, true, "3", "7"},     {"3_7|59", true, false, "", ""},
                        {"_7", false, false, "", ""},      {"3_7_x", false, true, "3", "7"},
                        {"3_7|5_9", false, true, "3", "7"}};
  for (const Case& c : cases) {
    std::string a, l, part;
    EXPECT_EQ(WebGLLoader::ReadVersionText(c.text, c.dxt, "dxt", a, l, part), c.valid) << c.text;
    // The two outputs are compared only for valid texts.
    if (c.valid) {
      EXPECT_EQ(a + "/" + l, std::string(c.asset) + "/" + c.lua) << c.text;
    }
  }
}

TEST(LoaderFormats, VersionsCompareByComponent) {
  // The second component decides, 2 against 3, so the 10 is never weighed.
  EXPECT_EQ(WebGLLoader::CompareVersions("1.2.10", "1.3.0"), -1);
  EXPECT_EQ(WebGLLoader::CompareVersions("1.0.4", "1.0.3"), 1);
  // A missing component counts as zero.
  EXPECT_EQ(WebGLLoader::CompareVersions("1.0", "1.0.0"), 0);
  EXPECT_THROW(WebGLLoader::CompareVersions("1.x", "1.0"), FormatException);
}

TEST(LoaderFormats, UpdateUrls) {
  // The raw string keeps its backslashes, as slashes escaped in JSON. They are removed,
  // StreamingAssets becomes Android, the closing slash goes, and the dxt flag adds a folder.
  EXPECT_EQ(WebGLLoader::MakeUpdateUrl(R"(http:\/\/h\/StreamingAssets\/)", false),
            "http://h/Android");
  EXPECT_EQ(WebGLLoader::MakeUpdateUrl(R"(http:\/\/h\/StreamingAssets\/)", true),
            "http://h/Android/dxt");
}

}  // namespace
}  // namespace startup_test
