// Asset bundles from the network: any bytes load as a bundle or give null, and every file of a
// bundle that loads gives its asset or a content error.
#include <cstdint>

#include "kesto/assets/AssetBundle.h"
#include "kesto/base/Exceptions.h"

using namespace KestoEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(std::span<const uint8_t>(data, size));
  if (!bundle) return 0;
  for (const std::string& name : bundle->GetAllAssetNames()) {
    try {
      bundle->LoadAsset(name);
    } catch (const ContentException&) {
      // a damaged file or one its loader rejects
    }
  }
  bundle->Unload(true);
  return 0;
}
