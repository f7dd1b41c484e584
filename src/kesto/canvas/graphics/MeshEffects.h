// Mesh effects: components that rewrite the vertices of the graphic on their object. Each runs
// in component order at every rebuild of the graphic, and does nothing while it is disabled.
// A shadow draws a tinted copy offset behind the graphic; an outline draws four.
#pragma once

#include <vector>

#include "kesto/canvas/graphics/Graphic.h"

namespace KestoEngine {

class BaseMeshEffect : public UIBehaviour, public IMeshModifier {
  KESTO_TYPE(BaseMeshEffect, UIBehaviour)

 public:
  void OnEnable() override { Touch(); }
  void OnDisable() override { Touch(); }

 protected:
  BaseMeshEffect() = default;
  // The graphic rebuilds its vertices.
  void Touch();
};

class Shadow : public BaseMeshEffect {
  KESTO_TYPE(Shadow, BaseMeshEffect)

 public:
  Shadow() = default;
  static void Describe(Fields<Shadow>& fields);

  const Color& EffectColor() const noexcept { return effectColor_; }
  void SetEffectColor(const Color& c);
  Vector2 EffectDistance() const noexcept { return effectDistance_; }
  void SetEffectDistance(Vector2 d);
  // The shadow's alpha is multiplied by the graphic's.
  bool useGraphicAlpha = true;

  void ModifyMesh(VertexHelper& vh) override;

 protected:
  // Appends a copy of stream[start, end) moved by (x, y) and tinted, before the originals.
  void ApplyShadow(std::vector<UIVertex>& stream, Color32 color, size_t start, size_t end, float x,
                   float y);
  std::vector<UIVertex> stream_;

 private:
  Color effectColor_{0, 0, 0, 0.5f};
  Vector2 effectDistance_{1, -1};
};

class Outline : public Shadow {
  KESTO_TYPE(Outline, Shadow)

 public:
  Outline() = default;
  void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace KestoEngine
