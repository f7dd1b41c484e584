// UI events from raw pointer input, and the widgets that take them.
#include <gtest/gtest.h>

#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/canvas/masks/RectMask2D.h"
#include "kesto/canvas/text/UIText.h"
#include "kesto/events/EventSystem.h"
#include "kesto/events/GraphicRaycaster.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/input/Input.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "kesto/widgets/Button.h"
#include "kesto/widgets/InputField.h"
#include "kesto/widgets/ScrollRect.h"
#include "kesto/widgets/Scrollbar.h"
#include "kesto/widgets/Slider.h"
#include "kesto/widgets/Toggle.h"
#include "support/UiTest.h"

namespace widget_test {

using namespace KestoEngine;

// Drives the widgets through the input queue: each helper pushes an event and runs a frame, so the
// widgets have reacted by the time it returns. The canvas and the event system come from the base
// class.
class WidgetTest : public corvath_test::UiTest {
 protected:
  // The content of a scroll view: 100 x 300, held by its top-left corner at the view's top left.
  UIRect* TallContent(SceneObject* view) {
    auto* content = Rect(view, "content", Vector2(0), Vector2(100, 300))->GetComponent<UIRect>();
    // Anchors and pivot all sit at the top-left corner, so the anchored y tells how far the
    // content has moved up. In a view 100 high, 0 shows the top of the content and 300 - 100 = 200
    // shows its bottom.
    content->SetAnchorMin(Vector2(0, 1));
    content->SetAnchorMax(Vector2(0, 1));
    content->SetPivot(Vector2(0, 1));
    content->SetAnchoredPosition(Vector2(0));
    return content;
  }
  // Takes in the pushed input, then brings the canvases up to date, and only then handles events,
  // so that hits are tested against the current layout. It does not run FrameLoop: late updates
  // and fades stand still unless a test moves them on.
  void Frame() {
    Input::BeginFrame();
    Canvas::ForceUpdateCanvases();
    events->Process();
  }
  // One event per frame, so a press, a move and a release are each handled on their own.
  void Touch(InputEvent::Kind kind, int finger, Vector2 at) {
    InputEvent e;
    e.kind = kind;
    e.finger = finger;
    e.position = at;
    Input::Push(e);
    Frame();
  }
  void Tap(Vector2 at, int finger = 0) {
    Touch(InputEvent::Kind::TouchDown, finger, at);
    Touch(InputEvent::Kind::TouchUp, finger, at);
  }
  // The press and the release go in separate frames, with the same event used again and only its
  // down flag changed.
  void Key(KeyCode key) {
    InputEvent down;
    down.kind = InputEvent::Kind::Key;
    down.key = key;
    down.down = true;
    Input::Push(down);
    Frame();
    down.down = false;
    Input::Push(down);
    Frame();
  }
};

// A component that counts the events it takes.
class Counter : public UIBehaviour,
                public IPointerClickHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
  KESTO_TYPE(Counter, UIBehaviour)

 public:
  int clicks = 0, begins = 0, drags = 0, ends = 0;
  void OnPointerClick(PointerEventData&) override { ++clicks; }
  void OnBeginDrag(PointerEventData&) override { ++begins; }
  void OnDrag(PointerEventData&) override { ++drags; }
  void OnEndDrag(PointerEventData&) override { ++ends; }
};
KESTO_DEFINE_TYPE(Counter)

