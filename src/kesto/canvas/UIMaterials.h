// The UI's materials: the default UI shader and material, and the counted cache of the
// materials batches draw with (a graphic's material with the batch's texture and clipping set).
// An entry lives while batches hold it and is freed with its last holder.
#pragma once

#include <cstdint>

#include "kesto/base/Rect.h"
#include "kesto/gfx/Material.h"

namespace KestoEngine {

class Texture;

class UIMaterials {
 public:
  // The shader "UI/Default": texture times vertex colour times _Color, alpha blended, no
  // back-face culling, no depth writes, stencil from _Stencil* and rectangle clipping under
  // UI_CLIP_RECT.
  static Shader* DefaultShader();
  // The material a graphic without one draws with.
  static Material* DefaultMaterial();

  // A material drawing `base` with `texture` as _MainTex, cut to `clip` when `clipped`.
  static Ref<Material> Acquire(Material* base, Texture* texture, const Rect& clip, bool clipped);
  // Gives back one hold of a material from Acquire.
  static void Release(const Ref<Material>& material);
  // Entries alive, for tests.
  static int CachedCount();
};

}  // namespace KestoEngine
