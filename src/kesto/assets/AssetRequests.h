// The asynchronous operations of asset loading: a resource or bundle asset load, and a bundle
// load. Each is done once its result is set; the result is null when the load failed.
#pragma once

#include "kesto/assets/Asset.h"
#include "kesto/scene/routines/AsyncOperation.h"

namespace KestoEngine {

class ResourceRequest : public AsyncOperation {
  KESTO_TYPE(ResourceRequest, AsyncOperation)

 public:
  // The loaded asset; null until done, and null when nothing matched.
  Asset* GetAsset() const noexcept { return asset_.get(); }
  // For the loader: sets the result and finishes the operation.
  void Complete(Ref<Asset> asset);

 private:
  Ref<Asset> asset_;
};

// An asset load from a bundle.
class AssetBundleRequest : public ResourceRequest {
  KESTO_TYPE(AssetBundleRequest, ResourceRequest)
};

class AssetBundleCreateRequest : public AsyncOperation {
  KESTO_TYPE(AssetBundleCreateRequest, AsyncOperation)

 public:
  AssetBundleCreateRequest();
  ~AssetBundleCreateRequest() override;  // out of line: AssetBundle is incomplete here
  // The loaded bundle; null until done, and null when the bundle could not be loaded.
  AssetBundle* GetAssetBundle() const noexcept { return bundle_.get(); }
  // For the loader: sets the result and finishes the operation.
  void Complete(Ref<AssetBundle> bundle);

 private:
  Ref<AssetBundle> bundle_;
};

}  // namespace KestoEngine
