/*
 * Sizes and places UI rectangles from what their contents ask for. A change marked dirty reaches
 * MarkLayoutForRebuild, which climbs to the topmost enclosing group and queues one rebuilder for
 * it. A rebuild makes four walks over the tree: measure widths bottom-up, set widths top-down,
 * then the same for heights, since heights may depend on final widths. Groups gather their
 * children in the horizontal measuring walk and use that list in the later steps, so the order of
 * the walks must hold. Fitters resize their own rectangle, while groups divide theirs among the
 * children.
 */
#include "kesto/layout/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "kesto/layout/LayoutUtility.h"
#include "kesto/scene/SceneObject.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(LayoutElement)
KESTO_DEFINE_TYPE(LayoutGroup)
KESTO_DEFINE_TYPE(HorizontalOrVerticalLayoutGroup)
KESTO_DEFINE_TYPE(HorizontalLayoutGroup)
KESTO_DEFINE_TYPE(VerticalLayoutGroup)
KESTO_DEFINE_TYPE(GridLayoutGroup)
KESTO_DEFINE_TYPE(ContentSizeFitter)
KESTO_DEFINE_TYPE(AspectRatioFitter)
KESTO_DEFINE_TYPE(LayoutRebuilder)

namespace {

// It also drops marks for trees unrelated to the one being laid out, as there is one flag for the
// whole program.
bool rebuilding = false;  // set while a layout is being set: its own changes mark nothing

// Rebuilders waiting to run, keyed by the root rectangle so that a root is queued once. The map
// holds a reference to the rebuilder but not to the rectangle. As a function-local static it is
// built on first use, whatever the order of static initialization.
std::map<const UIRect*, Ref<LayoutRebuilder>>& Pending() {
  static std::map<const UIRect*, Ref<LayoutRebuilder>> pending;
  return pending;
}

// Tells whether the object has an active, enabled component of interface I. groupsOnly matters
// only for ILayoutController, where it passes over controllers such as fitters that are not
// groups. A null object gives false.
template <class I>
bool HasEnabled(SceneObject* o, bool groupsOnly = false) {
  if (!o) return false;
  for (const Ref<Component>& c : o->Components())
    if (auto* i = dynamic_cast<I*>(c.get()); i && c->IsActiveAndEnabled()) {
      // The test must be made at compile time, because the IsGroup call has to compile only for
      // ILayoutController.
      if constexpr (std::is_same_v<I, ILayoutController>) {
        if (groupsOnly && !i->IsGroup()) continue;
      }
      return true;
    }
  return false;
}

// Measures one axis from the leaves up: a group adds up its children's sizes, so theirs must be
// current first. The walk stops at an object with neither an enabled layout element nor an enabled
// group, and nothing below it is measured from here.
void Calculate(UIRect* rect, bool horizontal) {
  if (!rect) return;
  SceneObject* o = rect->GetSceneObject();
  if (!HasEnabled<ILayoutElement>(o) && !HasEnabled<ILayoutController>(o, true)) return;
  for (size_t i = 0; i < o->Children().size(); ++i)
    if (o->Children()[i]->IsActiveInHierarchy())
      Calculate(As<UIRect>(o->Children()[i]->GetTransform()), horizontal);
  for (size_t i = 0; i < o->Components().size(); ++i) {
    Component* c = o->Components()[i].get();
    if (auto* e = dynamic_cast<ILayoutElement*>(c); e && c->IsActiveAndEnabled()) {
      if (horizontal)
        e->CalculateLayoutInputHorizontal();
      else
        e->CalculateLayoutInputVertical();
    }
  }
}

// Applies one axis from the root down, because a child can divide its own space only after its
// parent has sized it. An object without an enabled controller ends the walk for its whole
// subtree.
void Control(UIRect* rect, bool horizontal) {
  if (!rect) return;
  SceneObject* o = rect->GetSceneObject();
  if (!HasEnabled<ILayoutController>(o)) return;
  // Fitters of the object itself first, then its groups, then the children.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < o->Components().size(); ++i) {
      Component* c = o->Components()[i].get();
      auto* lc = dynamic_cast<ILayoutController*>(c);
      // Pass 0 takes the controllers that are not groups and pass 1 the groups, so a group divides
      // the size that a fitter on the same object has just set.
      if (!lc || !c->IsActiveAndEnabled() || lc->IsGroup() != (pass == 1)) continue;
      if (horizontal)
        lc->SetLayoutHorizontal();
      else
        lc->SetLayoutVertical();
    }
  for (size_t i = 0; i < o->Children().size(); ++i)
    if (o->Children()[i]->IsActiveInHierarchy())
      Control(As<UIRect>(o->Children()[i]->GetTransform()), horizontal);
}

}  // namespace

