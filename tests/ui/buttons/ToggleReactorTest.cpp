// The toggle reactors: objects, colours, flags and sprites that follow a toggle, over real frames.
#include <gtest/gtest.h>

#include "kesto/animation/Animator.h"
#include "kesto/animation/AnimatorController.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "ui/UITestSupport.h"
#include "ui/buttons/ToggleReactors.h"

namespace ui_test {
namespace {

using namespace KestoEngine;
using namespace Corvath;

// Frames of 0.025 seconds.
class ToggleReactorTest : public UITest {
 protected:
  // The step is set for each test after the base set-up, because the base TearDown takes it away
  // again.
  void SetUp() override {
    UITest::SetUp();
    Time::SetFrameStep(0.025f);
  }
  // Callers keep the returned reference; without a parent the object goes under the root canvas,
  // so it is part of the active hierarchy from the start.
  Ref<SceneObject> Child(const char* name, SceneObject* parent = nullptr) {
    auto o = SceneObject::Create(name);
    o->AddComponent<UIRect>();
    o->GetTransform()->SetParent((parent ? parent : root.get())->GetTransform(), false);
    return o;
  }
};

TEST_F(ToggleReactorTest, AFadingActivatorFadesOutBeforeItHidesAndIsInstantUnderAHiddenParent) {
  auto host = Child("toggle");
  auto* toggle = host->AddComponent<Toggle>();
  auto shown = Child("shown");
  auto* group = shown->AddComponent<CanvasGroup>();
  auto hiddenParent = Child("parent");
  auto inner = Child("inner", hiddenParent.get());
  inner->AddComponent<CanvasGroup>();
  auto only = Child("only");
  only->SetActive(false);
  auto* activator = host->AddComponent<ToggleActivator>();
  activator->transitionMode = ToggleActivator::TransitionModeEnum::Fade;
  activator->actives = {shown.get(), inner.get()};
  activator->activesOnly = {only.get()};
  // The lists are filled after the activator was added to an active object, so a frame passes
  // before its effect is checked.
  Frame();
  EXPECT_TRUE(only->IsActiveSelf());  // on: the on-only object is switched on
  // The parent is hidden before the toggle changes: `inner` is still active itself but not
  // visible, and a fade there would have nothing to show.
  hiddenParent->SetActive(false);
  toggle->SetIsOn(false);
  EXPECT_TRUE(shown->IsActiveSelf()) << "stays while it fades";
  EXPECT_FALSE(inner->IsActiveSelf()) << "not shown anyway: at once";
  Frame();
  Frame();
  // Two frames are 0.05 seconds and the alpha is at half, so a whole fade takes about 0.1 seconds
  // or four frames. After the fifth the object is hidden.
  EXPECT_NEAR(group->GetAlpha(), 0.5f, 0.01f);
  EXPECT_TRUE(shown->IsActiveSelf());
  Frame();
  Frame();
  Frame();
  EXPECT_FALSE(shown->IsActiveSelf());
  EXPECT_TRUE(only->IsActiveSelf()) << "on-only objects are never switched off";
}

TEST_F(ToggleReactorTest, AColourFollowsOverItsTransitAndAnInvisibleOffColourHidesTheGraphic) {
  auto host = Child("toggle");
  auto* toggle = host->AddComponent<Toggle>();
  toggle->SetIsOnWithoutNotify(false);
  auto mark = Child("mark");
  auto* image = mark->AddComponent<UIImage>();
  image->SetColor(Color(1, 0, 0, 0));
  // With the host inactive, the reactor gets its graphic before it is first enabled and does not
  // start without one.
  host->SetActive(false);
  auto* colour = host->AddComponent<ToggleColor>();
  colour->graphic = image;
  host->SetActive(true);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_FALSE(image->IsEnabled()) << "off, and its off colour is invisible";
  toggle->SetIsOn(true);
  // The graphic is enabled at once, before a frame has run, or the fade from invisible to white
  // could not be seen.
  EXPECT_TRUE(image->IsEnabled());
  Frame();
  Frame();
  // From alpha 0 to 1, two frames of 0.025 bring it halfway; three more pass the end of the
  // transit.
  EXPECT_NEAR(image->GetColor().a, 0.5f, 0.01f);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(image->GetColor(), Color::White());
  toggle->SetIsOn(false);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(image->GetColor(), Color(1, 0, 0, 0));
  // The graphic is switched off once it has reached the invisible colour, not when the toggle
  // changes, as in the activator's fade.
  EXPECT_FALSE(image->IsEnabled());
}

TEST_F(ToggleReactorTest, FlagsAndTheTargetGraphicsSpriteFollowTheToggle) {
  auto host = Child("toggle");
  auto* toggle = host->AddComponent<Toggle>();
  auto* target = host->AddComponent<UIImage>();
  toggle->targetGraphic = target;
  auto other = Child("button");
  auto* button = other->AddComponent<Toggle>();
  Ref<Sprite> on = MakeRef<Sprite>();
  // The host sleeps while both reactors get their fields; waking it applies the toggle's current
  // state, with no change of the toggle needed.
  host->SetActive(false);
  auto* flags = host->AddComponent<ToggleInteractable>();
  flags->deactives = {button};
  auto* sprite = host->AddComponent<UIToggleSprite>();
  sprite->toggledSprite = on;
  host->SetActive(true);
  // `deactives` follows the toggle in reverse: the toggle is on, so the button cannot be used
  // until it goes off.
  EXPECT_FALSE(button->GetInteractable());
  EXPECT_EQ(target->GetSprite(), on.get());
  toggle->SetIsOn(false);
  EXPECT_TRUE(button->GetInteractable());
  // Off gives back what the target showed before the reactor started, which here is no sprite.
  EXPECT_EQ(target->GetSprite(), nullptr);
}

TEST_F(ToggleReactorTest, AnAnimatorThatIsNotReadyGetsTheToggleStateItHasWhenItBecomesReady) {
  Ref<AnimatorController> controller = MakeRef<AnimatorController>();
  AnimatorControllerParameter open;
  open.name = "open";
  open.type = AnimatorControllerParameterType::Bool;
  controller->parameters.push_back(open);
  controller->layers.resize(1);
  auto actor = Child("actor");
  auto* animator = actor->AddComponent<Animator>();
  animator->SetController(controller);
  auto host = Child("toggle");
  auto* toggle = host->AddComponent<Toggle>();
  // Off before the reactor exists, so that turning it on below is a change the reactor sees with
  // its animator and state name set.
  toggle->SetIsOn(false);
  auto* reactor = host->AddComponent<ToggleAnimator>();
  reactor->animator = animator;
  reactor->stateName = "open";
  toggle->SetIsOn(true);
  EXPECT_TRUE(animator->GetBool("open"));

  actor->SetActive(false);
  // While the actor is inactive the toggle goes off, on and, after a frame, off again. The states
  // in between must not be replayed: what counts is the toggle's value when the animator is back,
  // which is off.
  toggle->SetIsOn(false);
  toggle->SetIsOn(true);
  Frame();
  toggle->SetIsOn(false);  // the state the toggle has once the animator is back
  actor->SetActive(true);
  Frame();
  EXPECT_FALSE(animator->GetBool("open"));
  // Once the animator is ready again, a change goes straight through without waiting for a frame.
  toggle->SetIsOn(true);
  EXPECT_TRUE(animator->GetBool("open"));

  // Destroyed, the reactor stops following the toggle.
  DestroyImmediate(reactor);
  Frame();
  toggle->SetIsOn(false);
  // "open" was true when the reactor was destroyed and stays so, although the toggle has since
  // gone off.
  EXPECT_TRUE(animator->GetBool("open"));
}

}  // namespace
}  // namespace ui_test
