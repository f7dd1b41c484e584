/*
 * Connects a text field to the host's keyboard. A click shows the keyboard and subscribes this
 * component, the completed text is written back while the field has focus, and pointer exit or
 * destruction unsubscribes.
 */
#include "platform/web/WxInputField.h"

#include "kesto/scene/SceneObject.h"
#include "kesto/widgets/InputField.h"
#include "platform/web/WebGLChannelAgent.h"

using namespace KestoEngine;

namespace RazEngine::WebGL {

KESTO_DEFINE_TYPE(WxInputField)

namespace {
bool OnWeixin() { return Corvath::WebGLChannelAgent::IsWeixin() && MiniGameSdk::Installed(); }
}  // namespace

void WxInputField::OnEnable() {
  if (!OnWeixin()) return;
  input = Handle<InputField>(GetSceneObject()->GetComponent<InputField>());
}

bool WxInputField::Editing() const { return input && input->IsFocused(); }

void WxInputField::OnPointerClick(PointerEventData&) {
  if (!OnWeixin() || !input) return;
  MiniGameSdk& sdk = MiniGameSdk::Current();
  sdk.ShowKeyboard(input->GetText(), 60, "go");
  // Each click subscribes again, as the host's own page would.
  Handle<WxInputField> self(this);
  // The component's address is the key that Unsubscribe later removes by. The lambda holds a
  // handle instead and tests it, so a result that arrives after the component is gone is ignored.
  sdk.OnKeyboardConfirm(this, [self](const WxKeyboardResult& r) {
    if (self) self->OnConfirm(r);
  });
  sdk.OnKeyboardComplete(this, [self](const WxKeyboardResult& r) {
    if (self) self->OnComplete(r);
  });
  subscribed_ = true;
}

void WxInputField::OnPointerExit(PointerEventData&) {
  // A focused field keeps its keyboard and subscriptions when the pointer leaves, so typing is not
  // cut off.
  if (!OnWeixin() || Editing()) return;
  MiniGameSdk::Current().HideKeyboard();
  Unsubscribe();
}

void WxInputField::Unsubscribe() {
  MiniGameSdk& sdk = MiniGameSdk::Current();
  sdk.OffKeyboardInput(this);
  sdk.OffKeyboardConfirm(this);
  sdk.OffKeyboardComplete(this);
  subscribed_ = false;
}

void WxInputField::OnDestroy() {
  // A field that goes away leaves the keyboard's lists, whatever state it was in.
  if (subscribed_ && MiniGameSdk::Installed()) Unsubscribe();
}

void WxInputField::OnComplete(const WxKeyboardResult& result) {
  if (Editing()) input->SetText(result.value);
}

void WxInputField::OnInput(const std::string& text) {
  if (Editing()) input->SetText(text);
}

}  // namespace RazEngine::WebGL
