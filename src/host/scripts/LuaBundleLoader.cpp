/*
 * Serves Lua source to the script runtime out of asset bundles, as the current script file reader.
 * SetLuaAssetBundle supplies the table and the names in the login bundle; ReadFile then maps a
 * script name to a bundle and returns a pointer into the loaded text. Texts and used-up bundles
 * are only queued there, and UnloadTextAssets releases them later, once the runtime is done with
 * the bytes. The bundle manifest takes a path of its own, from memory.
 */
#include "host/scripts/LuaBundleLoader.h"

#include <algorithm>

#include "kesto/base/Log.h"
#include "tolk/state/LuaState.h"

namespace Corvath {

using KestoEngine::Log;

// The table starts empty but never null, so ReadFile can test it without a null check, and it uses
// the base reader until a table is set.
LuaBundleLoader::LuaBundleLoader() : luabDic(KestoEngine::MakeRef<AssetBundleTable>()) {
  tolk::ScriptFileReader::SetCurrent(this);
}

LuaBundleLoader::~LuaBundleLoader() {
  // If another reader has become current since, this one must not dispose of the registration.
  if (&tolk::ScriptFileReader::Current() == this) Dispose();
}

// Only the last path part counts: "ui/Main" gives "main.lua.bytes". Because of the order of the
// steps "Main.LUA" gives "main.lua.lua.bytes".
std::string LuaBundleLoader::AssetNameOf(const std::string& fileName) {
  auto slash = fileName.rfind('/');
  std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  // The runtime's module loader has turned the dots of a module name into slashes already.
  // The ending test is case-sensitive; the lower-casing comes after it.
  if (!name.ends_with(".lua")) name += ".lua";
  name += ".bytes";
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

const char* LuaBundleLoader::ReadFile(const std::string& fileName, size_t& length) {
  if (isNeedRqureAssetBundleManifest && fileName == assetBundleManifestLuaName) {
    length = assetBundleManifestBytes.size();
    // One request, one answer: later reads of this name take the ordinary path. The returned
    // pointer is into buffer_ and holds only until that buffer changes.
    isNeedRqureAssetBundleManifest = false;
    buffer_.assign(assetBundleManifestBytes.begin(), assetBundleManifestBytes.end());
    return buffer_.data();
  }
  if (luabDic->items.empty() || !isReadLuaInAssetBundle)
    return tolk::ScriptFileReader::ReadFile(fileName, length);
  if (!haveLoginNames) {
    Log::Error("[LuaBundleLoader] BigBug,  loginAB还没有初始完毕？不符合预期， {}", fileName);
    return tolk::ScriptFileReader::ReadFile(fileName, length);
  }
  const std::string assetName = AssetNameOf(fileName);
  // Names from the login bundle win. Any other script is looked for by its first letter, so
  // "main.lua.bytes" belongs to "lua/m".
  const std::string bundle = loginAbLuaNameSet.count(assetName) ? std::string(kLoginBundle)
                                                                : "lua/" + assetName.substr(0, 1);
  if (assetName.find("auto_new") != std::string::npos) Log::Error("{}", assetName);
  // Cleared ahead of the failure exits, so a null result comes with length 0.
  length = 0;
  auto it = luabDic->items.find(bundle);
  if (it == luabDic->items.end()) {
    Log::Error("[LuaBundleLoader] ReadFile, 不存在luaAbItem {} , {}, {}", fileName, bundle,
               assetName);
    return nullptr;
  }
  AssetBundleItem& item = it->second;
  // The entry stays in the table after its bundle is released, which is how a late read is
  // recognised here.
  if (!item.ab || item.ab->IsDestroyed()) {
    Log::Error("[LuaBundleLoader] ReadFile, AB已被释放，无法再请求加载 {} , {},  {}", fileName,
               bundle, assetName);
    return nullptr;
  }
  auto text = item.ab->LoadAsset<KestoEngine::TextAsset>(assetName);
  if (!text) {
    Log::Error("[LuaBundleLoader] ReadFile, 不存在textAsset {} , {}, {} ", fileName, bundle,
               assetName);
    return nullptr;
  }
  length = text->Bytes().size();
  // Holding the text keeps the returned bytes alive until UnloadTextAssets. The bundle is queued
  // once its assetCount is used up: with a count of 2, on the second distinct script.
  waitUnloadTextAssets.push_back(text);
  // Each script counts once, however often it is read.
  if (counted[bundle].insert(assetName).second && --item.assetCount <= 0)
    waitUnloadAbItems.push_back(bundle);
  return reinterpret_cast<const char*>(text->Bytes().data());
}

// Call this only when the runtime has finished with the pointers from ReadFile. Afterwards scripts
// of a released bundle can't be read from it again.
void LuaBundleLoader::UnloadTextAssets() {
  if (!waitUnloadTextAssets.empty()) {
    for (auto& t : waitUnloadTextAssets) t->Unload();
    waitUnloadTextAssets.clear();
  }
  if (!waitUnloadAbItems.empty()) {
    for (auto& name : waitUnloadAbItems) {
      auto it = luabDic->items.find(name);
      // A bundle may be queued twice or be gone already through DisposeLoginAB; such entries are
      // skipped.
      if (it == luabDic->items.end() || !it->second.ab || it->second.ab->IsDestroyed()) continue;
      Log::Info("[LuaBundleLoader] ReadFile, AB已释放 {}", it->second.ab->GetName());
      it->second.ab->Unload(true);
      it->second.ab.reset();
    }
    waitUnloadAbItems.clear();
  }
}

void LuaBundleLoader::SetLuaAssetBundle(KestoEngine::Ref<AssetBundleTable> table) {
  luabDic = table ? std::move(table) : KestoEngine::MakeRef<AssetBundleTable>();
  auto it = luabDic->items.find(kLoginBundle);
  // Without a login bundle the earlier name set and haveLoginNames stay as they were. Until a
  // login bundle has been seen once, ReadFile logs an error and uses the base reader.
  if (it == luabDic->items.end() || !it->second.ab) return;
  loginAbLuaNameSet.clear();
  for (const std::string& path : it->second.ab->GetAllAssetNames()) {
    auto slash = path.rfind('/');
    // Stored without the folder, the form AssetNameOf produces, since ReadFile compares the two
    // directly.
    loginAbLuaNameSet.insert(slash == std::string::npos ? path : path.substr(slash + 1));
  }
  haveLoginNames = true;
}

void LuaBundleLoader::RequireAssetBundleManifest(std::vector<uint8_t> bytes) {
  assetBundleManifestBytes = std::move(bytes);
  // Bytes and flag must be in place before the require below, whose file request ReadFile answers
  // from them.
  isNeedRqureAssetBundleManifest = true;
  if (!luaState) throw KestoEngine::InvalidOperationException("[LuaBundleLoader] no Lua state");
  const int top = lua_gettop(luaState->L());
  luaState->DoString("require(\"AssetBundleManifest\")", "AssetBundleManifest");
  // Restores the stack height from before the call, dropping whatever the script left there.
  lua_settop(luaState->L(), top);
}

// Does nothing when the login bundle is absent or already released, so it can be called
// repeatedly. The names stay in loginAbLuaNameSet, so a later read of a login script still maps to
// this bundle and fails with a log entry.
void LuaBundleLoader::DisposeLoginAB() {
  auto it = luabDic->items.find(kLoginBundle);
  if (it == luabDic->items.end() || !it->second.ab || it->second.ab->IsDestroyed()) return;
  it->second.ab->Unload(true);
  it->second.ab.reset();
}

}  // namespace Corvath
