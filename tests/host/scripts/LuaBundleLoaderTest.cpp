/*
 * Runs Lua scripts out of two small in-memory bundles and checks which reads succeed, what is
 * logged and when a bundle is let go. Start puts the bundles into one table and hands it to a
 * loader bound to a fresh Lua state, on which the tests then call require and DoFile. The table
 * stays shared with the loader, so a release shows as an empty ab in table_ once a test has called
 * Update.
 */
#include "host/scripts/LuaBundleLoader.h"

#include <gtest/gtest.h>

#include "kesto/assets/BundleWriter.h"
#include "kesto/base/Shutdown.h"
#include "support/LogCapture.h"
#include "tolk/state/LuaException.h"
#include "tolk/state/LuaState.h"

namespace {

using namespace KestoEngine;
using Corvath::AssetBundleItem;
using Corvath::AssetBundleTable;
using Corvath::LuaBundleLoader;

Ref<AssetBundle> Pack(const std::string& name,
                      std::vector<std::pair<std::string, std::string>> files) {
  BundleWriter w(name);
  for (auto& [path, text] : files) w.Add(path, text);
  return AssetBundle::LoadFromMemory(w.Finish());
}

class LuaBundleLoaderTest : public testing::Test {
 protected:
  void TearDown() override {
    // The loader was given a raw pointer to the state, so it goes first. Left to the members' own
    // destruction, which runs in reverse order of declaration, the state would go before it.
    loader_.reset();
    state_.reset();
    Shutdown::Run();
  }
  // A count is how many different scripts a bundle serves before the next Update releases it. Both
  // bundles hold two scripts, so 2 allows a release and 5 keeps the bundle loaded for the whole
  // test.
  void Start(int loginCount, int gameCount) {
    loader_ = std::make_unique<LuaBundleLoader>();
    state_ = std::make_unique<tolk::LuaState>();
    loader_->SetLuaState(state_.get());
    table_ = MakeRef<AssetBundleTable>();
    table_->items["lua/login_ab"] = {
        "lua/login_ab", "",
        Pack("lua/login_ab", {{"lua/lib/startup.lua.bytes", "started = (started or 0) + 1"},
                              {"lua/login/c.lua.bytes", "return 'login c'"}}),
        loginCount, 0};
    table_->items["lua/m"] = {"lua/m", "",
                              Pack("lua/m", {{"lua/ui/mainview.lua.bytes", "return 'main view'"},
                                             {"lua/ui/menu.lua.bytes", "return 'menu'"}}),
                              gameCount, 0};
    loader_->SetLuaAssetBundle(table_);
  }
  std::string Run(const std::string& chunk) {
    const int top = lua_gettop(state_->L());
    state_->DoString("return " + chunk);
    // lua_isstring also accepts numbers. The text is copied before lua_settop drops the value,
    // because Lua may free the string after that.
    std::string out = lua_isstring(state_->L(), -1) ? lua_tostring(state_->L(), -1) : "?";
    lua_settop(state_->L(), top);
    return out;
  }
  std::unique_ptr<LuaBundleLoader> loader_;
  std::unique_ptr<tolk::LuaState> state_;
  Ref<AssetBundleTable> table_;
};

TEST(LuaBundleLoaderNames, OnlyTheLastComponentNamesAScript) {
  EXPECT_EQ(LuaBundleLoader::AssetNameOf("a/b/c"), "c.lua.bytes");
  EXPECT_EQ(LuaBundleLoader::AssetNameOf("x/c"), "c.lua.bytes");
  EXPECT_EQ(LuaBundleLoader::AssetNameOf("lib/startup.lua"), "startup.lua.bytes");
  // The .lua ending is matched before lower-casing, so .LUA stays in the name and .lua is added
  // after it.
  EXPECT_EQ(LuaBundleLoader::AssetNameOf("Foo.LUA"), "foo.lua.lua.bytes");
  EXPECT_EQ(LuaBundleLoader::AssetNameOf("ui/MainView"), "mainview.lua.bytes");
}

TEST_F(LuaBundleLoaderTest, ScriptsComeFromTheLoginBundleOrTheirLetterBundle) {
  Start(2, 2);
  EXPECT_EQ(Run("require('a.b.c')"), "login c");
  EXPECT_EQ(Run("require('ui.MainView')"), "main view");
  state_->DoFile("lib/startup.lua");
  EXPECT_EQ(Run("tostring(started)"), "1");
  // The login bundle's two scripts are read: it goes at the next unload.
  loader_->Update();
  EXPECT_FALSE(table_->items["lua/login_ab"].ab);
  EXPECT_TRUE(table_->items["lua/m"].ab);
}

TEST_F(LuaBundleLoaderTest, AFailedReadIsAMissingModuleNotAnEmptyOne) {
  Start(5, 5);
  corvath_test::LogCapture log;
  // mice leads to lua/m, which exists but lacks the script; zebra has no bundle for its letter,
  // hence the other message below.
  EXPECT_THROW(Run("require('ui.mice')"), tolk::LuaException);
  EXPECT_EQ(log.Count("不存在textAsset"), 1);
  EXPECT_THROW(Run("require('zebra')"), tolk::LuaException);
  EXPECT_EQ(log.Count("不存在luaAbItem"), 1);
  // Nothing else is searched: no file on disk, no native module.
  EXPECT_THROW(Run("require('host.LuaBundleLoader')"), tolk::LuaException);
}

TEST_F(LuaBundleLoaderTest, EachScriptCountsOnceAndAReleasedBundleFailsLater) {
  Start(5, 2);
  state_->DoFile("ui/mainview");
  state_->DoFile("ui/mainview");  // a second read of one script does not count again
  loader_->Update();
  EXPECT_TRUE(table_->items["lua/m"].ab);
  state_->DoFile("ui/menu");
  loader_->Update();
  EXPECT_FALSE(table_->items["lua/m"].ab);
  corvath_test::LogCapture log;
  try {
    state_->DoFile("ui/mainview");
    ADD_FAILURE() << "a released bundle still served a script";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("cannot open ui/mainview"), std::string::npos) << e.what();
  }
  EXPECT_EQ(log.Count("AB已被释放，无法再请求加载"), 1);
}

TEST_F(LuaBundleLoaderTest, TheManifestIsServedOncePerHandOver) {
  Start(5, 5);
  // The bytes are Lua source and run within this call: M is already set when the next line reads
  // it.
  loader_->RequireAssetBundleManifest({'M', '=', '4', '2'});
  EXPECT_EQ(Run("tostring(M)"), "42");
  corvath_test::LogCapture log;
  EXPECT_ANY_THROW(state_->DoFile("AssetBundleManifest"));  // now a plain lookup: lua/a
  EXPECT_EQ(log.Count("不存在luaAbItem"), 1);
}

}  // namespace
