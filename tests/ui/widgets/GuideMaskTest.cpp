// The tutorial spotlight: the hole's radius shrinks onto the element, capped each frame, and a
// mask without material or rectangles stays as it is.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/canvas/graphics/UIMaterials.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "support/LogCapture.h"
#include "ui/UITestSupport.h"
#include "ui/widgets/GuideMask.h"

namespace ui_test {
namespace {

using namespace KestoEngine;
using namespace Corvath;

// Runs the spotlight frame by frame and follows it through the floats it writes to its material,
// which the tests hold themselves. The first two tests cover the shrinking hole and the masks that
// lack a material or rectangles. The last one leaves the component out, sets the same floats by
// hand and checks the shader by reading pixels from the screen.
class GuideMaskTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    Time::SetFrameStep(0.1f);  // longer than the cap of 0.03 seconds a frame
    Time::SetFixedDeltaTime(0.05f);
    rootRect->SetSizeDelta(Vector2(1000, 500));
  }
};

TEST_F(GuideMaskTest, TheHoleShrinksOntoTheElementByAtMostThreeHundredthsOfASecondAFrame) {
  auto element = SceneObject::Create("target");
  auto* rect = element->AddComponent<UIRect>();
  element->GetTransform()->SetParent(root->GetTransform(), false);
  rect->SetSizeDelta(Vector2(200, 100));
  auto cameraObject = SceneObject::Create("camera");
  auto* camera = cameraObject->AddComponent<Camera>();
  auto* mask = root->AddComponent<GuideMask>();
  // Adding the component is enough to make it the current instance; destroying its object at the
  // end of the test must clear that again.
  EXPECT_EQ(GuideMask::Instance.TryGet(), mask);
  Ref<Material> m = MakeRef<Material>(Ref<Shader>(UIMaterials::DefaultShader()));
  mask->ma = m;
  mask->uiRect = rect;
  mask->rootRect = rootRect;
  mask->cam = camera;
  // With no wait the shrinking can begin at once. The speed starts at 2 and falls as the hole
  // closes, which is why the test bounds the steps from above and from below.
  mask->waitTime = 0;
  mask->ChangeSpeed = 2;
  mask->Acceleration = 0.5f;
  mask->DoChangeEffect();
  Frame();
  Frame();
  // 200 x 100 in 1000 x 500: w = h = 0.2, and the hole ends at sqrt(0.02) + sqrt(0.02).
  const float end = 2 * std::sqrt(0.02f);
  float last = m->GetFloat("_Radius");
  float smallest = 1;
  // The limit of 400 frames ends the loop if the radius stops short. Even at the least step, 0.05
  // * 0.03 = 0.0015, that many frames cover 0.6.
  for (int i = 0; i < 400 && m->GetFloat("_Radius") > end; ++i) {
    Frame();
    const float now = m->GetFloat("_Radius");
    // The frame lasts 0.1 s, but the movement counts 0.03 s of it: at speed 2 that is 0.06 at
    // most, where the whole frame would give 0.2.
    EXPECT_LE(last - now, 2 * 0.03f + 1e-5f) << "no more than 0.03 s of movement a frame";
    // The step that lands on the end value may be cut short, so it does not count towards the
    // smallest.
    if (last - now > 0 && now > end + 1e-6f) smallest = std::min(smallest, last - now);
    last = now;
  }
  EXPECT_NEAR(m->GetFloat("_Radius"), end, 1e-5f);
  EXPECT_NEAR(mask->count, end, 0.01f);
  EXPECT_GE(smallest, 0.05f * 0.03f - 1e-6f) << "the speed stays at 0.05 at least";
  // The hole runs between two centres. For an element wider than it is high they lie side by side:
  // the same height, different x.
  EXPECT_FLOAT_EQ(m->GetFloat("_Center_Y"), m->GetFloat("_Center_YR")) << "a wide element";
  EXPECT_LT(m->GetFloat("_Center_X"), m->GetFloat("_Center_XR"));
  DestroyImmediate(root.get());
  EXPECT_FALSE(GuideMask::Instance);
}