// ---- the rebuild ----------------------------------------------------------------------------

std::string LayoutRebuilder::ToString() const {
  UIRect* r = Transform();
  return std::string("(Layout Rebuilder for) ") + (r ? r->GetSceneObject()->GetName() : "");
}

// Runs the four walks for the root, or does nothing if the root is gone. The vertical measuring
// must follow the horizontal Control: a flexible grid, for one, counts its rows from the width it
// was given.
void LayoutRebuilder::RebuildLayout() {
  UIRect* root = root_.TryGet();
  if (!root) return;
  rebuilding = true;
  // The destructor clears the flag on every way out, exceptions included. A flag left set would
  // make MarkLayoutForRebuild ignore all later changes.
  struct Done {
    ~Done() { rebuilding = false; }
  } done;
  Calculate(root, true);
  Control(root, true);
  Calculate(root, false);
  Control(root, false);
}

void LayoutRebuilder::LayoutComplete() {
  // The map may hold the last reference to this object, so erasing the entry could destroy it in
  // the middle of the method. The local reference keeps it alive until the return.
  Ref<LayoutRebuilder> keep(this);
  auto& p = Pending();
  for (auto it = p.begin(); it != p.end(); ++it)
    if (it->second.get() == this) {
      p.erase(it);
      break;
    }
}

// Counts the UIRect ancestors above the root: 0 for a rectangle without a parent, 2 for one with a
// parent and a grandparent. A root that is gone also gives 0.
int LayoutRebuilder::TreeDepth() const {
  int d = 0;
  for (UIRect* r = root_.TryGet(); r && r->GetParent(); r = As<UIRect>(r->GetParent())) ++d;
  return d;
}

// Lays out from the given rectangle at once, without climbing to an enclosing group. The pending
// map is not touched, so a rebuild already queued for the same rectangle stays queued.
void LayoutRebuilder::ForceRebuildLayoutImmediate(UIRect* rect) {
  LayoutRebuilder r(rect);
  r.RebuildLayout();
}

void LayoutRebuilder::MarkLayoutForRebuild(UIRect* rect) {
  if (!rect || rebuilding) return;
  UIRect* root = rect;
  // Climbs as long as the direct parent has an enabled group, since a change in the child can
  // alter that group's own size. For a label in a row in a column, the column becomes the root. A
  // parent without a group ends the climb, even if there is a group further up.
  for (;;) {
    UIRect* parent = As<UIRect>(root->GetParent());
    if (!parent || !HasEnabled<ILayoutController>(parent->GetSceneObject(), true)) break;
    root = parent;
  }
  // With no group above and no controller of its own, the rectangle has nothing to lay it out.
  if (root == rect && !HasEnabled<ILayoutController>(rect->GetSceneObject())) return;
  auto& p = Pending();
  if (p.count(root)) return;
  Ref<LayoutRebuilder> r = MakeRef<LayoutRebuilder>(root);
  // This reference keeps the rebuilder alive after the local one goes, until LayoutComplete
  // removes the entry. While the entry stays, further marks for the same root return early above.
  p[root] = r;
  CanvasPass::QueueLayout(r.get());
}

namespace {
// The initializer is run for its side effect: it installs the hook during static initialization,
// so no setup call is needed.
const bool kHooked = [] {
  SetLayoutDirtyHook(&LayoutRebuilder::MarkLayoutForRebuild);
  return true;
}();
}  // namespace

// ---- elements -------------------------------------------------------------------------------

void LayoutElement::Describe(Fields<LayoutElement>& fields) {
  fields
      .Add("ignoreLayout", &LayoutElement::ignoreLayout,
           "the parent layout group leaves this element out")
      .Add("minWidth", &LayoutElement::minWidth, "the least width in pixels; -1: not set")
      .Add("minHeight", &LayoutElement::minHeight, "the least height in pixels; -1: not set")
      .Add("preferredWidth", &LayoutElement::preferredWidth,
           "the width in pixels it asks for; -1: not set")
      .Add("preferredHeight", &LayoutElement::preferredHeight,
           "the height in pixels it asks for; -1: not set")
      .Add("flexibleWidth", &LayoutElement::flexibleWidth,
           "relative share of spare width; -1: not set")
      .Add("flexibleHeight", &LayoutElement::flexibleHeight,
           "relative share of spare height; -1: not set")
      .Add("layoutPriority", &LayoutElement::layoutPriority,
           "of several layout elements on one object the highest wins");
}

