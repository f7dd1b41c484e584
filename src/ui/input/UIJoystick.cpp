/*
 * Turns touches into a clamped knob offset and reports it to listeners. Subscribe connects one
 * touch source, whose events reach the begin, drag and end handlers; these keep the holding finger
 * and the offset. OnUpdate sends the timed reports from that state, and OnLateUpdate recentres the
 * knob once nobody holds it. The switch that cuts finger 0 off from UI raycasts is static and
 * outlives the stick, so the paths that end a touch have to turn it off again.
 */
#include "ui/input/UIJoystick.h"

#include "platform/web/WebGLChannelAgent.h"
#include "platform/web/WebGLWXTouch.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "kesto/base/Time.h"
#include "kesto/canvas/UIRectUtility.h"
#include "kesto/events/EventSystem.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/scene/SceneObject.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(UIJoystick)

void UIJoystick::Describe(Fields<UIJoystick>& fields) {
  fields.Add("radius", &UIJoystick::radius, "farthest the knob moves, in its parent's units")
      .Add("visibleRoot", &UIJoystick::visibleRoot,
           "the stick's base, shown, hidden and moved by the modes")
      .Add("thumb", &UIJoystick::thumb, "the knob")
      .Add("bg", &UIJoystick::bg, "the background")
      .Add("mode", &UIJoystick::mode,
           "Fixed stays put; Dynamic and LocalDynamic jump to the finger")
      .Add("eventInterval", &UIJoystick::eventInterval, "game seconds between drag-update reports")
      .Add("rotateBG", &UIJoystick::rotateBG, "turns the background towards the knob")
      .Add("isAutoFade", &UIJoystick::isAutoFade,
           "hides the stick while not touched, in Dynamic mode")
      .Add("dynamicRange", &UIJoystick::dynamicRange,
           "pixels from the left a dynamic touch may start within")
      .Add("dynamicRangeY", &UIJoystick::dynamicRangeY,
           "pixels from the bottom a dynamic touch may start within");
}

Camera* UIJoystick::EventCamera() const {
  Canvas* c = canvas_.TryGet();
  return c ? c->EventCamera() : nullptr;
}

// A null rectangle gives false, so a caller may use the rectangle after a true result without
// testing it again.
bool UIJoystick::ToLocal(UIRect* rect, Vector2 screen, Vector2& out) const {
  return rect &&
         UIRectUtility::ScreenPointToLocalPointInRectangle(*rect, screen, EventCamera(), out);
}

void UIJoystick::GestureBegin(KestoEngine::Gesture* g) {
  // The start position is passed, not the current one, so the place where the finger went down
  // decides whether and where the stick reacts.
  if (g) InternalOnDragBeginHandler(g->fingerIndex, g->startPosition);
}
void UIJoystick::GestureMove(KestoEngine::Gesture* g) {
  if (g) InternalDragHandler(g->fingerIndex, g->position);
}
void UIJoystick::GestureEnd(KestoEngine::Gesture* g) {
  if (g) InternalOnDragEndHandler(g->fingerIndex);
}
void UIJoystick::GestureCancel(KestoEngine::Gesture*) { InternalOnDragCancel(); }

// Adds or removes the same set of handlers. Removal reads `mode` again, so it must still be what
// it was at creation for the right lists to be edited.
void UIJoystick::Subscribe(bool on) {
  using G = TouchGestures;
  // Removing what was added: the mode decided the lists at creation.
  auto edit = [on](auto& list, const auto& handler) {
    if (on)
      list += handler;
    else
      list -= handler;
  };
  if (on) G::Start();
  // Without platform settings (tools, tests) the platform is not the mini-game one.
  if (on) weixinTouches_ = WebGLChannelAgent::HasPlatSetting() && WebGLChannelAgent::IsWeixin();
  // Set only when subscribing, so that unsubscribing goes to the same source even if the platform
  // answer has changed since.
  if (weixinTouches_) {
    // On the mini-game platform the touches come from its own source, in every mode.
    using W = WebGLWXTouch;
    auto start = TouchStartHandler::Bind<&UIJoystick::InternalOnDragBeginHandler>(this);
    auto move = TouchDownHandler::Bind<&UIJoystick::InternalDragHandler>(this);
    auto end = TouchUpHandler::Bind<&UIJoystick::InternalOnDragEndHandler>(this);
    if (on) {
      W::AddTouchStart(start);
      W::AddTouchDown(move);
      W::AddTouchUp(end);
    } else {
      W::RemoveTouchStart(start);
      W::RemoveTouchDown(move);
      W::RemoveTouchUp(end);
    }
  } else if (mode == JoystickMode::Dynamic) {
    edit(G::On_SwipeStart, G::SwipeStartHandler::Bind<&UIJoystick::GestureBegin>(this));
    edit(G::On_Swipe, G::SwipeHandler::Bind<&UIJoystick::GestureMove>(this));
    edit(G::On_SwipeEnd, G::SwipeEndHandler::Bind<&UIJoystick::GestureEnd>(this));
  } else {
    edit(G::On_TouchStart, G::TouchStartHandler::Bind<&UIJoystick::GestureBegin>(this));
    edit(G::On_TouchDown, G::TouchDownHandler::Bind<&UIJoystick::GestureMove>(this));
    edit(G::On_TouchUp, G::TouchUpHandler::Bind<&UIJoystick::GestureEnd>(this));
  }
  edit(G::On_Cancel, G::TouchCancelHandler::Bind<&UIJoystick::GestureCancel>(this));
  edit(SceneManager::activeSceneChanged,
       SceneManager::ActiveSceneChanged::Bind<&UIJoystick::OnChangeScene>(this));
}

