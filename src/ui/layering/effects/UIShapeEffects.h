// Mesh effects that reshape a graphic: UICurvedText bends it along a curve, UICylinderText wraps
// it round a cylinder, UISkew moves the corners of its box, UIFlippable mirrors it about its
// rectangle's centre, and UIImageMirror draws a simple image two or four times, mirrored, and
// reports a doubled preferred size.
#pragma once

#include "kesto/base/maths/Curve.h"
#include "kesto/canvas/LayoutElementInterface.h"
#include "kesto/canvas/graphics/MeshEffects.h"
#include "kesto/canvas/graphics/UIImage.h"

namespace Corvath {

// Offsets vertices in y by a curve read along x. The scalar settings have setters that call Touch;
// curve is public, so changing it makes no such call and shows in the next mesh pass.
class UICurvedText : public KestoEngine::BaseMeshEffect {
  KESTO_TYPE(UICurvedText, KestoEngine::BaseMeshEffect)

 public:
  // TextArea measures the vertices themselves, so the curve always fits the drawn text; FullRect
  // measures the object's UIRect and does nothing without one.
  enum class CurveModeEnum : int32_t { TextArea = 0, FullRect = 1 };
  UICurvedText();
  static void Describe(KestoEngine::Fields<UICurvedText>& fields);
  CurveModeEnum CurveMode() const noexcept { return curveMode; }
  void SetCurveMode(CurveModeEnum m);
  float Strength() const noexcept { return strength; }
  void SetStrength(float v);
  float Frequency() const noexcept { return frequency; }
  void SetFrequency(float v);
  float Phase() const noexcept { return phase; }
  void SetPhase(float v);
  void ModifyMesh(KestoEngine::VertexHelper& vh) override;
  // Edits the given list and returns that same list, or null when there is nothing to bend. No
  // list is allocated, so ownership stays with the caller.
  std::vector<KestoEngine::UIVertex>* Modify(std::vector<KestoEngine::UIVertex>& verts);

  KestoEngine::Curve curve;

 private:
  CurveModeEnum curveMode = CurveModeEnum::TextArea;
  // With these values the curve is crossed once over the width and its offset is used unscaled.
  float strength = 1, frequency = 1, phase = 0;
};

// Has no Modify, because it repositions the existing vertices one at a time and never adds any.
class UICylinderText : public KestoEngine::BaseMeshEffect {
  KESTO_TYPE(UICylinderText, KestoEngine::BaseMeshEffect)

 public:
  UICylinderText() = default;
  static void Describe(KestoEngine::Fields<UICylinderText>& fields);
  // Sets the depth as well as the bend, since a vertex at x 0 ends at z = -radius. Zero and
  // non-finite values leave the mesh flat.
  float radius = 220;
  void ModifyMesh(KestoEngine::VertexHelper& vh) override;
};

// Distorts a box through four corner offsets. All of them start at zero, which keeps every vertex
// in place until one is set.
class UISkew : public KestoEngine::BaseMeshEffect {
  KESTO_TYPE(UISkew, KestoEngine::BaseMeshEffect)

 public:
  // FullRect is 0 here but 1 in UICurvedText::CurveModeEnum, so a stored number can't be carried
  // over from one to the other.
  enum class SkewMode : int32_t { FullRect = 0, TextArea = 1 };
  UISkew() = default;
  static void Describe(KestoEngine::Fields<UISkew>& fields);
  SkewMode skewMode = SkewMode::FullRect;
  KestoEngine::Vector2 UpperLeftOffset() const noexcept { return upperLeftOffset; }
  void SetUpperLeftOffset(KestoEngine::Vector2 v);
  KestoEngine::Vector2 UpperRightOffset() const noexcept { return upperRightOffset; }
  void SetUpperRightOffset(KestoEngine::Vector2 v);
  KestoEngine::Vector2 LowerLeftOffset() const noexcept { return lowerLeftOffset; }
  void SetLowerLeftOffset(KestoEngine::Vector2 v);
  KestoEngine::Vector2 LowerRightOffset() const noexcept { return lowerRightOffset; }
  void SetLowerRightOffset(KestoEngine::Vector2 v);
  void ModifyMesh(KestoEngine::VertexHelper& vh) override;
  std::vector<KestoEngine::UIVertex>* Modify(std::vector<KestoEngine::UIVertex>& verts);