void LayoutElement::SetDirty() { MarkLayoutDirty(GetUIRect()); }

// ---- groups ---------------------------------------------------------------------------------

void LayoutGroup::Describe(Fields<LayoutGroup>& fields) {
  fields
      .Add("padding", &LayoutGroup::authoredPadding_,
           "space kept inside the edges, in pixels: left, right, top, bottom")
      .Add("childAlignment", &LayoutGroup::childAlignment,
           "where children sit when they do not fill the group");
}

// Turns the authored padding into whole pixels, cutting off fractions: 4.7 becomes 4. The layout
// code reads padding, not authoredPadding_, so a later change to the authored value has no effect
// until this runs again.
void LayoutGroup::OnCreate() {
  const Vector4& p = authoredPadding_;
  padding = MakeRef<RectOffset>(int32_t(p.x), int32_t(p.y), int32_t(p.z), int32_t(p.w));
}

void LayoutGroup::SetDirty() { MarkLayoutDirty(GetUIRect()); }

// Rebuilds the list of children to lay out, in sibling order. Inactive children and those without
// a UIRect are left out, and ignoreLayout counts only while its LayoutElement is enabled. Derived
// groups must call this before they measure, or they would work on the previous list.
void LayoutGroup::CalculateLayoutInputHorizontal() {
  children_.clear();
  SceneObject* o = GetSceneObject();
  for (const Ref<SceneObject>& c : o->Children()) {
    if (!c->IsActiveInHierarchy()) continue;
    auto* r = As<UIRect>(c->GetTransform());
    if (!r) continue;
    auto* le = c->GetComponent<LayoutElement>();
    if (le && le->IsActiveAndEnabled() && le->ignoreLayout) continue;
    children_.push_back(r);
  }
}

// Stores the totals for one axis (0 across, 1 down) in the order minimum, preferred, flexible.
void LayoutGroup::SetLayoutInputForAxis(float min, float pref, float flex, int axis) {
  total_[axis][0] = min;
  total_[axis][1] = pref;
  total_[axis][2] = flex;
}

