// Small behaviours the templates put on buttons and toggles: a button that reports each visual
// state, one that flips objects on and off, a click sound reported to the host, an invisible
// ray catcher, a widget drawn above its siblings while pressed, and a button that shrinks while
// held.
#pragma once

#include <string>
#include <vector>

#include "core/AssetID.h"
#include "kesto/canvas/graphics/Graphic.h"
#include "kesto/widgets/Button.h"
#include "kesto/widgets/Toggle.h"

namespace Corvath {

// A button that raises an event for each state it shows (none for selected).
class ButtonEx : public KestoEngine::Button {
  KESTO_TYPE(ButtonEx, KestoEngine::Button)

 public:
  using StateEvent = KestoEngine::Callback<struct ButtonStateTag, void()>;
  ButtonEx() = default;
  StateEvent ToNormalEvent, ToHighlightedEvent, ToPressedEvent, ToDisabledEvent;

 protected:
  void DoStateTransition(SelectionState state, bool instant) override;
};

// Flips the active state of its objects on a click of its button, or when its toggle turns on.
class ButtonActivator : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ButtonActivator, KestoEngine::ScriptComponent)

 public:
  ButtonActivator() = default;
  static void Describe(KestoEngine::Fields<ButtonActivator>& fields);
  std::vector<KestoEngine::Handle<KestoEngine::SceneObject>> objects;
  void OnCreate() override;
  void Flip();
  void Toggled(bool on);
};

// Reports the sound of a clicked widget to the one hook the host sets.
class ClickSound : public KestoEngine::ScriptComponent, public KestoEngine::IPointerClickHandler {
  KESTO_TYPE(ClickSound, KestoEngine::ScriptComponent)

 public:
  using ClickDelegate = KestoEngine::Callback<struct ClickSoundTag,
                                              void(std::string bundleName, std::string assetName)>;
  static inline ClickDelegate OnClick;

  ClickSound() = default;
  static void Describe(KestoEngine::Fields<ClickSound>& fields);
  AssetID audioAsset;
  void OnPointerClick(KestoEngine::PointerEventData& data) override;
};

// Never drawn, but catches every pointer ray that reaches its rectangle.
class UIBlock : public KestoEngine::Graphic {
  KESTO_TYPE(UIBlock, KestoEngine::Graphic)

 public:
  UIBlock() = default;
  KestoEngine::Texture* MainTexture() const override { return nullptr; }

 protected:
  void OnPopulateMesh(KestoEngine::VertexHelper& vh) override { vh.Clear(); }
};

// Drawn last among its siblings while pressed.
class PressActivator : public KestoEngine::ScriptComponent,
                       public KestoEngine::IPointerDownHandler,
                       public KestoEngine::IPointerUpHandler,
                       public KestoEngine::IPointerEnterHandler,
                       public KestoEngine::IPointerExitHandler {
  KESTO_TYPE(PressActivator, KestoEngine::ScriptComponent)

 public:
  PressActivator() = default;
  static void Describe(KestoEngine::Fields<PressActivator>& fields);
  int count = 0;  // 0: the parent's child count, taken on the first frame
  int real_index = 0;
  bool is_click = false;
  void OnFirstFrame() override;
  void OnPointerDown(KestoEngine::PointerEventData& data) override;
  void OnPointerUp(KestoEngine::PointerEventData& data) override;
  void OnPointerEnter(KestoEngine::PointerEventData& data) override;
  void OnPointerExit(KestoEngine::PointerEventData& data) override;
  void OnDisable() override;
};

// Shrinks its button while it is held.
class ButtonClickScale : public KestoEngine::ScriptComponent,
                         public KestoEngine::IPointerDownHandler,
                         public KestoEngine::IPointerUpHandler {
  KESTO_TYPE(ButtonClickScale, KestoEngine::ScriptComponent)

 public:
  ButtonClickScale() = default;
  static void Describe(KestoEngine::Fields<ButtonClickScale>& fields);
  float ClickUpScale = 1.0f;
  float ClickDownScale = 0.9f;
  void OnCreate() override;
  void OnPointerDown(KestoEngine::PointerEventData& data) override;
  void OnPointerUp(KestoEngine::PointerEventData& data) override;
  void OnDisable() override;
};

}  // namespace Corvath
