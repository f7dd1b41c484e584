// A holder of key-up and key-down listeners for scripts. Nothing raises them, and nothing
// assigns the shared instance, so Instance is always empty: scripts make their own.
#pragma once

#include <string>

#include "kesto/base/Callback.h"
#include "kesto/base/objects/Object.h"

namespace Corvath {

class WXKeyboardInput final : public KestoEngine::Object {
  KESTO_TYPE(WXKeyboardInput, KestoEngine::Object)

 public:
  using Listener = KestoEngine::ActionOf<std::string>;
  static WXKeyboardInput* Instance() { return nullptr; }

  void AddOnKeyUpListener(const Listener& l) { OnKeyUpAction += l; }
  void RemoveOnKeyUpListener(const Listener& l) { OnKeyUpAction -= l; }
  void AddOnKeyDownListener(const Listener& l) { OnKeyDownAction += l; }
  void RemoveOnKeyDownListener(const Listener& l) { OnKeyDownAction -= l; }

  Listener OnKeyDownAction;
  Listener OnKeyUpAction;
};

}  // namespace Corvath
