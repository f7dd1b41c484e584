/*
 * Packs children into rows and stacks the rows, with one routine that both measures and places.
 * SetLayout splits the children into rows and, unless it only measures, hands each row to
 * LayoutRow through the shared rowList_. The measuring pass must come first: it records the
 * content height that middle alignment centres by, and the widest row, which feeds the minimum
 * width when a fitter drives the width.
 */
#include "ui/layering/richtext/FlowLayoutGroup2.h"

#include <algorithm>

#include "kesto/layout/LayoutUtility.h"
#include "kesto/scene/SceneObject.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(FlowLayoutGroup2)

void FlowLayoutGroup2::Describe(Fields<FlowLayoutGroup2>& fields) {
  fields
      .Add("spacing", &FlowLayoutGroup2::spacing,
           "gap between neighbours in a row (x) and between rows (y)")
      .Add("rowAlignment", &FlowLayoutGroup2::rowAlignment,
           "where a child sits in its row: Upper, Middle or Lower")
      .Add("workingRowWidth", &FlowLayoutGroup2::workingRowWidth,
           "row width limit while a size fitter drives the width")
      .Add("minRowWidth", &FlowLayoutGroup2::minRowWidth, "least minimum width under such a fitter")
      .Add("rowPadding", &FlowLayoutGroup2::rowPadding, "extra left offset of each row, by row");
}

namespace {
int Align(TextAnchor a) { return static_cast<int>(a); }
}  // namespace

bool FlowLayoutGroup2::IsCenterAlign() const {
  // Alignment values run from 0 to 8 in three rows of three: the remainder by 3 gives the column
  // and the quotient the row, so 7 is both centre and lower.
  int a = Align(childAlignment);
  return a == 1 || a == 4 || a == 7;
}
bool FlowLayoutGroup2::IsRightAlign() const {
  int a = Align(childAlignment);
  return a == 2 || a == 5 || a == 8;
}
bool FlowLayoutGroup2::IsMiddleAlign() const {
  int a = Align(childAlignment);
  return a == 3 || a == 4 || a == 5;
}
bool FlowLayoutGroup2::IsLowerAlign() const {
  int a = Align(childAlignment);
  return a == 6 || a == 7 || a == 8;
}

ContentSizeFitter* FlowLayoutGroup2::Fitter() {
  if (!contentSizeFitter_) contentSizeFitter_ = GetComponent<ContentSizeFitter>();
  return contentSizeFitter_.TryGet();
}

float FlowLayoutGroup2::GetGreatestMinimumChildWidth() const {
  float best = 0;
  for (UIRect* c : RectChildren()) best = std::max(best, LayoutUtility::GetMinWidth(c));
  return best;
}

void FlowLayoutGroup2::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  ContentSizeFitter* fitter = Fitter();
  float minWidth = GetGreatestMinimumChildWidth() + static_cast<float>(padding->Horizontal());
  if (fitter && fitter->horizontalFit != ContentSizeFitter::FitMode::Unconstrained) {
    // The rows are measured now, ahead of the vertical pass, because the maxRowWidth_ read below
    // comes from splitting the children.
    CalculateLayoutInputVertical();
    minWidth = std::max({minWidth, minRowWidth, maxRowWidth_});
  }
  SetLayoutInputForAxis(minWidth, -1, -1, 0);
}

void FlowLayoutGroup2::CalculateLayoutInputVertical() { layoutHeight_ = SetLayout(1, true); }
void FlowLayoutGroup2::SetLayoutHorizontal() { SetLayout(0, false); }
void FlowLayoutGroup2::SetLayoutVertical() { SetLayout(1, false); }

float FlowLayoutGroup2::SetLayout(int axis, bool layoutInput) {
  return SetLayout(axis, layoutInput, RectChildren());
}

float FlowLayoutGroup2::CalculateRowVerticalOffset(float groupHeight, float offsetY,
                                                   float currentRowHeight) const {
  // With a group height of 200, an offset of 10 and a row of 30, lower alignment gives 160, as
  // offsetY then counts up from the bottom edge. Middle alignment with a content height of 80
  // moves the row down by 60, and relies on layoutHeight_ from the latest vertical measuring pass.
  if (IsLowerAlign()) return groupHeight - offsetY - currentRowHeight;
  if (IsMiddleAlign()) return offsetY + groupHeight * 0.5f - layoutHeight_ * 0.5f;
  return offsetY;
}