void UIJoystick::OnCreate() {
  SceneObject* o = GetSceneObject();
  // Takes the nearest canvas, starting with the stick's own object; its camera is used for
  // converting screen points.
  for (SceneObject* p = o; p; p = p->GetParent())
    if (auto* c = p->GetComponent<Canvas>()) {
      canvas_ = c;
      break;
    }
  // Without an authored base the stick's own object is its base.
  if (!visibleRoot) visibleRoot = o;
  if (!thumb)
    if (Transform* t = GetTransform()->Find("thumb")) thumb = As<UIRect>(t);
  if (!bg)
    if (Transform* t = GetTransform()->Find("bg")) bg = As<UIRect>(t);
  if (UIRect* th = thumb.TryGet()) thumbParent_ = th->ParentUIRect();
  if (mode == JoystickMode::Dynamic && isAutoFade)
    if (SceneObject* v = visibleRoot.TryGet()) v->SetActive(false);
  Subscribe(true);
}

void UIJoystick::OnDestroy() {
  Subscribe(false);
  // Destroyed while finger 0 holds it, it must not leave finger 0 cut off from the UI.
  if (isTouched_ && fingerIndex_ == 0) EventSystem::s_raycastIsStopInFirstTouch = false;
}

void UIJoystick::OnFirstFrame() {
  // The base's home position, to which Release returns it in the two dynamic modes. Only x and y
  // are kept; z is written back as 0.
  if (SceneObject* v = visibleRoot.TryGet())
    localPos_ = Vector2(v->GetTransform()->LocalPosition());
}

void UIJoystick::InternalOnDragBeginHandler(int finger, Vector2 start) {
  if (!thumb) return;
  // While one finger holds the stick, others are ignored. The same finger starting again passes,
  // and its earlier drag is closed below with its last offset.
  if (isTouched_ && finger != fingerIndex_) return;
  SceneObject* root = visibleRoot.TryGet();
  if (isAutoFade && root) root->SetActive(true);
  if (isTouched_) {
    if (OnDragEnd) OnDragEnd(offset_.x, offset_.y);
    offset_ = Vector2(0);
  }
  // Only LocalDynamic consults the range. With 380 for both limits, a touch at (300, 200) moves
  // the base there, while one at (300, 400) is treated as in Fixed mode.
  bool inRange = start.x <= dynamicRange && start.y <= dynamicRangeY;
  UIRect* rootRect = root ? As<UIRect>(root->GetTransform()) : nullptr;
  if (mode == JoystickMode::Fixed || (mode == JoystickMode::LocalDynamic && !inRange)) {
    Vector2 local;
    // The base does not move here, so the finger must land within its rectangle.
    if (!ToLocal(rootRect, start, local) || !rootRect->GetRect().Contains(local, false)) return;
  } else {
    UIRect* parent = rootRect ? rootRect->ParentUIRect() : nullptr;
    Vector2 local;
    // The point is converted in the parent's space because it becomes the base's local position.
    // The parent is non-null only when the base's rectangle is, so success here also vouches for
    // `rootRect`.
    if (!ToLocal(parent, start, local)) return;
    rootRect->SetLocalPosition(Vector3(local, 0));
  }
  isTouched_ = true;
  if (finger == 0 && GetSceneObject()->IsActiveInHierarchy() && !dontStopRaycast)
    EventSystem::s_raycastIsStopInFirstTouch = true;
  fingerIndex_ = finger;
  if (OnIsTouched) OnIsTouched(true, finger);
  // Starts the interval at the touch: begun at 10.0 with an interval of 0.1, the first update
  // report is due at 10.1.
  lastEventTime_ = static_cast<float>(Time::Now());
  if (OnDragBegin) OnDragBegin(offset_.x, offset_.y);
}

