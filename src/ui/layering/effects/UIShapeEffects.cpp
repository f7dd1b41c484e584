/*
 * Moves the vertices of a graphic's mesh to bend, wrap, skew, flip or mirror it. Curve, skew and
 * mirror pass their Modify to RunMeshPass and work on the triangle stream, where a null return
 * leaves the mesh as it was. Cylinder and flip need neither triangle order nor new vertices, so
 * they edit the mesh through the VertexHelper directly. Vertex positions are compared with the
 * UIRect's rectangle as they stand, so both have to be in the same local space.
 */
#include "ui/layering/effects/UIShapeEffects.h"

#include <algorithm>
#include <cmath>

#include "kesto/canvas/UIRect.h"
#include "kesto/scene/SceneObject.h"
#include "ui/layering/effects/EffectValues.h"
#include "ui/layering/effects/UIMaterialEffect.h"

namespace Corvath {

using EffectValues::Near;
using EffectValues::SetChanged;

using namespace KestoEngine;

KESTO_DEFINE_TYPE(UICurvedText)
KESTO_DEFINE_TYPE(UICylinderText)
KESTO_DEFINE_TYPE(UISkew)
KESTO_DEFINE_TYPE(UIFlippable)
KESTO_DEFINE_TYPE(UIImageMirror)

namespace {
// Starts inside out, so the first vertex sets all four sides. With no vertices the width stays
// near -2e30, which the callers' tests for a positive span reject.
struct Box {
  float xMin = 1e30f, xMax = -1e30f, yMin = 1e30f, yMax = -1e30f;
};
Box Bounds(const std::vector<UIVertex>& verts) {
  Box b;
  for (const UIVertex& v : verts) {
    b.xMin = std::min(b.xMin, v.position.x), b.xMax = std::max(b.xMax, v.position.x);
    b.yMin = std::min(b.yMin, v.position.y), b.yMax = std::max(b.yMax, v.position.y);
  }
  return b;
}
// Box lists both x sides before both y sides, hence the order of the values below. Without a
// UIRect, b is left untouched and the calling Modify returns null.
bool RectBox(const Component& c, Box& b) {
  UIRect* rt = c.GetSceneObject()->GetComponent<UIRect>();
  if (!rt) return false;
  const Rect r = rt->GetRect();
  b = {r.x, r.XMax(), r.y, r.YMax()};
  return true;
}
}  // namespace

// ---- UICurvedText ----------------------------------------------------------------------------

UICurvedText::UICurvedText() : curve({{0, 0, 0, 2}, {1, 0, -2, 0}}) {}

void UICurvedText::Describe(Fields<UICurvedText>& fields) {
  fields.Add("curveMode", &UICurvedText::curveMode, "width the curve spans: TextArea or FullRect")
      .Add("curve", &UICurvedText::curve, "vertical offset along the width, 0-1")
      .Add("strength", &UICurvedText::strength, "multiplies the curve's offset")
      .Add("frequency", &UICurvedText::frequency, "times the curve repeats across the width")
      .Add("phase", &UICurvedText::phase, "shift of the curve along the width, in widths");
}

// The value is stored before Touch, so whatever Touch sets off reads the new one. A NaN never
// equals itself, so setting one calls Touch each time.
#define SHAPE_SETTER(Class, Name, Type, field) \
  void Class::Name(Type v) {                   \
    if (v == field) return;                    \
    field = v;                                 \
    Touch();                                   \
  }
SHAPE_SETTER(UICurvedText, SetCurveMode, CurveModeEnum, curveMode)
SHAPE_SETTER(UICurvedText, SetStrength, float, strength)
SHAPE_SETTER(UICurvedText, SetFrequency, float, frequency)
SHAPE_SETTER(UICurvedText, SetPhase, float, phase)
SHAPE_SETTER(UIImageMirror, SetMirrorMode, MirrorModeType, mirrorMode)
#undef SHAPE_SETTER

void UICurvedText::ModifyMesh(VertexHelper& vh) {
  RunMeshPass(*this, vh, [this](std::vector<UIVertex>& v) { return Modify(v); });
}

// Moves vertices in y alone, by an amount that depends on x, so letters shear rather than turn. In
// FullRect mode a text narrower than the rectangle meets just part of the curve.
std::vector<UIVertex>* UICurvedText::Modify(std::vector<UIVertex>& verts) {
  Box b;
  if (curveMode == CurveModeEnum::FullRect) {
    if (!RectBox(*this, b)) return nullptr;
  } else {
    b = Bounds(verts);
  }
  const float width = b.xMax - b.xMin;
  if (!(width > 0)) return nullptr;  // a span without width bends nothing
  for (UIVertex& v : verts) {
    // Phase is added before frequency multiplies, so it counts in widths, not repeats. With xMin
    // 0, width 200, frequency 2 and phase 0.5, a vertex at x 50 gets t = 2 * (0.25 + 0.5) = 1.5,
    // which is past the curve's 0 to 1 span.
    const float t = frequency * ((v.position.x - b.xMin) / width + phase);
    v.position.y += curve.Evaluate(t) * strength;
  }
  return &verts;
}

// ---- UICylinderText --------------------------------------------------------------------------

void UICylinderText::Describe(Fields<UICylinderText>& fields) {
  fields.Add("radius", &UICylinderText::radius,
             "radius of the cylinder the text wraps round, in pixels");
}

// Treats x as an arc length measured from x = 0, which keeps letter widths along the surface. With
// radius 220, x 110 is an angle of 0.5 and lands at x 105.5, z -193.1. Beyond a quarter turn x
// comes back towards the middle. A negative radius gives the same x and the opposite z.
void UICylinderText::ModifyMesh(VertexHelper& vh) {
  // An authored radius of 0, infinity or NaN would write NaN positions: the mesh stays flat.
  if (!IsActiveAndEnabled() || vh.CurrentVertCount() == 0 || radius == 0 || !std::isfinite(radius))
    return;
  const float r = radius;
  UIVertex v;
  for (int i = 0; i < vh.CurrentVertCount(); ++i) {
    vh.PopulateUIVertex(v, i);
    // Kept aside because position.x is overwritten before z is worked out from it.
    const float x = v.position.x;
    v.position.x = r * std::sin(x / r);
    v.position.z = -r * std::cos(x / r);
    vh.SetUIVertex(v, i);
  }
}

// ---- UISkew ----------------------------------------------------------------------------------

void UISkew::Describe(Fields<UISkew>& fields) {
  fields.Add("skewMode", &UISkew::skewMode, "area skewed: FullRect or TextArea")
      .Add("lowerLeftOffset", &UISkew::lowerLeftOffset, "moves the lower-left corner, in pixels")
      .Add("lowerRightOffset", &UISkew::lowerRightOffset, "moves the lower-right corner, in pixels")
      .Add("upperLeftOffset", &UISkew::upperLeftOffset, "moves the upper-left corner, in pixels")
      .Add("upperRightOffset", &UISkew::upperRightOffset,
           "moves the upper-right corner, in pixels");
}

#define SKEW_SETTER(Name, field) \
  void UISkew::Name(Vector2 v) { \
    if (Near(v, field)) return;  \
    field = v;                   \
    Touch();                     \
  }
SKEW_SETTER(SetUpperLeftOffset, upperLeftOffset)
SKEW_SETTER(SetUpperRightOffset, upperRightOffset)
SKEW_SETTER(SetLowerLeftOffset, lowerLeftOffset)
SKEW_SETTER(SetLowerRightOffset, lowerRightOffset)
#undef SKEW_SETTER

void UISkew::ModifyMesh(VertexHelper& vh) {
  RunMeshPass(*this, vh, [this](std::vector<UIVertex>& v) { return Modify(v); });
}

// Adds a blend of the four corner offsets, so each corner of the box moves by exactly its own. The
// weights aren't clamped: a vertex outside the box is moved by extrapolation.
std::vector<UIVertex>* UISkew::Modify(std::vector<UIVertex>& verts) {
  Box b;
  if (skewMode == SkewMode::FullRect) {
    if (!RectBox(*this, b)) return nullptr;
  } else {
    b = Bounds(verts);
  }
  const float w = b.xMax - b.xMin, h = b.yMax - b.yMin;
  if (!(w > 0) || !(h > 0)) return nullptr;  // a box without area has no corners to move
  const Vector2 ul = upperLeftOffset, ur = upperRightOffset, ll = lowerLeftOffset,
                lr = lowerRightOffset;
  for (UIVertex& vert : verts) {
    const float x = vert.position.x, y = vert.position.y;
    // l is 1 at the left side and 0 at the right; v is 0 at the bottom and 1 at the top. In a 100
    // by 50 box from the origin, with only upperLeftOffset.x set, to 10, the vertex (25, 25) has l
    // 0.75 and v 0.5 and moves right by 3.75.
    const float l = (b.xMax - x) / w, v = (y - b.yMin) / h;
    vert.position.x = x + v * (l * ul.x + (1 - l) * ur.x) + (1 - v) * (l * ll.x + (1 - l) * lr.x);
    vert.position.y = y + l * (v * ul.y + (1 - v) * ll.y) + (1 - l) * (v * ur.y + (1 - v) * lr.y);
  }
  return &verts;
}

// ---- UIFlippable -----------------------------------------------------------------------------

void UIFlippable::Describe(Fields<UIFlippable>& fields) {
  fields.Add("horizontal", &UIFlippable::horizontal, "mirrors left to right")
      .Add("veritical", &UIFlippable::veritical, "mirrors top to bottom");
}

void UIFlippable::ModifyMesh(VertexHelper& vh) {
  if (!horizontal && !veritical) return;
  UIRect* rt = GetSceneObject()->GetComponent<UIRect>();
  if (!rt) return;
  const Vector2 c = rt->GetRect().Center();
  UIVertex v;
  for (int i = 0; i < vh.CurrentVertCount(); ++i) {
    vh.PopulateUIVertex(v, i);
    // The sum is 2 * c.x - x: with the centre at 50, x 20 becomes 80. One flip alone reverses the
    // triangles' winding; both together keep it.
    if (horizontal) v.position.x += 2 * (c.x - v.position.x);
    if (veritical) v.position.y += 2 * (c.y - v.position.y);
    vh.SetUIVertex(v, i);
  }
}

// ---- UIImageMirror ---------------------------------------------------------------------------

void UIImageMirror::Describe(Fields<UIImageMirror>& fields) {
  fields.Add("mirrorMode", &UIImageMirror::mirrorMode,
             "Horizontal or Vertical halves, or Quad quarters, mirrored");
}

UIImage* UIImageMirror::Image() {
  if (!image) image = GetSceneObject()->GetComponent<UIImage>();
  return image.TryGet();
}

void UIImageMirror::OnEnable() {
  BaseMeshEffect::OnEnable();
  Touch();
}

// An image preferring 64 by 32 reports 128 by 32 in Horizontal mode, 64 by 64 in Vertical and 128
// by 64 in Quad.
float UIImageMirror::PreferredWidth() {
  UIImage* img = Image();
  if (!img) return 0;
  const float w = img->PreferredWidth();
  return mirrorMode == MirrorModeType::Vertical ? w : 2 * w;
}

float UIImageMirror::PreferredHeight() {
  UIImage* img = Image();
  if (!img) return 0;
  const float h = img->PreferredHeight();
  return mirrorMode == MirrorModeType::Horizontal ? h : 2 * h;
}

void UIImageMirror::ModifyMesh(VertexHelper& vh) {
  if (!IsActiveAndEnabled() || vh.CurrentVertCount() == 0) return;
  UIRect* rt = GetSceneObject()->GetComponent<UIRect>();
  if (!rt) return;
  // Modify takes the size from this member, so it has to be set before the pass runs.
  xy = rt->Size();
  RunMeshPass(*this, vh, [this](std::vector<UIVertex>& v) { return Modify(v); });
}

// Shifts the corners of the vertices in [start, end): x1 on the left, x2 on the right, y1 at the
// top, y2 at the bottom. Only positions change, so a quad whose sides swap places shows its
// picture mirrored. Unless inPlace, an unmoved copy of each vertex is appended for the next pass.
void UIImageMirror::Mirror(std::vector<UIVertex>& verts, size_t start, size_t end, float x1,
                           float y1, float x2, float y2, bool inPlace) {
  verts.reserve(verts.size() * 2);
  for (size_t k = start; k < end && k < verts.size(); ++k) {
    UIVertex v = verts[k];
    if (!inPlace) verts.push_back(v);
    // The tests take a quad to run lower left, upper left, upper right, upper right, lower right,
    // lower left. k counts from the list's beginning, so start must be a multiple of 6.
    const size_t p = k % 6;
    v.position.x += (p >= 2 && p <= 4) ? x2 : x1;
    v.position.y += (p >= 1 && p <= 3) ? y1 : y2;
    verts[k] = v;
  }
}

std::vector<UIVertex>* UIImageMirror::Modify(std::vector<UIVertex>& verts) {
  UIImage* img = Image();
  if (!img || img->GetType() != UIImage::ImageType::Simple) return &verts;
  const size_t S = verts.size();
  const float w = xy.x, h = xy.y;
  switch (mirrorMode) {
    case MirrorModeType::Horizontal:
      // For a quad from x 0 to 100 with w 100, this pass pulls the right side to 50. The next
      // takes the copies and moves left from 0 to 100 and right from 100 to 50, filling the other
      // half back to front.
      Mirror(verts, 0, S, 0, 0, -w / 2, 0, false);
      Mirror(verts, S, 2 * S, w, 0, -w / 2, 0, true);
      break;
    case MirrorModeType::Vertical:
      Mirror(verts, 0, S, 0, 0, 0, h / 2, false);
      Mirror(verts, S, 2 * S, 0, -h, 0, h / 2, true);
      break;
    default:
      verts.reserve(4 * S);
      // Each pass leaves unmoved copies for the one after it, so order and ranges belong together:
      // upper left, upper right, lower left, lower right. The last appends nothing, and 6 vertices
      // end as 24.
      Mirror(verts, 0, S, 0, 0, -w / 2, h / 2, false);
      Mirror(verts, S, 2 * S, w, 0, -w / 2, h / 2, false);
      Mirror(verts, 2 * S, 3 * S, 0, -h, -w / 2, h / 2, false);
      Mirror(verts, 3 * S, 4 * S, w, -h, -w / 2, h / 2, true);
      break;
  }
  return &verts;
}

}  // namespace Corvath