// Gives 0, 0.5 or 1 for start, middle or end. The alignment value counts row by row through a 3 by
// 3 table: 5 gives 5 % 3 = 2, so 1.0 across, and 5 / 3 = 1, so 0.5 down.
float LayoutGroup::AlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  // NOLINTNEXTLINE(bugprone-integer-division): the anchor's row, a whole number
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Distance from the left or top edge to the content. required must not include the padding, which
// is added here. With width 200, padding 10 on both sides, required 100 and centred content, the
// surplus is 80 and the result 10 + 40 = 50. Content that is too large gives a negative surplus,
// so when centred it spills over evenly on both sides.
float LayoutGroup::GetStartOffset(int axis, float required) {
  float withPadding = required + (axis == 0 ? padding->Horizontal() : padding->Vertical());
  float available = GetUIRect()->GetRect().Size()[axis];
  float surplus = available - withPadding;
  return static_cast<float>(axis == 0 ? padding->left : padding->top) +
         surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(UIRect* child, int axis, float pos, float size) {
  child->SetInsetAndSizeFromParentEdge(axis == 0 ? UIRect::Edge::Left : UIRect::Edge::Top, pos,
                                       size);
}

// For children whose size the group does not control: only the position is chosen, and the
// SizeDelta they already have is passed on as the size.
void LayoutGroup::SetChildAlongAxis(UIRect* child, int axis, float pos) {
  SetChildAlongAxis(child, axis, pos, child->SizeDelta()[axis]);
}

void HorizontalOrVerticalLayoutGroup::Describe(Fields<HorizontalOrVerticalLayoutGroup>& fields) {
  fields
      .Add("spacing", &HorizontalOrVerticalLayoutGroup::spacing,
           "pixels between neighbouring children")
      .Add("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth,
           "children share spare width even when not flexible")
      .Add("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight,
           "children share spare height even when not flexible")
      .Add("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth,
           "the group sets its children's widths")
      .Add("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight,
           "the group sets its children's heights");
}

namespace {
struct ChildSizes {
  float min, pref, flex;
};
// The sizes a group reckons with for one child. An uncontrolled child has its current size as both
// minimum and preferred, so its slot never shrinks below it. expand raises the flexible share to
// at least 1 even then, so the slot may grow while the child keeps its size.
ChildSizes SizesOf(UIRect* child, int axis, bool control, bool expand) {
  ChildSizes s;
  if (!control) {
    s.min = s.pref = child->SizeDelta()[axis];
    s.flex = 0;
  } else {
    s.min = LayoutUtility::GetMinSize(child, axis);
    s.pref = LayoutUtility::GetPreferredSize(child, axis);
    s.flex = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (expand) s.flex = std::max(s.flex, 1.0f);
  return s;
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float pad = static_cast<float>(axis == 0 ? padding->Horizontal() : padding->Vertical());
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = pad, totalPref = pad, totalFlex = 0;
  // True when the axis runs across the stacking direction, such as the height of a row. Sizes are
  // then the largest of the children's instead of their sum.
  const bool other = isVertical != (axis == 1);
  for (UIRect* c : RectChildren()) {
    ChildSizes s = SizesOf(c, axis, control, expand);
    if (other) {
      totalMin = std::max(s.min + pad, totalMin);
      totalPref = std::max(s.pref + pad, totalPref);
      totalFlex = std::max(s.flex, totalFlex);
    } else {
      totalMin += s.min + spacing;
      totalPref += s.pref + spacing;
      totalFlex += s.flex;
    }
  }
  // Spacing was added once per child, but there is one gap fewer than children. Preferred widths
  // 30 and 50 with spacing 10 and padding 20 give 20 + 40 + 60 - 10 = 110. An empty group has no
  // gap to take back.
  if (!other && !RectChildren().empty()) {
    totalMin -= spacing;
    totalPref -= spacing;
  }
  totalPref = std::max(totalMin, totalPref);
  SetLayoutInputForAxis(totalMin, totalPref, totalFlex, axis);
}

// Places the children from the totals that CalcAlongAxis stored for the same axis, so both must
// use the same sizes and flags.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = GetUIRect()->GetRect().Size()[axis];
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float align = AlignmentOnAxis(axis);
  const bool other = isVertical != (axis == 1);
  const float pad = static_cast<float>(axis == 0 ? padding->Horizontal() : padding->Vertical());
  if (other) {
    const float inner = size - pad;
    for (UIRect* c : RectChildren()) {
      ChildSizes s = SizesOf(c, axis, control, expand);
      // Across the stacking direction each child is fitted on its own. It gets the inner size, but
      // not less than its minimum, and not more than its preferred size unless it is flexible.
      float required = std::clamp(inner, s.min, s.flex > 0 ? size : s.pref);
      float start = GetStartOffset(axis, required);
      if (control)
        SetChildAlongAxis(c, axis, start, required);
      else
        SetChildAlongAxis(c, axis, start + (required - c->SizeDelta()[axis]) * align);
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? padding->left : padding->top);
  const float totalPref = axis == 0 ? PreferredWidth() : PreferredHeight();
  const float totalMin = axis == 0 ? MinWidth() : MinHeight();
  const float totalFlex = axis == 0 ? FlexibleWidth() : FlexibleHeight();
  float flexMultiplier = 0;
  const float surplus = size - totalPref;
  if (surplus > 0) {
    if (totalFlex == 0)
      pos = GetStartOffset(axis, totalPref - pad);
    else if (totalFlex > 0)
      flexMultiplier = surplus / totalFlex;
  }
  float lerp = 0;
  // How far the children can grow from minimum to preferred size. With totals of 100 and 200 and a
  // size of 150, each gets half of its own range. Below the total minimum it stays 0 and the
  // children run past the edge. Equal totals are left out, as they would divide by zero.
  if (totalMin != totalPref)
    lerp = std::clamp((size - totalMin) / (totalPref - totalMin), 0.0f, 1.0f);
  for (UIRect* c : RectChildren()) {
    ChildSizes s = SizesOf(c, axis, control, expand);
    float childSize = s.min + (s.pref - s.min) * lerp + s.flex * flexMultiplier;
    if (control)
      SetChildAlongAxis(c, axis, pos, childSize);
    else
      SetChildAlongAxis(c, axis, pos + (childSize - c->SizeDelta()[axis]) * align);
    // Advances by the slot, not by the child's own size, so a smaller uncontrolled child leaves
    // its neighbours where they are.
    pos += childSize + spacing;
  }
}

// The base call comes first because it fills the child list that CalcAlongAxis reads.
void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}

// The width lies across a vertical stack, so it becomes that of the widest child plus padding.
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}

// ---- grids ----------------------------------------------------------------------------------

void GridLayoutGroup::Describe(Fields<GridLayoutGroup>& fields) {
  fields.Add("startCorner", &GridLayoutGroup::startCorner, "the corner the first cell is placed in")
      .Add("startAxis", &GridLayoutGroup::startAxis,
           "whether cells fill rows (Horizontal) or columns (Vertical) first")
      .Add("cellSize", &GridLayoutGroup::cellSize, "size of every cell, in pixels")
      .Add("spacing", &GridLayoutGroup::spacing, "pixels between cells, across and down")
      .Add("constraint", &GridLayoutGroup::constraint,
           "Flexible, or a fixed count of columns or rows")
      .Add("constraintCount", &GridLayoutGroup::constraintCount,
           "the column or row count of a fixed constraint");
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int n = static_cast<int>(RectChildren().size());
  int minColumns = 0, prefColumns = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = prefColumns = constraintCount;
  } else if (constraint == Constraint::FixedRowCount) {
    // Rounds up to whole columns: 7 children in 3 rows need 3. The small amount taken off keeps a
    // float error just above a whole number from adding a column.
    minColumns = prefColumns =
        static_cast<int>(std::ceil(static_cast<float>(n) / constraintCount - 0.001f));
  } else {
    // A flexible grid can shrink to one column but prefers a nearly square shape: 10 children give
    // 4 columns.
    minColumns = 1;
    prefColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  const float pad = static_cast<float>(padding->Horizontal());
  // The last column has no gap after it, hence the spacing taken off: 3 columns of 100 with
  // spacing 10 need 320.
  SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * minColumns - spacing.x,
                        pad + (cellSize.x + spacing.x) * prefColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int n = static_cast<int>(RectChildren().size());
  int minRows = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = static_cast<int>(std::ceil(static_cast<float>(n) / constraintCount - 0.001f));
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = constraintCount;
  } else {
    // Reads the width already set by the horizontal Control. Adding one spacing makes up for the
    // last column having no gap: without padding, width 320, cells of 100 and spacing 10 give 330
    // / 110 = 3 columns. The 0.001 keeps a width a hair too small from losing a column.
    float width = GetUIRect()->GetRect().width;
    int countX = std::max(
        1, static_cast<int>(std::floor((width - padding->Horizontal() + spacing.x + 0.001f) /
                                       (cellSize.x + spacing.x))));
    minRows = static_cast<int>(std::ceil(static_cast<float>(n) / countX));
  }
  float space =
      static_cast<float>(padding->Vertical()) + (cellSize.y + spacing.y) * minRows - spacing.y;
  SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& kids = RectChildren();
  const int n = static_cast<int>(kids.size());
  // The horizontal step sets only anchors and size. Positions wait for the vertical step, because
  // the flow of cells depends on both the final width and the final height.
  if (axis == 0) {
    for (UIRect* c : kids) {
      c->SetAnchorMin(Vector2(0, 1));
      c->SetAnchorMax(Vector2(0, 1));
      c->SetSizeDelta(cellSize);
    }
    return;
  }
  Rect r = GetUIRect()->GetRect();
  int countX = 1, countY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    countX = constraintCount;
    // Rounds up in whole numbers: 7 children in 3 columns take 2 full rows and 1 begun, so 3.
    if (n > countX) countY = n / countX + (n % countX > 0 ? 1 : 0);
  } else if (constraint == Constraint::FixedRowCount) {
    countY = constraintCount;
    if (n > countY) countX = n / countY + (n % countY > 0 ? 1 : 0);
  } else {
    // Cells with no positive step would divide by zero or give a negative count, so the count is
    // unlimited here and cut down to the number of children below.
    countX = cellSize.x + spacing.x <= 0
                 ? INT_MAX
                 : std::max(1, static_cast<int>(std::floor(
                                   (r.width - padding->Horizontal() + spacing.x + 0.001f) /
                                   (cellSize.x + spacing.x))));
    countY = cellSize.y + spacing.y <= 0
                 ? INT_MAX
                 : std::max(1, static_cast<int>(std::floor(
                                   (r.height - padding->Vertical() + spacing.y + 0.001f) /
                                   (cellSize.y + spacing.y))));
  }
  // The corner value holds two choices: its remainder by 2 mirrors the columns and its half
  // mirrors the rows, so 3 mirrors both.
  const int cornerX = static_cast<int>(startCorner) % 2,
            cornerY = static_cast<int>(startCorner) / 2;
  // perMain is the number of cells before the flow wraps. actualX and actualY are the columns and
  // rows really taken up, so that 2 children in a grid with room for 5 are aligned as a block of
  // 2.
  int perMain, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMain = countX;
    actualX = std::clamp(countX, 1, std::max(1, n));
    actualY = std::clamp(countY, 1, std::max(1, static_cast<int>(std::ceil(float(n) / perMain))));
  } else {
    perMain = countY;
    actualY = std::clamp(countY, 1, std::max(1, n));
    actualX = std::clamp(countX, 1, std::max(1, static_cast<int>(std::ceil(float(n) / perMain))));
  }
  Vector2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                   actualY * cellSize.y + (actualY - 1) * spacing.y);
  Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int i = 0; i < n; ++i) {
    int px = startAxis == Axis::Horizontal ? i % perMain : i / perMain;
    int py = startAxis == Axis::Horizontal ? i / perMain : i % perMain;
    // Mirrors within the occupied block. With 3 columns filled row by row, child 3 falls in column
    // 0 of row 1, and a mirrored start moves it to column 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(kids[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * px,
                      cellSize.x);
    SetChildAlongAxis(kids[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * py,
                      cellSize.y);
  }
}

