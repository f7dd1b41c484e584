/*
 * Builds materials from keys and shares them by reference count. Get finds the key and counts one
 * more holder, or creates the material with a count of one; Free finds the key again from the
 * material pointer and lowers the count. Two maps in one process-wide cache serve these two
 * directions and must gain and lose their entries together. Each Get that returns a material needs
 * one Free.
 */
#include "ui/layering/effects/UIEffectMaterials.h"

#include <bit>
#include <cmath>
#include <unordered_map>

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/scene/Lifecycle.h"
#include "ui/layering/effects/EffectValues.h"

namespace Corvath {

using EffectValues::Near;

using namespace KestoEngine;

namespace {

int32_t FloatHash(float f) {
  // 0.0 and -0.0 are equal under == but differ in their bits, so both must hash to 0.
  if (f == 0) return 0;
  if (std::isnan(f)) return 0x7FC00000;
  return std::bit_cast<int32_t>(f);
}
int32_t Mix(int32_t h, int32_t v) {
  // Unsigned arithmetic wraps where a signed product could overflow, which is undefined.
  return static_cast<int32_t>(static_cast<uint32_t>(h) * 397u) ^ v;
}
int32_t ColorHash(const Color& c) {
  return FloatHash(c.r) ^ static_cast<int32_t>(static_cast<uint32_t>(FloatHash(c.g)) << 2) ^
         (FloatHash(c.b) >> 2) ^ (FloatHash(c.a) >> 1);
}
int32_t VectorHash(Vector2 v) {
  return FloatHash(v.x) ^ static_cast<int32_t>(static_cast<uint32_t>(FloatHash(v.y)) << 2);
}

struct KeyHash {
  size_t operator()(const UIEffectMaterialKey& k) const noexcept {
    return static_cast<size_t>(static_cast<uint32_t>(k.GetHashCode()));
  }
};

struct Cache {
  std::unordered_map<UIEffectMaterialKey, UIEffectMaterials::MaterialRef, KeyHash> materials;
  std::unordered_map<const Material*, UIEffectMaterialKey> lookup;
};

Cache& C() {
  // The cache is built on the first call and the object itself is not deleted; the shutdown
  // callback empties its maps. That callback calls C() again, so it must not run while this
  // initialiser is still working.
  static Cache* c = [] {
    auto* made = new Cache();
    Shutdown::Register([] {
      C().materials.clear();
      C().lookup.clear();
    });
    return made;
  }();
  return *c;
}

}  // namespace

bool UIEffectMaterialKey::Equals(const UIEffectMaterialKey& o) const {
  // Settings count even when their effect is off: two blur keys without a bevel but with clearly
  // different highlight colours get separate materials.
  return BlurDistance == o.BlurDistance && OverlayTexture.get() == o.OverlayTexture.get() &&
         OverlayColorMode == o.OverlayColorMode && OverlaySpeed == o.OverlaySpeed &&
         EnableInnerBevel == o.EnableInnerBevel && Near(HighlightColor, o.HighlightColor) &&
         HighlightColorMode == o.HighlightColorMode && Near(ShadowColor, o.ShadowColor) &&
         ShadowColorMode == o.ShadowColorMode && Near(HighlightOffset, o.HighlightOffset) &&
         GrayScale == o.GrayScale;
}

int32_t UIEffectMaterialKey::GetHashCode() const {
  int32_t h = FloatHash(BlurDistance);
  if (OverlayTexture) h = Mix(h, OverlayTexture->GetInstanceID());
  h = Mix(h, static_cast<int32_t>(OverlayColorMode));
  h = Mix(h, FloatHash(OverlaySpeed));
  h = Mix(h, EnableInnerBevel ? 1 : 0);
  h = Mix(h, ColorHash(HighlightColor));
  h = Mix(h, static_cast<int32_t>(HighlightColorMode));
  h = Mix(h, ColorHash(ShadowColor));
  h = Mix(h, static_cast<int32_t>(ShadowColorMode));
  h = Mix(h, VectorHash(HighlightOffset));
  h = Mix(h, GrayScale);
  return h;
}

Ref<Material> UIEffectMaterialKey::CreateMaterial() const {
  // Colours, modes and speed alone make no effect: a key with OverlaySpeed 2 but no texture ends
  // here.
  if (BlurDistance == 0 && !OverlayTexture && !EnableInnerBevel && GrayScale == 0) return nullptr;
  Shader* shader = Shader::Find("UI/Effect");
  if (!shader) {
    Log::Error("Can not found shader: 'UI/Effect'");
    return nullptr;
  }
  Ref<Material> m = MakeRef<Material>(Ref<Shader>(shader));
  m->SetName("UI/Effect (shared)");
  if (BlurDistance > 0) {
    m->EnableKeyword("UIEFFECT_BLUR");
    m->SetFloat("_BlurDistance", BlurDistance);
  }
  if (OverlayTexture) {
    // The two overlay keywords exclude each other; the speed chooses between them.
    if (OverlaySpeed > 0) {
      m->EnableKeyword("UIEFFECT_OVERLAY_ANIMATION");
      m->SetFloat("_OverlaySpeed", OverlaySpeed);
    } else {
      m->EnableKeyword("UIEFFECT_OVERLAY");
    }
    m->SetTexture("_OverlayTex", OverlayTexture);
    m->SetInt("_OverlayColorMode", static_cast<int32_t>(OverlayColorMode));
  }
  if (EnableInnerBevel) {
    m->EnableKeyword("UIEFFECT_INNER_BEVEL");
    m->SetColor("_HighlightColor", HighlightColor);
    m->SetInt("_HighlightColorMode", static_cast<int32_t>(HighlightColorMode));
    m->SetColor("_ShadowColor", ShadowColor);
    m->SetInt("_ShadowColorMode", static_cast<int32_t>(ShadowColorMode));
    m->SetVector("_HighlightOffset", glm::vec4(HighlightOffset.x, HighlightOffset.y, 0, 0));
  }
  // Full grey has its own keyword and needs no factor. A level of 51 gives _GrayLerp 1 - 51 / 255
  // = 0.8; level 0 sets neither.
  if (GrayScale == 255) {
    m->EnableKeyword("UIEFFECT_GRAYSCALE");
  } else if (GrayScale != 0) {
    m->EnableKeyword("UIEFFECT_GRAYSCALE_LERP");
    m->SetFloat("_GrayLerp", 1 - static_cast<float>(GrayScale) / 255);
  }
  return m;
}

Material* UIEffectMaterials::Get(const UIEffectMaterialKey& key) {
  Cache& c = C();
  if (auto it = c.materials.find(key); it != c.materials.end()) {
    ++it->second.refcount;
    return it->second.material.get();
  }
  Ref<Material> m = key.CreateMaterial();
  // A null result is neither cached nor counted, so the caller has nothing to give back.
  if (!m) return nullptr;
  c.materials.emplace(key, MaterialRef{m, 1});
  c.lookup.emplace(m.get(), key);
  return m.get();
}

void UIEffectMaterials::Free(Material* material) {
  Cache& c = C();
  auto k = c.lookup.find(material);
  if (k == c.lookup.end()) {
    Log::Error("Can not find the material key.");
    return;
  }
  auto r = c.materials.find(k->second);
  if (r == c.materials.end()) {
    Log::Error("Can not find the material reference.");
    return;
  }
  if (--r->second.refcount > 0) return;
  // This reference keeps the material alive while both entries go, so Destroy still has an object
  // to work on.
  Ref<Material> gone = r->second.material;
  c.materials.erase(r);
  c.lookup.erase(k);
  Destroy(gone.get());
}

int32_t UIEffectMaterials::RefCount(const Material* material) {
  Cache& c = C();
  auto k = c.lookup.find(material);
  if (k == c.lookup.end()) return 0;
  auto r = c.materials.find(k->second);
  return r == c.materials.end() ? 0 : r->second.refcount;
}

size_t UIEffectMaterials::Count() { return C().materials.size(); }

}  // namespace Corvath
