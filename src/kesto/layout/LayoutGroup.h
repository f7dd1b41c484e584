// Layout: components that size and place UI rectangles. A layout group places its children
// (in a row, a column or a grid) and reports the size they need; a layout element states an
// object's own sizes; the fitters size their own rectangle to its content or to an aspect ratio.
// Changes mark the outermost layout above them dirty, and the canvas pass rebuilds it: sizes
// are gathered from the leaves up, then rectangles are set from the root down, horizontally
// first.
#pragma once

#include <vector>

#include "kesto/base/geometry/RectOffset.h"
#include "kesto/canvas/CanvasUpdate.h"
#include "kesto/canvas/LayoutElementInterface.h"
#include "kesto/canvas/UIBehaviour.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/text/TextGenerator.h"

namespace KestoEngine {

// Something that sets rectangles: its own (a fitter) or its children's (a group).
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  // Groups drive their children; a parent group's rebuild takes them along.
  virtual bool IsGroup() const { return false; }
};

class LayoutElement : public UIBehaviour, public ILayoutElement {
  KESTO_TYPE(LayoutElement, UIBehaviour)

 public:
  LayoutElement() = default;
  static void Describe(Fields<LayoutElement>& fields);
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1, preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  int layoutPriority = 1;
  void SetDirty();

  float MinWidth() override { return minWidth; }
  float MinHeight() override { return minHeight; }
  float PreferredWidth() override { return preferredWidth; }
  float PreferredHeight() override { return preferredHeight; }
  float FlexibleWidth() override { return flexibleWidth; }
  float FlexibleHeight() override { return flexibleHeight; }
  int LayoutPriority() override { return layoutPriority; }
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
};

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutController {
  KESTO_TYPE(LayoutGroup, UIBehaviour)

 public:
  static void Describe(Fields<LayoutGroup>& fields);
  Ref<RectOffset> padding = MakeRef<RectOffset>();
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  void OnCreate() override;

  float MinWidth() override { return total_[0][0]; }
  float PreferredWidth() override { return total_[0][1]; }
  float FlexibleWidth() override { return total_[0][2]; }
  float MinHeight() override { return total_[1][0]; }
  float PreferredHeight() override { return total_[1][1]; }
  float FlexibleHeight() override { return total_[1][2]; }
  bool IsGroup() const override { return true; }
  void CalculateLayoutInputHorizontal() override;
  void SetDirty();

  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnRectDimensionsChange() override { SetDirty(); }

 protected:
  LayoutGroup() = default;
  // The children that take part: active, with a UI rectangle, not ignoring layout.
  const std::vector<UIRect*>& RectChildren() const { return children_; }
  void SetLayoutInputForAxis(float min, float pref, float flex, int axis);
  // Where a child of `size` starts along an axis of which `required` is taken.
  float GetStartOffset(int axis, float required);
  float AlignmentOnAxis(int axis) const;
  void SetChildAlongAxis(UIRect* child, int axis, float pos, float size);
  void SetChildAlongAxis(UIRect* child, int axis, float pos);

 private:
  std::vector<UIRect*> children_;
  float total_[2][3] = {{0, 0, 0}, {0, 0, 0}};  // axis: min, preferred, flexible
  Vector4 authoredPadding_{0};                  // left, right, top, bottom
};

// A row (horizontal) or a column of children with spacing, that may control the children's sizes
// and hand them the spare room.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  KESTO_TYPE(HorizontalOrVerticalLayoutGroup, LayoutGroup)

 public:
  static void Describe(Fields<HorizontalOrVerticalLayoutGroup>& fields);
  float spacing = 0;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  bool childControlWidth = true, childControlHeight = true;

 protected:
  HorizontalOrVerticalLayoutGroup() = default;
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  KESTO_TYPE(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
 public:
  HorizontalLayoutGroup() = default;
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  KESTO_TYPE(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
 public:
  VerticalLayoutGroup() = default;
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

// Cells of one size in rows and columns, from a start corner, filling rows or columns first,
// with a free count or a fixed number of columns or rows.
class GridLayoutGroup : public LayoutGroup {
  KESTO_TYPE(GridLayoutGroup, LayoutGroup)

 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  GridLayoutGroup() = default;
  static void Describe(Fields<GridLayoutGroup>& fields);
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

 private:
  void SetCellsAlongAxis(int axis);
};

// Sizes its own rectangle to its content's minimum or preferred size, per axis.
class ContentSizeFitter : public UIBehaviour, public ILayoutController {
  KESTO_TYPE(ContentSizeFitter, UIBehaviour)

 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  ContentSizeFitter() = default;
  static void Describe(Fields<ContentSizeFitter>& fields);
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  void OnEnable() override;

 private:
  void Fit(int axis);
};

// Keeps its rectangle at an aspect ratio (width / height).
class AspectRatioFitter : public UIBehaviour, public ILayoutController {
  KESTO_TYPE(AspectRatioFitter, UIBehaviour)

 public:
  enum class AspectMode {
    None = 0,
    WidthControlsHeight = 1,
    HeightControlsWidth = 2,
    FitInParent = 3,
    EnvelopeParent = 4
  };
  AspectRatioFitter() = default;
  static void Describe(Fields<AspectRatioFitter>& fields);
  AspectMode aspectMode = AspectMode::None;
  float aspectRatio = 1;
  void SetLayoutHorizontal() override {}
  void SetLayoutVertical() override {}
  void OnEnable() override;
  // Applies the mode now.
  void UpdateRect();
};

// Rebuilds one layout root now, or marks the outermost layout above a rectangle for the canvas
// pass.
class LayoutRebuilder : public Object, public ICanvasElement {
  KESTO_TYPE(LayoutRebuilder, Object)

 public:
  explicit LayoutRebuilder(UIRect* root) : root_(root) {}
  UIRect* Transform() const { return root_.TryGet(); }
  static void ForceRebuildLayoutImmediate(UIRect* rect);
  static void MarkLayoutForRebuild(UIRect* rect);
  void RebuildLayout() override;
  void LayoutComplete() override;
  int TreeDepth() const override;
  bool operator==(const LayoutRebuilder& o) const { return root_ == o.root_; }
  // "(Layout Rebuilder for) " and the name of the rectangle's object.
  std::string ToString() const override;

 private:
  Handle<UIRect> root_;
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::GridLayoutGroup::Corner, {"UpperLeft", 0}, {"UpperRight", 1},
                 {"LowerLeft", 2}, {"LowerRight", 3})
KESTO_ENUM_NAMES(KestoEngine::GridLayoutGroup::Axis, {"Horizontal", 0}, {"Vertical", 1})
KESTO_ENUM_NAMES(KestoEngine::GridLayoutGroup::Constraint, {"Flexible", 0}, {"FixedColumnCount", 1},
                 {"FixedRowCount", 2})
KESTO_ENUM_NAMES(KestoEngine::ContentSizeFitter::FitMode, {"Unconstrained", 0}, {"MinSize", 1},
                 {"PreferredSize", 2})
KESTO_ENUM_NAMES(KestoEngine::AspectRatioFitter::AspectMode, {"None", 0},
                 {"WidthControlsHeight", 1}, {"HeightControlsWidth", 2}, {"FitInParent", 3},
                 {"EnvelopeParent", 4})