TEST_F(GuideMaskTest, WithoutMaterialItLogsOnceAndWithoutRectanglesItOnlySetsTheStart) {
  corvath_test::LogCapture log;
  root->AddComponent<UIImage>();  // the shared default material is not the guide's
  auto* lost = root->AddComponent<GuideMask>();
  lost->isPlay = true;
  // Two frames, so that a message repeated each frame would be counted twice.
  Frame();
  Frame();
  EXPECT_EQ(log.Count("Can not find GuideMaskShader!"), 1);
  // Every image without a material of its own draws with this one, so a radius written here would
  // leak into unrelated widgets.
  EXPECT_EQ(UIMaterials::DefaultMaterial()->Values().Find(PropertyIds::Get("_Radius")), nullptr);

  auto other = SceneObject::Create("plain");
  auto* image = other->AddComponent<UIRect>()->GetSceneObject()->AddComponent<UIImage>();
  Ref<Material> m = MakeRef<Material>(Ref<Shader>(UIMaterials::DefaultShader()));
  image->SetMaterial(m);
  auto* bare = other->AddComponent<GuideMask>();
  bare->isPlay = true;
  Frame();
  Frame();
  EXPECT_EQ(bare->ma, m) << "the image's own material";
  // The starting radius needs no rectangle, but the centres are worked out from them, so those
  // stay unset.
  EXPECT_FLOAT_EQ(m->GetFloat("_Radius"), GuideMask::radius);
  EXPECT_FALSE(m->Values().Has(PropertyIds::Get("_Center_X")));
}

TEST_F(GuideMaskTest, TheShaderDarkensAllButTheHole) {
  std::ifstream in(std::string(CORVATH_SOURCE_DIR) + "/content/shaders/GuideMask.shader");
  std::stringstream text;
  text << in.rdbuf();
  Ref<Shader> shader = Shader::Parse(text.str(), "GuideMask.shader");
  ASSERT_TRUE(shader);
  Ref<Material> m = MakeRef<Material>(shader);
  // White makes the result easy to read: a covered pixel is 255, and one in the hole keeps the
  // black behind it.
  m->SetColor("_Color", Color(1, 1, 1, 1));
  m->SetFloat("_Aspect", 1);
  // A capsule from (0.25, 0.5) to (0.5, 0.5), 0.1 of the height round it.
  m->SetFloat("_Center_X", 0.25f);
  m->SetFloat("_Center_Y", 0.5f);
  m->SetFloat("_Center_XR", 0.5f);
  m->SetFloat("_Center_YR", 0.5f);
  m->SetFloat("_Radius", 0.2f);
  auto screen = SceneObject::Create("cover");
  auto* r = screen->AddComponent<UIRect>();
  screen->GetTransform()->SetParent(root->GetTransform(), false);
  // Anchors at opposite corners and no extra size stretch the cover over the whole root, so the
  // shader's 0 to 1 coordinates span the screen.
  r->SetAnchorMin(Vector2(0));
  r->SetAnchorMax(Vector2(1));
  r->SetSizeDelta(Vector2(0));
  screen->AddComponent<UIImage>()->SetMaterial(m);
  const auto Shot = [] {
    // The canvases are brought up to date before the frame is drawn, so the picture holds the
    // latest material and layout.
    Canvas::ForceUpdateCanvases();
    RenderPipelineManager::RenderFrame();
    return Graphics::ReadScreen();
  };
  KestoEngine::Image shot = Shot();
  // Pixel 32 stands for 0.5, so 12 is about 0.19: left of the end at 0.25 but within 0.1 of it. 48
  // is 0.75, well past 0.5 + 0.1.
  EXPECT_EQ(shot.At(24, 32).r, 0) << "inside the hole";
  EXPECT_EQ(shot.At(12, 32).r, 0) << "round its left end";
  EXPECT_EQ(shot.At(48, 32).r, 255) << "past its right end";
  EXPECT_EQ(shot.At(24, 50).r, 255) << "above it";
  // The material changes in place, as the spotlight changes it: the next frame shows it.
  m->SetFloat("_Radius", 2);
  shot = Shot();
  EXPECT_EQ(shot.At(48, 32).r, 0);
  EXPECT_EQ(shot.At(2, 2).r, 0);
}

}  // namespace
}  // namespace ui_test
