// The older camera image effects outside their callback: the one-frame snapshot's camera and
// image set-up, and the post effects' lookup table converted from its strip.
#include "kesto/canvas/UIRect.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "render/RenderFixture.h"
#include "render/features/snapshots/CameraImageEffects.h"

namespace render_test {
namespace {

using RazEngine::CameraPostEffects;
using RazEngine::CameraSnapshot;

// A 256 x 16 strip whose pixel (x, y) is (x, 16 y, 255 - x): each slice can be told apart.
Ref<Texture2D> Strip() {
  auto t = MakeRef<Texture2D>(256, 16, false, true);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 256; ++x)
      t->SetPixel(x, y,
                  Color32(static_cast<uint8_t>(x), static_cast<uint8_t>(16 * y),
                          static_cast<uint8_t>(255 - x), 255));
  return t;
}

TEST_F(RenderTest, PostEffectsConvertTheirLookupStripToATableOrAVolume) {
  auto o = SceneObject::Create("post");
  auto* fx = o->AddComponent<CameraPostEffects>();
  FrameLoop::Tick();
  EXPECT_EQ(fx->Converted2D(), nullptr) << "no strip: nothing converted";
  Ref<Texture2D> strip = Strip();
  fx->SourceLut = strip;
  FrameLoop::Tick();
  Texture2D* table = fx->Converted2D();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Width(), 256);
  ASSERT_EQ(table->Height(), 256);
  EXPECT_EQ(table->GetWrapMode(), WrapMode::Clamp);
  // (a, b, c, d) = (0, 3, 5, 2): t = 3, slice 3 alone, row 15 - 2.
  EXPECT_EQ(table->GetPixel(5, 16 * 3 + 2), strip->GetPixel(16 * 3 + 5, 13));
  // (8, 3, 5, 2): halfway between slices 3 and 4.
  const Color32 mid = table->GetPixel(16 * 8 + 5, 16 * 3 + 2);
  EXPECT_NEAR(mid.r, (16 * 3 + 5 + 16 * 4 + 5) / 2.0, 1);
  EXPECT_EQ(mid.g, 16 * 13);
  // (8, 15, 0, 0): the last slice has none after it.
  EXPECT_EQ(table->GetPixel(16 * 8, 16 * 15), strip->GetPixel(16 * 15, 15));
  // The same strip again converts nothing; another dimension converts into a volume.
  FrameLoop::Tick();
  EXPECT_EQ(fx->Converted2D(), table);
  fx->LutDimension = 3;
  FrameLoop::Tick();
  Texture3D* volume = fx->Converted3D();
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->Depth(), 16);
  EXPECT_EQ(volume->GetPixel(5, 2, 7), strip->GetPixel(16 * 7 + 5, 13));
  EXPECT_EQ(fx->Converted2D(), table) << "each kind keeps its own";
}

TEST_F(RenderTest, ASnapshotCameraTakesTheMainCamerasPlaceForAFrame) {
  Camera* main = MakeCamera("MainCamera", {1, 2, 3}, 50);
  main->cullingMask = 0x5;
  auto second = SceneObject::Create("snapshot");
  Camera* own = second->AddComponent<Camera>();
  own->SetEnabled(false);
  auto* snap = second->AddComponent<CameraSnapshot>();
  // No background image: nothing is set up, and the main camera stays on.
  snap->SnapShot();
  EXPECT_FALSE(snap->isSnapShoting);
  EXPECT_TRUE(main->IsEnabled());

  auto root = SceneObject::Create("GameRoot");
  auto layer = SceneObject::Create("UILayer");
  layer->GetTransform()->SetParent(root->GetTransform(), false);
  auto bg = SceneObject::Create("SnapShotBackground");
  bg->GetTransform()->SetParent(layer->GetTransform(), false);
  bg->AddComponent<UIRect>()->SetSizeDelta(Vector2(64, 32));
  snap->SnapShot();
  ASSERT_TRUE(snap->isSnapShoting);
  auto* image = bg->GetComponent<RawImage>();
  ASSERT_NE(image, nullptr);
  ASSERT_NE(own->targetTexture, nullptr);
  EXPECT_EQ(image->GetTexture(), own->targetTexture.get());
  EXPECT_EQ(own->targetTexture->Width(), 64);
  EXPECT_EQ(own->targetTexture->Height(), 32);
  EXPECT_EQ(own->targetTexture->GetName(), "CameraSnapshot");
  EXPECT_EQ(own->GetTransform()->LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(own->fieldOfView, 50);
  EXPECT_EQ(own->cullingMask, 0x5u);
  EXPECT_FALSE(main->IsEnabled());
  EXPECT_TRUE(own->IsEnabled());
  FrameLoop::Tick();
  EXPECT_TRUE(own->IsEnabled());
  FrameLoop::Tick();
  EXPECT_FALSE(own->IsEnabled()) << "the second frame stops it";
  snap->DelSnapShotImg();
  EXPECT_TRUE(main->IsEnabled());
  EXPECT_EQ(own->targetTexture, nullptr);
  EXPECT_FALSE(image->IsEnabled());
  EXPECT_EQ(image->GetTexture(), nullptr);
}

}  // namespace
}  // namespace render_test
