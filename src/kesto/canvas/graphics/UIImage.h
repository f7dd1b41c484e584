// Images: a sprite drawn into a UI rectangle whole (simple), with its border kept unstretched
// (sliced), or cut to a fraction of itself (filled: across, up, or around its centre).
// Corners run lower left, upper left, upper right, lower right.
#pragma once

#include "kesto/canvas/LayoutElementInterface.h"
#include "kesto/canvas/graphics/Graphic.h"
#include "kesto/gfx/mesh/Renderer.h"

namespace KestoEngine {

class UIImage : public MaskableGraphic, public ILayoutElement {
  KESTO_TYPE(UIImage, MaskableGraphic)

 public:
  enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4
  };

  UIImage() = default;
  static void Describe(Fields<UIImage>& fields);

  Sprite* GetSprite() const noexcept { return sprite_.get(); }
  void SetSprite(Ref<Sprite> s);
  ImageType GetType() const noexcept { return type_; }
  void SetType(ImageType t);
  float GetFillAmount() const noexcept { return fillAmount_; }
  // Clamped to [0, 1].
  void SetFillAmount(float f);
  FillMethod fillMethod = FillMethod::Radial360;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial 360: 0 bottom, 1 right,
  // 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool fillCenter = true;
  bool preserveAspect = false;

  Texture* MainTexture() const override;
  // Sprite pixels in canvas units.
  float PixelsPerUnit();
  void SetNativeSize() override;
  float PreferredWidth() override;
  float PreferredHeight() override;
  float MinWidth() override { return 0; }
  float MinHeight() override { return 0; }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  void Simple(VertexHelper& vh, const Rect& r, const Vector4& uv);
  void Sliced(VertexHelper& vh, const Rect& r, const Vector4& uv);
  void Filled(VertexHelper& vh, const Rect& r, const Vector4& uv);
  Ref<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  float fillAmount_ = 1.0f;
};

// A texture drawn into a UI rectangle, the part `uvRect` of it.
class RawImage : public MaskableGraphic {
  KESTO_TYPE(RawImage, MaskableGraphic)

 public:
  RawImage() = default;
  static void Describe(Fields<RawImage>& fields);

  Texture* GetTexture() const noexcept { return texture_.get(); }
  void SetTexture(Ref<Texture> t);
  const Rect& UvRect() const noexcept { return uvRect_; }

  Texture* MainTexture() const override;
  void SetNativeSize() override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  Ref<Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::UIImage::ImageType, {"Simple", 0}, {"Sliced", 1}, {"Tiled", 2},
                 {"Filled", 3})
KESTO_ENUM_NAMES(KestoEngine::UIImage::FillMethod, {"Horizontal", 0}, {"Vertical", 1},
                 {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4})
