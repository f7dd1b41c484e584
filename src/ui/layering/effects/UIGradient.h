// A two-colour gradient over a UI graphic, rebuilt with its mesh: one ramp over the object's
// rectangle or the mesh's bounding box, or one on every quad (each glyph of a text). The colour
// replaces, adds to or multiplies the vertex colour.
#pragma once

#include "kesto/canvas/graphics/MeshEffects.h"

namespace Corvath {

// The numbers matter: UIGradient::Modify picks out the global modes 0 and 2 with one bit test, and
// the name table below the class repeats the values.
enum class GradientModeEnum : int32_t { GlobalFullRect = 0, Local = 1, GlobalTextArea = 2 };
enum class GradientDirectionEnum : int32_t { Vertical = 0, Horizontal = 1 };

class UIGradient : public KestoEngine::BaseMeshEffect {
  KESTO_TYPE(UIGradient, KestoEngine::BaseMeshEffect)

 public:
  // Distinct from the ColorModeEnum of the effect materials in the same namespace: 0 and 2 are
  // Override and Multiply here, Blend and Screen there. Inside the class the bare name means this
  // one.
  enum class ColorModeEnum : int32_t { Override = 0, Additive = 1, Multiply = 2 };

  UIGradient() = default;
  static void Describe(KestoEngine::Fields<UIGradient>& fields);

  GradientModeEnum GradientMode() const noexcept { return gradientMode; }
  void SetGradientMode(GradientModeEnum m);
  GradientDirectionEnum GradientDirection() const noexcept { return gradientDirection; }
  void SetGradientDirection(GradientDirectionEnum d);
  ColorModeEnum ColorMode() const noexcept { return colorMode; }
  void SetColorMode(ColorModeEnum m);
  const KestoEngine::Color& Color1() const noexcept { return vertex1; }
  void SetColor1(const KestoEngine::Color& c);
  const KestoEngine::Color& Color2() const noexcept { return vertex2; }
  void SetColor2(const KestoEngine::Color& c);
  bool UseGraphicAlpha() const noexcept { return useGraphicAlpha; }
  void SetUseGraphicAlpha(bool on);

  void ModifyMesh(KestoEngine::VertexHelper& vh) override;
  // Changes the colours in place and returns &verts, never null, so RunMeshPass writes the mesh
  // back. Local mode relies on six consecutive vertices per quad.
  std::vector<KestoEngine::UIVertex>* Modify(std::vector<KestoEngine::UIVertex>& verts);
  // Works per channel without limiting the result, so Additive can exceed 1: 0.7 + 0.6 gives 1.3.
  static KestoEngine::Color CalculateColor(const KestoEngine::Color& initial,
                                           const KestoEngine::Color& color, ColorModeEnum mode);

 private:
  void ModifyGlobal(std::vector<KestoEngine::UIVertex>& verts);
  void ModifyLocal(std::vector<KestoEngine::UIVertex>& verts);
  // g is the gradient's colour for this vertex; the alpha the vertex has on entry is the factor
  // for useGraphicAlpha.
  void Apply(KestoEngine::UIVertex& v, const KestoEngine::Color& g) const;

  GradientModeEnum gradientMode = GradientModeEnum::Local;
  GradientDirectionEnum gradientDirection = GradientDirectionEnum::Vertical;
  ColorModeEnum colorMode = ColorModeEnum::Override;
  // The ramp's colour at t = 0, reached from outside as Color1; vertex2 is its end at t = 1.
  KestoEngine::Color vertex1{1, 1, 1, 1};
  KestoEngine::Color vertex2{0, 0, 0, 1};
  bool useGraphicAlpha = true;
};

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::GradientModeEnum, {"GlobalFullRect", 0}, {"Local", 1},
                 {"GlobalTextArea", 2})
KESTO_ENUM_NAMES(Corvath::GradientDirectionEnum, {"Vertical", 0}, {"Horizontal", 1})
KESTO_ENUM_NAMES(Corvath::UIGradient::ColorModeEnum, {"Override", 0}, {"Additive", 1},
                 {"Multiply", 2})
