// Toggles and their groups: a click or a submit flips the toggle, shows or hides its checkmark
// graphic and raises onValueChanged. In a group at most one toggle is on; turning one on turns
// the others off, and unless the group allows it, the one that is on cannot be turned off.
#pragma once

#include <vector>

#include "kesto/widgets/Selectable.h"
#include "kesto/widgets/UIEvent.h"

namespace KestoEngine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  KESTO_TYPE(Toggle, Selectable)

 public:
  Toggle() = default;
  static void Describe(Fields<Toggle>& fields);

  Handle<Graphic> graphic;  // the checkmark
  ToggleEvent onValueChanged;

  bool IsOn() const noexcept { return isOn_; }
  // Raises onValueChanged when the value changes.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* GetGroup() const { return group_.TryGet(); }
  void SetGroup(ToggleGroup* group);
  // Shows the checkmark as the value says.
  void Rebuild();

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(BaseEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFirstFrame() override;

 private:
  void Set(bool on, bool notify);
  void Flip();
  Handle<ToggleGroup> group_;
  bool isOn_ = true;
};

class ToggleGroup : public UIBehaviour {
  KESTO_TYPE(ToggleGroup, UIBehaviour)

 public:
  ToggleGroup() = default;
  static void Describe(Fields<ToggleGroup>& fields);

  bool allowSwitchOff = false;

  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  // Turns every other toggle off, without their notices being skipped.
  void NotifyToggleOn(Toggle* t, bool notify = true);
  bool AnyTogglesOn() const;

 private:
  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace KestoEngine
