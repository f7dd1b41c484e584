// UI rectangles: a transform whose place and size follow its parent rectangle through anchors,
// a pivot, a size delta and an anchored position. Every other view of the rectangle (offsets,
// the local rect, corners) is derived from those five, so they always agree.
//
// The anchors are fractions of the parent rectangle (0,0 its lower left, 1,1 its upper right).
// The anchored position is where the pivot sits, relative to the anchor reference point (the
// anchors' box, interpolated by the pivot). The size is the anchors' box plus the size delta.
#pragma once

#include <array>

#include "kesto/base/geometry/Rect.h"
#include "kesto/base/maths/Vector.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

class UIRect : public Transform {
  KESTO_TYPE(UIRect, Transform)

 public:
  // Told when a rectangle's driven properties are to be applied again.
  using ReapplyDrivenProperties = Callback<struct UIRectDrivenTag, void(UIRect*)>;
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  UIRect() : Transform(TellsPositionWrites{}) {}
  static void Describe(Fields<UIRect>& fields);

  Vector2 AnchorMin() const noexcept { return anchorMin_; }
  Vector2 AnchorMax() const noexcept { return anchorMax_; }
  Vector2 AnchoredPosition() const noexcept { return anchoredPosition_; }
  Vector2 SizeDelta() const noexcept { return sizeDelta_; }
  Vector2 Pivot() const noexcept { return pivot_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  // Keeps the anchored position: the rectangle moves around its new pivot.
  void SetPivot(Vector2 v);
  Vector3 AnchoredPosition3D() const;
  void SetAnchoredPosition3D(Vector3 v);

  // The lower-left and upper-right corners relative to their anchors.
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // The rectangle in its own space: the pivot is the origin.
  Rect GetRect() const;
  Vector2 Size() const;
  // Corners in own or world space, in the order lower left, upper left, upper right, lower right.
  void GetLocalCorners(std::array<Vector3, 4>& out) const;
  void GetWorldCorners(std::array<Vector3, 4>& out);

  // Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge, `inset` from it and `size` long.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The parent's rectangle, or an empty one at the origin when the parent is not a UI rectangle.
  Rect ParentRect() const;
  UIRect* ParentUIRect() const;

  // Grows with every change of this rectangle's size or of how it sits in its parent.
  uint32_t RectVersion() const noexcept { return rectVersion_; }

  // Re-reads the five values after they were written directly (content loading).
  void OnCreate() override;

 protected:
  void ParentChanged() override;
  void LocalPositionSet() override;

 private:
  // The anchor reference point in the parent's space.
  Vector2 AnchorReference(const Rect& parent) const;
  // Puts the local position where the five values say, then tells children and components.
  void Apply();
  void SyncPosition();
  void Changed();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0.0f, 0.0f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 pivot_{0.5f, 0.5f};
  uint32_t rectVersion_ = 0;
  Handle<UIRect> lastParent_;
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::UIRect::Axis, {"Horizontal", 0}, {"Vertical", 1})
KESTO_ENUM_NAMES(KestoEngine::UIRect::Edge, {"Left", 0}, {"Right", 1}, {"Top", 2}, {"Bottom", 3})
