// The game's named scene layers. Each index is looked up by name once, on first read, and kept
// for the life of the process (-1, kept the same way, when the content names no such layer).
// Masks are 1 << (index & 31).
#pragma once

#include <cstdint>

namespace Corvath {

class GameLayers {
 public:
  static int32_t Default() { return 0; }
  static int32_t Walkable();
  static int32_t Clickable();
  static int32_t MainRole();
  static int32_t Role();
  static int32_t AreaAtmosphere();
  static int32_t Water();
  static int32_t WaterSurface();
  static int32_t BigBuilding();
  static int32_t SmallBuilding();
  static int32_t UI3D();
  static int32_t UI3DEffect();
  static int32_t UIEffect1();
  static int32_t UI3DTerrain();
  static int32_t UIScene();
  static int32_t ImportantCullingDec1();
  static int32_t ImportantCullingDec2();
  static int32_t ImportantCulling1();  // the layer "ImportantCullingInc1"
  static int32_t ImportantCulling2();  // the layer "ImportantCullingInc2"
  static int32_t ImportantCullingMax();
  static int32_t CastShadow();
  static int32_t Invisible();

  static int32_t MaskOf(int32_t layer) { return static_cast<int32_t>(1u << (layer & 31)); }
};

namespace EditorSupport {
// The walkable layer for the follow camera, fixed when first used.
struct LayerDefine {
  static int32_t Walkable();
};
struct LayerMask {
  static int32_t Walkable();
};
}  // namespace EditorSupport

}  // namespace Corvath
