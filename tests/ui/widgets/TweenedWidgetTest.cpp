// The tweened widgets over real frames: the shared bob, slides in, and folding buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "ui/UITestSupport.h"
#include "ui/widgets/TweenedWidgets.h"

namespace ui_test {
namespace {

using namespace KestoEngine;
using namespace Corvath;

// Plays the tweened widgets at 20 frames a second and compares positions and alpha with what the
// elapsed time should give. Most expectations are therefore frame counts times 0.05 s, with room
// for a tween that starts a frame late. The bobbing widgets share static state (speed, value,
// count and tween), whereas slides and folding buttons keep theirs in each component.
class TweenedWidgetTest : public SceneFrameTest {
 protected:
  void SetUp() override {
    SceneFrameTest::SetUp();
    Time::SetFrameStep(0.05f);  // seconds a frame
  }
  static Ref<SceneObject> Box(const char* name, Vector2 size = Vector2(100, 40)) {
    auto o = SceneObject::Create(name);
    o->AddComponent<UIRect>()->SetSizeDelta(size);
    return o;
  }
};

TEST_F(TweenedWidgetTest, BobbersShareOneSweepAndMoveInStep) {
  FloatTween::SetSpeed(2);
  auto a = SceneObject::Create("a");
  auto b = SceneObject::Create("b");
  auto* fa = a->AddComponent<FloatTween>();
  auto* fb = b->AddComponent<FloatTween>();
  // This makes b's offset twice that of a. The ratio holds at any moment only if both read the
  // same shared value.
  fb->distance = 20;
  // Speed 2: from -1 to 1 in half a second, and back.
  Frames(10);
  // Ten frames are 0.5 s, one full sweep. At an even pace a frame moves the value by 0.2, so 0.25
  // allows for being one frame off.
  EXPECT_NEAR(FloatTween::floatValue, 1.0f, 0.25f);
  EXPECT_FLOAT_EQ(b->GetTransform()->LocalPosition().y, 2 * a->GetTransform()->LocalPosition().y);
  Tween* first = FloatTween::SharedTween();
  fa->SetEnabled(false);
  fb->SetEnabled(false);
  EXPECT_EQ(FloatTween::behaviourCount, 0);
  fa->SetEnabled(true);
  EXPECT_NE(FloatTween::SharedTween(), first);
  EXPECT_FALSE(first->IsActive()) << "the earlier shared tween is replaced, not left running";
  EXPECT_EQ(FloatTween::behaviourCount, 1);
}

TEST_F(TweenedWidgetTest, ASlideComesBackFromItsOffsetAndAReplayDoesNotDrift) {
  auto target = Box("target");
  target->GetComponent<UIRect>()->SetAnchoredPosition(Vector2(10, 20));
  auto host = Box("host");
  // The host stays inactive while the list is filled, so the slide starts on activation with its
  // item complete.
  host->SetActive(false);
  auto* tweener = host->AddComponent<UITweener>();
  UITweenerItem item;
  item.targetRect = target->GetComponent<UIRect>();
  // The slide starts 100 to the right of the rest position, at 110, and moves left to 10.
  item.moveType = UITweenerItem::MoveTypeEnum::RightToLeft;
  item.distance = 100;
  item.isAlpha = true;
  item.moveTime = 0.5f;
  item.ease = static_cast<int32_t>(Ease::Linear);
  tweener->itemList = {item};
  host->SetActive(true);
  Frames(1);
  auto* rect = target->GetComponent<UIRect>();
  auto* group = target->GetComponent<CanvasGroup>();
  // The test adds no group to the target: the tweener supplies one because the item asks for
  // alpha.
  ASSERT_NE(group, nullptr);
  EXPECT_GT(rect->AnchoredPosition().x, 90);
  Frames(4);
  // Five frames are half the slide, which would be 60. Starting one frame late gives 70 and an
  // alpha of 0.4, and the tolerances cover a frame either way.
  EXPECT_NEAR(rect->AnchoredPosition().x, 70, 12);
  EXPECT_NEAR(group->GetAlpha(), 0.4f, 0.12f);
  // Enabled again mid-slide: the slide ends first, then starts again from the same rest.
  host->SetActive(false);
  host->SetActive(true);
  Frames(12);
  // Had the restart taken the half-way position as its rest, the target would end near 70, and
  // further off with each replay.
  EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 10);
  EXPECT_FLOAT_EQ(group->GetAlpha(), 1);
  EXPECT_EQ(tweener->Running(), 0u);
}

TEST_F(TweenedWidgetTest, FoldingButtonsSlideAndHideAndAZeroWidthStaysANumber) {
  // The second width is the edge case: the alpha is a distance divided by half the width, and 0 /
  // 0 would not be a number.
  for (int width : {120, 0}) {
    auto host = Box("row");
    auto* toggle = host->AddComponent<Toggle>();
    // The toggle is off before ShrinkButton is added, so the row begins folded and no listener
    // hears of it.
    toggle->SetIsOnWithoutNotify(false);
    auto button = Box("button");
    button->AddComponent<CanvasGroup>();
    auto move = Box("move");
    auto dot = Box("dot");
    auto rowDot = Box("rowDot");
    // The row's dot starts hidden, so finding it active later shows that the unfolded button's dot
    // was passed on.
    rowDot->SetActive(false);
    auto* shrink = host->AddComponent<ShrinkButton>();
    shrink->normalWidth = width;
    shrink->changeTime = 0.2f;
    shrink->redPoint = rowDot.get();
    shrink->transList = {ShrinkTransList{button.get(), move.get(), dot.get()}};
    // Six frames are 0.3 s, enough for the 0.2 s change to finish.
    Frames(6);
    EXPECT_FALSE(move->IsActiveSelf()) << "folded: slid to 0 and hidden";
    toggle->SetIsOn(true);
    Frames(6);
    EXPECT_TRUE(move->IsActiveSelf());
    // For 120 the button rests at -60, for 0 at 0.
    EXPECT_FLOAT_EQ(move->GetComponent<UIRect>()->AnchoredPosition().x, -width / 2);
    EXPECT_TRUE(rowDot->IsActiveSelf()) << "a shown button carries an active dot";
    const float alpha = button->GetComponent<CanvasGroup>()->GetAlpha();
    EXPECT_FALSE(std::isnan(alpha));
    // At 120 the slide covers 60 of a half width of 60, so the alpha comes out at about 1.
    if (width)
      EXPECT_GT(alpha, 0.9f);  // the slide's distance over half the width
    else
      EXPECT_EQ(alpha, 1.0f);  // unfolded, with no width to slide over
  }
}

}  // namespace
}  // namespace ui_test
