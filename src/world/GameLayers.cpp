/*
 * Looks up scene layer indices by name on demand and remembers the answers. The macro writes one
 * getter for each layer, with its own static cache filled through Cached. The first read settles
 * the answer, so it must come after the layer names are in place.
 */
#include "world/GameLayers.h"

#include <optional>

#include "kesto/scene/Layers.h"

namespace Corvath {

namespace {
// An empty optional means not yet asked, which keeps a stored -1 from causing another lookup.
int32_t Cached(std::optional<int32_t>& cache, const char* name) {
  if (!cache) cache = KestoEngine::Layers::NameToLayer(name);
  return *cache;
}
}  // namespace

#define CORVATH_GAME_LAYER(Property, Name) \
  int32_t GameLayers::Property() {         \
    static std::optional<int32_t> cache;   \
    return Cached(cache, Name);            \
  }

CORVATH_GAME_LAYER(Walkable, "Walkable")
CORVATH_GAME_LAYER(Clickable, "Clickable")
CORVATH_GAME_LAYER(MainRole, "MainRole")
CORVATH_GAME_LAYER(Role, "Role")
CORVATH_GAME_LAYER(AreaAtmosphere, "AreaAtmosphere")
CORVATH_GAME_LAYER(Water, "Water")
CORVATH_GAME_LAYER(WaterSurface, "WaterSurface")
CORVATH_GAME_LAYER(BigBuilding, "BigBuilding")
CORVATH_GAME_LAYER(SmallBuilding, "SmallBuilding")
CORVATH_GAME_LAYER(UI3D, "UI3D")
CORVATH_GAME_LAYER(UI3DEffect, "UI3DEffect")
CORVATH_GAME_LAYER(UIEffect1, "UIEffect1")
CORVATH_GAME_LAYER(UI3DTerrain, "UI3DTerrain")
CORVATH_GAME_LAYER(UIScene, "UIScene")
CORVATH_GAME_LAYER(ImportantCullingDec1, "ImportantCullingDec1")
CORVATH_GAME_LAYER(ImportantCullingDec2, "ImportantCullingDec2")
CORVATH_GAME_LAYER(ImportantCulling1, "ImportantCullingInc1")
CORVATH_GAME_LAYER(ImportantCulling2, "ImportantCullingInc2")
CORVATH_GAME_LAYER(ImportantCullingMax, "ImportantCullingMax")
CORVATH_GAME_LAYER(CastShadow, "CastShadow")
CORVATH_GAME_LAYER(Invisible, "Invisible")

#undef CORVATH_GAME_LAYER

namespace EditorSupport {
// Keeps its own copy, apart from the cache behind GameLayers::Walkable.
int32_t LayerDefine::Walkable() {
  static const int32_t layer = KestoEngine::Layers::NameToLayer("Walkable");
  return layer;
}
// The first call also fixes LayerDefine's index; an index of 9 gives a mask of 512.
int32_t LayerMask::Walkable() {
  static const int32_t mask = GameLayers::MaskOf(LayerDefine::Walkable());
  return mask;
}
}  // namespace EditorSupport

}  // namespace Corvath
