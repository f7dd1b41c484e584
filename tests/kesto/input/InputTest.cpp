// Input across frames: events pushed between frames take effect together at the next one.
#include <gtest/gtest.h>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/input/Input.h"
#include "kesto/input/InputScript.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace KestoEngine {
namespace {

// Drives Input by hand: a test pushes events or plays a script, calls Frame to run one tick of the
// frame loop, and reads what Input reports for that frame. The fixed step of 0.1 s lets script
// times be counted in frames. TearDown lifts the fixed step and runs Shutdown, because Time and
// Input are static and would carry over to the next test.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::SetFrameStep(0.1f);
    Input::Start();
  }
  void TearDown() override {
    Time::SetFrameStep(std::nullopt);
    Shutdown::Run();
  }
  static void Frame() { FrameLoop::Tick(); }
  static InputEvent Touch(InputEvent::Kind kind, int finger, float x, float y) {
    InputEvent e;
    e.kind = kind;
    e.finger = finger;
    e.position = {x, y};
    return e;
  }
};

TEST_F(InputTest, TouchPhasesRunBeganMovedStationaryEnded) {
  Input::Push(Touch(InputEvent::Kind::TouchDown, 0, 10, 10));
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // Five to the right of the touch-down, which is the delta expected for this frame.
  Input::Push(Touch(InputEvent::Kind::TouchMove, 0, 15, 10));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::Push(Touch(InputEvent::Kind::TouchUp, 0, 15, 10));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // Ended lasts for one frame; after it the touch is gone and index 0 is out of range.
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), ArgumentOutOfRangeException);
}

// Down and up arrive before the same frame, but the up is held back a frame so that code checking
// once per frame sees Began and then Ended.
TEST_F(InputTest, ATapBetweenTwoFramesIsSeenInBoth) {
  Input::Push(Touch(InputEvent::Kind::TouchDown, 1, 5, 5));
  Input::Push(Touch(InputEvent::Kind::TouchUp, 1, 5, 5));
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // A second tap in the same place soon after counts up.
  Input::Push(Touch(InputEvent::Kind::TouchDown, 1, 6, 5));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
}

TEST_F(InputTest, KeysAndMouseButtonsGoDownAndUpOnce) {
  InputEvent key;
  key.kind = InputEvent::Kind::Key;
  key.key = KeyCode::Space;
  key.down = true;
  Input::Push(key);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey("space"));
  // A known axis that Space does not move reads 0, whereas an unknown axis name throws.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  // No event is pushed here: the key stays held, but GetKeyDown is true only in the frame of the
  // press.
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  key.down = false;
  Input::Push(key);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_THROW(Input::GetKey("no such key"), ArgumentException);
  EXPECT_THROW(Input::GetAxis("Sideways"), ArgumentException);

  InputEvent click;
  click.kind = InputEvent::Kind::MouseButton;
  click.position = {100, 50};
  click.down = true;
  Input::Push(click);
  // Push is called twice with the same struct, so the press and the release wait together and are
  // spread over two frames, like a tap.
  click.down = false;
  Input::Push(click);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ASSERT_EQ(Input::Pointers().size(), 1u);  // the mouse as pointer 0
  EXPECT_TRUE(Input::Pointers()[0].isMouse);
  EXPECT_EQ(Input::Pointers()[0].phase, TouchPhase::Began);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::Pointers()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(Input::MousePosition(), Vector3(100, 50, 0));
}

TEST_F(InputTest, AScriptFeedsItsItemsWhenTheyFallDue) {
  // The items are not in order of time: the click at 0 is written second but comes first.
  InputScript::Play(InputScript::Parse(R"([
    {"at": 0.25, "text": "你好"},
    {"at": 0, "click": [20, 30]},
    {"at": 0.45, "key": "a", "down": true}
  ])",
                                       "test.json"));
  Frame();  // the clock starts at the script's start
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 30));
  std::string typed;
  // Six more steps reach past 0.45 s. InputString is gathered on every frame because the text is
  // there only in the frame it falls due. The key is never released, so it is still held at the
  // end.
  for (int i = 0; i < 6; ++i) {
    Frame();
    typed += Input::InputString();
  }
  EXPECT_EQ(typed, "你好");
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
  EXPECT_EQ(InputScript::Pending(), 0u);
}

// A wait holds what follows until its object is there, active, however long that takes; the
// times after it then count from that frame.
TEST_F(InputTest, AWaitHoldsTheRestUntilItsObjectShows) {
  // Three items share 0.2 and run in the order written: a, the wait, then b. After the wait, b is
  // due at once and c 0.25 s later.
  InputScript::Play(InputScript::Parse(R"([
    {"at": 0.2, "text": "a"},
    {"at": 0.2, "wait": "Login"},
    {"at": 0.2, "text": "b"},
    {"at": 0.45, "text": "c"}
  ])",
                                       "test.json"));
  std::string typed;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      Frame();
      typed += Input::InputString();
    }
  };
  // About 0.8 s, past every time in the script, so only the wait can be holding b and c back.
  frames(8);
  EXPECT_EQ(typed, "a");
  Ref<SceneObject> login = SceneObject::Create("Login");
  // An object that exists but is inactive does not end the wait.
  login->SetActive(false);
  frames(2);
  EXPECT_EQ(typed, "a");
  login->SetActive(true);
  frames(1);
  EXPECT_EQ(typed, "ab");
  frames(2);
  EXPECT_EQ(typed, "ab");  // 0.2 s after the wait
  // The third frame after the wait reaches 0.3 s, past the 0.25 s that c needs. Counted from the
  // script's start, c would have come out together with b.
  frames(1);
  EXPECT_EQ(typed, "abc");
  EXPECT_EQ(InputScript::Pending(), 0u);
}

// Item numbers start at 0, so a fault in the second item is reported as item 1. Parse alone must
// find each fault, as no script is played, and its message must hold both the file name and the
// expected words.
TEST_F(InputTest, BadScriptsNameTheFileAndTheItem) {
  const struct {
    const char* json;
    const char* says;
  } cases[] = {
      {"{}", "a JSON array"},
      {"[1]", "item 0: must be an object"},
      {R"([{"at": 1, "touch": "press", "x": 1, "y": 2}])", "item 0: \"touch\" is down"},
      {R"([{"at": 0, "text": "x"}, {"key": "a"}])", "item 1: needs \"at\""},
      {R"([{"at": 0, "key": "no such"}])", "not a key name"},
      {R"([{"at": 0, "drag": 0, "from": [0, 0], "to": [1, 1]}])", "above 0"},
      {R"([{"at": 0, "wait": ""}])", "\"wait\" is the name or path"},
      {"[", "not JSON"},
  };
  for (const auto& c : cases) {
    try {
      InputScript::Parse(c.json, "in.json");
      ADD_FAILURE() << c.json;
    } catch (const ArgumentException& e) {
      EXPECT_NE(std::string(e.what()).find("in.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace KestoEngine
