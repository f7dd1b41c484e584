// What a touch gesture reports: the finger (index, position, movement), and for gestures the
// kind of event, the swipe so far and the pinch step. The recogniser reuses one gesture a
// finger; a handler that wants to keep one clones it.
#pragma once

#include <cstdint>

#include "kesto/base/maths/Vector.h"
#include "kesto/base/objects/Object.h"

namespace KestoEngine {

enum class SwipeDirection : int32_t {
  None,
  Left,
  Right,
  Up,
  Down,
  UpLeft,
  UpRight,
  DownLeft,
  DownRight,
  Other,
  All,
};

// The event a gesture object was last sent with.
enum class GestureType : int32_t {
  None,
  TouchStart,
  TouchDown,
  TouchUp,
  SimpleTap,
  DoubleTap,
  LongTapStart,
  LongTap,
  LongTapEnd,
  DragStart,
  Drag,
  DragEnd,
  SwipeStart,
  Swipe,
  SwipeEnd,
  Cancel,
  Cancel2Fingers,
  Pinch,
  PinchIn,
  PinchOut,
  PinchEnd,
  Twist,
  TwistEnd,
  TwoFingerEvent,  // the other two-finger events carry this
};

class Finger : public Object {
  KESTO_TYPE(Finger, Object)

 public:
  Finger() = default;
  int32_t fingerIndex = -1;
  int32_t touchCount = 0;
  Vector2 position{0};
  Vector2 deltaPosition{0};
  float deltaTime = 0;
  float radius = 0;
  // Where and when (game seconds) the touch began.
  Vector2 startPosition{0};
  double startTime = 0;
  float actionTime = 0;  // seconds since it began
};

class Gesture final : public Finger {
  KESTO_TYPE(Gesture, Finger)

 public:
  Gesture() = default;
  Ref<Gesture> Clone() const;

  GestureType type = GestureType::None;
  Vector2 swipeVector{0};  // from the start to here
  float deltaPinch = 0;    // change of the distance between two fingers, in pixels
  float twistAngle = 0;    // change of their angle, degrees
  float swipeLength = 0;
  SwipeDirection swipe = SwipeDirection::None;
};

}  // namespace KestoEngine
