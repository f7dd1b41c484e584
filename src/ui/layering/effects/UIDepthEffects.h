// Coloured copies of a graphic's geometry drawn behind it: UIDepthEffect extrudes a text or an
// image with four copies stepping along one offset (optionally narrowing towards the centre,
// optionally only the text's own glyphs); UIOuterBevel embosses a rim with three shadow copies
// to one side and two highlight copies to the other.
#pragma once

#include "kesto/canvas/graphics/MeshEffects.h"

namespace Corvath {

// Keeps the settings together with the buffer and measurements Modify works in, so one instance
// handles one mesh at a time.
class UIDepthEffect : public KestoEngine::BaseMeshEffect {
  KESTO_TYPE(UIDepthEffect, KestoEngine::BaseMeshEffect)

 public:
  UIDepthEffect() = default;
  static void Describe(KestoEngine::Fields<UIDepthEffect>& fields);

  const KestoEngine::Color& EffectColor() const noexcept { return effectColor; }
  void SetEffectColor(const KestoEngine::Color& c);
  KestoEngine::Vector2 DirectionAndDepth() const noexcept { return directionAndDepth; }
  void SetDirectionAndDepth(KestoEngine::Vector2 v);
  KestoEngine::Vector2 DepthPerspectiveStrength() const noexcept {
    return depthPerspectiveStrength;
  }
  void SetDepthPerspectiveStrength(KestoEngine::Vector2 v);
  bool OnlyInitialCharactersGenerateDepth() const noexcept {
    return onlyInitialCharactersGenerateDepth;
  }
  void SetOnlyInitialCharactersGenerateDepth(bool on);
  bool UseGraphicAlpha() const noexcept { return useGraphicAlpha; }
  void SetUseGraphicAlpha(bool on);

  void ModifyMesh(KestoEngine::VertexHelper& vh) override;
  // Takes a triangle list and returns the list to draw: verts itself at five times its length, the
  // member block_, or null for no change. A result in block_ holds until the next call.
  std::vector<KestoEngine::UIVertex>* Modify(std::vector<KestoEngine::UIVertex>& verts);
  // Turns [start, end) into one layer moved by (x, y) * factor and appends the unmoved range to
  // verts. With a perspective strength set, topLeftPos and overallTextSize must be measured first.
  void ApplyShadowZeroAlloc(std::vector<KestoEngine::UIVertex>& verts, KestoEngine::Color32 color,
                            size_t start, size_t end, float x, float y, float factor);

 private:
  KestoEngine::Color effectColor{0, 0, 0, 1};
  KestoEngine::Vector2 directionAndDepth{-1, 1};
  KestoEngine::Vector2 depthPerspectiveStrength{0, 0};
  // Takes six vertices per visible character from the end of the stream; an object without a
  // UIText extrudes everything.
  bool onlyInitialCharactersGenerateDepth = true;
  bool useGraphicAlpha = true;
  // Extent of the extruded block, measured by Modify when a perspective strength is set; otherwise
  // an old value stays here and does not affect the result.
  KestoEngine::Vector2 overallTextSize{0, 0};
  KestoEngine::Vector2 topLeftPos{0, 0};
  KestoEngine::Vector2 bottomRightPos{0, 0};
  // Holds the layers followed by the whole input when glyphs are extruded separately; as a member
  // it can reuse its memory.
  std::vector<KestoEngine::UIVertex> block_;
};

class UIOuterBevel : public KestoEngine::BaseMeshEffect {
  KESTO_TYPE(UIOuterBevel, KestoEngine::BaseMeshEffect)

 public:
  UIOuterBevel() = default;
  static void Describe(KestoEngine::Fields<UIOuterBevel>& fields);

  const KestoEngine::Color& HighlightColor() const noexcept { return highlightColor; }
  void SetHighlightColor(const KestoEngine::Color& c);
  const KestoEngine::Color& ShadowColor() const noexcept { return shadowColor; }
  void SetShadowColor(const KestoEngine::Color& c);
  KestoEngine::Vector2 BevelDirectionAndDepth() const noexcept { return bevelDirectionAndDepth; }
  void SetBevelDirectionAndDepth(KestoEngine::Vector2 v);
  bool UseGraphicAlpha() const noexcept { return useGraphicAlpha; }
  void SetUseGraphicAlpha(bool on);

  void ModifyMesh(KestoEngine::VertexHelper& vh) override;
  // Works in place and returns &verts at five times its length: three shadow copies, two highlight
  // copies, then the originals.
  std::vector<KestoEngine::UIVertex>* Modify(std::vector<KestoEngine::UIVertex>& verts);
  void ApplyShadowZeroAlloc(std::vector<KestoEngine::UIVertex>& verts, KestoEngine::Color32 color,
                            size_t start, size_t end, float x, float y);

 private:
  KestoEngine::Color highlightColor{1, 1, 1, 1};
  KestoEngine::Color shadowColor{0, 0, 0, 1};
  KestoEngine::Vector2 bevelDirectionAndDepth{1, 1};
  bool useGraphicAlpha = true;
};

}  // namespace Corvath
