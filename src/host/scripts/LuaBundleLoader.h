// The script reader of the game: every script the Lua VM loads by name comes from the Lua
// bundles the start-up loader fetched, lent in place and unloaded once compiled; a bundle is
// unloaded once all its scripts have been read. Scripts are known by their lower-cased file
// name alone: "ui.MainView" reads "mainview.lua.bytes" from the login bundle when it holds that
// name, otherwise from "lua/m".
#pragma once

#include <set>
#include <string>
#include <vector>

#include "kesto/assets/Asset.h"
#include "startup/AssetBundleItem.h"
#include "tolk/state/ScriptFileReader.h"

namespace tolk {
class LuaState;
}

namespace Corvath {

class LuaBundleLoader final : public tolk::ScriptFileReader {
 public:
  static constexpr const char* kLoginBundle = "lua/login_ab";

  // Empty, reading from bundles; becomes the runtime's current reader.
  LuaBundleLoader();
  ~LuaBundleLoader() override;

  // The bytes of a script, or null when it cannot be read (the require then reports the
  // module as not found). The manifest is served once per hand-over.
  const char* ReadFile(const std::string& fileName, size_t& length) override;
  // Unloads the scripts handed out and the bundles whose scripts have all been read.
  void UnloadTextAssets() override;
  void Update() { UnloadTextAssets(); }

  // Takes the loader's bundle table and learns the login bundle's script names.
  void SetLuaAssetBundle(KestoEngine::Ref<AssetBundleTable> table);
  void SetLuaState(tolk::LuaState* state) { luaState = state; }
  // Requires the manifest chunk at once, as the module "AssetBundleManifest".
  void RequireAssetBundleManifest(std::vector<uint8_t> bytes);
  void DisposeLoginAB();
  std::string GetAliasResPath(const std::string& path) const { return path; }

  // The asset name a script name reads: "a/b/c" (require a.b.c) -> "c.lua.bytes".
  static std::string AssetNameOf(const std::string& fileName);

 private:
  KestoEngine::Ref<AssetBundleTable> luabDic;
  tolk::LuaState* luaState = nullptr;
  std::set<std::string> loginAbLuaNameSet;
  bool haveLoginNames = false;
  std::vector<KestoEngine::Ref<KestoEngine::TextAsset>> waitUnloadTextAssets;
  std::vector<std::string> waitUnloadAbItems;
  // Scripts already counted, per bundle: a second read of one script does not count again.
  std::map<std::string, std::set<std::string>> counted;
  bool isReadLuaInAssetBundle = true;
  bool isNeedRqureAssetBundleManifest = false;
  const std::string assetBundleManifestLuaName = "AssetBundleManifest";
  std::vector<uint8_t> assetBundleManifestBytes;
};

}  // namespace Corvath