// ---- fitters --------------------------------------------------------------------------------

void ContentSizeFitter::Describe(Fields<ContentSizeFitter>& fields) {
  fields
      .Add("horizontalFit", &ContentSizeFitter::horizontalFit,
           "sets the width to the content's min or preferred size, or leaves it")
      .Add("verticalFit", &ContentSizeFitter::verticalFit,
           "sets the height to the content's min or preferred size, or leaves it");
}

void ContentSizeFitter::OnEnable() { MarkLayoutDirty(GetUIRect()); }

// Sets one axis of the fitter's own rectangle from its measured content. The sizes must be
// measured before this runs, or it applies old ones.
void ContentSizeFitter::Fit(int axis) {
  FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  UIRect* r = GetUIRect();
  if (mode == FitMode::Unconstrained || !r) return;
  float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(r, axis)
                                        : LayoutUtility::GetPreferredSize(r, axis);
  r->SetSizeWithCurrentAnchors(axis == 0 ? UIRect::Axis::Horizontal : UIRect::Axis::Vertical, size);
}

void AspectRatioFitter::Describe(Fields<AspectRatioFitter>& fields) {
  fields
      .Add("aspectMode", &AspectRatioFitter::aspectMode,
           "how the rectangle is resized to keep aspectRatio; None: not at all")
      .Add("aspectRatio", &AspectRatioFitter::aspectRatio, "width divided by height");
}

