/*
 * Turns each frame's pointers into callbacks through two small state machines. Update runs
 * OneFinger for each pointer, then TwoFingers on the first two when at least two are present, so
 * one-finger events keep coming during a pinch. Both keep their memory in the shared State and
 * report through Send, which reuses one Gesture per finger and one for the pair. A finger has to
 * begin before its other events count, and a pair needs one frame of measuring before it reports.
 */
#include "kesto/gestures/TouchGestures.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/input/Input.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(TouchGestures)

TouchGestures::TouchCancelHandler TouchGestures::On_Cancel;
TouchGestures::Cancel2FingersHandler TouchGestures::On_Cancel2Fingers;
TouchGestures::TouchStartHandler TouchGestures::On_TouchStart;
TouchGestures::TouchDownHandler TouchGestures::On_TouchDown;
TouchGestures::TouchUpHandler TouchGestures::On_TouchUp;
TouchGestures::SimpleTapHandler TouchGestures::On_SimpleTap;
TouchGestures::DoubleTapHandler TouchGestures::On_DoubleTap;
TouchGestures::LongTapStartHandler TouchGestures::On_LongTapStart;
TouchGestures::LongTapHandler TouchGestures::On_LongTap;
TouchGestures::LongTapEndHandler TouchGestures::On_LongTapEnd;
TouchGestures::DragStartHandler TouchGestures::On_DragStart;
TouchGestures::DragHandler TouchGestures::On_Drag;
TouchGestures::DragEndHandler TouchGestures::On_DragEnd;
TouchGestures::SwipeStartHandler TouchGestures::On_SwipeStart;
TouchGestures::SwipeHandler TouchGestures::On_Swipe;
TouchGestures::SwipeEndHandler TouchGestures::On_SwipeEnd;
TouchGestures::PinchHandler TouchGestures::On_Pinch;
TouchGestures::PinchInHandler TouchGestures::On_PinchIn;
TouchGestures::PinchOutHandler TouchGestures::On_PinchOut;
TouchGestures::PinchEndHandler TouchGestures::On_PinchEnd;
TouchGestures::TwistHandler TouchGestures::On_Twist;
TouchGestures::TwistEndHandler TouchGestures::On_TwistEnd;

// Reset writes these same three defaults again, so a changed default has to be changed there too.
float TouchGestures::swipeThreshold = 10;
float TouchGestures::longTapTime = 1;
float TouchGestures::doubleTapTime = 0.3f;

