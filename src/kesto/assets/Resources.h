// Engine-wide asset unloads: one asset, or every bundle-loaded asset that nothing holds any more.
#pragma once

#include "kesto/assets/Asset.h"
#include "kesto/scene/routines/AsyncOperation.h"

namespace KestoEngine {

class Resources {
 public:
  // Unloads one asset (as Asset::Unload). Throws ArgumentNullException for null and
  // ArgumentException for an object that is not an asset (a scene object, a component).
  static void UnloadAsset(Object* asset);
  // In the next frame, unloads every asset that nothing but its bundle's cache holds, again
  // and again until none is left (an asset held only by such an asset goes with it). The
  // operation is done once that has happened.
  static Ref<AsyncOperation> UnloadUnusedAssets();
};

}  // namespace KestoEngine
