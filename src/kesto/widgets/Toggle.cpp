/*
 * Holds an on/off state changed by clicks, submits and code, and keeps the toggles of a group
 * exclusive. User input passes through Flip, which asks whether the change is allowed, while code
 * goes straight to Set. Set tells the group when a toggle turns on, and the group turns the others
 * off through their own Set; it ends there, since turning off does not notify the group. Toggles
 * join the group's list when enabled and leave it when disabled.
 */
#include "kesto//widgets/Toggle.h"
#include "kesto/gfx/pipeline/Camera.h"

#include <algorithm>

namespace KestoEngine {

KESTO_DEFINE_TYPE(Toggle)
KESTO_DEFINE_TYPE(ToggleGroup)

void Toggle::Describe(Fields<Toggle>& fields) {
  fields.Add("isOn", &Toggle::isOn_, "the toggle is on")
      .Add("graphic", &Toggle::graphic, "the checkmark, shown while on")
      .Add("group", &Toggle::group_, "the group in which at most one toggle is on")
      .Add("onValueChanged", &Toggle::onValueChanged, "listeners called with the new state");
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.TryGet()) old->UnregisterToggle(this);
  group_ = group;
  // A disabled toggle only remembers its group; OnEnable registers it later.
  if (group && IsActiveAndEnabled()) {
    group->RegisterToggle(this);
    if (isOn_) group->NotifyToggleOn(this);
  }
}

void Toggle::Rebuild() {
  if (Graphic* g = graphic.TryGet()) {
    Color t = g->Tint();
    t.a = isOn_ ? 1.0f : 0.0f;
    g->SetTint(t);
  }
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* group = group_.TryGet();
  // Stored before the group is told, so listeners of the toggles being turned off already see this
  // one on.
  isOn_ = on;
  if (group && IsActiveAndEnabled() && on) group->NotifyToggleOn(this, true);
  Rebuild();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::Flip() {
  if (!IsActive() || !IsInteractable()) return;
  ToggleGroup* group = group_.TryGet();
  if (isOn_ && group && !group->allowSwitchOff) return;  // the group keeps it on
  SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  Flip();
}

void Toggle::OnSubmit(BaseEventData&) { Flip(); }

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.TryGet()) {
    g->RegisterToggle(this);
    // Quiet, as enabling is no user change. If two toggles are authored on, the one enabled last
    // stays on.
    if (isOn_) g->NotifyToggleOn(this, false);
  }
}

void Toggle::OnFirstFrame() { Rebuild(); }

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.TryGet()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

// ---- groups ---------------------------------------------------------------------------------

void ToggleGroup::Describe(Fields<ToggleGroup>& fields) {
  fields.Add("allowSwitchOff", &ToggleGroup::allowSwitchOff,
             "the on toggle may be switched off, leaving none on");
}

void ToggleGroup::RegisterToggle(Toggle* t) {
  // Enabling may follow SetGroup, so a toggle already listed is not added twice.
  if (std::find(toggles_.begin(), toggles_.end(), Handle<Toggle>(t)) == toggles_.end())
    toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), Handle<Toggle>(t)), toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  // Listeners called in the loop may enable or disable toggles and so change toggles_; the copy
  // keeps the iteration valid.
  auto copy = toggles_;
  for (const Handle<Toggle>& h : copy)
    if (Toggle* t = h.TryGet(); t && t != on && t->IsOn()) {
      if (notify)
        t->SetIsOn(false);
      else
        t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (const Handle<Toggle>& h : toggles_)
    if (Toggle* t = h.TryGet(); t && t->IsOn()) return true;
  return false;
}

}  // namespace KestoEngine
