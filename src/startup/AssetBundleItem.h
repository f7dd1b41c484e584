// One entry of the Lua bundle list: a Lua bundle by name, its digest, its loaded bundle and the
// count of its scripts not yet read. The loader fills a table of them as bundles arrive; the
// Lua bundle reader reads scripts from it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "kesto/assets/AssetBundle.h"

namespace Corvath {

struct AssetBundleItem {
  std::string abName;  // "lua/login_ab", "lua/s"
  std::string md5;
  KestoEngine::Ref<KestoEngine::AssetBundle> ab;  // null before its download and after unload
  int assetCount = 0;  // scripts not yet read; the list gives the start value
  int64_t size = 0;    // bytes, as listed
};

// The table itself, shared by the loader (which fills it) and the reader (which reads it).
struct AssetBundleTable final : KestoEngine::RefCounted {
  std::map<std::string, AssetBundleItem> items;
};

}  // namespace Corvath
