// The UI's materials: the default UI shader and material, and the counted cache of the
// materials batches draw with (a graphic's material with the batch's texture and clipping set).
// An entry lives while batches hold it and is freed with its last holder.
#pragma once

#include <cstdint>
#include <span>

#include "kesto/base/geometry/Rect.h"
#include "kesto/gfx/shaders/Material.h"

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

  // Brings every cached material up to date with the values its base has now (a graphic's
  // material that a script or a modifier changes after it was batched); the cache's own values
  // stay. Once a frame, before drawing; an unchanged base costs one comparison.
  static void Refresh();
  // Copies the values of `from` that `to` does not own into `to`; returns the version of
  // `from` that was copied.
  static uint32_t CopyValues(const Material& from, Material& to, std::span<const int32_t> own);
};

}  // namespace KestoEngine
