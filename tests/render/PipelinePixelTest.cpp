// The forward pipeline judged by its pixels: cameras and their targets, the depth pre-pass,
// low-resolution transparency, the additional-light limit and fog.
#include <cmath>

#include "RenderFixture.h"
#include "kesto/gfx/textures/Texture.h"
#include "render/passes/Cameras.h"

namespace render_test {
namespace {

const Color32 kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255),
    kBlack(0, 0, 0, 255);

using PipelinePixels = RenderTest;

TEST_F(PipelinePixels, AHalfSizeMainCameraAndTwoDirectCamerasAllAppear) {
  Quality().mainCameraResolution = RazEngine::RtDimensionSize::Percent50;
  Camera* main = MakeCamera();
  main->cullingMask = 1u << 0;
  Camera* left = MakeCamera("Untagged");
  left->depth = 1;
  left->rect = {0, 0, 0.5f, 0.5f};
  left->clearFlags = CameraClearFlags::Depth;
  left->cullingMask = 1u << 1;
  Camera* right = MakeCamera("Untagged");
  right->depth = 2;
  right->rect = {0.5f, 0, 0.5f, 0.5f};
  right->clearFlags = CameraClearFlags::Depth;
  right->cullingMask = 1u << 2;
  Shape({0, 0, 5}, {20, 20, 1}, Unlit({1, 0, 0, 1}));  // fills the main camera's view
  Shape({0, 0, 5}, {2, 2, 1}, Unlit({0, 1, 0, 1}))->GetSceneObject()->SetLayer(1);
  Shape({0, 0, 5}, {2, 2, 1}, Unlit({0, 0, 1, 1}))->GetSceneObject()->SetLayer(2);
  Image img = Frame();
  EXPECT_EQ(img.At(32, 48), kRed);    // the main camera's picture, scaled up to the screen
  EXPECT_EQ(img.At(16, 16), kGreen);  // the first direct camera, not painted over
  EXPECT_EQ(img.At(48, 16), kBlue);
  EXPECT_EQ(img.At(2, 2), kRed);  // outside the direct cameras' boxes the main one shows
}

TEST_F(PipelinePixels, TheCameraTargetIsTheLastCameraBlitOnce) {
  // Only the last of three cameras asks for the intermediate: all three draw into it, and the
  // last camera's pop copies it to the screen.
  Camera* a = MakeCamera("Untagged");
  a->cullingMask = 1u << 1;
  Camera* b = MakeCamera("Untagged");
  b->depth = 1;
  b->clearFlags = CameraClearFlags::Nothing;
  b->cullingMask = 1u << 2;
  Camera* c = MakeCamera();
  c->depth = 2;
  c->clearFlags = CameraClearFlags::Nothing;
  c->cullingMask = 1u << 3;
  Quality().mainCameraResolution = RazEngine::RtDimensionSize::Percent50;
  Shape({-2, 0, 5}, {2, 2, 1}, Unlit({1, 0, 0, 1}))->GetSceneObject()->SetLayer(1);
  Shape({0, 0, 5}, {2, 2, 1}, Unlit({0, 1, 0, 1}))->GetSceneObject()->SetLayer(2);
  Shape({2, 0, 5}, {2, 2, 1}, Unlit({0, 0, 1, 1}))->GetSceneObject()->SetLayer(3);
  Image img = Frame();
  EXPECT_EQ(img.At(19, 32), kRed);
  EXPECT_EQ(img.At(32, 32), kGreen);
  EXPECT_EQ(img.At(45, 32), kBlue);
  const auto& flags = pipeline->forwardRender()->attributeFlags();
  ASSERT_EQ(flags.size(), 3u);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[2], RazEngine::kAttrIntermediate);
}

// A cut-out in front of a lit box: its texture's left half is transparent.
class PrePass : public PipelinePixels {
 protected:
  void Build() {
    MakeCamera();
    MakeLight(LightType::Directional, {0, 0, 0}, {30, 20, 0}, {1, 1, 1, 1});
    Shape({0, 0, 6}, {3, 3, 3}, Lit({0.8f, 0.6f, 0.2f, 1}));
    auto tex = MakeRef<Texture2D>(2, 1);
    tex->SetPixel(0, 0, Color32(255, 255, 255, 0));
    tex->SetPixel(1, 0, Color32(40, 200, 90, 255));
    tex->SetFilterMode(FilterMode::Point);
    tex->Apply();
    Ref<Material> cut = Lit({1, 1, 1, 1});
    cut->SetTexture("_MainTex", tex);
    cut->EnableKeyword("_ALPHATEST_ON");
    cut->SetRenderQueue(2450);
    Shape({0, 0, 3}, {2, 2, 1}, cut, PrimitiveType::Quad);
  }
};

TEST_F(PrePass, OnAndOffGiveTheSamePictureCutOutsIncluded) {
  Build();
  Image off = Frame();
  auto& preZ = asset->optimizeSetting.Get().preZSetting;
  preZ.usePreZ = true;
  preZ.onlyAlphaTest = false;
  Image all = Frame();
  preZ.onlyAlphaTest = true;
  Image alphaOnly = Frame();
  int differ = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      differ += off.At(x, y) != all.At(x, y);
      differ += off.At(x, y) != alphaOnly.At(x, y);
    }
  EXPECT_EQ(differ, 0);
  // The cut-out's kept half shows its colour, its cut half the box behind it.
  EXPECT_TRUE(Near(off.At(40, 32), Color32(40, 200, 90, 255), 90));
  EXPECT_NE(off.At(24, 32), off.At(40, 32));
  EXPECT_NE(off.At(24, 32), kBlack);
}

