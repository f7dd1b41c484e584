// Reports every click or touch that begins over the UI, so that the scripts can show a click
// effect there. The report goes to whoever fills ClickEffectHook (the event dispatcher above).
#pragma once

#include <functional>
#include <vector>

#include "kesto/canvas/Canvas.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/SceneObject.h"

namespace Corvath {

class UIMouseClick : public KestoEngine::ScriptComponent {
  KESTO_TYPE(UIMouseClick, KestoEngine::ScriptComponent)

 public:
  // (effect instance, the effect objects as a list, the canvas, the clicked component's
  // transform); empty while nobody listens.
  using Hook = std::function<void(KestoEngine::Object*, KestoEngine::Object*, KestoEngine::Object*,
                                  KestoEngine::Object*)>;
  static Hook ClickEffectHook;

  UIMouseClick() = default;
  static void Describe(KestoEngine::Fields<UIMouseClick>& fields);

  std::vector<KestoEngine::Handle<KestoEngine::SceneObject>> effects;
  KestoEngine::Handle<KestoEngine::SceneObject> effectInstance;

  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  KestoEngine::Handle<KestoEngine::Canvas> canvas_;
};

}  // namespace Corvath
