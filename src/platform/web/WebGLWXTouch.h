// The mini-game SDK's touches, re-published for the joystick as three events: start and move
// with the finger's id and position (as the SDK gives it: no flip, no scale), end with the id.
// Subscribing and unsubscribing are safe from any thread.
#pragma once

#include <glm/vec2.hpp>

#include "kesto/base/Callback.h"
#include "platform/web/MiniGameSdk.h"

namespace Corvath {

struct TouchStartTag {};
struct TouchDownTag {};
struct TouchUpTag {};
using TouchStartHandler = KestoEngine::Callback<TouchStartTag, void(int32_t, glm::vec2)>;
using TouchDownHandler = KestoEngine::Callback<TouchDownTag, void(int32_t, glm::vec2)>;
using TouchUpHandler = KestoEngine::Callback<TouchUpTag, void(int32_t)>;

class WebGLWXTouch {
 public:
  // On Weixin only: subscribes to (or leaves) the SDK's touch start, move and end.
  static void Initialize();
  static void Dispose();

  static void AddTouchStart(TouchStartHandler h);
  static void RemoveTouchStart(const TouchStartHandler& h);
  static void AddTouchDown(TouchDownHandler h);
  static void RemoveTouchDown(const TouchDownHandler& h);
  static void AddTouchUp(TouchUpHandler h);
  static void RemoveTouchUp(const TouchUpHandler& h);

  // The SDK's handlers.
  static void OnWxTouchStart(const RazEngine::WebGL::WxTouchEvent& e);
  static void OnWxTouchMove(const RazEngine::WebGL::WxTouchEvent& e);
  static void OnWxTouchEnd(const RazEngine::WebGL::WxTouchEvent& e);
};

}  // namespace Corvath
