// The UI framework: name and event tables, pass-through relays, the widget operations and their
// value tweens, the joystick and the frame-rate sampler.
#include <gtest/gtest.h>

#include "kesto/assets/Content.h"
#include "kesto/base/Shutdown.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/events/EventSystem.h"
#include "kesto/events/GraphicRaycaster.h"
#include "kesto/gestures/Gesture.h"
#include "kesto/gestures/TouchGestures.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/input/Input.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/tween/Tweens.h"
#include "kesto/widgets/Dropdown.h"
#include "kesto/widgets/InputField.h"
#include "platform/web/WebGLChannelAgent.h"
#include "platform/web/WebGLPlatSetting.h"
#include "platform/web/WebGLWXTouch.h"
#include "support/LogCapture.h"
#include "support/UiTest.h"
#include "ui/UIEventTable.h"
#include "ui/UIExtensions.h"
#include "ui/UINameTable.h"
#include "ui/buttons/ButtonBehaviours.h"
#include "ui/input/PassEvent.h"
#include "ui/input/UIDrag.h"
#include "ui/input/UIJoystick.h"

namespace ui_test {
namespace {

using namespace KestoEngine;
using namespace Corvath;

// Tests here drive the widgets by hand: they call handlers directly, push input events or advance
// the tweens, then read the result straight away, with no frame loop running. Objects hang under
// the inherited `canvas` when layout or raycasts matter; the others are free-standing or come from
// a template. Tests that install a platform setting or the click-sound delegate put null back
// before they end, because both are reached through static members and not through the fixture.
class UIFrameworkTest : public corvath_test::UiTest {
 protected:
  // A 100 x 100 stick at the canvas's lower left, with its thumb, laid out.
  UIJoystick* Stick() {
    // The base covers (0, 0) to (100, 100), so the touch positions in the stick tests read
    // directly as inside or outside it. The thumb is already a child when the joystick component
    // is added.
    SceneObject* stickObj = Box(canvas->GetSceneObject(), "stick", Vector2(0), Vector2(100, 100));
    auto thumb = SceneObject::Create("thumb");
    thumb->AddComponent<UIRect>();
    thumb->GetTransform()->SetParent(stickObj->GetTransform(), false);
    auto* stick = stickObj->AddComponent<UIJoystick>();
    // Layout is forced here because no frame runs before the tests send touches, and those touches
    // are checked against the base's rectangle.
    Canvas::ForceUpdateCanvases();
    return stick;
  }
  // Advances the normal tweens in steps of 0.05 until at least `seconds` have been added up. The
  // last step may overshoot, which is harmless to callers that run 1.0 over a tween of 0.5 and
  // look at the end value.
  static void Step(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) Tweens::Update(UpdateType::Normal, 0.05f, 0.05f);
  }
};

// The lookup is built by the first Find, not on load. The rows are taken in order: row 0 enters
// "a" for object A, row 1 repeats "a" and raises, and row 2 is never reached. The failed build is
// not started again, so later calls work with the one entry it left.
TEST_F(UIFrameworkTest, NameTablesLookUpOnceAndARepeatedNameRaisesOnce) {
  Ref<Template> t = Content::ReadTemplate("names.json", R"({"kind": "template", "root": {
    "components": [{"type": "UINameTable", "binds": [
      {"Name": "a", "Widget": "#a"}, {"Name": "a", "Widget": "#b"}, {"Name": "b", "Widget": "#b"}]}],
    "children": [{"name": "A", "id": "a"}, {"name": "B", "id": "b"}]}})");
  Ref<SceneObject> screen = t->Instantiate(nullptr);
  auto* names = screen->GetComponent<UINameTable>();
  // Counts the authored rows, the repeated name included, and does so without building the lookup:
  // nothing is raised yet.
  EXPECT_EQ(names->GetCount(), 3);
  EXPECT_EQ(names->GetBindPair(2).Name, "b");
  EXPECT_THROW(names->Find("a"), ArgumentException);  // the repeated name, once
  SceneObject* a = names->Find("a");                  // then the lookup as far as it got
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetName(), "A");
  // "b" is authored in row 2, but the build stopped at row 1, so the name stays unknown although
  // GetBindPair still shows it.
  EXPECT_EQ(names->Find("b"), nullptr);
  EXPECT_EQ(names->Find("A"), nullptr);  // ordinal
  // Add reports a taken name by returning false, where the build of the authored rows raises. A
  // name added here is found by the next Find.
  EXPECT_FALSE(names->Add("a", a));
  EXPECT_TRUE(names->Add("c", a));
  EXPECT_EQ(names->Find("c"), a);
}

