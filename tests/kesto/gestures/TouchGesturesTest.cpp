// The recogniser over pushed touches: taps, swipes and pinches, frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/gestures/TouchGestures.h"
#include "kesto/input/Input.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace KestoEngine {
namespace {

using G = TouchGestures;

// Each handler writes one entry, "name:finger", into events, so a test compares the whole list and
// checks order, finger and the absence of other gestures at once.
class TouchGesturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed step of a thirtieth of a second makes the timing depend on the number of frames run,
    // not on the speed of the machine.
    Time::SetFrameStep(1.0f / 30);
    G::Start();
    G::On_TouchStart = G::TouchStartHandler([this](Gesture* g) { Log("start", g); });
    G::On_TouchUp = G::TouchUpHandler([this](Gesture* g) { Log("up", g); });
    G::On_SimpleTap = G::SimpleTapHandler([this](Gesture* g) { Log("tap", g); });
    G::On_DoubleTap = G::DoubleTapHandler([this](Gesture* g) { Log("double", g); });
    G::On_SwipeStart = G::SwipeStartHandler([this](Gesture* g) { Log("swipe start", g); });
    G::On_SwipeEnd = G::SwipeEndHandler([this](Gesture* g) { Log("swipe end", g); });
    G::On_Pinch = G::PinchHandler([this](Gesture* g) {
      Log("pinch", g);
      // Pinch changes are summed, so a pinch reported over several frames still gives its total.
      pinch += g->deltaPinch;
    });
  }
  void TearDown() override {
    Time::SetFrameStep(std::nullopt);
    Shutdown::Run();
  }
  void Log(const char* what, Gesture* g) {
    events.push_back(std::string(what) + ":" + std::to_string(g->fingerIndex));
  }
  static void Touch(InputEvent::Kind kind, int finger, float x, float y) {
    InputEvent e;
    e.kind = kind;
    e.finger = finger;
    e.position = {x, y};
    Input::Push(e);
  }
  static void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) FrameLoop::Tick();
  }
  std::vector<std::string> events;
  float pinch = 0;
};

// Both taps go down and up before a frame runs. The second lands one pixel from the first and is
// reported as "double" in place of "tap", not after it.
TEST_F(TouchGesturesTest, AShortStillTouchIsATapAndASecondOneADoubleTap) {
  Touch(InputEvent::Kind::TouchDown, 0, 100, 100);
  Touch(InputEvent::Kind::TouchUp, 0, 100, 100);
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"start:0", "up:0", "tap:0"}));
  events.clear();
  Touch(InputEvent::Kind::TouchDown, 0, 101, 100);
  Touch(InputEvent::Kind::TouchUp, 0, 101, 100);
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"start:0", "up:0", "double:0"}));
}

// The finger moves 60 pixels between frames. Its "up" comes before "swipe end", and the exact list
// also proves that no tap follows.
TEST_F(TouchGesturesTest, AMovedTouchSwipesInsteadOfTapping) {
  Touch(InputEvent::Kind::TouchDown, 2, 100, 100);
  Frames();
  Touch(InputEvent::Kind::TouchMove, 2, 160, 100);
  Frames();
  Touch(InputEvent::Kind::TouchUp, 2, 160, 100);
  Frames();
  EXPECT_EQ(events, (std::vector<std::string>{"start:2", "swipe start:2", "up:2", "swipe end:2"}));
}

// Finger 0 stays still while finger 1 goes from x 200 to 250: the distance grows from 100 to 150,
// a pinch of 50.
TEST_F(TouchGesturesTest, TwoFingersPinchByTheChangeOfTheirDistance) {
  Touch(InputEvent::Kind::TouchDown, 0, 100, 100);
  Touch(InputEvent::Kind::TouchDown, 1, 200, 100);
  Frames();
  Touch(InputEvent::Kind::TouchMove, 1, 250, 100);
  Frames();
  EXPECT_FLOAT_EQ(pinch, 50);
}

TEST_F(TouchGesturesTest, AHandlerThatThrowsLeavesTheOthersRunning) {
  // The fixture's handler stays first in the chain and the throwing one sits in the middle, so
  // "after:0" appears only if the call goes on past the exception.
  G::On_TouchStart =
      G::On_TouchStart +
      G::TouchStartHandler([](Gesture*) { throw std::runtime_error("handler failed"); }) +
      G::TouchStartHandler([this](Gesture* g) { Log("after", g); });
  Touch(InputEvent::Kind::TouchDown, 0, 1, 1);
  Frames();
  EXPECT_EQ(events, (std::vector<std::string>{"start:0", "after:0"}));
}

}  // namespace
}  // namespace KestoEngine
