/*
 * Puts coloured, shifted copies of a mesh's triangles ahead of the originals in the vertex stream,
 * so that they are drawn first and end up behind. ModifyMesh goes through RunMeshPass, which calls
 * Modify with the triangle list and writes back the list it returns. Modify runs CopyPass once per
 * copy over consecutive ranges. A pass appends its range unchanged as input for the next one and
 * turns the range itself into a copy, so the passes must run in order.
 */
#include "ui/layering/effects/UIDepthEffects.h"

#include <algorithm>

#include "kesto/canvas/text/UIText.h"
#include "kesto/scene/SceneObject.h"
#include "ui/layering/effects/EffectValues.h"
#include "ui/layering/effects/UIMaterialEffect.h"

namespace Corvath {

using EffectValues::Near;
using EffectValues::SetChanged;

using namespace KestoEngine;

KESTO_DEFINE_TYPE(UIDepthEffect)
KESTO_DEFINE_TYPE(UIOuterBevel)

namespace {

// One copy pass: the range [start, end) is appended unchanged, then moved and recoloured in
// place; `place` gives a vertex its new position.
template <class Place>
void CopyPass(std::vector<UIVertex>& verts, Color32 color, size_t start, size_t end,
              bool useGraphicAlpha, Place place) {
  // With n = 6 vertices the first pass recolours 0-5 and appends 6-11, the second recolours 6-11
  // and appends 12-17; the last n stay the untouched originals. The caller fixes end, which keeps
  // the loop from running into what it appends.
  for (size_t i = start; i < end; ++i) {
    UIVertex v = verts[i];
    verts.push_back(v);
    place(v.position);
    // The appended vertices still carry the graphic's own alpha, so the product does not build up
    // from pass to pass: a colour alpha of 200 on a vertex alpha of 128 gives 100 in every copy.
    const uint8_t alpha = v.color.a;
    v.color = color;
    if (useGraphicAlpha) v.color.a = static_cast<uint8_t>(color.a * alpha / 255);
    verts[i] = v;
  }
}

// Copies drawn behind a graphic with material effects carry no effect coordinates.
void ClearCopiesUV1(const Component& c, std::vector<UIVertex>& verts, size_t kept) {
  if (!c.GetSceneObject()->GetComponent<UIMaterialEffect>()) return;
  // The originals are the last kept vertices. Adding kept on the left avoids the unsigned wrap of
  // size() - kept on a shorter list.
  for (size_t i = 0; i + kept < verts.size(); ++i) verts[i].uv1 = Vector4(0);
}
}  // namespace

// ---- UIDepthEffect ---------------------------------------------------------------------------

void UIDepthEffect::Describe(Fields<UIDepthEffect>& fields) {
  fields.Add("effectColor", &UIDepthEffect::effectColor, "colour of the extruded layers")
      .Add("directionAndDepth", &UIDepthEffect::directionAndDepth,
           "the extrusion: direction x, y and depth in pixels")
      .Add("depthPerspectiveStrength", &UIDepthEffect::depthPerspectiveStrength,
           "how far the extrusion fans out from the text's centre; 0: parallel")
      .Add("onlyInitialCharactersGenerateDepth", &UIDepthEffect::onlyInitialCharactersGenerateDepth,
           "only the text's own glyph quads cast depth, not what earlier effects added")
      .Add("useGraphicAlpha", &UIDepthEffect::useGraphicAlpha,
           "the layers' alpha is multiplied by the graphic's");
}

void UIDepthEffect::SetEffectColor(const Color& c) {
  SetChanged(effectColor, c, [this] { Touch(); });
}
void UIDepthEffect::SetDirectionAndDepth(Vector2 v) {
  SetChanged(directionAndDepth, v, [this] { Touch(); });
}
void UIDepthEffect::SetDepthPerspectiveStrength(Vector2 v) {
  SetChanged(depthPerspectiveStrength, v, [this] { Touch(); });
}
void UIDepthEffect::SetOnlyInitialCharactersGenerateDepth(bool on) {
  SetChanged(onlyInitialCharactersGenerateDepth, on, [this] { Touch(); });
}
void UIDepthEffect::SetUseGraphicAlpha(bool on) {
  SetChanged(useGraphicAlpha, on, [this] { Touch(); });
}

void UIDepthEffect::ModifyMesh(VertexHelper& vh) {
  RunMeshPass(*this, vh, [this](std::vector<UIVertex>& v) { return Modify(v); });
}

void UIDepthEffect::ApplyShadowZeroAlloc(std::vector<UIVertex>& verts, Color32 color, size_t start,
                                         size_t end, float x, float y, float f) {
  const Vector2 s = depthPerspectiveStrength, L = topLeftPos, S = overallTextSize;
  CopyPass(verts, color, start, end, useGraphicAlpha, [&](Vector3& p) {
    // The offset comes first, so the pull below is measured from the shifted position. With no
    // offset, an area 100 wide from x = 0, a strength of 10 and f = 1, the right edge goes from
    // 100 to 95 and the left from 0 to 5; a negative strength spreads instead.
    p.x += x * f;
    p.y += y * f;
    // An area without width or height pulls nothing on that axis.
    if (s.x != 0 && S.x != 0) p.x -= s.x * f * ((p.x - L.x) / S.x - 0.5f);
    if (s.y != 0 && S.y != 0) p.y += s.y * f * ((L.y - p.y) / S.y - 0.5f);
  });
}

std::vector<UIVertex>* UIDepthEffect::Modify(std::vector<UIVertex>& verts) {
  const size_t nIn = verts.size();
  std::vector<UIVertex>* block = &verts;
  if (onlyInitialCharactersGenerateDepth) {
    // The text's own glyphs follow what earlier effects put in front of them. With no text, or
    // fewer vertices than its glyphs need, the whole stream is the text's.
    size_t glyphVerts = nIn;
    if (auto* text = GetSceneObject()->GetComponent<UIText>())
      glyphVerts = std::min(nIn, 6 * static_cast<size_t>(std::max(
                                         0, text->CachedTextGenerator().CharacterCountVisible())));
    block_.assign(verts.end() - static_cast<std::ptrdiff_t>(glyphVerts), verts.end());
    block = &block_;
  }
  // A text without visible glyphs casts no depth: null tells RunMeshPass to leave the mesh alone.
  if (block->empty()) return nullptr;
  // Measured once, before the passes move anything, so that all four layers are pulled towards the
  // same centre.
  if (depthPerspectiveStrength.x != 0 || depthPerspectiveStrength.y != 0) {
    float xMin = 1e30f, xMax = -1e30f, yMin = 1e30f, yMax = -1e30f;
    for (const UIVertex& v : *block) {
      xMin = std::min(xMin, v.position.x), xMax = std::max(xMax, v.position.x);
      yMin = std::min(yMin, v.position.y), yMax = std::max(yMax, v.position.y);
    }
    topLeftPos = Vector2(xMin, yMax);
    bottomRightPos = Vector2(xMax, yMin);
    overallTextSize = Vector2(xMax - xMin, yMax - yMin);
  }
  const size_t n = block->size();
  const Color32 c = effectColor.To32();
  // For directionAndDepth (-4, 4) the layers lie at (-1, 1), (-2, 2), (-3, 3) and (-4, 4).
  const float factors[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  for (size_t k = 0; k < 4; ++k)
    ApplyShadowZeroAlloc(*block, c, k * n, (k + 1) * n, directionAndDepth.x, directionAndDepth.y,
                         factors[k]);
  // block_ now holds four layers and the plain glyphs. The glyphs are dropped and the whole input
  // follows, which keeps what earlier effects added: 60 vertices in, 24 of them glyphs, give 96 +
  // 60 = 156.
  if (block != &verts) {
    block->resize(block->size() - n);
    block->insert(block->end(), verts.begin(), verts.end());
  }
  ClearCopiesUV1(*this, *block, nIn);
  return block;
}

// ---- UIOuterBevel ----------------------------------------------------------------------------

void UIOuterBevel::Describe(Fields<UIOuterBevel>& fields) {
  fields.Add("highlightColor", &UIOuterBevel::highlightColor, "colour of the lit edge")
      .Add("shadowColor", &UIOuterBevel::shadowColor, "colour of the shaded edge")
      .Add("bevelDirectionAndDepth", &UIOuterBevel::bevelDirectionAndDepth,
           "the bevel's light direction x, y and depth in pixels")
      .Add("useGraphicAlpha", &UIOuterBevel::useGraphicAlpha,
           "the bevel's alpha is multiplied by the graphic's");
}

void UIOuterBevel::SetHighlightColor(const Color& c) {
  SetChanged(highlightColor, c, [this] { Touch(); });
}
void UIOuterBevel::SetShadowColor(const Color& c) {
  SetChanged(shadowColor, c, [this] { Touch(); });
}
void UIOuterBevel::SetBevelDirectionAndDepth(Vector2 v) {
  SetChanged(bevelDirectionAndDepth, v, [this] { Touch(); });
}
void UIOuterBevel::SetUseGraphicAlpha(bool on) {
  SetChanged(useGraphicAlpha, on, [this] { Touch(); });
}

void UIOuterBevel::ModifyMesh(VertexHelper& vh) {
  RunMeshPass(*this, vh, [this](std::vector<UIVertex>& v) { return Modify(v); });
}

void UIOuterBevel::ApplyShadowZeroAlloc(std::vector<UIVertex>& verts, Color32 color, size_t start,
                                        size_t end, float x, float y) {
  CopyPass(verts, color, start, end, useGraphicAlpha, [&](Vector3& p) {
    p.x += x;
    p.y += y;
  });
}

std::vector<UIVertex>* UIOuterBevel::Modify(std::vector<UIVertex>& verts) {
  const size_t n = verts.size();
  const float dx = bevelDirectionAndDepth.x, dy = bevelDirectionAndDepth.y;
  const Color32 s = shadowColor.To32(), h = highlightColor.To32();
  // Shadows come before highlights, so the highlights cover them where they overlap. A bevel of
  // (4, 4) puts the shadows at (3, -3), (4, 2) and (-2, -4), the highlights at (-4, 2) and (-2,
  // 4).
  const struct {
    Color32 c;
    float x, y;
  } passes[5] = {{s, 0.75f * dx, -0.75f * dy},
                 {s, dx, 0.5f * dy},
                 {s, -0.5f * dx, -dy},
                 {h, -dx, 0.5f * dy},
                 {h, -0.5f * dx, dy}};
  for (size_t k = 0; k < 5; ++k)
    ApplyShadowZeroAlloc(verts, passes[k].c, k * n, (k + 1) * n, passes[k].x, passes[k].y);
  ClearCopiesUV1(*this, verts, n);
  return &verts;
}

}  // namespace Corvath
