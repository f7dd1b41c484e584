// Lets a text input field edit through the mini-game host's on-screen keyboard: a click on the
// field shows the keyboard with the field's text, the keyboard's completed text comes back into
// the field, and leaving the field (when it is not being edited) hides the keyboard again. On
// any other platform it does nothing.
#pragma once

#include <string>

#include "kesto/base/objects/Handle.h"
#include "kesto/events/EventHandlers.h"
#include "kesto/scene/Component.h"
#include "platform/web/MiniGameSdk.h"

namespace KestoEngine {
class InputField;
}

namespace RazEngine::WebGL {

class WxInputField final : public KestoEngine::ScriptComponent,
                           public KestoEngine::IPointerClickHandler,
                           public KestoEngine::IPointerExitHandler {
  KESTO_TYPE(WxInputField, KestoEngine::ScriptComponent)

 public:
  WxInputField() = default;

  KestoEngine::Handle<KestoEngine::InputField> input;

  void OnEnable() override;
  void OnDestroy() override;
  void OnPointerClick(KestoEngine::PointerEventData& data) override;
  void OnPointerExit(KestoEngine::PointerEventData& data) override;

  // While the field is being edited, its text becomes the keyboard's.
  void OnComplete(const WxKeyboardResult& result);
  void OnInput(const std::string& text);
  void OnConfirm(const WxKeyboardResult&) {}

 private:
  bool Editing() const;
  void Unsubscribe();
  bool subscribed_ = false;
};

}  // namespace RazEngine::WebGL
