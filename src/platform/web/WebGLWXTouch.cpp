/*
 * Passes the SDK's touch events on to subscribers. Initialize hands three static handlers to the
 * SDK and Dispose takes the same three back. Each handler walks the changed touches of one event
 * and calls the matching callback from the shared Events object. That object's one mutex guards
 * all three callbacks, both for subscribing and for reading.
 */
#include "platform/web/WebGLWXTouch.h"

#include <mutex>

#include "kesto/base/Shutdown.h"
#include "platform/web/WebGLChannelAgent.h"

namespace Corvath {
namespace {

using RazEngine::WebGL::MiniGameSdk;
using RazEngine::WebGL::WxTouchEvent;

struct Events {
  std::mutex lock;
  TouchStartHandler start;
  TouchDownHandler down;
  TouchUpHandler up;
};

// The object is allocated once and never freed. The shutdown hook only empties its callbacks, so a
// touch or an unsubscribe that comes later still finds a valid mutex.
Events& E() {
  static Events* e = [] {
    auto* made = new Events;
    KestoEngine::Shutdown::Register([made] {
      std::lock_guard guard(made->lock);
      made->start = {};
      made->down = {};
      made->up = {};
    });
    return made;
  }();
  return *e;
}

// The event as it is now, read under the lock and called outside it.
template <class H>
H Read(H Events::*member) {
  // The return value is copied while the guard is held. The caller then runs the copy with the
  // mutex free, so a handler may subscribe or unsubscribe without deadlocking on it.
  std::lock_guard guard(E().lock);
  return E().*member;
}

}  // namespace

void WebGLWXTouch::Initialize() {
  if (!WebGLChannelAgent::IsWeixin()) return;
  MiniGameSdk& sdk = MiniGameSdk::Current();
  sdk.OnTouchStart(&OnWxTouchStart);
  sdk.OnTouchMove(&OnWxTouchMove);
  sdk.OnTouchEnd(&OnWxTouchEnd);
}

void WebGLWXTouch::Dispose() {
  if (!WebGLChannelAgent::IsWeixin()) return;
  MiniGameSdk& sdk = MiniGameSdk::Current();
  sdk.OffTouchStart(&OnWxTouchStart);
  sdk.OffTouchMove(&OnWxTouchMove);
  sdk.OffTouchEnd(&OnWxTouchEnd);
}

void WebGLWXTouch::AddTouchStart(TouchStartHandler h) {
  std::lock_guard guard(E().lock);
  E().start += h;
}
void WebGLWXTouch::RemoveTouchStart(const TouchStartHandler& h) {
  std::lock_guard guard(E().lock);
  E().start -= h;
}
void WebGLWXTouch::AddTouchDown(TouchDownHandler h) {
  std::lock_guard guard(E().lock);
  E().down += h;
}
void WebGLWXTouch::RemoveTouchDown(const TouchDownHandler& h) {
  std::lock_guard guard(E().lock);
  E().down -= h;
}
void WebGLWXTouch::AddTouchUp(TouchUpHandler h) {
  std::lock_guard guard(E().lock);
  E().up += h;
}
void WebGLWXTouch::RemoveTouchUp(const TouchUpHandler& h) {
  std::lock_guard guard(E().lock);
  E().up -= h;
}

void WebGLWXTouch::OnWxTouchStart(const WxTouchEvent& e) {
  // The callback is read again for each finger. If two fingers land in one event and the first
  // call removes the handler, the second finger no longer reaches it.
  for (const auto& t : e.changedTouches)
    if (auto h = Read(&Events::start))
      h(t.identifier, {static_cast<float>(t.clientX), static_cast<float>(t.clientY)});
}

void WebGLWXTouch::OnWxTouchMove(const WxTouchEvent& e) {
  // A moving finger is published through the down callback; its landing went out through start.
  for (const auto& t : e.changedTouches)
    if (auto h = Read(&Events::down))
      h(t.identifier, {static_cast<float>(t.clientX), static_cast<float>(t.clientY)});
}

void WebGLWXTouch::OnWxTouchEnd(const WxTouchEvent& e) {
  for (const auto& t : e.changedTouches)
    if (auto h = Read(&Events::up)) h(t.identifier);
}

}  // namespace Corvath
