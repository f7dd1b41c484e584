/*
 * Unloads a given asset at once, or queues a job that sweeps the loaded bundles for unused assets
 * and then finishes the returned operation.
 */
#include "kesto/assets/Resources.h"

#include "kesto/assets/AssetBundle.h"
#include "kesto/assets/AssetJobs.h"

namespace KestoEngine {

void Resources::UnloadAsset(Object* asset) {
  if (!asset) throw ArgumentNullException("UnloadAsset: the asset is null.");
  Asset* a = As<Asset>(asset);
  if (!a)
    throw ArgumentException(std::string("UnloadAsset unloads assets only, not a ") +
                            asset->Type().name + "; destroy it instead.");
  a->Unload();
}

Ref<AsyncOperation> Resources::UnloadUnusedAssets() {
  auto op = MakeRef<AsyncOperation>();
  AssetJobs::Add([op] {
    // Ends after a full round that unloads nothing, as freeing one asset may release another in a
    // bundle already visited.
    for (bool any = true; any;) {
      any = false;
      for (auto& bundle : AssetBundle::GetAllLoadedAssetBundles()) any |= bundle->UnloadUnused();
    }
    op->Finish();
    return true;
  });
  return op;
}

}  // namespace KestoEngine