TEST_F(WidgetTest, ClickBubblesToTheButtonAndBlockersAndMasksStopIt) {
  SceneObject* root = canvas->GetSceneObject();
  SceneObject* buttonObj = Box(root, "button", Vector2(10, 10), Vector2(100, 40));
  auto* button = buttonObj->AddComponent<Button>();
  // The label covers the whole button, so a tap hits the text first. The text takes no clicks, and
  // the click goes up to the button on the parent object.
  SceneObject* label = Rect(buttonObj, "label", Vector2(0), Vector2(100, 40));
  label->AddComponent<UIText>()->SetText("OK");
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  Tap(Vector2(50, 30));
  EXPECT_EQ(clicks, 1);

  // A second handler on the button's object hears the same click; a disabled one does not.
  auto* a = buttonObj->AddComponent<Counter>();
  auto* b = buttonObj->AddComponent<Counter>();
  b->SetEnabled(false);
  Tap(Vector2(50, 30));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(a->clicks, 1);
  EXPECT_EQ(b->clicks, 0);

  // Released elsewhere: no click.
  Touch(InputEvent::Kind::TouchDown, 0, Vector2(50, 30));
  Touch(InputEvent::Kind::TouchUp, 0, Vector2(150, 150));
  EXPECT_EQ(clicks, 2);

  // A blocker drawn above takes the hit.
  SceneObject* blocker = Box(root, "blocker", Vector2(0, 0), Vector2(60, 60));
  // The blocker spans 0 to 60 both ways, so x 50 lies under it and x 90 beside it. It is a sibling
  // of the button, not a child, so a click on it does not bubble there.
  Tap(Vector2(50, 30));
  EXPECT_EQ(clicks, 2);
  Tap(Vector2(90, 30));  // beside it the button still works
  EXPECT_EQ(clicks, 3);
  blocker->SetActive(false);

  // Under a rectangle mask, the part of the button outside the mask takes no hits.
  SceneObject* mask = Rect(root, "mask", Vector2(0), Vector2(60, 200));
  mask->AddComponent<RectMask2D>();
  // Passing true keeps the button where it stands, from x 10 to 110. The mask ends at x 60, so a
  // tap at 90 is on the button but outside the mask, and one at 30 is inside both.
  buttonObj->GetTransform()->SetParent(mask->GetTransform(), true);
  Frame();
  Tap(Vector2(90, 30));
  EXPECT_EQ(clicks, 3);
  Tap(Vector2(30, 30));
  EXPECT_EQ(clicks, 4);
}

TEST_F(WidgetTest, StopSwitchesKeepFingerZeroOrEveryFingerOffTheUI) {
  SceneObject* obj = Box(canvas->GetSceneObject(), "button", Vector2(0), Vector2(200, 200));
  int clicks = 0;
  obj->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  // This switch stops finger 0 only, so the same tap with finger 1 still clicks.
  EventSystem::s_raycastIsStopInFirstTouch = true;
  Tap(Vector2(100, 100), 0);
  EXPECT_EQ(clicks, 0);
  Tap(Vector2(100, 100), 1);
  EXPECT_EQ(clicks, 1);
  EventSystem::s_raycastIsStopInFirstTouch = false;
  // This one stops the other fingers too, as the tap with finger 1 shows.
  EventSystem::SetRaycastIsStop(true);
  Tap(Vector2(100, 100), 1);
  EXPECT_EQ(clicks, 1);
  // Both switches are static and would outlive the test, so they are turned off again; the last
  // tap, with finger 0, shows that neither still holds.
  EventSystem::SetRaycastIsStop(false);
  Tap(Vector2(100, 100), 0);
  EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, DragsBeginPastTheThresholdAndEndOnRelease) {
  SceneObject* obj = Box(canvas->GetSceneObject(), "pad", Vector2(0), Vector2(200, 200));
  auto* c = obj->AddComponent<Counter>();
  // A button on the pad: the press starts on it, the drag goes to the pad.
  SceneObject* buttonObj = Box(obj, "button", Vector2(0), Vector2(100, 100));
  int clicks = 0;
  buttonObj->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  Touch(InputEvent::Kind::TouchDown, 0, Vector2(50, 50));
  Touch(InputEvent::Kind::TouchMove, 0, Vector2(55, 50));  // under the 10-pixel threshold
  EXPECT_EQ(c->begins, 0);
  // Now 20 pixels from the press, past the threshold: the begin and the first drag both come in
  // this one frame.
  Touch(InputEvent::Kind::TouchMove, 0, Vector2(70, 50));
  EXPECT_EQ(c->begins, 1);
  EXPECT_EQ(c->drags, 1);
  // The release is still inside the button, which spans 0 to 100, so a missing click is owed to
  // the drag and not to the place of release.
  Touch(InputEvent::Kind::TouchUp, 0, Vector2(70, 50));
  EXPECT_EQ(c->ends, 1);
  EXPECT_EQ(clicks, 0);  // the drag took the press from the button
}