 private:
  KestoEngine::Vector2 lowerLeftOffset{0}, lowerRightOffset{0}, upperLeftOffset{0},
      upperRightOffset{0};
};

// Applies on every rebuild, also while disabled: the flags alone decide.
class UIFlippable : public KestoEngine::UIBehaviour, public KestoEngine::IMeshModifier {
  KESTO_TYPE(UIFlippable, KestoEngine::UIBehaviour)

 public:
  UIFlippable() = default;
  static void Describe(KestoEngine::Fields<UIFlippable>& fields);
  bool Horizontal() const noexcept { return horizontal; }
  // Stores the flag without a Touch call; the flip shows when the mesh is next rebuilt.
  void SetHorizontal(bool on) { horizontal = on; }
  bool Vertical() const noexcept { return veritical; }
  void SetVertical(bool on) { veritical = on; }
  void ModifyMesh(KestoEngine::VertexHelper& vh) override;

 private:
  bool horizontal = false;
  bool veritical = false;
};

// Mesh effect and layout element in one: the mesh side folds the image into halves or quarters of
// the rectangle, and the layout side asks for double the size along each mirrored axis, so each
// piece can keep the image's preferred size.
class UIImageMirror : public KestoEngine::BaseMeshEffect, public KestoEngine::ILayoutElement {
  KESTO_TYPE(UIImageMirror, KestoEngine::BaseMeshEffect)

 public:
  // Modify handles any value other than the first two as Quad.
  enum class MirrorModeType : int32_t { Horizontal = 0, Vertical = 1, Quad = 2 };
  UIImageMirror() = default;
  static void Describe(KestoEngine::Fields<UIImageMirror>& fields);
  MirrorModeType MirrorMode() const noexcept { return mirrorMode; }
  void SetMirrorMode(MirrorModeType m);
  void ModifyMesh(KestoEngine::VertexHelper& vh) override;
  std::vector<KestoEngine::UIVertex>* Modify(std::vector<KestoEngine::UIVertex>& verts);
  void OnEnable() override;

  float MinWidth() override { return 0; }
  float MinHeight() override { return 0; }
  float PreferredWidth() override;
  float PreferredHeight() override;
  float FlexibleWidth() override { return -1; }
  float FlexibleHeight() override { return -1; }
  int LayoutPriority() override { return 0; }
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}

 private:
  KestoEngine::UIImage* Image();
  void Mirror(std::vector<KestoEngine::UIVertex>& verts, size_t start, size_t end, float x1,
              float y1, float x2, float y2, bool inPlace);
  MirrorModeType mirrorMode = MirrorModeType::Horizontal;
  // Filled by Image() on first use and looked up again while it is empty.
  KestoEngine::Handle<KestoEngine::UIImage> image;
  // The rectangle's size, handed from ModifyMesh to Modify; zero until the first pass, when every
  // shift would be zero too.
  KestoEngine::Vector2 xy{0};
};

}  // namespace Corvath

// These numbers repeat the enumerators' values by hand, so a change to one of the enums has to be
// made here as well.
KESTO_ENUM_NAMES(Corvath::UICurvedText::CurveModeEnum, {"TextArea", 0}, {"FullRect", 1})
KESTO_ENUM_NAMES(Corvath::UISkew::SkewMode, {"FullRect", 0}, {"TextArea", 1})
KESTO_ENUM_NAMES(Corvath::UIImageMirror::MirrorModeType, {"Horizontal", 0}, {"Vertical", 1},
                 {"Quad", 2})
