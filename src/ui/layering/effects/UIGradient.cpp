/*
 * Recolours a mesh's vertices in place from two colours, leaving their positions and number alone.
 * ModifyMesh passes the triangle list through RunMeshPass to Modify, which picks by gradientMode
 * between a ramp over one shared area and a fixed colour per quad corner. Both ways end in Apply,
 * which mixes the colour with the vertex's own and settles the alpha.
 */
#include "ui/layering/effects/UIGradient.h"

#include <algorithm>

#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/text/UIText.h"
#include "kesto/scene/SceneObject.h"
#include "ui/layering/effects/EffectValues.h"
#include "ui/layering/effects/UIMaterialEffect.h"

namespace Corvath {

using EffectValues::Near;

using namespace KestoEngine;

KESTO_DEFINE_TYPE(UIGradient)

void UIGradient::Describe(Fields<UIGradient>& fields) {
  fields
      .Add("gradientMode", &UIGradient::gradientMode,
           "area spanned: Local per quad, GlobalFullRect or GlobalTextArea")
      .Add("gradientDirection", &UIGradient::gradientDirection, "Vertical or Horizontal")
      .Add("colorMode", &UIGradient::colorMode,
           "Override, Additive or Multiply with the vertex colour")
      .Add("vertex1", &UIGradient::vertex1, "colour at the top (Vertical) or the left (Horizontal)")
      .Add("vertex2", &UIGradient::vertex2, "colour at the bottom or the right")
      .Add("useGraphicAlpha", &UIGradient::useGraphicAlpha,
           "the result's alpha is multiplied by the vertex's own");
}

// The last argument is an expression over the parameter v, so that name must stay. The colours
// pass Near, which ignores tiny differences.
#define GRADIENT_SETTER(Name, Type, field, same) \
  void UIGradient::Name(Type v) {                \
    if (same) return;                            \
    field = v;                                   \
    Touch();                                     \
  }
GRADIENT_SETTER(SetGradientMode, GradientModeEnum, gradientMode, v == gradientMode)
GRADIENT_SETTER(SetGradientDirection, GradientDirectionEnum, gradientDirection,
                v == gradientDirection)
GRADIENT_SETTER(SetColorMode, ColorModeEnum, colorMode, v == colorMode)
GRADIENT_SETTER(SetColor1, const Color&, vertex1, Near(v, vertex1))
GRADIENT_SETTER(SetColor2, const Color&, vertex2, Near(v, vertex2))
GRADIENT_SETTER(SetUseGraphicAlpha, bool, useGraphicAlpha, v == useGraphicAlpha)
#undef GRADIENT_SETTER

Color UIGradient::CalculateColor(const Color& a, const Color& b, ColorModeEnum mode) {
  switch (mode) {
    case ColorModeEnum::Additive:
      return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    case ColorModeEnum::Multiply:
      return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
    default:
      return b;
  }
}

void UIGradient::ModifyMesh(VertexHelper& vh) {
  RunMeshPass(*this, vh, [this](std::vector<UIVertex>& v) { return Modify(v); });
}

std::vector<UIVertex>* UIGradient::Modify(std::vector<UIVertex>& verts) {
  // True for 0 and 2, the two global modes, as both give 2. Local gives 1 | 2 = 3 and takes the
  // other branch, as would any unknown value.
  if ((static_cast<int32_t>(gradientMode) | 2) == 2)
    ModifyGlobal(verts);
  else
    ModifyLocal(verts);
  return &verts;
}

void UIGradient::Apply(UIVertex& v, const Color& g) const {
  // Saved before the mix replaces the colour. In Override mode a gradient alpha of 255 on a vertex
  // alpha of 128 gives 128, so a faded graphic stays faded.
  const uint8_t alpha = v.color.a;
  Color32 c = CalculateColor(v.color.ToColor(), g, colorMode).To32();
  if (useGraphicAlpha) c.a = static_cast<uint8_t>(c.a * alpha / 255);
  v.color = c;
}

void UIGradient::ModifyGlobal(std::vector<UIVertex>& verts) {
  if (verts.empty()) return;
  float xMin = 1e30f, xMax = -1e30f, yMin = 1e30f, yMax = -1e30f;
  if (gradientMode == GradientModeEnum::GlobalFullRect) {
    UIRect* rt = GetUIRect();
    const Rect r = rt ? rt->GetRect() : Rect();
    xMin = r.x, xMax = r.XMax(), yMin = r.y, yMax = r.YMax();
  } else {
    for (const UIVertex& v : verts) {
      xMin = std::min(xMin, v.position.x), xMax = std::max(xMax, v.position.x);
      yMin = std::min(yMin, v.position.y), yMax = std::max(yMax, v.position.y);
    }
  }
  const float height = yMax - yMin, width = xMax - xMin;
  for (UIVertex& v : verts) {
    // A vertical ramp runs from the top down. With yMax 50 and yMin -50, a vertex at y = 25 has t
    // = 25 / 100 = 0.25; a red of 1 in vertex1 and 0 in vertex2 then gives 0.75.
    float t = gradientDirection == GradientDirectionEnum::Vertical ? (yMax - v.position.y) / height
                                                                   : (v.position.x - xMin) / width;
    // An area without extent along the axis (or NaN) starts the ramp: t = 0.
    if (!(t > 0)) t = 0;
    // In GlobalFullRect mode vertices may lie outside the rectangle; past its far edge they take
    // vertex2 instead of running beyond it.
    if (t > 1) t = 1;
    Apply(v,
          Color(vertex1.r + t * (vertex2.r - vertex1.r), vertex1.g + t * (vertex2.g - vertex1.g),
                vertex1.b + t * (vertex2.b - vertex1.b), vertex1.a + t * (vertex2.a - vertex1.a)));
  }
}

void UIGradient::ModifyLocal(std::vector<UIVertex>& verts) {
  const bool text = GetSceneObject()->GetComponent<UIText>() != nullptr;
  const bool vertical = gradientDirection == GradientDirectionEnum::Vertical;
  // Corners that take vertex1, by the place of the vertex in its quad.
  static constexpr bool kText[2][6] = {{true, true, false, false, false, true},
                                       {true, false, false, false, true, true}};
  // A text's quad starts at the upper left and goes on to the upper right; here it starts at the
  // lower left and goes up. With the text's table, a vertical gradient on an image would come out
  // horizontal.
  static constexpr bool kOther[2][6] = {{false, true, true, true, false, false},
                                        {true, true, false, false, false, true}};
  const bool(&table)[2][6] = text ? kText : kOther;
  for (size_t i = 0; i < verts.size(); ++i)
    Apply(verts[i], table[vertical ? 0 : 1][i % 6] ? vertex1 : vertex2);
}

}  // namespace Corvath
