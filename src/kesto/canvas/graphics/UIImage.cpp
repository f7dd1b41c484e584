/*
 * Builds the vertices of sprites and raw textures. For a sprite, OnPopulateMesh takes the
 * pixel-adjusted rectangle, fits it to the sprite's aspect when asked, and passes it with the
 * sprite's texture coordinates to the builder for the image type. The setters ignore an unchanged
 * value and otherwise mark dirty only what depends on it, leaving the geometry to the next
 * rebuild. Preferred and native sizes come from pixel sizes, scaled for sprites by PixelsPerUnit.
 */
#include "kesto/canvas/graphics/UIImage.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/gfx/textures/Texture.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(UIImage)
KESTO_DEFINE_TYPE(RawImage)

namespace {
// A quad over positions (x0,y0)-(x1,y1) with texture coordinates (u0,v0)-(u1,v1), corners lower
// left, upper left, upper right, lower right.
void Quad(VertexHelper& vh, Vector2 p0, Vector2 p1, Vector2 t0, Vector2 t1, Color32 c) {
  // Indices count from the vertices already in the helper, so several quads can share one mesh, as
  // those of a sliced image do.
  int start = vh.CurrentVertCount();
  vh.AddVert(Vector3(p0.x, p0.y, 0), c, Vector2(t0.x, t0.y));
  vh.AddVert(Vector3(p0.x, p1.y, 0), c, Vector2(t0.x, t1.y));
  vh.AddVert(Vector3(p1.x, p1.y, 0), c, Vector2(t1.x, t1.y));
  vh.AddVert(Vector3(p1.x, p0.y, 0), c, Vector2(t1.x, t0.y));
  vh.AddTriangle(start, start + 1, start + 2);
  vh.AddTriangle(start + 2, start + 3, start);
}

// The sprite's part of its texture as (u0, v0, u1, v1).
Vector4 OuterUV(const Sprite* s) {
  // Without a sprite or texture the full 0-1 range is used. A sprite at x 64, 32 wide, in a
  // texture 256 wide gets u from 0.25 to 0.375.
  if (!s || !s->texture) return {0, 0, 1, 1};
  float w = static_cast<float>(s->texture->Width()), h = static_cast<float>(s->texture->Height());
  return {s->rect.x / w, s->rect.y / h, (s->rect.x + s->rect.width) / w,
          (s->rect.y + s->rect.height) / h};
}
}  // namespace

void UIImage::Describe(Fields<UIImage>& fields) {
  fields.Add("sprite", &UIImage::sprite_, "the image drawn; none: a plain rectangle of the colour")
      .Add("imageType", &UIImage::type_, "Simple, Sliced, Tiled or Filled")
      .Add("fillAmount", &UIImage::fillAmount_, "the shown fraction of a Filled image, 0-1")
      .Add("fillMethod", &UIImage::fillMethod, "Horizontal, Vertical or Radial360 filling")
      .Add("fillOrigin", &UIImage::fillOrigin,
           "where filling starts: 0 left/bottom, 1 right/top; radial 0-3 bottom, right, top, left")
      .Add("fillClockwise", &UIImage::fillClockwise, "radial filling turns clockwise")
      .Add("fillCenter", &UIImage::fillCenter, "a sliced image draws its middle")
      .Add("preserveAspect", &UIImage::preserveAspect,
           "keeps the sprite's aspect inside the rectangle");
}

void UIImage::SetSprite(Ref<Sprite> s) {
  if (s == sprite_) return;
  // Compared before sprite_ is replaced. Two sprites cut from the same texture keep the material
  // and cost only vertices and layout; going to or from no sprite counts as a change.
  bool texChanged = !sprite_ || !s || sprite_->texture != s->texture;
  sprite_ = std::move(s);
  SetVerticesDirty();
  SetLayoutDirty();
  if (texChanged) SetMaterialDirty();
}

void UIImage::SetType(ImageType t) {
  if (t == type_) return;
  type_ = t;
  SetVerticesDirty();
}

void UIImage::SetFillAmount(float f) {
  // Clamped before the comparison, so setting 1.5 on a full image causes no rebuild.
  f = std::clamp(f, 0.0f, 1.0f);
  if (f == fillAmount_) return;
  fillAmount_ = f;
  SetVerticesDirty();
}

Texture* UIImage::MainTexture() const {
  if (sprite_ && sprite_->texture) return sprite_->texture.get();
  return Graphic::MainTexture();
}

