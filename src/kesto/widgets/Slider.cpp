/*
 * Turns presses, drags and calls from code into one stored value and draws it by moving anchors. A
 * pointer position becomes a fraction of the area around the handle or fill, then a value between
 * the limits, and ends in Set, which clamps, stores, redraws and only then tells the listeners.
 * Enabling clamps the stored value again and redraws without telling them.
 */
#include "kesto//widgets/Slider.h"
#include "kesto/gfx/pipeline/Camera.h"

#include <algorithm>
#include <cmath>

#include "kesto/base/maths/Mathf.h"
#include "kesto/canvas/UIRectUtility.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Slider)

void Slider::Describe(Fields<Slider>& fields) {
  fields.Add("fillRect", &Slider::fillRect, "stretched from the start to the value")
      .Add("handleRect", &Slider::handleRect, "placed at the value")
      .Add("direction", &Slider::direction_, "which way the value grows along the slider")
      .Add("minValue", &Slider::minValue_, "the value at the start")
      .Add("maxValue", &Slider::maxValue_, "the value at the end")
      .Add("wholeNumbers", &Slider::wholeNumbers_, "the value is rounded to whole numbers")
      .Add("value", &Slider::value_, "the current value, between min and max")
      .Add("onValueChanged", &Slider::onValueChanged, "listeners called with the new value");
}

float Slider::Clamp(float v) const {
  // std::clamp needs the lower bound first, so limits given the wrong way round are sorted here.
  v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  if (wholeNumbers_) v = std::round(v);
  return v;
}

// Rounds again because an authored value has not been through Clamp until the slider is enabled.
float Slider::GetValue() const { return wholeNumbers_ ? std::round(value_) : value_; }

void Slider::Set(float v, bool notify) {
  v = Clamp(v);
  // Compared after clamping: at value 1 with limits 0 to 1, setting 5 neither redraws nor
  // notifies.
  if (v == value_) return;
  value_ = v;
  Rebuild();
  if (notify) onValueChanged.Invoke(v);
}

float Slider::NormalizedValue() const {
  if (minValue_ == maxValue_) return 0;
  // Also holds for a minimum above the maximum: from 10 down to 0, the value 7.5 gives -2.5 / -10
  // = 0.25.
  return std::clamp((GetValue() - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue_ + (maxValue_ - minValue_) * v); }

void Slider::SetDirection(Direction d) {
  direction_ = d;
  Rebuild();
}
void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
  Rebuild();
}
void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  // The fraction moves even when the value stays: 5 is 0.5 of 0 to 10 but 0.25 of 0 to 20.
  Rebuild();
}

void Slider::Rebuild() {
  const int axis = Axis();
  const float n = NormalizedValue();
  if (UIRect* fill = fillRect.TryGet()) {
    Vector2 lo = fill->AnchorMin(), hi = fill->AnchorMax();
    // At 0.25 a reversed fill spans 0.75 to 1. The other axis keeps its authored anchors.
    if (Reversed())
      lo[axis] = 1 - n, hi[axis] = 1;
    else
      lo[axis] = 0, hi[axis] = n;
    fill->SetAnchorMin(lo);
    fill->SetAnchorMax(hi);
  }
  if (UIRect* handle = handleRect.TryGet()) {
    Vector2 lo = handle->AnchorMin(), hi = handle->AnchorMax();
    float at = Reversed() ? 1 - n : n;
    lo[axis] = hi[axis] = at;
    handle->SetAnchorMin(lo);
    handle->SetAnchorMax(hi);
  }
}

void Slider::UpdateDrag(const PointerEventData& data, const Camera* camera) {
  UIRect* handle = handleRect.TryGet();
  UIRect* fill = fillRect.TryGet();
  UIRect* area = handle ? handle->ParentUIRect() : fill ? fill->ParentUIRect() : nullptr;
  if (!area) return;
  Vector2 local;
  if (!UIRectUtility::ScreenPointToLocalPointInRectangle(*area, data.position, camera, local))
    return;
  Rect r = area->GetRect();
  const int axis = Axis();
  float size = r.Size()[axis];
  if (size <= 0) return;
  // In an area from -100 to 100, a local 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
  float t = std::clamp((local[axis] - r.Min()[axis]) / size, 0.0f, 1.0f);
  SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (!IsActive() || !IsInteractable() || data.button != PointerEventData::InputButton::Left)
    return;
  UpdateDrag(data, data.pressEventCamera.TryGet());
}

void Slider::OnDrag(PointerEventData& data) {
  if (!IsActive() || !IsInteractable() || data.button != PointerEventData::InputButton::Left)
    return;
  UpdateDrag(data, data.pressEventCamera.TryGet());
}

// Without a threshold the value follows the pointer from its first movement.
void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnEnable() {
  Selectable::OnEnable();
  value_ = Clamp(value_);
  Rebuild();
}

}  // namespace KestoEngine
