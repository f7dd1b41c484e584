/*
 * Registers the loader that turns "bundle:path" text into a reference to another asset, and packs
 * path and text pairs into bundle bytes for the tests.
 */
#include "BundleTestSupport.h"

namespace bundle_test {

KESTO_DEFINE_TYPE(RefAsset)

void RefAsset::RegisterLoader() {
  AssetLoaders::Register(".ref", [](const AssetSource& source) -> Ref<Asset> {
    std::string text(reinterpret_cast<const char*>(source.bytes.data()), source.bytes.size());
    // The split is at the first colon: "one:c.txt" gives bundle "one" and path "c.txt".
    auto colon = text.find(':');
    if (colon == std::string::npos) throw ContentException(std::string(source.path) + ": no ':'");
    auto asset = MakeRef<RefAsset>();
    asset->target = AssetBundle::FindAsset(text.substr(0, colon), text.substr(colon + 1));
    return asset;
  });
}

std::vector<uint8_t> Pack(const std::string& name, const Files& files) {
  BundleWriter writer(name);
  for (auto& [path, text] : files) writer.Add(path, std::string_view(text));
  return writer.Finish();
}

}  // namespace bundle_test
