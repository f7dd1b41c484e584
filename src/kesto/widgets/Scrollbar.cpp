/*
 * Keeps a value and a handle size, both from 0 to 1, and shows them by setting the handle's
 * anchors within its parent, the track. Presses and drags are turned into a value along the bar's
 * axis and go through Set, which clamps, places the handle and then notifies. Reversed directions
 * are mirrored where the value meets the track, so the stored value always grows in the bar's own
 * direction.
 */
#include "kesto/widgets/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "kesto/canvas/UIRectUtility.h"
#include "kesto/gfx/pipeline/Camera.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Scrollbar)

void Scrollbar::Describe(Fields<Scrollbar>& fields) {
  fields.Add("handleRect", &Scrollbar::handleRect, "the handle moved along the bar")
      .Add("direction", &Scrollbar::direction_, "which way the value grows along the bar")
      .Add("value", &Scrollbar::value_, "the position, 0-1")
      .Add("size", &Scrollbar::size_, "the handle's length as a fraction of the bar, 0-1")
      .Add("numberOfSteps", &Scrollbar::numberOfSteps_,
           "distinct positions the value snaps to; 0 or 1: continuous")
      .Add("onValueChanged", &Scrollbar::onValueChanged, "listeners called with the new value");
}

float Scrollbar::Stepped(float v) const {
  v = std::clamp(v, 0.0f, 1.0f);
  if (numberOfSteps_ > 1) {
    const float steps = static_cast<float>(numberOfSteps_ - 1);
    // N positions have N - 1 gaps between them. With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25.
    v = std::round(v * steps) / steps;
  }
  return v;
}

float Scrollbar::GetValue() const { return Stepped(value_); }

void Scrollbar::Set(float v, bool notify) {
  // Compares the snapped values, while value_ keeps the unsnapped one. With 5 steps, going from
  // 0.26 to 0.30 notifies nobody, as both read 0.25. The handle is placed before listeners run, so
  // they find it up to date.
  const float before = GetValue();
  value_ = std::clamp(v, 0.0f, 1.0f);
  const float now = GetValue();
  Rebuild();
  if (notify && now != before) onValueChanged.Invoke(now);
}

void Scrollbar::SetSize(float s) {
  size_ = std::clamp(s, 0.0f, 1.0f);
  Rebuild();
}

void Scrollbar::SetDirection(Direction d) {
  direction_ = d;
  Rebuild();
}

void Scrollbar::Rebuild() {
  UIRect* handle = handleRect.TryGet();
  if (!handle) return;
  const int axis = Axis();
  // The handle's low edge travels only the part of the track it does not fill. A value of 0.25
  // with size 0.2 gives anchors 0.2 to 0.4, or 0.6 to 0.8 when reversed. Anchors across the bar
  // are left as they were.
  float lo = GetValue() * (1 - size_);
  if (Reversed()) lo = 1 - lo - size_;
  Vector2 min = handle->AnchorMin(), max = handle->AnchorMax();
  min[axis] = lo;
  max[axis] = lo + size_;
  handle->SetAnchorMin(min);
  handle->SetAnchorMax(max);
}

UIRect* Scrollbar::Track() const {
  UIRect* handle = handleRect.TryGet();
  return handle ? handle->ParentUIRect() : nullptr;
}

bool Scrollbar::PointerInTrack(const PointerEventData& data, Vector2& local) const {
  UIRect* track = Track();
  return track && UIRectUtility::ScreenPointToLocalPointInRectangle(
                      *track, data.position, data.pressEventCamera.TryGet(), local);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (!IsActive() || !IsInteractable() || data.button != PointerEventData::InputButton::Left)
    return;
  UIRect* handle = handleRect.TryGet();
  Vector2 local;
  if (!handle || !PointerInTrack(data, local)) return;
  // A press on the handle only takes hold of it; one beside it pages towards the pointer.
  Vector2 inHandle;
  if (UIRectUtility::ScreenPointToLocalPointInRectangle(*handle, data.position,
                                                        data.pressEventCamera.TryGet(), inHandle) &&
      handle->GetRect().Contains(inHandle))
    return;
  const int axis = Axis();
  Rect r = Track()->GetRect();
  float centre =
      r.Min()[axis] + (handle->AnchorMin()[axis] + handle->AnchorMax()[axis]) / 2 * r.Size()[axis];
  // The side is judged in track space, then flipped for a reversed bar, where moving up the axis
  // lowers the value. SetValue clamps a step that would pass an end.
  float towards = local[axis] > centre ? 1.0f : -1.0f;
  if (Reversed()) towards = -towards;
  float step = numberOfSteps_ > 1 ? 1.0f / static_cast<float>(numberOfSteps_ - 1) : size_;
  SetValue(GetValue() + towards * step);
}

void Scrollbar::OnBeginDrag(PointerEventData& data) {
  grabOffset_ = Vector2(0);
  UIRect* handle = handleRect.TryGet();
  Vector2 inHandle;
  if (handle &&
      UIRectUtility::ScreenPointToLocalPointInRectangle(*handle, data.pressPosition,
                                                        data.pressEventCamera.TryGet(), inHandle) &&
      handle->GetRect().Contains(inHandle))
    grabOffset_ = inHandle - handle->GetRect().Center();
}

void Scrollbar::OnDrag(PointerEventData& data) {
  if (!IsActive() || !IsInteractable() || data.button != PointerEventData::InputButton::Left)
    return;
  UIRect* track = Track();
  UIRect* handle = handleRect.TryGet();
  Vector2 local;
  if (!track || !handle || !PointerInTrack(data, local)) return;
  const int axis = Axis();
  Rect r = track->GetRect();
  const float free = r.Size()[axis] * (1 - size_);
  // A handle that fills the track has nowhere to go, and the division below would be by zero.
  if (free <= 0) return;
  // The handle's centre follows the pointer, less where it was taken hold of.
  float centre = local[axis] - grabOffset_[axis];
  // On a track from 0 to 100 with size 0.2, a centre at 50 puts the low edge at 40. The free
  // length is 80, so the value is 0.5.
  float lo = centre - r.Size()[axis] * size_ / 2 - r.Min()[axis];
  float t = std::clamp(lo / free, 0.0f, 1.0f);
  SetValue(Reversed() ? 1 - t : t);
}

// Lets the handle follow small movements, without a threshold distance to cross first.
void Scrollbar::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  Rebuild();
}

}  // namespace KestoEngine
