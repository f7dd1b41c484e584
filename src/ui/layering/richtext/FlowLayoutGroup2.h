// A layout group that places its children left to right in rows and starts a new row when the
// next child does not fit, with per-row alignment, row padding and spacing. Under a content size
// fitter that drives its width, rows are limited to workingRowWidth.
#pragma once

#include <vector>

#include "kesto/layout/LayoutGroup.h"

namespace Corvath {

class FlowLayoutGroup2 : public KestoEngine::LayoutGroup {
  KESTO_TYPE(FlowLayoutGroup2, KestoEngine::LayoutGroup)

 public:
  enum class RowAnchor : int32_t { Upper = 0, Middle = 1, Lower = 2 };

  FlowLayoutGroup2() = default;
  static void Describe(KestoEngine::Fields<FlowLayoutGroup2>& fields);

  KestoEngine::Vector2 spacing{0, 0};  // x between neighbours, y between rows
  RowAnchor rowAlignment = RowAnchor::Upper;
  float workingRowWidth = 0;
  float minRowWidth = 0;
  std::vector<float> rowPadding;  // extra left offset of row i

  KestoEngine::Vector2 Spacing() const noexcept { return spacing; }
  float WorkingRowWidth() const noexcept { return workingRowWidth; }
  float LastRowWidth() const noexcept { return lastRowWidth_; }
  void SetLastRowWidth(float w) noexcept { lastRowWidth_ = w; }
  bool IsCenterAlign() const;
  bool IsRightAlign() const;
  bool IsMiddleAlign() const;
  bool IsLowerAlign() const;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  void UpdateLayoutHorizontal() { SetLayout(0, true); }
  void UpdateLayoutVertical() { SetLayout(1, true); }

  // Lays out (or only measures) the gathered children along one axis; the content height.
  float SetLayout(int axis, bool layoutInput);
  float CalculateRowVerticalOffset(float groupHeight, float offsetY, float currentRowHeight) const;
  float GetGreatestMinimumChildWidth() const;

 private:
  float SetLayout(int axis, bool layoutInput, const std::vector<KestoEngine::UIRect*>& children);
  void LayoutRow(float rowWidth, float rowHeight, float maxWidth, float offsetX, float offsetY,
                 int axis, int rowIndex);
  KestoEngine::ContentSizeFitter* Fitter();

  KestoEngine::Handle<KestoEngine::ContentSizeFitter> contentSizeFitter_;
  float layoutHeight_ = 0;
  float maxRowWidth_ = 0;
  float lastRowWidth_ = 0;
  std::vector<KestoEngine::UIRect*> rowList_;
};

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::FlowLayoutGroup2::RowAnchor, {"Upper", 0}, {"Middle", 1}, {"Lower", 2})
