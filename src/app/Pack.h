// `corvath pack GAME OUT`: the whole content-server layout of a game folder.
//
//   GAME/lua/login/**.lua   the login Lua bundle "lua/login_ab", with tolk.lua and its modules
//   GAME/lua/game/**.lua    the game Lua bundles "lua/X", X the file name's first character
//   GAME/assets/NAME/**     the asset bundle NAME
//
// OUT then holds version.txt, the manifest chunk AssetBundle.lua_A.txt (a Lua table
// AssetBundleManifest of every asset bundle's MD5, size and dependencies), the Lua bundle list
// LuaAssetBundle/lua_md5_list.txt_L, the Lua bundles below LuaAssetBundle/ and the asset
// bundles at the top, each file named after its bundle and MD5. Packing the same game gives the
// same bytes.
#pragma once

#include <filesystem>
#include <string>

namespace Corvath::App {

struct PackResult {
  std::string version;  // "A_L", as version.txt holds it
  int luaBundles = 0;   // the login bundle included
  int assetBundles = 0;
};

// Throws KestoEngine::ContentException, naming the files, for two scripts with one lower-cased
// file name, a script that does not compile, or a login bundle without startup.lua.
PackResult PackGame(const std::filesystem::path& game, const std::filesystem::path& out,
                    const std::filesystem::path& contentDir);

// The built-in content folder (tolk.lua, the first scene, the settings).
std::filesystem::path ContentDir();

}  // namespace Corvath::App
