// Components beside a toggle that make other things follow its on/off state without script
// code: objects shown or hidden (optionally faded), a graphic's colour (over time), selectables'
// interactable flags and an image's sprite; and a relay of a toggle's pointer clicks. Each applies
// the current state when it is set up and follows the toggle's value from then on.
#pragma once

#include <vector>

#include "kesto/animation/Animator.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/routines/Routine.h"
#include "kesto/widgets/Toggle.h"

namespace Corvath {

// The toggle on a reactor's own object; a missing one is an authoring error.
KestoEngine::Toggle* RequireToggle(KestoEngine::Component* reactor);

class ToggleActivator : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ToggleActivator, KestoEngine::ScriptComponent)

 public:
  enum class TransitionModeEnum { Instant = 0, Fade = 1 };
  using Objects = std::vector<KestoEngine::Handle<KestoEngine::SceneObject>>;

  ToggleActivator() = default;
  static void Describe(KestoEngine::Fields<ToggleActivator>& fields);

  Objects actives, deactives, activesOnly, deactivesOnly;
  TransitionModeEnum transitionMode = TransitionModeEnum::Instant;
  float transitionTime = 0.1f;  // seconds of a fade

  void OnToggleChanged(bool isOn);
  void OnCreate() override;
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void Give(KestoEngine::SceneObject* o, bool target);
  KestoEngine::Routine Fade(KestoEngine::Handle<KestoEngine::SceneObject> o,
                            KestoEngine::Handle<KestoEngine::CanvasGroup> group, bool target);
  KestoEngine::Handle<KestoEngine::Toggle> toggle_;
  bool listening_ = false;
};

// Sets a bool parameter of an animator to the toggle's state; an animator that is not ready yet
// gets the state the toggle has when it becomes ready.
class ToggleAnimator : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ToggleAnimator, KestoEngine::ScriptComponent)

 public:
  ToggleAnimator() = default;
  static void Describe(KestoEngine::Fields<ToggleAnimator>& fields);

  KestoEngine::Handle<KestoEngine::Animator> animator;
  std::string stateName;

  void OnToggleChanged(bool isOn);
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  bool AnimatorReady() const;
  KestoEngine::Routine SetWhenReady();
  KestoEngine::Handle<KestoEngine::Toggle> toggle_;
};

class ToggleColor : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ToggleColor, KestoEngine::ScriptComponent)

 public:
  ToggleColor() = default;
  static void Describe(KestoEngine::Fields<ToggleColor>& fields);

  KestoEngine::Handle<KestoEngine::Graphic> graphic;
  KestoEngine::Color toggledColor = KestoEngine::Color::White();
  float transitTime = 0.1f;
  bool autoHide = true;

  void OnValueChanged(bool isOn);
  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  KestoEngine::Handle<KestoEngine::Toggle> toggle_;
  KestoEngine::Color color_, colorFrom_, colorTo_;
  float leftTime_ = -1;  // no transit running
};

class ToggleInteractable : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ToggleInteractable, KestoEngine::ScriptComponent)

 public:
  ToggleInteractable() = default;
  static void Describe(KestoEngine::Fields<ToggleInteractable>& fields);

  std::vector<KestoEngine::Handle<KestoEngine::Selectable>> actives, deactives;

  void OnToggleChanged(bool isOn);
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  KestoEngine::Handle<KestoEngine::Toggle> toggle_;
};

class ToggleSprite : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ToggleSprite, KestoEngine::ScriptComponent)

 public:
  ToggleSprite() = default;
  static void Describe(KestoEngine::Fields<ToggleSprite>& fields);

  KestoEngine::Handle<KestoEngine::UIImage> image;
  KestoEngine::Ref<KestoEngine::Sprite> toggledSprite;

  void OnValueChanged(bool isOn);
  void OnCreate() override;
  void OnDestroy() override;

 private:
  KestoEngine::Handle<KestoEngine::Toggle> toggle_;
  KestoEngine::Ref<KestoEngine::Sprite> origin_;
};

// Swaps the sprite of the toggle's own target graphic.
class UIToggleSprite : public KestoEngine::ScriptComponent {
  KESTO_TYPE(UIToggleSprite, KestoEngine::ScriptComponent)

 public:
  UIToggleSprite() = default;
  static void Describe(KestoEngine::Fields<UIToggleSprite>& fields);

  KestoEngine::Ref<KestoEngine::Sprite> toggledSprite;

  void OnValueChanged(bool isOn);
  void OnCreate() override;
  void OnDestroy() override;

 private:
  KestoEngine::Handle<KestoEngine::Toggle> toggle_;
  KestoEngine::Handle<KestoEngine::UIImage> image_;
  KestoEngine::Ref<KestoEngine::Sprite> origin_;
};

struct ToggleClickTag {};

class ToggleClickHandler : public KestoEngine::ScriptComponent,
                           public KestoEngine::IPointerClickHandler {
  KESTO_TYPE(ToggleClickHandler, KestoEngine::ScriptComponent)

 public:
  using PointerEventDelegate =
      KestoEngine::Callback<ToggleClickTag, void(KestoEngine::PointerEventData*)>;

  ToggleClickHandler() = default;
  PointerEventDelegate PointerClickEvent;

  void AddClickListener(PointerEventDelegate call) { PointerClickEvent += call; }
  void RemoveAllListeners() { PointerClickEvent = nullptr; }
  void OnPointerClick(KestoEngine::PointerEventData& data) override;
  void OnDestroy() override { PointerClickEvent = nullptr; }
};

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::ToggleActivator::TransitionModeEnum, {"Instant", 0}, {"Fade", 1})
