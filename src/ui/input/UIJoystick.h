// The on-screen movement stick. Its base stays where the template put it (fixed) or jumps to
// where the finger goes down (dynamic; local dynamic does so only near the lower left corner);
// the knob follows the finger within a radius, and the knob's offset is reported when the drag
// begins, every interval while it lasts and when it ends. Input comes from the touch-gesture
// recogniser, not from UI events; while finger 0 holds the stick, UI raycasts of finger 0 are
// switched off, so sliding over buttons does not press them.
#pragma once

#include "kesto/base/Callback.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/gestures/TouchGestures.h"
#include "kesto/scene/Scene.h"

namespace Corvath {

class UIJoystick : public KestoEngine::ScriptComponent {
  KESTO_TYPE(UIJoystick, KestoEngine::ScriptComponent)

 public:
  enum class JoystickMode { Fixed = 0, Dynamic = 1, LocalDynamic = 2 };
  using DragDelegate = KestoEngine::ActionOf<float, float>;
  using TouchedDelegate = KestoEngine::ActionOf<bool, int32_t>;

  UIJoystick() = default;
  static void Describe(KestoEngine::Fields<UIJoystick>& fields);

  float radius = 80;  // in the knob parent's units
  KestoEngine::Handle<KestoEngine::SceneObject> visibleRoot;
  KestoEngine::Handle<KestoEngine::UIRect> thumb;
  KestoEngine::Handle<KestoEngine::UIRect> bg;
  JoystickMode mode = JoystickMode::Fixed;
  float eventInterval = 0.1f;  // seconds of game time between update reports
  bool rotateBG = false;
  bool isAutoFade = false;
  float dynamicRange = 380, dynamicRangeY = 380;  // pixels from the lower left
  bool dontStopRaycast = false;

  DragDelegate OnDragBegin, OnDragUpdate, OnDragEnd;
  TouchedDelegate OnIsTouched;

  void AddDragBeginListener(DragDelegate d) { OnDragBegin += d; }
  void AddDragUpdateListener(DragDelegate d) { OnDragUpdate += d; }
  void AddDragEndListener(DragDelegate d) { OnDragEnd += d; }
  void AddIsTouchedListener(TouchedDelegate d) { OnIsTouched += d; }
  void SetDynamicRange(float range, float rangeY) {
    dynamicRange = range;
    dynamicRangeY = rangeY;
  }
  bool IsTouched() const noexcept { return isTouched_; }
  int FingerIndex() const noexcept { return fingerIndex_; }
  KestoEngine::Vector2 Offset() const noexcept { return offset_; }

  void InternalOnDragBeginHandler(int finger, KestoEngine::Vector2 start);
  void InternalDragHandler(int finger, KestoEngine::Vector2 position);
  void InternalOnDragEndHandler(int finger);
  void InternalOnDragCancel();
  void OnChangeScene(KestoEngine::Scene* from, KestoEngine::Scene* to);
  // The touch-gesture recogniser's handlers.
  void GestureBegin(KestoEngine::Gesture* g);
  void GestureMove(KestoEngine::Gesture* g);
  void GestureEnd(KestoEngine::Gesture* g);
  void GestureCancel(KestoEngine::Gesture* g);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  void Release(bool report);
  KestoEngine::Camera* EventCamera() const;
  bool ToLocal(KestoEngine::UIRect* rect, KestoEngine::Vector2 screen,
               KestoEngine::Vector2& out) const;
  void Subscribe(bool on);

  KestoEngine::Handle<KestoEngine::Canvas> canvas_;
  KestoEngine::Handle<KestoEngine::UIRect> thumbParent_;
  KestoEngine::Vector2 offset_{0}, localPos_{0};
  float lastEventTime_ = 0;
  int fingerIndex_ = -1;
  bool isTouched_ = false;
  bool weixinTouches_ = false;  // subscribed to the mini-game touch source
};

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::UIJoystick::JoystickMode, {"Fixed", 0}, {"Dynamic", 1},
                 {"LocalDynamic", 2})