// "go" is listed twice and still loads without an error, unlike a repeated name in the name table;
// both rows lead to one signal.
TEST_F(UIFrameworkTest, EventTablesShareOneSignalANameAndClearKeepsTheNames) {
  auto o = SceneObject::Create("screen");
  auto* table = o->AddComponent<UIEventTable>();
  Content::ReadFields(table, "events.json", R"({"events": ["go", "go", "stop"]})");
  int calls = 0;
  Ref<SignalHandle> h =
      table->ListenEvent("go", SignalDelegate([&](const SignalArgs&) { ++calls; }));
  // The same pointer comes back on each call, so a listener added through one caller hears an
  // Invoke made through another.
  EXPECT_EQ(table->GetEventSignal("go"), table->GetEventSignal("go"));
  EXPECT_EQ(table->GetEventSignal(""), nullptr);
  table->GetEventSignal("go")->Invoke({});
  EXPECT_EQ(calls, 1);
  // An unknown name gives a handle that is not null, so callers can dispose of what they get
  // without checking whether the event exists.
  Ref<SignalHandle> none = table->ListenEvent("missing", SignalDelegate([](const SignalArgs&) {}));
  none->Dispose();  // an empty handle: nothing happens
  // Clearing drops the listeners but not the names: "go" still yields a signal to invoke, and the
  // count stays at 1.
  table->ClearAllEvents();
  table->GetEventSignal("go")->Invoke({});
  EXPECT_EQ(calls, 1);
  // This handle's listener went with the clear. Disposing of it late must neither fail nor disturb
  // listeners added afterwards.
  h->Dispose();
  // The returned handle is dropped at once and the listener still fires, so holding the handle is
  // not what keeps a subscription alive. The new listener adds 10 to the 1 already counted, which
  // gives 11.
  table->ListenEvent("go", SignalDelegate([&](const SignalArgs&) { calls += 10; }));
  table->GetEventSignal("go")->Invoke({});
  EXPECT_EQ(calls, 11);
}

// The bind is given an event name but no table. The table sits on the parent "screen", so the bind
// has to find it up the hierarchy.
TEST_F(UIFrameworkTest, ADropdownBindRaisesThePickedIndexWhileEnabled) {
  auto o = SceneObject::Create("screen");
  auto* table = o->AddComponent<UIEventTable>();
  Content::ReadFields(table, "events.json", R"({"events": ["picked"]})");
  SceneObject* list = Box(o.get(), "list", Vector2(0), Vector2(100, 20));
  auto* dropdown = list->AddComponent<Dropdown>();
  dropdown->SetOptions({{"a", nullptr}, {"b", nullptr}, {"c", nullptr}});
  auto* bind = list->AddComponent<UIEventBindDropdown>();
  bind->valueChangedEventName = "picked";
  std::vector<double> picked;
  table->ListenEvent("picked", SignalDelegate([&](const SignalArgs& args) {
                       // A failed ASSERT returns from this lambda alone; the test goes on, but
                       // args[0] is not read from an empty list.
                       ASSERT_EQ(args.size(), 1u);
                       picked.push_back(args[0].number);
                     }));
  dropdown->SetValue(2);
  // The change to 1 happens while the bind is disabled and is lost: enabling it again does not
  // replay the value, so 2 is followed by 0.
  bind->SetEnabled(false);
  dropdown->SetValue(1);
  bind->SetEnabled(true);
  dropdown->SetValue(0);
  EXPECT_EQ(picked, (std::vector<double>{2, 0}));
}

