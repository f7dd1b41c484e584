// The screen fade darkens the real picture: drawn after its camera, over whatever target holds
// the frame's picture then.
#include "kesto/base/Time.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "render/RenderFixture.h"
#include "world/cameras/CameraFadeInAndOut.h"

namespace render_test {
namespace {

using Corvath::CameraFadeInAndOut;

// Lays a fade over a lit picture and reads one middle pixel frame by frame. A white box fills that
// pixel, a second camera of greater depth carries the fade, and the red value after each tick
// shows how dark the picture has become.
class ScreenFade : public RenderTest {};

TEST_F(ScreenFade, TheFadeDarkensThePictureAndBringsItBack) {
  MakeCamera();
  Shape({0, 0, 5}, {20, 20, 1}, Unlit({1, 1, 1, 1}));
  auto o = SceneObject::Create("fade");
  Camera* fadeCamera = o->AddComponent<Camera>();
  fadeCamera->depth = 10;
  fadeCamera->clearFlags = CameraClearFlags::Nothing;
  // With no layer to draw and nothing cleared, this camera leaves the white picture as it was, so
  // a change in the pixel comes from the fade.
  fadeCamera->cullingMask = 0;
  auto* fade = o->AddComponent<CameraFadeInAndOut>();
  fade->shader = Ref<Shader>(Shader::Find("Corvath/ScreenFade"));
  fade->time = 0.5f;
  EXPECT_EQ(CameraFadeInAndOut::GetInstance(), fade);
  EXPECT_FALSE(fade->IsEnabled());
  EXPECT_FALSE(fadeCamera->IsEnabled());
  EXPECT_EQ(Frame().At(32, 32).r, 255);

  // Twenty-four ticks of 0.05 s make 1.2 s, more than the 0.5 s down and 0.5 s back; reds[3] is
  // taken at 0.2 s, still on the way down.
  Time::SetFrameStep(0.05f);
  fade->TriggerFade();
  std::vector<int> reds;
  for (int i = 0; i < 24; ++i) {
    FrameLoop::Tick();
    reds.push_back(Frame().At(32, 32).r);
  }
  Time::SetFrameStep(std::nullopt);
  const int darkest = *std::min_element(reds.begin(), reds.end());
  EXPECT_LT(darkest, 30) << "at the turn the picture is nearly black";
  EXPECT_GT(reds[3], darkest);
  EXPECT_LT(reds[3], 255) << "on the way down the picture is darker than before";
  EXPECT_EQ(reds.back(), 255) << "after twice the time the fade is over";
  EXPECT_FALSE(fade->IsEnabled());
  EXPECT_FALSE(fadeCamera->IsEnabled());

  // A second fade instance logs and leaves the first in place.
  auto other = SceneObject::Create("fade2");
  other->AddComponent<CameraFadeInAndOut>();
  EXPECT_EQ(CameraFadeInAndOut::GetInstance(), fade);
}

}  // namespace
}  // namespace render_test