namespace {

// What the recogniser remembers of one finger between frames.
struct Track {
  int32_t id = -1;
  // True from Began until Ended or Canceled; OneFinger ignores a finger for which it is false.
  bool down = false;
  bool swiping = false;
  bool longTap = false;
  // The far-past start value keeps a first tap from passing for the second of a double tap.
  double lastTapEnd = -1e9;  // game time of this finger's last simple tap
  Ref<Gesture> gesture;
};

struct State {
  // One entry per finger id seen, kept after the finger lifts so that lastTapEnd survives to the
  // next tap; only Reset empties it.
  std::vector<Track> tracks;
  bool pinching = false;
  // Distance and angle of the pair in the previous frame, from which the next deltas are taken.
  float lastDistance = 0;
  float lastAngle = 0;
  Ref<Gesture> pair;  // the two-finger gesture
  // What FrameLoop::AddWork returned; negative means Start has not joined the loop.
  int work = -1;
};

State& S() {
  static State s;
  return s;
}

// Calls the handlers in turn with the same Gesture. The object is reused for later events and
// frames, so a handler that wants its values later must copy them. Only exceptions derived from
// std::exception are caught here.
template <class H>
void Send(const H& handlers, Gesture* g, GestureType type) {
  if (!handlers) return;
  g->type = type;
  const H keep = handlers;  // a handler may change the list
  for (const auto& entry : keep.Entries()) {
    try {
      entry.thunk(entry.target.get(), g);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

// Finds the finger's track or adds one. The reference points into the vector, so it holds only
// until a track is added or the list is cleared.
Track& TrackOf(int32_t id) {
  auto& tracks = S().tracks;
  for (Track& t : tracks)
    if (t.id == id) return t;
  tracks.push_back({});
  Track& t = tracks.back();
  t.id = id;
  t.gesture = Ref<Gesture>(new Gesture());
  return t;
}

// Sorts a vector into eight sectors of 45 degrees, each centred on its direction. For example (1,
// -1) gives -45, which becomes 315 and so DownRight.
SwipeDirection DirectionOf(Vector2 v) {
  // atan2(0, 0) gives 0, which would otherwise read as Right.
  if (glm::length(v) <= 0) return SwipeDirection::None;
  const float angle = std::atan2(v.y, v.x) * 57.29578f;  // degrees, 0 right, 90 up
  const float a = angle < 0 ? angle + 360 : angle;
  // Right straddles the 0/360 seam, so it needs two tests; the later ones can then check their
  // upper bound alone.
  if (a >= 337.5f || a < 22.5f) return SwipeDirection::Right;
  if (a < 67.5f) return SwipeDirection::UpRight;
  if (a < 112.5f) return SwipeDirection::Up;
  if (a < 157.5f) return SwipeDirection::UpLeft;
  if (a < 202.5f) return SwipeDirection::Left;
  if (a < 247.5f) return SwipeDirection::DownLeft;
  if (a < 292.5f) return SwipeDirection::Down;
  return SwipeDirection::DownRight;
}

// Copies the pointer into the gesture and derives the rest. The swipe values run from
// startPosition, not from the last frame, and actionTime from startTime, so both must be set
// first.
void Fill(Gesture& g, const Pointer& p, int count, double now) {
  g.fingerIndex = p.id;
  g.touchCount = count;
  g.deltaPosition = p.delta;
  g.position = p.position;
  g.deltaTime = Time::DeltaTime();
  g.actionTime = static_cast<float>(now - g.startTime);
  g.swipeVector = g.position - g.startPosition;
  g.swipeLength = glm::length(g.swipeVector);
  g.swipe = DirectionOf(g.swipeVector);
}

// Advances one finger by a frame. A touch ends as exactly one of swipe, long tap, double tap or
// simple tap, chosen from what its track gathered while it was held.
void OneFinger(const Pointer& p, int count, double now) {
  using T = TouchGestures;
  Track& t = TrackOf(p.id);
  Gesture& g = *t.gesture;
  if (p.phase == TouchPhase::Began) {
    t.down = true;
    t.swiping = false;
    t.longTap = false;
    // Set before Fill, so that a new touch starts with zero swipe length and zero action time
    // instead of values measured from the previous touch.
    g.startPosition = p.position;
    g.startTime = now;
    g.deltaPinch = 0;
    g.twistAngle = 0;
    Fill(g, p, count, now);
    Send(T::On_TouchStart, &g, GestureType::TouchStart);
    return;
  }
  // Drops a finger whose Began was not seen, or whose touch is already over.
  if (!t.down) return;
  Fill(g, p, count, now);
  if (p.phase == TouchPhase::Canceled) {
    t.down = false;
    Send(T::On_Cancel, &g, GestureType::Cancel);
    return;
  }
  const bool ended = p.phase == TouchPhase::Ended;
  if (!ended) {
    Send(T::On_TouchDown, &g, GestureType::TouchDown);
    // The frame that crosses the threshold sends only the start events; Drag and Swipe follow in
    // later frames in which the finger moves. With a threshold of 10, an offset of (6, 8) has
    // length 10 and starts the swipe.
    if (!t.swiping && g.swipeLength >= T::swipeThreshold) {
      t.swiping = true;
      Send(T::On_DragStart, &g, GestureType::DragStart);
      Send(T::On_SwipeStart, &g, GestureType::SwipeStart);
    } else if (t.swiping && p.delta != Vector2(0)) {
      Send(T::On_Drag, &g, GestureType::Drag);
      Send(T::On_Swipe, &g, GestureType::Swipe);
    }
    // A swiping finger no longer counts towards a long tap. The first frame at or past longTapTime
    // sends the start, and later ones repeat On_LongTap while the finger is held.
    if (!t.swiping && g.actionTime >= T::longTapTime) {
      if (!t.longTap) {
        t.longTap = true;
        Send(T::On_LongTapStart, &g, GestureType::LongTapStart);
      } else {
        Send(T::On_LongTap, &g, GestureType::LongTap);
      }
    }
    return;
  }
  // Cleared before the handlers run, so the touch is over whatever they do.
  t.down = false;
  Send(T::On_TouchUp, &g, GestureType::TouchUp);
  if (t.swiping) {
    Send(T::On_DragEnd, &g, GestureType::DragEnd);
    Send(T::On_SwipeEnd, &g, GestureType::SwipeEnd);
  } else if (t.longTap) {
    // Times are measured from the end of one tap to the end of the next. With 0.3 s, taps ending
    // at 1.0 and 1.25 send SimpleTap and then DoubleTap.
    Send(T::On_LongTapEnd, &g, GestureType::LongTapEnd);
  } else if (now - t.lastTapEnd <= T::doubleTapTime) {
    // Forgets the pair of taps, so a quick third tap is a simple tap again and not a second double
    // tap.
    t.lastTapEnd = -1e9;
    Send(T::On_DoubleTap, &g, GestureType::DoubleTap);
  } else {
    t.lastTapEnd = now;
    Send(T::On_SimpleTap, &g, GestureType::SimpleTap);
  }
}

// Compares the pair's distance and angle with the previous frame's to get pinch and twist.
// Position and movement are the means of the two fingers.
void TwoFingers(const Pointer& a, const Pointer& b, bool ending, double now) {
  using T = TouchGestures;
  auto& s = S();
  if (!s.pair) s.pair = Ref<Gesture>(new Gesture());
  Gesture& g = *s.pair;
  const Vector2 d = b.position - a.position;
  const float distance = glm::length(d);
  const float angle = std::atan2(d.y, d.x) * 57.29578f;
  g.fingerIndex = -1;
  g.touchCount = 2;
  g.position = (a.position + b.position) * 0.5f;
  g.deltaPosition = (a.delta + b.delta) * 0.5f;
  g.deltaTime = Time::DeltaTime();
  // The first frame only records the baseline, since there is nothing to compare with yet.
  if (!s.pinching) {
    s.pinching = true;
    s.lastDistance = distance;
    s.lastAngle = angle;
    g.startPosition = g.position;
    g.startTime = now;
    return;
  }
  g.deltaPinch = distance - s.lastDistance;
  float turn = angle - s.lastAngle;
  // atan2 jumps at 180 degrees, so the turn is brought back to the short way round: from 170 to
  // -170 is -340, which becomes 20.
  if (turn > 180) turn -= 360;
  if (turn < -180) turn += 360;
  g.twistAngle = turn;
  s.lastDistance = distance;
  s.lastAngle = angle;
  // Both end events go out together, whether or not the fingers pinched or twisted.
  if (ending) {
    s.pinching = false;
    Send(T::On_PinchEnd, &g, GestureType::PinchEnd);
    Send(T::On_TwistEnd, &g, GestureType::TwistEnd);
    return;
  }
  if (g.deltaPinch != 0) {
    Send(T::On_Pinch, &g, GestureType::Pinch);
    if (g.deltaPinch > 0)
      Send(T::On_PinchOut, &g, GestureType::PinchOut);
    else
      Send(T::On_PinchIn, &g, GestureType::PinchIn);
  }
  if (turn != 0) Send(T::On_Twist, &g, GestureType::Twist);
}

}  // namespace

// May be called repeatedly, as each placed component does: the shutdown hook is registered once,
// and work guards against joining the loop twice.
void TouchGestures::Start() {
  auto& s = S();
  static bool registered = false;
  if (!registered) {
    registered = true;
    Shutdown::Register([] { TouchGestures::Reset(); });
  }
  Input::Start();
  if (s.work < 0) s.work = FrameLoop::AddWork(FramePhase::Input, -900, [] { Update(); });
}

void TouchGestures::Update() {
  const auto pointers = Input::Pointers();
  const double now = Time::Now();
  const int count = static_cast<int>(pointers.size());
  // Copies: a handler may start or end touches of its own only through Input, next frame.
  const std::vector<Pointer> list(pointers.begin(), pointers.end());
  for (const Pointer& p : list) OneFinger(p, count, now);
  auto& s = S();
  if (list.size() >= 2) {
    const bool ending = list[0].phase == TouchPhase::Ended || list[1].phase == TouchPhase::Ended ||
                        list[0].phase == TouchPhase::Canceled ||
                        list[1].phase == TouchPhase::Canceled;
    // Sent before TwoFingers updates the pair, so the gesture still carries the values of its last
    // update.
    if (ending &&
        (list[0].phase == TouchPhase::Canceled || list[1].phase == TouchPhase::Canceled) && s.pair)
      Send(On_Cancel2Fingers, s.pair.get(), GestureType::Cancel2Fingers);
    TwoFingers(list[0], list[1], ending, now);
  } else if (s.pinching) {
    // With fewer than two pointers the baseline is stale, so the next pair has to measure a new
    // one.
    s.pinching = false;
  }
}

void TouchGestures::Reset() {
  auto& s = S();
  s.tracks.clear();
  s.pinching = false;
  s.pair.reset();
  // Lets a later Start join the frame loop again.
  s.work = -1;
  On_Cancel = {};
  On_Cancel2Fingers = {};
  On_TouchStart = {};
  On_TouchDown = {};
  On_TouchUp = {};
  On_SimpleTap = {};
  On_DoubleTap = {};
  On_LongTapStart = {};
  On_LongTap = {};
  On_LongTapEnd = {};
  On_DragStart = {};
  On_Drag = {};
  On_DragEnd = {};
  On_SwipeStart = {};
  On_Swipe = {};
  On_SwipeEnd = {};
  On_Pinch = {};
  On_PinchIn = {};
  On_PinchOut = {};
  On_PinchEnd = {};
  On_Twist = {};
  On_TwistEnd = {};
  swipeThreshold = 10;
  longTapTime = 1;
  doubleTapTime = 0.3f;
}

}  // namespace KestoEngine