// Events are looked up when the template is instantiated, and the missing ones are logged there.
// Key presses afterwards use what was found and do not search again.
TEST_F(UIFrameworkTest, AKeyBindWarnsOnceOfEachMissingEventAndFiresTheOthersOnRelease) {
  corvath_test::LogCapture log;
  Ref<Template> t = Content::ReadTemplate("keys.json", R"({"kind": "template", "root": {
    "components": [{"type": "UIEventTable", "events": ["send"]}],
    "children": [{"name": "field", "components": [{"type": "UIRect"}, {"type": "InputField"},
      {"type": "UIEventBindInputFieldKey", "keyEvents": [{"eventName": "lost", "keyCode": 27},
        {"eventName": "send", "keyCode": 13}, {"eventName": "", "keyCode": 9}]}]}]}})");
  Ref<SceneObject> screen = t->Instantiate(nullptr);
  EXPECT_EQ(log.Count("Can not find event: lost"), 1);
  EXPECT_EQ(log.Count("Can not find event: send"), 0);
  // The text is a prefix of each such warning, so the line for "lost" counts here as well: one for
  // "lost", one for the empty name, none for "send".
  EXPECT_EQ(log.Count("Can not find event: "), 2);  // the empty name too
  int sent = 0;
  screen->GetComponent<UIEventTable>()->ListenEvent("send",
                                                    SignalDelegate([&](const SignalArgs& args) {
                                                      EXPECT_TRUE(args.empty());
                                                      ++sent;
                                                    }));
  SceneObject* fieldObj = screen->GetTransform()->GetChild(0)->GetSceneObject();
  auto* bind = fieldObj->GetComponent<UIEventBindInputFieldKey>();
  // Presses and releases a key in two frames of input. The order matters: the event is pushed,
  // BeginFrame takes it into the frame, and then the bind's update, called by hand because no
  // frame loop runs, can see the change.
  const auto Release = [&](KeyCode key) {
    for (bool down : {true, false}) {
      InputEvent e;
      e.kind = InputEvent::Kind::Key;
      e.key = key;
      e.down = down;
      Input::Push(e);
      Input::BeginFrame();
      bind->OnUpdate();
    }
  };
  // This release must send nothing. It is checked by the total further down: `sent` ends at 1,
  // which leaves room only for the Return after the field is activated.
  Release(KeyCode::Return);  // not focused: the field takes no typing
  fieldObj->GetComponent<InputField>()->ActivateInputField();
  // Escape belongs to the entry whose event is missing. With the field focused it must neither
  // raise nor log a second warning.
  Release(KeyCode::Escape);
  Release(KeyCode::Return);
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(log.Count("Can not find event: "), 2);  // no retry
}

// As in the name table, a repeated name is found out by the first lookup and not while loading, so
// the second table instantiates without an error.
TEST_F(UIFrameworkTest, VariableTablesLoadTheirTypedValuesAndFindThemByName) {
  Ref<Template> t = Content::ReadTemplate("vars.json", R"({"kind": "template", "root": {
    "components": [{"type": "UIVariableTable", "variables": [
      {"name": "hp", "type": "Integer", "integerValue": 9007199254740993},
      {"name": "title", "type": "String", "stringValue": "Bag"},
      {"name": "icon", "type": "Asset", "assetValue": {"bundleName": "ui", "assetName": "star"}},
      {"name": "speed", "type": "Float", "floatValue": 1.5}, {"name": "on", "booleanValue": true}]}],
    "children": [{"name": "twice", "components": [{"type": "UIVariableTable", "variables": [
      {"name": "a"}, {"name": "a"}, {"name": "b"}]}]}]}})");
  Ref<SceneObject> screen = t->Instantiate(nullptr);
  auto* vars = screen->GetComponent<UIVariableTable>();
  ASSERT_NE(vars->FindVariable("hp"), nullptr);
  EXPECT_EQ(vars->FindVariable("hp")->type, UIVariableType::Integer);
  // The value is 2^53 + 1, the first whole number a double cannot hold. Read through a double it
  // would come back as 9007199254740992.
  EXPECT_EQ(vars->FindVariable("hp")->integerValue, 9007199254740993LL);  // all 64 bits
  EXPECT_EQ(vars->FindVariable("title")->stringValue, "Bag");
  EXPECT_EQ(vars->FindVariable("icon")->assetValue, AssetID("ui", "star"));
  EXPECT_FLOAT_EQ(vars->FindVariable("speed")->floatValue, 1.5f);
  // This entry names no type, so Boolean is what a variable has by default.
  EXPECT_EQ(vars->FindVariable("on")->type, UIVariableType::Boolean);
  EXPECT_TRUE(vars->FindVariable("on")->booleanValue);
  EXPECT_EQ(vars->FindVariable("Title"), nullptr);  // ordinal
  auto* twice =
      screen->GetTransform()->GetChild(0)->GetSceneObject()->GetComponent<UIVariableTable>();
  // Asking for "b" raises although "b" itself is not repeated: the build enters the first "a",
  // fails on the second and never gets to "b". That is why "a" is found afterwards and "b" is not.
  EXPECT_THROW(twice->FindVariable("b"), ArgumentException);  // the repeated name, once
  EXPECT_NE(twice->FindVariable("a"), nullptr);               // then what was added before it
  EXPECT_EQ(twice->FindVariable("b"), nullptr);
}