// Acts at once instead of marking the layout dirty and waiting for a rebuild.
void AspectRatioFitter::OnEnable() { UpdateRect(); }

void AspectRatioFitter::UpdateRect() {
  UIRect* r = GetUIRect();
  // A ratio of zero or less leaves the rectangle alone, as the ratio is used as a divisor below.
  if (!r || aspectRatio <= 0) return;
  Vector2 size = r->Size();
  switch (aspectMode) {
    case AspectMode::None:
      return;
    case AspectMode::WidthControlsHeight:
      r->SetSizeWithCurrentAnchors(UIRect::Axis::Vertical, size.x / aspectRatio);
      return;
    case AspectMode::HeightControlsWidth:
      r->SetSizeWithCurrentAnchors(UIRect::Axis::Horizontal, size.y * aspectRatio);
      return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      Vector2 parent = r->ParentRect().Size();
      Vector2 want(parent.y * aspectRatio, parent.y);
      // The first guess takes the parent's full height. In a 200 by 100 parent with ratio 1 that
      // is 100 by 100, which fits inside and is kept for FitInParent. EnvelopeParent has to cover
      // the parent, so it takes the full width instead and becomes 200 by 200.
      bool fitWidth =
          (parent.y * aspectRatio < parent.x) == (aspectMode == AspectMode::FitInParent);
      if (!fitWidth) want = Vector2(parent.x, parent.x / aspectRatio);
      r->SetAnchorMin(Vector2(0));
      r->SetAnchorMax(Vector2(1));
      r->SetAnchoredPosition(Vector2(0));
      // With the anchors stretched over the parent, SizeDelta is the difference from the parent's
      // size: 100 by 100 in a 200 by 100 parent is stored as -100, 0.
      r->SetSizeDelta(want - parent);
      return;
    }
  }
}

}  // namespace KestoEngine