TEST_F(WidgetTest, SliderFollowsThePointerAndTogglesKeepOneOnInAGroup) {
  SceneObject* root = canvas->GetSceneObject();
  SceneObject* sliderObj = Box(root, "slider", Vector2(0, 0), Vector2(100, 20));
  SceneObject* area = Rect(sliderObj, "fill area", Vector2(0), Vector2(100, 20));
  // Made with no size of its own: the slider shows its value by moving the fill's anchors within
  // the area.
  SceneObject* fill = Box(area, "fill", Vector2(0), Vector2(0));
  auto* slider = sliderObj->AddComponent<Slider>();
  slider->fillRect = fill->GetComponent<UIRect>();
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  // The slider is 100 wide and starts at x 0, so a press at x 25 sets 0.25 at once, without a
  // drag.
  Touch(InputEvent::Kind::TouchDown, 0, Vector2(25, 10));
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
  EXPECT_FLOAT_EQ(fill->GetComponent<UIRect>()->AnchorMax().x, 0.25f);
  Touch(InputEvent::Kind::TouchMove, 0, Vector2(75, 10));
  Touch(InputEvent::Kind::TouchUp, 0, Vector2(75, 10));
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
  // One report for the press and one for the move; the release at the same spot changes nothing
  // and adds none.
  EXPECT_EQ(seen.size(), 2u);

  auto groupObj = SceneObject::Create("group");
  auto* group = groupObj->AddComponent<ToggleGroup>();
  Toggle* t[2];
  for (int i = 0; i < 2; ++i) {
    SceneObject* o = Box(root, "toggle", Vector2(120, float(i) * 50), Vector2(40, 40));
    t[i] = o->AddComponent<Toggle>();
    // The first starts on and the second off, set before they join the group, so the group begins
    // with exactly one on.
    t[i]->SetIsOnWithoutNotify(i == 0);
    t[i]->SetGroup(group);
  }
  // The second toggle spans x 120 to 160 and y 50 to 90, so this is its middle. Turning it on
  // makes the group turn the first one off.
  Tap(Vector2(140, 70));
  EXPECT_TRUE(t[1]->IsOn());
  EXPECT_FALSE(t[0]->IsOn());
  Tap(Vector2(140, 70));  // the one that is on stays on
  EXPECT_TRUE(t[1]->IsOn());
}

TEST_F(WidgetTest, TypedChineseReachesTheFieldAndEnterEndsTheEdit) {
  SceneObject* fieldObj = Box(canvas->GetSceneObject(), "field", Vector2(0), Vector2(200, 40));
  SceneObject* textObj = Rect(fieldObj, "text", Vector2(0), Vector2(200, 40));
  auto* text = textObj->AddComponent<UIText>();
  auto* field = fieldObj->AddComponent<InputField>();
  field->textComponent = text;
  std::string ended;
  int changes = 0;
  field->onValueChanged.AddListener([&](std::string) { ++changes; });
  field->onEndEdit.AddListener([&](std::string s) { ended = s; });
  // The tap gives the field the focus it needs before it can take typed text.
  Tap(Vector2(50, 20));
  ASSERT_TRUE(field->IsFocused());
  InputEvent typed;
  typed.kind = InputEvent::Kind::Text;
  typed.text = "你好";
  Input::Push(typed);
  Frame();
  EXPECT_EQ(field->GetText(), "你好");
  EXPECT_EQ(text->GetText(), "你好");
  // The caret counts characters, not bytes: two here, though each takes three bytes in UTF-8.
  // Backspace likewise removes a whole character.
  EXPECT_EQ(field->CaretPosition(), 2);
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->GetText(), "你");
  Key(KeyCode::Return);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, "你");
  // The two characters came in one event and count as one change, the backspace is the second, and
  // Return adds none.
  EXPECT_EQ(changes, 2);
}

