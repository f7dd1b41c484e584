/*
 * Ends an asset or bundle load by moving the loader's reference into the request and then
 * finishing the operation.
 */
#include "kesto/assets/AssetRequests.h"

#include "kesto/assets/AssetBundle.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(ResourceRequest)
KESTO_DEFINE_TYPE(AssetBundleRequest)
KESTO_DEFINE_TYPE(AssetBundleCreateRequest)

void ResourceRequest::Complete(Ref<Asset> asset) {
  asset_ = std::move(asset);
  Finish();
}

AssetBundleCreateRequest::AssetBundleCreateRequest() = default;
AssetBundleCreateRequest::~AssetBundleCreateRequest() = default;

void AssetBundleCreateRequest::Complete(Ref<AssetBundle> bundle) {
  // Set before Finish, so code that reacts to completion already finds the bundle.
  bundle_ = std::move(bundle);
  Finish();
}

}  // namespace KestoEngine