float FlowLayoutGroup2::SetLayout(int axis, bool layoutInput,
                                  const std::vector<UIRect*>& children) {
  UIRect* own = GetUIRect();
  const Vector2 size = own ? own->Size() : Vector2(0);
  const float H = size.y;
  ContentSizeFitter* fitter = Fitter();
  const float W = fitter && fitter->horizontalFit != ContentSizeFitter::FitMode::Unconstrained
                      ? workingRowWidth
                      : size.x - static_cast<float>(padding->Horizontal());
  const bool lower = IsLowerAlign();
  float y = static_cast<float>(lower ? padding->bottom : padding->top);
  lastRowWidth_ = 0;
  maxRowWidth_ = 0;
  float x = 0, rh = 0;
  int row = 0;
  const size_t n = children.size();
  rowList_.clear();
  for (size_t i = 0; i < n; ++i) {
    // Lower alignment fills rows from the last child and from the bottom upwards; LayoutRow walks
    // each row backwards again, so children still read left to right.
    UIRect* child = children[lower ? n - 1 - i : i];
    // Capping the width at W lets a child wider than the row stand alone in it, so an empty row
    // does not break before its first child.
    const float cw = std::min(LayoutUtility::GetPreferredWidth(child), W);
    const float ch = LayoutUtility::GetPreferredHeight(child);
    // x already holds the gap after the previous child: with W 100, a gap of 10 and widths 40, 40
    // and 30, x reaches 100, the third child breaks the row, and 90 is passed on as the row width.
    if (x + cw > W) {
      if (!layoutInput)
        LayoutRow(x - spacing.x, rh, W, static_cast<float>(padding->left),
                  CalculateRowVerticalOffset(H, y, rh), axis, row++);
      rowList_.clear();
      y += rh + spacing.y;
      x = 0;
      rh = 0;
    }
    rowList_.push_back(child);
    rh = std::max(rh, ch);
    x += cw;
    if (i + 1 < n) x += spacing.x;
    maxRowWidth_ = std::max(maxRowWidth_, x);
  }
  if (!layoutInput) {
    const float s = rowList_.size() >= 2 ? spacing.x : 0;
    LayoutRow(x - spacing.x, rh, W - s, static_cast<float>(padding->left),
              CalculateRowVerticalOffset(H, y, rh), axis, row);
  }
  rowList_.clear();
  lastRowWidth_ = layoutInput ? std::max(x, 0.0f) : std::max(x - spacing.x, 0.0f);
  const float total = y + rh + static_cast<float>(lower ? padding->top : padding->bottom);
  if (axis == 1 && layoutInput) SetLayoutInputForAxis(total, total, -1, 1);
  return total;
}

void FlowLayoutGroup2::LayoutRow(float rowWidth, float rowHeight, float maxWidth, float offsetX,
                                 float offsetY, int axis, int rowIndex) {
  // Rows are numbered in the order they were built, so under lower alignment entry 0 shifts the
  // bottom row; rows beyond the list get no extra offset.
  if (rowIndex >= 0 && static_cast<size_t>(rowIndex) < rowPadding.size())
    offsetX += rowPadding[static_cast<size_t>(rowIndex)];
  UIRect* own = GetUIRect();
  const float sizeDeltaX = own ? own->SizeDelta().x : 0;
  if (IsCenterAlign()) offsetX += (sizeDeltaX - rowWidth) * 0.5f;
  if (IsRightAlign()) offsetX += sizeDeltaX - rowWidth;
  const bool lower = IsLowerAlign();
  const size_t m = rowList_.size();
  for (size_t k = 0; k < m; ++k) {
    UIRect* child = rowList_[lower ? m - 1 - k : k];
    const float w = std::min(LayoutUtility::GetPreferredWidth(child), maxWidth);
    const float h = LayoutUtility::GetPreferredHeight(child);
    float yPos = offsetY;
    // A middle child alignment overrides rowAlignment, while a lower one counts only when
    // rowAlignment is Upper. In a row of 40, a child of 20 moves down by 10 for middle and by 20
    // for lower.
    if (IsMiddleAlign()) {
      yPos = offsetY + (rowHeight - h) / 2;
    } else if (rowAlignment == RowAnchor::Lower) {
      yPos = offsetY + rowHeight - h;
    } else if (rowAlignment == RowAnchor::Middle) {
      yPos = offsetY + (rowHeight - h) / 2;
    } else if (lower) {
      yPos = offsetY + rowHeight - h;
    }
    if (axis == 0)
      SetChildAlongAxis(child, 0, offsetX, w);
    else
      SetChildAlongAxis(child, 1, yPos, h);
    if (k + 1 < m) offsetX += w + spacing.x;
  }
}

}  // namespace Corvath