// Sprite pixels per canvas unit, with 100 used for a missing sprite or canvas. A sprite at 200
// under a canvas reference of 100 gives 2, so 64 pixels are preferred as 32 units.
float UIImage::PixelsPerUnit() {
  float spritePpu = sprite_ ? sprite_->pixelsPerUnit : 100.0f;
  float refPpu = 100.0f;
  if (Canvas* c = GetCanvas()) refPpu = c->referencePixelsPerUnit;
  return spritePpu / refPpu;
}

float UIImage::PreferredWidth() {
  if (!sprite_) return 0;
  return sprite_->rect.width / PixelsPerUnit();
}
float UIImage::PreferredHeight() {
  if (!sprite_) return 0;
  return sprite_->rect.height / PixelsPerUnit();
}

void UIImage::SetNativeSize() {
  UIRect* rt = GetUIRect();
  if (!sprite_ || !rt) return;
  // The anchors are brought together first, so that the size delta set next stands for the whole
  // size and not for an addition to a stretched span.
  rt->SetAnchorMax(rt->AnchorMin());
  rt->SetSizeDelta(Vector2(PreferredWidth(), PreferredHeight()));
  SetAllDirty();
}

void UIImage::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  Rect r = GetPixelAdjustedRect();
  // Both ratios below divide by a height, so a zero height skips the fitting.
  if (preserveAspect && sprite_ && sprite_->rect.height > 0 && r.height > 0) {
    float spriteRatio = sprite_->rect.width / sprite_->rect.height;
    float rectRatio = r.width / r.height;
    UIRect* rt = GetUIRect();
    Vector2 pivot = rt ? rt->Pivot() : Vector2(0.5f);
    // The axis with room to spare is shortened and the slack is shared out by the pivot. A 2:1
    // sprite in a 100 by 100 rect gets height 50, and a pivot of 0.5 raises it by 25.
    if (spriteRatio > rectRatio) {
      float h = r.width / spriteRatio;
      r.y += (r.height - h) * pivot.y;
      r.height = h;
    } else {
      float w = r.height * spriteRatio;
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    }
  }
  Vector4 uv = OuterUV(sprite_.get());
  switch (type_) {
    case ImageType::Sliced:
      // This test also guards Sliced, which dereferences sprite_ without checking. With no border
      // one stretched quad gives the same picture.
      if (sprite_ && sprite_->border != Vector4(0)) return Sliced(vh, r, uv);
      return Simple(vh, r, uv);
    case ImageType::Filled:
      return Filled(vh, r, uv);
    case ImageType::Simple:
    case ImageType::Tiled:
      return Simple(vh, r, uv);
  }
}

void UIImage::Simple(VertexHelper& vh, const Rect& r, const Vector4& uv) {
  Quad(vh, r.Min(), r.Max(), Vector2(uv.x, uv.y), Vector2(uv.z, uv.w), VertexColor(color_));
}

void UIImage::Sliced(VertexHelper& vh, const Rect& r, const Vector4& uv) {
  const Sprite& s = *sprite_;
  const float ppu = PixelsPerUnit();
  // Border in canvas units: left, bottom, right, top; squeezed when the rect is too small.
  Vector4 b = s.border / ppu;
  // Opposite borders that together exceed the rect shrink by one factor until they meet: 30 and 30
  // in a width of 40 become 20 each. The test for a positive sum keeps the division valid.
  float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
  float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
  b.x *= sx, b.z *= sx, b.y *= sy, b.w *= sy;
  float tw = s.texture ? static_cast<float>(s.texture->Width()) : 1.0f;
  float th = s.texture ? static_cast<float>(s.texture->Height()) : 1.0f;
  const float xs[4] = {r.x, r.x + b.x, r.XMax() - b.z, r.XMax()};
  const float ys[4] = {r.y, r.y + b.y, r.YMax() - b.w, r.YMax()};
  // The texture is cut at the border in sprite pixels, not at the squeezed one, so a squeezed
  // border still shows all of its art, only smaller.
  const float us[4] = {uv.x, uv.x + s.border.x / tw, uv.z - s.border.z / tw, uv.z};
  const float vs[4] = {uv.y, uv.y + s.border.y / th, uv.w - s.border.w / th, uv.w};
  Color32 c = VertexColor(color_);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) {
      if (!fillCenter && x == 1 && y == 1) continue;
      // A cell without extent, such as one from a zero border, gets no quad.
      if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
      Quad(vh, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, c);
    }
}