TEST_F(PipelinePixels, LowResolutionGlassHidesBehindAWall) {
  Quality().mainCameraTransparentResolution = RazEngine::RtDimensionSize::Percent50;
  MakeCamera();
  Shape({-2, 0, 3}, {4, 8, 1}, Unlit({0, 0, 1, 1}));            // a wall on the left
  Shape({0, 0, 6}, {20, 20, 1}, Unlit({1, 0, 0, 0.5f}, 3000));  // glass behind it
  Image img = Frame();
  EXPECT_EQ(img.At(12, 32), kBlue);
  Color32 glass = img.At(52, 32);
  EXPECT_GT(glass.r, 60);
  EXPECT_LT(glass.g, 10);
  EXPECT_TRUE(pipeline->forwardRender()->attributeFlags()[0] & RazEngine::kAttrIntermediate);
}

TEST_F(PipelinePixels, Light32ShinesAndLight33DoesNot) {
  Camera* cam = MakeCamera();
  cam->farClipPlane = 200;
  RenderSettings::Current().ambientProbe.Clear();
  MakeLight(LightType::Directional, {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 1});  // the main light
  // 31 black lights nearer the camera than the two coloured ones.
  for (int i = 0; i < 31; ++i)
    MakeLight(LightType::Point, {-3.0f + 0.2f * static_cast<float>(i), -3, 4}, {}, {0, 0, 0, 1})
        ->range = 0.3f;
  Light* l32 = MakeLight(LightType::Point, {-2, 0, 9.5f}, {}, {1, 0, 0, 1});
  Light* l33 = MakeLight(LightType::Point, {2, 0, 10}, {}, {0, 1, 0, 1});
  l32->range = l33->range = 3;
  Shape({-2, 0, 10.5f}, {2, 2, 1}, Lit({1, 1, 1, 1}), PrimitiveType::Quad);
  Shape({2, 0, 11}, {2, 2, 1}, Lit({1, 1, 1, 1}), PrimitiveType::Quad);
  Image img = Frame();
  EXPECT_EQ(pipeline->forwardRender()->pipelineContext().additionalLightCount, 32);
  EXPECT_GT(img.At(26, 32).r, 100);
  EXPECT_EQ(img.At(39, 32), kBlack);
  // Nearer, light 33 takes the 32nd place and shines instead.
  l33->GetTransform()->SetPosition({2, 0, 9.4f});
  img = Frame();
  EXPECT_GT(img.At(39, 32).g, 100);
  EXPECT_EQ(img.At(26, 32), kBlack);
}

// A scene that sets no lighting of its own, as a first game's is: a lit surface no light reaches
// shows its colour under the default ambient (the default sky colour), and a camera that
// clears to the sky, with no sky set, shows its background colour.
TEST_F(PipelinePixels, WithoutLightsOrAmbientSetALitSurfaceIsDimNotBlack) {
  Camera* cam = MakeCamera();
  cam->clearFlags = CameraClearFlags::Skybox;
  cam->backgroundColor = {0.19f, 0.3f, 0.47f, 0};
  Shape({0, 0, 5}, {2, 2, 1}, Lit({1, 1, 1, 1}), PrimitiveType::Quad);
  Shape({0, 2, 5}, {2, 2, 1}, Lit({1, 0.5f, 0, 1}), PrimitiveType::Quad);
  Image img = Frame();
  const Color sky = RenderSettings::Current().ambientSkyColor;
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(255 * v)); };
  EXPECT_TRUE(Near(img.At(32, 32), Color32(byte(sky.r), byte(sky.g), byte(sky.b), 255)));
  EXPECT_TRUE(Near(img.At(32, 45), Color32(byte(sky.r), byte(sky.g * 0.5f), 0, 255)));
  EXPECT_TRUE(Near(img.At(32, 10), Color32(48, 77, 120, 255)));
}

// Fog by the distance from the camera: a red quad 10 units away under a blue fog, in each mode,
// against the colour worked out from the settings; a lit box beyond the fog's end is all fog.
TEST_F(PipelinePixels, FogMixesByDistanceInEachModeAndCoversLitSurfaces) {
  MakeCamera();
  Shape({0, 0, 10}, {30, 30, 1}, Unlit({1, 0, 0, 1}), PrimitiveType::Quad);
  RenderSettings& rs = RenderSettings::Current();
  rs.fogColor = {0, 0, 1, 1};
  rs.fogStartDistance = 5;
  rs.fogEndDistance = 15;
  struct Case {
    bool on;
    FogMode mode;
    float density;
    float kept;  // the share of the surface's own colour at 10 units
  } cases[] = {
      {false, FogMode::Linear, 0, 1},
      {true, FogMode::Linear, 0, 0.5f},
      {true, FogMode::Exponential, 0.1f, std::exp(-1.0f)},
      {true, FogMode::ExponentialSquared, 0.05f, std::exp(-0.25f)},
  };
  for (const Case& c : cases) {
    rs.fog = c.on;
    rs.fogMode = c.mode;
    rs.fogDensity = c.density;
    const auto kept = static_cast<uint8_t>(std::lround(255 * c.kept));
    const Color32 want(kept, 0, static_cast<uint8_t>(255 - kept), 255);
    Color32 got = Frame().At(32, 32);
    EXPECT_TRUE(Near(got, want)) << static_cast<int>(c.mode) << " " << c.on;
  }
  rs.fog = true;
  rs.fogMode = FogMode::Linear;
  rs.fogEndDistance = 6;
  MakeLight(LightType::Directional, {0, 0, 0}, {30, 20, 0}, {1, 1, 1, 1});
  Shape({0, 0, 8}, {4, 4, 1}, Lit({0.8f, 0.6f, 0.2f, 1}));
  EXPECT_TRUE(Near(Frame().At(32, 32), kBlue));
}

}  // namespace
}  // namespace render_test
