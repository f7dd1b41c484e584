// The sky: background domes as the pipeline's sky override, the gradient sky's texture and
// layer keywords, and its blending warnings.
#include "render/RenderFixture.h"
#include "render/features/Features.h"
#include "render/features/sky/BackgroundDome.h"
#include "render/features/sky/Sky.h"
#include "support/LogCapture.h"

namespace render_test {
namespace {

using RazEngine::BackgroundDome;
using RazEngine::Features;
using RazEngine::Sky;

class SkyTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    camera = MakeCamera();
    camera->clearFlags = CameraClearFlags::Skybox;
    camera->backgroundColor = {0, 0, 0, 1};
    // All domes of a test share this one object as their SkyDome, so a change a dome makes to its
    // mesh is seen by the others.
    domeMesh = SceneObject::Create("dome mesh");
    domeMesh->AddComponent<MeshFilter>()->mesh = Mesh::CreatePrimitive(PrimitiveType::Sphere);
  }
  BackgroundDome* Dome(Color32 c) {
    auto tex = MakeRef<Texture2D>(1, 1, false, true);
    tex->SetPixel(0, 0, c);
    tex->Apply();
    auto o = SceneObject::Create("dome");
    // The object stays inactive while the fields are filled in, so the component is first enabled
    // with its mesh, shader and texture in place. Enabled earlier, it would have no texture to
    // make its material from and would not take the sky.
    o->SetActive(false);
    auto* d = o->AddComponent<BackgroundDome>();
    d->SkyDome = domeMesh.get();
    d->Shader = Ref<Shader>(Shader::Find("Corvath/BackgroundDome"));
    d->texture = tex;
    o->SetActive(true);
    return d;
  }
  Camera* camera = nullptr;
  Ref<SceneObject> domeMesh;
};

TEST_F(SkyTest, TheLastEnabledDomeIsDrawnAndAnyDomeGoingClearsTheSky) {
  BackgroundDome* red = Dome(Color32(255, 0, 0, 255));
  BackgroundDome* blue = Dome(Color32(0, 0, 255, 255));
  EXPECT_EQ(Features::Instance().GetOVerrideSkybox(), blue);
  EXPECT_EQ(Frame().At(32, 32), Color32(0, 0, 255, 255));
  // The mesh's own bounds have been blown up to 1e9, so that a frustum test on them keeps the dome
  // whichever way the camera looks.
  EXPECT_EQ(domeMesh->GetComponent<MeshFilter>()->mesh->GetBounds().extents.x, 1e9f);
  // Red is not the dome being drawn, yet disabling it empties the override. Blue is still enabled
  // but is not put back, so the next frame no longer shows it.
  red->SetEnabled(false);
  EXPECT_EQ(Features::Instance().GetOVerrideSkybox(), nullptr);
  EXPECT_NE(Frame().At(32, 32), Color32(0, 0, 255, 255));
  EXPECT_EQ(blue->GetMaterial()->GetShader()->GetName(), "Corvath/BackgroundDome");
  // A dome without a texture cannot make its material, and does not take the sky.
  auto o = SceneObject::Create("bare");
  auto* bare = o->AddComponent<BackgroundDome>();
  EXPECT_EQ(bare->GetMaterial(), nullptr);
  EXPECT_EQ(Features::Instance().GetOVerrideSkybox(), nullptr);
}

TEST_F(SkyTest, TheGradientSkyFillsItsTextureAndPicksItsLayers) {
  auto o = SceneObject::Create("sky");
  auto* sky = o->AddComponent<Sky>();
  sky->SkyboxShader = Ref<Shader>(Shader::Find("Corvath/GradientSky"));
  Gradient g;
  // Green at time 0 and blue at time 1. The texture holds the gradient along its height, so with
  // 32 rows, row 0 is pure green and row 31 pure blue.
  g.SetKeys({{{0, 1, 0, 1}, 0}, {{0, 0, 1, 1}, 1}}, {});
  sky->SetGradient(g);
  sky->SunColor = {0, 0, 0, 1};
  // Called by hand, so the material and the gradient texture exist without waiting for a tick.
  sky->OnUpdate();
  Material* m = sky->SkyMaterial();
  ASSERT_TRUE(m);
  EXPECT_EQ(RenderSettings::Current().skybox.get(), m);
  EXPECT_EQ(sky->GradientTexture()->Height(), 32);
  EXPECT_EQ(sky->GradientTexture()->GetPixel(0, 0), Color32(0, 255, 0, 255));
  EXPECT_EQ(sky->GradientTexture()->GetPixel(0, 31), Color32(0, 0, 255, 255));
  EXPECT_TRUE(m->IsKeywordEnabled("SUN_OFF"));
  EXPECT_TRUE(m->IsKeywordEnabled("MOON_OFF"));
  // Unlike the sun and the moon, space starts with neither of its keywords set; SPACE_ON appears
  // below once SpaceAlpha is 0.5.
  EXPECT_FALSE(m->IsKeywordEnabled("SPACE_ON") || m->IsKeywordEnabled("SPACE_OFF"));
  // Looking straight up the sky shows the top of the gradient.
  camera->GetTransform()->SetEulerAngles({-90, 0, 0});
  Color32 zenith = Frame().At(32, 32);
  EXPECT_GT(zenith.b, 200);
  EXPECT_LT(zenith.g, 60);
  sky->TextureSize = Sky::EnumTextureSize::_64x1;
  sky->SunColor = {1, 1, 1, 1};
  sky->SpaceAlpha = 0.5f;
  sky->OnUpdate();
  EXPECT_EQ(sky->GradientTexture()->Height(), 64);
  // The checks still go through the m taken before, so the second update has to change that
  // material in place. It must also clear the opposite keyword, or SUN_ON and SUN_OFF would both
  // be set.
  EXPECT_TRUE(m->IsKeywordEnabled("SUN_ON") && !m->IsKeywordEnabled("SUN_OFF"));
  EXPECT_TRUE(m->IsKeywordEnabled("SPACE_ON"));
}

TEST_F(SkyTest, BlendingOutOfOrderWarnsAndKeepsTheFactor) {
  auto o = SceneObject::Create("sky");
  auto* sky = o->AddComponent<Sky>();
  corvath_test::LogCapture log;
  // Updating and stopping with no blend running each log the same warning, hence the 2 below.
  // Starting with null logs its own and starts nothing, so the factor stays 0 until a real
  // gradient is given.
  sky->UpdateBlending(0.5f);
  sky->StopBlending();
  sky->StartBlending(nullptr);
  EXPECT_EQ(log.Count("没有在blending状态"), 2);
  EXPECT_EQ(log.Count("Gradient为null"), 1);
  EXPECT_EQ(sky->_blendFactor, 0);
  Gradient g;
  sky->StartBlending(&g);
  sky->UpdateBlending(0.25f);
  EXPECT_EQ(sky->_blendFactor, 0.25f);
  // Without a shader the sky turns itself off.
  sky->OnUpdate();
  EXPECT_FALSE(sky->IsEnabled());
  EXPECT_EQ(log.Count("天空盒已关闭"), 1);
}

}  // namespace
}  // namespace render_test