void UIImage::Filled(VertexHelper& vh, const Rect& r, const Vector4& uv) {
  if (fillAmount_ <= 0.0f) return;
  Color32 c = VertexColor(color_);
  Vector2 p0 = r.Min(), p1 = r.Max();
  Vector2 t0(uv.x, uv.y), t1(uv.z, uv.w);
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    float f = fillAmount_;
    // Positions and texture coordinates are cut by the same fraction, so the image is cropped and
    // not squashed. At 0.25 from origin 1, a span of 0 to 100 keeps 75 to 100.
    if (fillOrigin == 1) {
      p0[axis] = p1[axis] - (p1[axis] - p0[axis]) * f;
      t0[axis] = t1[axis] - (t1[axis] - t0[axis]) * f;
    } else {
      p1[axis] = p0[axis] + (p1[axis] - p0[axis]) * f;
      t1[axis] = t0[axis] + (t1[axis] - t0[axis]) * f;
    }
    Quad(vh, p0, p1, t0, t1, c);
    return;
  }
  // Around the centre: the sweep starts at the origin side and runs clockwise or not. Each
  // triangle from the centre to one edge step keeps the part of it inside the sweep.
  const float startDeg[4] = {270.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  // An origin outside 0-3 takes the nearest entry instead of reading past the table.
  float start = startDeg[std::clamp(fillOrigin, 0, 3)];
  float sweep = 360.0f * fillAmount_;
  if (fillMethod == FillMethod::Radial180) sweep = 180.0f * fillAmount_;
  if (fillMethod == FillMethod::Radial90) sweep = 90.0f * fillAmount_;
  Vector2 centre = (p0 + p1) * 0.5f, half = (p1 - p0) * 0.5f;
  Vector2 tc = (t0 + t1) * 0.5f, th = (t1 - t0) * 0.5f;
  // A point on the rectangle's edge at an angle, as a fraction of the half-size.
  auto edge = [](float deg) {
    float a = glm::radians(deg);
    Vector2 d(std::cos(a), std::sin(a));
    // Dividing by the larger component pushes the direction out from the unit circle to the square
    // of -1 to 1: 0 degrees gives (1, 0), 45 degrees gives (1, 1).
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return d / m;
  };
  const int steps = 32;
  // Angles grow anticlockwise, so clockwise counts down: a quarter of Radial360 from the bottom
  // runs from 270 to 180 degrees, towards the left.
  float dir = fillClockwise ? -1.0f : 1.0f;
  int base = vh.CurrentVertCount();
  vh.AddVert(Vector3(centre, 0), c, tc);
  // The 33 rim points follow the centre, so point i has index base + 1 + i. From the second point
  // on, a triangle joins it to the centre and the point before, 32 in all.
  for (int i = 0; i <= steps; ++i) {
    Vector2 e = edge(start + dir * sweep * static_cast<float>(i) / steps);
    vh.AddVert(Vector3(centre + e * half, 0), c, tc + e * th);
    if (i > 0) vh.AddTriangle(base, base + i, base + i + 1);
  }
}

// ---- raw images -----------------------------------------------------------------------------

void RawImage::Describe(Fields<RawImage>& fields) {
  fields.Add("texture", &RawImage::texture_,
             "the texture drawn; none: a plain rectangle of the colour");
}

void RawImage::SetTexture(Ref<Texture> t) {
  if (t == texture_) return;
  texture_ = std::move(t);
  SetVerticesDirty();
  SetMaterialDirty();
}

Texture* RawImage::MainTexture() const {
  return texture_ ? texture_.get() : Graphic::MainTexture();
}

void RawImage::SetNativeSize() {
  UIRect* rt = GetUIRect();
  if (!texture_ || !rt) return;
  rt->SetAnchorMax(rt->AnchorMin());
  // Scaled by the part shown: half the width of a texture 256 wide gives 128.
  rt->SetSizeDelta(Vector2(texture_->Width() * uvRect_.width, texture_->Height() * uvRect_.height));
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  Rect r = GetPixelAdjustedRect();
  Quad(vh, r.Min(), r.Max(), uvRect_.Min(), uvRect_.Max(), VertexColor(color_));
}

}  // namespace KestoEngine
