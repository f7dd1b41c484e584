// The follow widgets over real frames: distance labels that scale, fade, hide and sort, spread
// over the frames.
#include <gtest/gtest.h>

#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "ui/UITestSupport.h"
#include "ui/widgets/FollowWidgets.h"

namespace ui_test {
namespace {

using namespace KestoEngine;
using namespace Corvath;

// Moves a target in front of and behind a tagged camera, runs whole frames, and reads the scale
// and sorting order its distance labels take. The labels hang under a canvas of order 100 and
// follow the shared target, so moving it affects each label made by Label(). A change shows up
// only after frames have run, and with several labels it can take a full round of turns.
class FollowWidgetTest : public SceneFrameTest {
 protected:
  void SetUp() override {
    OpenScreen(64);
    SceneFrameTest::SetUp();
    // At 0.1 s a frame, the default fade of 0.5 s in Label() takes five frames.
    Time::SetFrameStep(0.1f);
    camera = SceneObject::Create("camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    target = SceneObject::Create("target");
    target->GetTransform()->SetPosition(Vector3(0, 0, 15));
    ui = SceneObject::Create("ui");
    ui->AddComponent<UIRect>();
    ui->AddComponent<Canvas>()->SetSortingOrder(100);
  }
  UIFollowDistance* Label(float fade = 0.5f) {
    auto o = SceneObject::Create("label");
    o->AddComponent<UIRect>();
    o->GetTransform()->SetParent(ui->GetTransform(), false);
    o->AddComponent<Canvas>();
    auto* d = o->AddComponent<UIFollowDistance>();
    d->fadeTime = fade;
    d->SetMaxDistance(20);
    d->SetMinDistance(10);
    // The target comes last, so the range of 10 to 20 is in place once the label has something to
    // measure.
    d->SetTargetTransform(target->GetTransform());
    return d;
  }
  Ref<SceneObject> camera, target, ui;
};

TEST_F(FollowWidgetTest, ALabelScalesWithDistanceSortsByItAndHidesBehindTheCamera) {
  target->GetTransform()->SetPosition(Vector3(0, 0, 5));
  UIFollowDistance* d = Label(0);
  Frames(2);
  target->GetTransform()->SetPosition(Vector3(0, 0, 15));
  Frames(2);
  // Half way between 10 and 20 on the default curve (1 at 0, 0 at 1, flat ends): 0.5.
  Transform* t = d->GetTransform();
  EXPECT_NEAR(t->LocalScale().x, 0.5f, 1e-3f) << "no fade time: set at once";
  // 100 is the order of the parent canvas from SetUp; the label adds 500 of its own at this
  // distance.
  EXPECT_EQ(d->GetComponent<Canvas>()->SortingOrder(), 100 + 500);
  target->GetTransform()->SetPosition(Vector3(0, 0, -5));
  Frames(2);
  EXPECT_EQ(t->LocalScale().x, 0) << "behind the camera";
  target->GetTransform()->SetPosition(Vector3(0, 0, 5));
  Frames(2);
  EXPECT_EQ(t->LocalScale().x, 1) << "nearer than the least distance";
}

TEST_F(FollowWidgetTest, AChangeFromAShownScaleFadesAndLabelsTakeTurnsOverFrames) {
  UIFollowDistance* d = Label(0.5f);
  Frames(2);
  Transform* t = d->GetTransform();
  const float before = t->LocalScale().x;
  target->GetTransform()->SetPosition(Vector3(0, 0, 18));
  // One frame is 0.1 s of a 0.5 s fade, so the scale must lie strictly between the old value and
  // the new one. The six frames after it bring the total to 0.7 s, past the end of the fade.
  Frames(1);
  EXPECT_GT(t->LocalScale().x, d->TargetScale().x) << "fading, not yet there";
  EXPECT_LT(t->LocalScale().x, before);
  Frames(6);
  EXPECT_NEAR(t->LocalScale().x, d->TargetScale().x, 1e-3f);
  // Three labels: each looks at the distance on every third frame.
  UIFollowDistance* b = Label(0);
  UIFollowDistance* c = Label(0);
  // One full round lets both new labels settle at the present distance before the target moves.
  Frames(3);
  target->GetTransform()->SetPosition(Vector3(0, 0, 12));
  int changed = 0;
  for (int f = 0; f < 3; ++f) {
    const float sb = b->GetTransform()->LocalScale().x, sc = c->GetTransform()->LocalScale().x;
    Frames(1);
    // The count runs on over the loop. After three frames it must be 2, since one of the three
    // turns belongs to the first label.
    changed +=
        (b->GetTransform()->LocalScale().x != sb) + (c->GetTransform()->LocalScale().x != sc);
    EXPECT_LE(changed, f + 1) << "at most one of them a frame";
  }
  EXPECT_EQ(changed, 2);
}

}  // namespace
}  // namespace ui_test