void UIJoystick::InternalDragHandler(int finger, Vector2 position) {
  if (!isTouched_ || finger != fingerIndex_) return;
  UIRect* th = thumb.TryGet();
  Vector2 local;
  if (!th || !ToLocal(thumbParent_.TryGet(), position, local)) return;
  th->SetLocalPosition(Vector3(local, 0));
  offset_ = local;
  float d = glm::length(local);
  // Beyond the radius the offset keeps its direction and is shortened to the radius. With radius
  // 80, a point at (120, 160) has length 200, is scaled by 0.4 and becomes (48, 64). Testing `d >
  // 0` prevents a division by zero even with a negative radius.
  if (d > radius && d > 0) {
    offset_ = local * (radius / d);
    th->SetLocalPosition(Vector3(offset_, 0));
  }
  // The added 90 degrees makes a knob straight down the unturned position: down is -90 and gives
  // 0, while right is 0 and gives 90.
  if (rotateBG)
    if (UIRect* b = bg.TryGet())
      b->SetLocalEulerAngles(Vector3(0, 0, glm::degrees(std::atan2(offset_.y, offset_.x)) + 90.0f));
}

void UIJoystick::OnUpdate() {
  if (!isTouched_) return;
  float now = static_cast<float>(Time::Now());
  if (now >= lastEventTime_ + eventInterval) {
    // Set to the present time, not advanced by one interval, so a slow frame causes one report and
    // no catching up. With 0.1, a report due at 10.1 but sent at 10.25 puts the next at 10.35.
    lastEventTime_ = now;
    if (OnDragUpdate) OnDragUpdate(offset_.x, offset_.y);
  }
}

void UIJoystick::OnLateUpdate() {
  if (isTouched_) return;
  // Release and cancel reset only the offset; the knob itself returns to its parent's origin here.
  if (UIRect* th = thumb.TryGet(); th && th->LocalPosition() != Vector3(0))
    th->SetLocalPosition(Vector3(0));
  if (rotateBG)
    if (UIRect* b = bg.TryGet()) b->SetLocalRotation(Rotation());
}

void UIJoystick::Release(bool report) {
  // The end report goes out first, while the stick still counts as touched and the offset is
  // intact. OnIsTouched follows once the finger is cleared, but before the offset is.
  if (report && OnDragEnd) OnDragEnd(offset_.x, offset_.y);
  isTouched_ = false;
  fingerIndex_ = -1;
  if (OnIsTouched) OnIsTouched(false, -1);
  offset_ = Vector2(0);
  SceneObject* root = visibleRoot.TryGet();
  if (!root) return;
  if (mode == JoystickMode::Dynamic) {
    if (isAutoFade) root->SetActive(false);
    root->GetTransform()->SetLocalPosition(Vector3(localPos_, 0));
  } else if (mode == JoystickMode::LocalDynamic) {
    root->GetTransform()->SetLocalPosition(Vector3(localPos_, 0));
  }
}

void UIJoystick::InternalOnDragEndHandler(int finger) {
  // Done before the ownership test: lifting finger 0 gives it back to the UI even when this stick
  // is not held by it.
  if (finger == 0) EventSystem::s_raycastIsStopInFirstTouch = false;
  if (!isTouched_ || finger != fingerIndex_) return;
  Release(true);
}

// Takes no finger, so it drops whichever one holds the stick, and it tells OnIsTouched even when
// none did.
void UIJoystick::InternalOnDragCancel() {
  // No end report, and the base stays where it is.
  isTouched_ = false;
  EventSystem::s_raycastIsStopInFirstTouch = false;
  fingerIndex_ = -1;
  if (OnIsTouched) OnIsTouched(false, -1);
  offset_ = Vector2(0);
  if (mode == JoystickMode::Dynamic && isAutoFade)
    if (SceneObject* root = visibleRoot.TryGet()) root->SetActive(false);
}

void UIJoystick::OnChangeScene(Scene*, Scene*) {
  EventSystem::s_raycastIsStopInFirstTouch = false;
  // Listeners get no end report on a scene change, but they are told the touch is over, and a
  // dynamic base goes home.
  if (isTouched_) Release(false);
}

}  // namespace Corvath