TEST_F(WidgetTest, DraggingOverAFocusedFieldSelectsFromThePressToThePointer) {
  SceneObject* fieldObj = Box(canvas->GetSceneObject(), "field", Vector2(0), Vector2(200, 40));
  auto* text = Rect(fieldObj, "text", Vector2(0), Vector2(200, 40))->AddComponent<UIText>();
  text->SetFontSize(24);
  auto* field = fieldObj->AddComponent<InputField>();
  field->textComponent = text;
  field->SetText("hello");
  // Focuses the field first, so that the later press and drag select text in a field already being
  // edited.
  Tap(Vector2(190, 20));
  ASSERT_TRUE(field->IsFocused());
  const auto& chars = text->CachedTextGenerator().Characters();
  ASSERT_GE(chars.size(), 5u);
  // The text starts at the canvas's left edge, so the cursor positions serve as pointer positions.
  // One pixel further right is still nearest to the left edge of the same character, which gives
  // caret positions 0 and 3.
  const float x0 = chars[0].cursorPos.x + 1, x3 = chars[3].cursorPos.x + 1;
  // The threshold is 10 pixels; a shorter move would start no drag, and the checks below would
  // fail for the wrong reason.
  ASSERT_GT(x3 - x0, 12.0f) << "past the drag threshold";
  Touch(InputEvent::Kind::TouchDown, 0, Vector2(x0, 20));
  Touch(InputEvent::Kind::TouchMove, 0, Vector2(x3, 20));
  EXPECT_EQ(field->SelectionAnchor(), 0);
  EXPECT_EQ(field->CaretPosition(), 3);
  // Going back shortens the selection: the anchor stays at the press and only the caret follows
  // the pointer. From 0 to 1 it covers the "h", which is what Backspace then removes.
  Touch(InputEvent::Kind::TouchMove, 0, Vector2(chars[1].cursorPos.x + 1, 20));
  Touch(InputEvent::Kind::TouchUp, 0, Vector2(chars[1].cursorPos.x + 1, 20));
  EXPECT_EQ(field->SelectionAnchor(), 0);
  EXPECT_EQ(field->CaretPosition(), 1);
  EXPECT_TRUE(field->IsFocused());
  Key(KeyCode::Backspace);  // the selection goes
  EXPECT_EQ(field->GetText(), "ello");
}

TEST_F(WidgetTest, ScrollPositionIsUnclampedWithOneAtTheTopAndReportsInLateUpdate) {
  SceneObject* view = Box(canvas->GetSceneObject(), "view", Vector2(0), Vector2(100, 100));
  UIRect* content = TallContent(view);
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  int reports = 0;
  scroll->onValueChanged.AddListener([&](Vector2) { ++reports; });
  // Called by hand because no frame loop runs here. This first call takes the starting position as
  // it is and reports nothing.
  scroll->OnLateUpdate();
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);  // the top shows
  scroll->SetVerticalNormalizedPosition(0);
  // Position 0 is the bottom: the content is 300 high and the view 100, so it has moved up by the
  // hidden 200.
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 200.0f);
  EXPECT_EQ(reports, 0);  // never inside the setter
  scroll->OnLateUpdate();
  EXPECT_EQ(reports, 1);
  scroll->movementType = ScrollRect::MovementType::Unrestricted;
  // The position is 1 - y / 200, so -0.5 puts the content at y 300, beyond its bottom end.
  // Unrestricted movement leaves it there.
  scroll->SetVerticalNormalizedPosition(-0.5f);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), -0.5f);
}