TEST_F(UIFrameworkTest, StackedPassThroughRelaysReachTheButtonAndDoNotLoop) {
  SceneObject* root = canvas->GetSceneObject();
  SceneObject* buttonObj = Box(root, "button", Vector2(0), Vector2(100, 100));
  int clicks = 0;
  buttonObj->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  // Added after the button as a sibling with the same rectangle, so the overlay lies on top and is
  // the first hit at (50, 50).
  SceneObject* top1 = Box(root, "overlay1", Vector2(0), Vector2(100, 100));
  top1->AddComponent<PenetratEvent>();
  Canvas::ForceUpdateCanvases();
  Ref<PointerEventData> data = MakeRef<PointerEventData>(events);
  data->position = Vector2(50, 50);
  // Does an event system's part for one click: casts at the pointer, records the front hit as the
  // current raycast, then runs the click handler on the given object. The record comes first
  // because it belongs to the data the handler receives. Some object must lie under the pointer,
  // or front() would read an empty list.
  auto click = [&](SceneObject* on) {
    std::vector<RaycastResult> hits;
    events->RaycastAll(*data, hits);
    data->pointerCurrentRaycast = hits.front();
    ExecuteEvents::Execute<IPointerClickHandler>(
        on, *data, [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
  };
  click(top1);
  EXPECT_EQ(clicks, 2);  // a submit, then a click: the button takes both
  // Two stacked: the lower one's cast finds itself below the top one and hands the click to
  // itself; the guard ends that at once instead of without end.
  SceneObject* top2 = Box(root, "overlay2", Vector2(0), Vector2(100, 100));
  top2->AddComponent<PenetratEvent>();
  // The new overlay needs its layout before the cast in click() can find it.
  Canvas::ForceUpdateCanvases();
  click(top2);
  EXPECT_EQ(clicks, 2);
}

// The button version replaces the previous listener. The toggle version calls its listener on
// turning on and uses a flag to keep changes made inside that listener from calling it again.
TEST_F(UIFrameworkTest, ListenerAddersReplaceOrAddAndTheToggleRelayAlwaysClearsItsFlag) {
  SceneObject* root = canvas->GetSceneObject();
  auto* button = Box(root, "b", Vector2(0), Vector2(10, 10))->AddComponent<Button>();
  std::string seen;
  // The first listener would add "f". The second call takes its place, so one click leaves "g" and
  // not "fg".
  ButtonExtensions::AddClickListener(button, [&] { seen += "f"; });
  ButtonExtensions::AddClickListener(button, [&] { seen += "g"; });
  button->onClick.Invoke();
  EXPECT_EQ(seen, "g");
  EXPECT_THROW(ButtonExtensions::AddClickListener(nullptr, [] {}), NullReferenceException);

  auto* toggle = Box(root, "t", Vector2(20, 0), Vector2(10, 10))->AddComponent<Toggle>();
  // Starts off without raising an event, so that the first SetIsOn(true) below is a real change.
  toggle->SetIsOnWithoutNotify(false);
  int calls = 0;
  bool fail = true;
  ToggleExtensions::AddClickListener(toggle, ToggleEvent::Listener([&](bool on) {
                                       ++calls;
                                       EXPECT_TRUE(on);
                                       toggle->SetIsOn(false);  // a change from inside: ignored
                                       if (fail)
                                         throw InvalidOperationException("a failing script");
                                     }));
  // The listener's exception comes out through SetIsOn to whoever changed the toggle; it is not
  // swallowed on the way.
  EXPECT_THROW(toggle->SetIsOn(true), InvalidOperationException);
  EXPECT_EQ(calls, 1);
  fail = false;
  // The listener had already switched the toggle off before it threw, so this turns it on anew.
  // Were the flag still set from the failed call, the listener would be skipped and the count
  // would stay at 1.
  toggle->SetIsOn(true);  // the flag was cleared despite the error
  EXPECT_EQ(calls, 2);
  toggle->SetIsOn(false);
  EXPECT_EQ(calls, 2);  // turning off calls nothing
}

TEST_F(UIFrameworkTest, ValueTweensCountExactlyAndOutliveTheirWidgets) {
  SceneObject* root = canvas->GetSceneObject();
  auto labelObj = SceneObject::Create("label");
  labelObj->AddComponent<UIRect>();
  labelObj->GetTransform()->SetParent(root->GetTransform(), false);
  auto* text = labelObj->AddComponent<UIText>();
  int done = 0;
  // Past 2^53: the steps must not pass through a double or a float.
  const int64_t big = (int64_t(1) << 53) + 1;
  // Counts the last ten whole numbers up to 2^53 + 1. A step held in a double would end on 2^53,
  // one short of the text expected below.
  TextExtensions::DoNumberTo(text, big - 10, big, 0.5f, TweenCallback([&] { ++done; }));
  Step(1.0f);
  EXPECT_EQ(text->GetText(), std::to_string(big));
  // A null completion is accepted, and the count may run downwards and below zero.
  TextExtensions::DoNumberTo(text, 0, -100, 0.5f, nullptr);
  Step(1.0f);
  EXPECT_EQ(text->GetText(), "-100");
  float last = -1;
  // With an action given, the values go to it and the label is left alone, so the text is still
  // the one the previous tween wrote.
  TextExtensions::DoFloatNumberTo(text, 0, 10, 0.5f, TweenCallback([&] { ++done; }),
                                  ActionOf<float>([&](float v) { last = v; }));
  Step(1.0f);
  EXPECT_EQ(text->GetText(), "-100");  // never written
  EXPECT_FLOAT_EQ(last, 10);

  auto* slider = Box(root, "s", Vector2(0), Vector2(100, 10))->AddComponent<Slider>();
  slider->SetValue(0.3f);
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  SliderExtensions::DoValueLiner(slider, 0.9f, 1.0f, 0.7f, nullptr, true);
  // One update of half the duration, in place of Step, so the value can be read in the middle of
  // the tween.
  Tweens::Update(UpdateType::Normal, 0.35f, 0.35f);
  // The tween runs from the slider's current 0.3 to 1.0 in 0.7 seconds, so at 0.35 it stands at
  // 0.3 + 0.7 / 2 = 0.65. Starting from the 0.9 passed in would give 0.95.
  EXPECT_NEAR(slider->GetValue(), 0.65f, 1e-4f);  // linear, from 0.3

  // A scroll view destroyed mid-tween: the writes stop, the completion still comes.
  SceneObject* view = Box(root, "view", Vector2(0), Vector2(50, 50));
  auto* scroll = view->AddComponent<ScrollRect>();
  ScrollRectExtensions::DoVerticalPosition(scroll, 0, 1, 0.5f, TweenCallback([&] { ++done; }));
  // Destroyed before the first update, so the tween's whole run happens without its widget and
  // must not write to it.
  DestroyImmediate(view);
  Step(1.0f);
  // One each from the whole-number tween, the float tween and the scroll view; the two tweens
  // given a null completion add nothing.
  EXPECT_EQ(done, 3);

  auto a = SceneObject::Create("A");
  auto b = SceneObject::Create("B");
  auto c = SceneObject::Create("C");
  b->GetTransform()->SetParent(a->GetTransform(), false);
  c->GetTransform()->SetParent(b->GetTransform(), false);
  // The path runs from the topmost parent down to the transform asked about, with both ends
  // included.
  EXPECT_EQ(UITransformExtensions::GetHierarchyName(c->GetTransform()), "A/B/C");
}

// Calls the joystick's handlers directly, without input events or gestures, so each step takes
// effect at once and can be checked on the next line.
TEST_F(UIFrameworkTest, TheStickHoldsFingerZeroWithinItsRadiusAndLetsGoWhenDestroyed) {
  UIJoystick* stick = Stick();
  std::vector<Vector2> begins, ends;
  std::vector<std::pair<bool, int>> touched;
  stick->AddDragBeginListener([&](float x, float y) { begins.emplace_back(x, y); });
  stick->AddDragEndListener([&](float x, float y) { ends.emplace_back(x, y); });
  stick->AddIsTouchedListener([&](bool on, int32_t f) { touched.emplace_back(on, f); });

  stick->InternalOnDragBeginHandler(0, Vector2(150, 150));  // outside the base: ignored
  EXPECT_FALSE(stick->IsTouched());
  stick->InternalOnDragBeginHandler(0, Vector2(50, 50));
  ASSERT_TRUE(stick->IsTouched());
  // Begin reports the offset before the knob has moved, hence zero and not the touch position. The
  // single entry also shows that the refused touch outside the base told no listener.
  EXPECT_EQ(begins, (std::vector<Vector2>{Vector2(0)}));
  // The flag is static, shared beyond this stick: while the stick is held, the first touch no
  // longer reaches the rest of the UI.
  EXPECT_TRUE(EventSystem::s_raycastIsStopInFirstTouch);
  stick->InternalOnDragBeginHandler(1, Vector2(60, 60));  // a second finger: ignored
  EXPECT_EQ(stick->FingerIndex(), 0);
  // The knob's origin is its parent's pivot, the base's lower left corner here: 200 to the
  // right of it, with a radius of 80.
  stick->InternalDragHandler(0, Vector2(200, 0));
  // A pull longer than the radius is shortened but keeps its direction: (200, 0) becomes (80, 0).
  EXPECT_NEAR(stick->Offset().x, 80, 1e-3f);
  EXPECT_NEAR(stick->Offset().y, 0, 1e-3f);
  stick->InternalOnDragEndHandler(0);
  EXPECT_FALSE(EventSystem::s_raycastIsStopInFirstTouch);
  ASSERT_EQ(ends.size(), 1u);
  // The end listener gets the last offset of the drag, not the knob's place after it is let go.
  EXPECT_NEAR(ends[0].x, 80, 1e-3f);
  // Two entries for the whole sequence: the two ignored touches add none, and a release reports -1
  // for no finger.
  EXPECT_EQ(touched, (std::vector<std::pair<bool, int>>{{true, 0}, {false, -1}}));

  // Held again, then destroyed: finger 0 gets the UI back.
  stick->InternalOnDragBeginHandler(0, Vector2(50, 50));
  EXPECT_TRUE(EventSystem::s_raycastIsStopInFirstTouch);
  // No end handler is called for this hold. The static flag would outlive the stick, so
  // destruction itself has to clear it, or finger 0 would stay cut off from the UI.
  DestroyImmediate(stick->GetSceneObject());
  EXPECT_FALSE(EventSystem::s_raycastIsStopInFirstTouch);
}

// Takes the full way from queued input through the gestures to the stick, to check that each
// finger's drag stays its own.
TEST_F(UIFrameworkTest, AnotherFingerDraggingElsewhereLeavesTheHeldStickAlone) {
  UIJoystick* stick = Stick();
  const auto Touch = [](InputEvent::Kind kind, int finger, Vector2 at) {
    InputEvent e;
    e.kind = kind;
    e.finger = finger;
    e.position = at;
    Input::Push(e);
  };
  // Input first, gestures second: BeginFrame takes in the queued touches, and the gesture update
  // then works on them.
  const auto Frame = [] {
    Input::BeginFrame();
    TouchGestures::Update();
  };
  Touch(InputEvent::Kind::TouchDown, 0, Vector2(50, 50));
  Frame();
  Touch(InputEvent::Kind::TouchMove, 0, Vector2(70, 50));
  Frame();
  ASSERT_TRUE(stick->IsTouched());
  // A copy of the offset under finger 0, which does not move again; each later frame is compared
  // with it exactly.
  const Vector2 held = stick->Offset();
  EXPECT_GT(held.x, 0);
  // A second finger goes down far away and drags about.
  Touch(InputEvent::Kind::TouchDown, 1, Vector2(180, 180));
  Frame();
  for (int i = 1; i <= 5; ++i) {
    // The second finger goes through x = 160, 140, 120, 100 and 80 at y = 150. At the end it is
    // within the base's width but still above its top edge at 100.
    Touch(InputEvent::Kind::TouchMove, 1, Vector2(180 - 20 * i, 150));
    Frame();
    EXPECT_EQ(stick->Offset(), held) << "step " << i;
  }
  Touch(InputEvent::Kind::TouchUp, 1, Vector2(80, 150));
  Frame();
  // The extra frame would also show a reaction that comes one frame after the second finger lifts.
  Frame();
  EXPECT_EQ(stick->Offset(), held);
  EXPECT_TRUE(stick->IsTouched());
  EXPECT_EQ(stick->FingerIndex(), 0);
}

TEST_F(UIFrameworkTest, OnTheMiniGamePlatformTheStickFollowsTheMiniGameTouches) {
  using RazEngine::WebGL::WebGLPlatSetting;
  Ref<WebGLPlatSetting> setting = MakeRef<WebGLPlatSetting>();
  setting->platType = RazEngine::WebGL::WebGLPlatType::Weixin;
  // The platform is set before Stick() adds the joystick, so the component starts up under it.
  WebGLChannelAgent::UsePlatSetting(setting);
  UIJoystick* stick = Stick();
  using RazEngine::WebGL::WxTouch;
  using RazEngine::WebGL::WxTouchEvent;
  auto touch = [](int id, float x, float y) {
    WxTouch t;
    t.identifier = id;
    t.clientX = x;
    t.clientY = y;
    return WxTouchEvent{{t}};
  };
  // These calls reach the stick directly: no input is queued and no gesture update runs, yet the
  // state has changed when they return.
  WebGLWXTouch::OnWxTouchStart(touch(0, 50, 50));
  EXPECT_TRUE(stick->IsTouched());
  WebGLWXTouch::OnWxTouchMove(touch(0, 200, 0));
  EXPECT_NEAR(stick->Offset().x, 80, 1e-3f);
  WebGLWXTouch::OnWxTouchEnd(touch(0, 200, 0));
  EXPECT_FALSE(stick->IsTouched());
  EXPECT_FALSE(EventSystem::s_raycastIsStopInFirstTouch);
  DestroyImmediate(stick->GetSceneObject());
  // The stick must have taken its listeners off on destruction; one left behind would run on a
  // destroyed component.
  WebGLWXTouch::OnWxTouchStart(touch(0, 50, 50));  // gone: nothing listens any more
  // Set through a static call, the setting would otherwise still be in place after this test's
  // stick is gone.
  WebGLChannelAgent::UsePlatSetting(nullptr);
}

// A drag needs a canvas on the item to sort it above the rest. The item may already own one, which
// is borrowed and restored, or the drag adds one and removes it at the end.
TEST_F(UIFrameworkTest, ADragLiftsOntoAnAuthoredCanvasAndGivesItsSortingBack) {
  SceneObject* item = Box(canvas->GetSceneObject(), "item", Vector2(10), Vector2(20));
  auto* own = item->AddComponent<Canvas>();
  own->SetSortingOrder(5);
  auto* drag = item->AddComponent<UIDrag>();
  PointerEventData data(nullptr);
  drag->OnBeginDrag(data);
  EXPECT_FALSE(drag->Lifted()) << "a drag that is not allowed lifts nothing";
  drag->isCanDrag = true;
  drag->OnBeginDrag(data);
  // The authored canvas is used as it stands: the same object, now overriding its sorting with the
  // drag's order.
  EXPECT_EQ(item->GetComponent<Canvas>(), own);
  EXPECT_TRUE(own->OverrideSorting());
  EXPECT_EQ(own->SortingOrder(), UIDrag::kDragSortingOrder);
  drag->OnEndDrag(data);
  ASSERT_EQ(item->GetComponent<Canvas>(), own) << "the authored canvas stays";
  EXPECT_FALSE(own->OverrideSorting());
  // Both values the drag changed are back: the override is off again and the canvas's own order is
  // the authored 5, not the drag's.
  EXPECT_EQ(own->OwnSortingOrder(), 5);
  // Without a canvas of its own, the one the drag adds goes again.
  SceneObject* plain = Box(canvas->GetSceneObject(), "plain", Vector2(40), Vector2(20));
  auto* d2 = plain->AddComponent<UIDrag>();
  d2->isCanDrag = true;
  d2->OnBeginDrag(data);
  EXPECT_NE(plain->GetComponent<Canvas>(), nullptr);
  d2->OnEndDrag(data);
  EXPECT_EQ(plain->GetComponent<Canvas>(), nullptr);
}

TEST_F(UIFrameworkTest, BehavioursFlipReorderAndReportSounds) {
  SceneObject* root = canvas->GetSceneObject();
  auto target = SceneObject::Create("target");
  SceneObject* toggleObj = Box(root, "t", Vector2(0), Vector2(10, 10));
  auto* toggle = toggleObj->AddComponent<Toggle>();
  toggle->SetIsOnWithoutNotify(false);
  auto* act = toggleObj->AddComponent<ButtonActivator>();
  act->objects.push_back(target.get());
  toggle->SetIsOn(true);
  // Turning on flips the object and does not simply show it: it starts active, so the first
  // turn-on hides it and the next one brings it back.
  EXPECT_FALSE(target->IsActiveSelf());
  toggle->SetIsOn(false);  // turning off leaves the objects
  EXPECT_FALSE(target->IsActiveSelf());
  toggle->SetIsOn(true);
  EXPECT_TRUE(target->IsActiveSelf());
  // An unset entry is reported by name before anything flips.
  act->objects.emplace_back();
  // Turned off first so that the next SetIsOn(true) is a change and runs the activator.
  toggle->SetIsOn(false);
  try {
    toggle->SetIsOn(true);
    // Records a failure without throwing, so the handler below cannot mistake it for the expected
    // error.
    ADD_FAILURE() << "an unset entry passed";
  } catch (const InvalidOperationException& e) {
    // The index in the message counts from zero: `target` is objects[0] and the unset entry added
    // after it is objects[1].
    EXPECT_NE(std::string(e.what()).find("objects[1] is unset"), std::string::npos) << e.what();
  }
  // `target` comes before the unset entry, so flipping while checking would have hidden it
  // already. Still active, it shows that the list is checked in full first.
  EXPECT_TRUE(target->IsActiveSelf());
  act->objects.pop_back();

  std::string played;
  ClickSound::OnClick =
      ClickSound::ClickDelegate([&](std::string b, std::string a) { played = b + ":" + a; });
  auto* sound = toggleObj->AddComponent<ClickSound>();
  Ref<PointerEventData> data = MakeRef<PointerEventData>(events);
  sound->OnPointerClick(*data);
  EXPECT_EQ(played, "");  // no asset: nothing
  sound->audioAsset = AssetID("ui", "click.wav");
  sound->OnPointerClick(*data);
  // The delegate gets the bundle name first and the asset name second.
  EXPECT_EQ(played, "ui:click.wav");
  // The delegate is static and captures the local `played` by reference, so it must be gone before
  // this test returns.
  ClickSound::OnClick = nullptr;
}

}  // namespace
}  // namespace ui_test
