// Selectables: the base of the widgets a pointer presses. It keeps the widget's state (normal,
// highlighted, pressed, selected, disabled) from the pointer and selection events and shows it
// on its target graphic by a colour tint, faded over the colour block's duration in unscaled
// time (a widget being enabled takes its tint at once). A widget is interactable when its own flag
// is on and no canvas group above it says otherwise.
#pragma once

#include <vector>

#include "kesto/base/color/Color.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/canvas/graphics/Graphic.h"
#include "kesto/events/EventHandlers.h"
#include "kesto/scene/routines/Routine.h"

namespace KestoEngine {

struct ColorBlock {
  static constexpr const char* kRecordName = "ColorBlock";
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;  // seconds of unscaled time; 0 or less: at once
  static void Describe(Fields<ColorBlock>& fields);
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  KESTO_TYPE(Selectable, UIBehaviour)

 public:
  enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
  enum class SelectionState {
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Selected = 3,
    Disabled = 4
  };

  Selectable() = default;
  static void Describe(Fields<Selectable>& fields);

  bool GetInteractable() const noexcept { return interactable_; }
  void SetInteractable(bool on);
  // Its own flag and the canvas groups above.
  bool IsInteractable() const;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Handle<Graphic> targetGraphic;
  Graphic* GetImage() const { return targetGraphic.TryGet(); }

  SelectionState CurrentState() const;
  // Makes this the event system's selected object.
  void Select();

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnSelect(BaseEventData& data) override;
  void OnDeselect(BaseEventData& data) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Shows the current state; `instant` skips the fade.
  void Refresh(bool instant = false);
  virtual void DoStateTransition(SelectionState state, bool instant);

 private:
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
  RoutineHandle fade_;  // the running tint fade, or null

  void TintTo(Graphic* g, const Color& to, bool instant);
  Routine FadeTint(Handle<Graphic> graphic, Color from, Color to, float seconds);
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::Selectable::Transition, {"None", 0}, {"ColorTint", 1},
                 {"SpriteSwap", 2}, {"Animation", 3})
