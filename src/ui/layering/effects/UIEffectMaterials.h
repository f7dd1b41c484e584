// Shared materials of the "UI/Effect" shader: a key describes one effect (blur, overlay
// texture, inner bevel, grey), and every graphic whose key is equal draws with one counted
// material of the cache, made on the first request and destroyed with its last reference.
#pragma once

#include <cstdint>

#include "kesto/base/color/Color.h"
#include "kesto/base/maths/Vector.h"
#include "kesto/base/objects/Ref.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/textures/Texture.h"

namespace Corvath {

enum class ColorModeEnum : int32_t { Blend = 0, Additive = 1, Screen = 2 };

struct UIEffectMaterialKey {
  float BlurDistance = 0;
  // Held for the material made from the key; compared by identity.
  KestoEngine::Ref<KestoEngine::Texture> OverlayTexture;
  ColorModeEnum OverlayColorMode = ColorModeEnum::Blend;
  float OverlaySpeed = 0;
  bool EnableInnerBevel = false;
  KestoEngine::Color HighlightColor{0, 0, 0, 0};
  ColorModeEnum HighlightColorMode = ColorModeEnum::Blend;
  KestoEngine::Color ShadowColor{0, 0, 0, 0};
  ColorModeEnum ShadowColorMode = ColorModeEnum::Blend;
  KestoEngine::Vector2 HighlightOffset{0, 0};
  uint8_t GrayScale = 0;

  bool Equals(const UIEffectMaterialKey& o) const;
  bool operator==(const UIEffectMaterialKey& o) const { return Equals(o); }
  int32_t GetHashCode() const;
  // A new material for the key; none when the key describes no effect or the shader is missing.
  KestoEngine::Ref<KestoEngine::Material> CreateMaterial() const;
};

class UIEffectMaterials {
 public:
  struct MaterialRef {
    KestoEngine::Ref<KestoEngine::Material> material;
    int32_t refcount = 1;
  };
  // Counts one reference; none when the key describes no effect.
  static KestoEngine::Material* Get(const UIEffectMaterialKey& key);
  // Gives one reference back; the last one destroys the material.
  static void Free(KestoEngine::Material* material);
  // The references held on a material of the cache; 0 when it is not there.
  static int32_t RefCount(const KestoEngine::Material* material);
  static size_t Count();
};

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::ColorModeEnum, {"Blend", 0}, {"Additive", 1}, {"Screen", 2})