TEST_F(WidgetTest, ARebuiltScrollViewShowsItsContentOnTheScrollbarAtOnce) {
  SceneObject* view = Box(canvas->GetSceneObject(), "view", Vector2(0), Vector2(100, 100));
  UIRect* content = TallContent(view);
  auto* bar = Box(canvas->GetSceneObject(), "bar", Vector2(150, 0), Vector2(20, 100))
                  ->AddComponent<Scrollbar>();
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  scroll->verticalScrollbar = bar;
  int reports = 0;
  scroll->onValueChanged.AddListener([&](Vector2) { ++reports; });
  scroll->OnLateUpdate();
  EXPECT_FLOAT_EQ(bar->GetValue(), 1.0f);
  content->SetAnchoredPosition(Vector2(0, 100));  // half way down
  scroll->Rebuild();
  EXPECT_FLOAT_EQ(bar->GetValue(), 0.5f);
  // The bar's size is the part of the content in view, 100 of 300; its value is 1 - 100 / 200 =
  // 0.5.
  EXPECT_NEAR(bar->GetSize(), 1.0f / 3.0f, 1e-5f);
  EXPECT_EQ(reports, 1) << "the rebuild reports the move at once";
  scroll->OnLateUpdate();
  EXPECT_EQ(reports, 1) << "and the late update does not report it again";
}

TEST_F(WidgetTest, TintsFadeOverTheColourBlocksDurationInUnscaledTime) {
  SceneObject* obj = Box(canvas->GetSceneObject(), "button", Vector2(0), Vector2(100, 100));
  auto* button = obj->AddComponent<Button>();
  Graphic* image = obj->GetComponent<Graphic>();
  // Normal, highlighted and selected share one colour, so after a release the tint heads for white
  // whichever of these states the button lands in.
  button->colors.normalColor = button->colors.highlightedColor = Color::White();
  button->colors.selectedColor = Color::White();
  button->colors.pressedColor = Color(0, 0, 0, 1);
  button->colors.fadeDuration = 0.2f;
  // A fixed step makes the fades exact: 0.2 seconds at 0.05 a tick is four ticks.
  Time::SetFrameStep(0.05f);
  Time::SetTimeScale(0);  // the fade runs on unscaled time: a paused game still shows presses
  // Fades move on with FrameLoop::Tick, not with Frame, so a touch starts a fade without advancing
  // it.
  auto frames = [](int n) {
    for (int i = 0; i < n; ++i) FrameLoop::Tick();
  };

  Touch(InputEvent::Kind::TouchDown, 0, Vector2(50, 50));
  EXPECT_FLOAT_EQ(image->Tint().r, 1);  // the fade starts where the tint stands
  frames(2);
  EXPECT_NEAR(image->Tint().r, 0.5f, 1e-4f);
  // Both colours have an alpha of 1, so only the brightness fades.
  EXPECT_FLOAT_EQ(image->Tint().a, 1);
  frames(2);
  EXPECT_FLOAT_EQ(image->Tint().r, 0);

  // Released in mid-fade: back from the grey reached, not from black.
  Touch(InputEvent::Kind::TouchUp, 0, Vector2(50, 50));
  frames(1);
  EXPECT_NEAR(image->Tint().r, 0.25f, 1e-4f);
  Touch(InputEvent::Kind::TouchDown, 0, Vector2(50, 50));
  frames(1);
  // A new fade takes the full duration from wherever the tint stands: one tick of four takes a
  // quarter off 0.25, which leaves 0.1875.
  EXPECT_NEAR(image->Tint().r, 0.1875f, 1e-4f);

  // A zero duration, and a widget being enabled, take the tint at once.
  button->colors.fadeDuration = 0;
  Touch(InputEvent::Kind::TouchUp, 0, Vector2(50, 50));
  // No tick has run since the release, so the tint was set within the touch itself.
  EXPECT_FLOAT_EQ(image->Tint().r, 1);
  button->colors.fadeDuration = 0.2f;
  button->colors.normalColor = Color(0.2f, 0.2f, 0.2f, 1);
  // The duration is 0.2 again, yet switching the button off and on shows the new normal colour
  // without a tick.
  button->SetEnabled(false);
  button->SetEnabled(true);
  EXPECT_FLOAT_EQ(image->Tint().r, 0.2f);
  // The time settings are static and would carry over into later tests, so both are put back.
  Time::SetTimeScale(1);
  Time::SetFrameStep(std::nullopt);
}

}  // namespace widget_test
