// The touch-gesture recogniser: each frame, after Input has taken the frame's events, it turns
// the pointers (touches, and the mouse as finger 0) into gesture events: touch start, held
// touch and touch up; taps (simple, double, long); drags and swipes (a touch that moved past
// the swipe threshold); cancel; and with two fingers pinch and twist. Handlers are callbacks
// that can be added and removed at any time, also from inside a handler; an exception from
// one is logged and the others still run. Gestures go on whatever the UI does with the same
// touches.
#pragma once

#include "kesto/base/Callback.h"
#include "kesto/gestures/Gesture.h"
#include "kesto/scene/Component.h"

namespace KestoEngine {

template <int N>
struct GestureHandlerTag;
template <int N>
using GestureHandler = Callback<GestureHandlerTag<N>, void(Gesture*)>;

// Also a component: placed in a scene, it starts the recogniser.
class TouchGestures final : public ScriptComponent {
  KESTO_TYPE(TouchGestures, ScriptComponent)

 public:
  void OnCreate() override { Start(); }

  // One handler type an event, as the scripts' callback constructors name them.
  using TouchCancelHandler = GestureHandler<0>;
  using Cancel2FingersHandler = GestureHandler<1>;
  using TouchStartHandler = GestureHandler<2>;
  using TouchDownHandler = GestureHandler<3>;
  using TouchUpHandler = GestureHandler<4>;
  using SimpleTapHandler = GestureHandler<5>;
  using DoubleTapHandler = GestureHandler<6>;
  using LongTapStartHandler = GestureHandler<7>;
  using LongTapHandler = GestureHandler<8>;
  using LongTapEndHandler = GestureHandler<9>;
  using DragStartHandler = GestureHandler<10>;
  using DragHandler = GestureHandler<11>;
  using DragEndHandler = GestureHandler<12>;
  using SwipeStartHandler = GestureHandler<13>;
  using SwipeHandler = GestureHandler<14>;
  using SwipeEndHandler = GestureHandler<15>;
  using TouchStart2FingersHandler = GestureHandler<16>;
  using TouchDown2FingersHandler = GestureHandler<17>;
  using TouchUp2FingersHandler = GestureHandler<18>;
  using SimpleTap2FingersHandler = GestureHandler<19>;
  using DoubleTap2FingersHandler = GestureHandler<20>;
  using LongTapStart2FingersHandler = GestureHandler<21>;
  using LongTap2FingersHandler = GestureHandler<22>;
  using LongTapEnd2FingersHandler = GestureHandler<23>;
  using TwistHandler = GestureHandler<24>;
  using TwistEndHandler = GestureHandler<25>;
  using PinchHandler = GestureHandler<26>;
  using PinchInHandler = GestureHandler<27>;
  using PinchOutHandler = GestureHandler<28>;
  using PinchEndHandler = GestureHandler<29>;
  using DragStart2FingersHandler = GestureHandler<30>;
  using Drag2FingersHandler = GestureHandler<31>;
  using DragEnd2FingersHandler = GestureHandler<32>;
  using SwipeStart2FingersHandler = GestureHandler<33>;
  using Swipe2FingersHandler = GestureHandler<34>;
  using SwipeEnd2FingersHandler = GestureHandler<35>;
  using ReadyHandler = Callback<struct GestureReadyTag, void()>;
  using OverUIElementHandler = GestureHandler<36>;
  using UIElementTouchUpHandler = GestureHandler<37>;

  static TouchCancelHandler On_Cancel;
  static Cancel2FingersHandler On_Cancel2Fingers;
  static TouchStartHandler On_TouchStart;
  static TouchDownHandler On_TouchDown;
  static TouchUpHandler On_TouchUp;
  static SimpleTapHandler On_SimpleTap;
  static DoubleTapHandler On_DoubleTap;
  static LongTapStartHandler On_LongTapStart;
  static LongTapHandler On_LongTap;
  static LongTapEndHandler On_LongTapEnd;
  static DragStartHandler On_DragStart;
  static DragHandler On_Drag;
  static DragEndHandler On_DragEnd;
  static SwipeStartHandler On_SwipeStart;
  static SwipeHandler On_Swipe;
  static SwipeEndHandler On_SwipeEnd;
  static PinchHandler On_Pinch;
  static PinchInHandler On_PinchIn;
  static PinchOutHandler On_PinchOut;
  static PinchEndHandler On_PinchEnd;
  static TwistHandler On_Twist;
  static TwistEndHandler On_TwistEnd;

  // Pixels a touch must move before it drags and swipes; seconds it must be held to long-tap;
  // seconds within which two taps make a double tap.
  static float swipeThreshold;
  static float longTapTime;
  static float doubleTapTime;

  // Joins the frame loop (after Input); making a handler list non-empty does not.
  static void Start();
  // Runs the recogniser over this frame's pointers (the frame loop calls this).
  static void Update();
  // Forgets handlers and fingers (engine shutdown).
  static void Reset();
};

}  // namespace KestoEngine
