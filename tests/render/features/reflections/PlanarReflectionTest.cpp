// Planar reflections judged by their pixels: a cube above the water shows in it, a submerged one
// does not, and the surfaces are rebuilt after the component comes back.
#include "render/RenderFixture.h"
#include "render/features/reflections/RAZScenePlanarReflections.h"
#include "render/features/reflections/ReflectionUtility.h"
#include "render/settings/RazFeaturesProfile.h"

namespace render_test {
namespace {

using RazEngine::RAZScenePlanarReflections;

class PlanarReflection : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    auto& profile = asset->razFeaturesSetting.Emplace();
    profile.components.push_back({true, "RazEngine::RAZScenePlanarReflections", "", true});
    profile.reflection.emplace_back();
    camera = MakeCamera("MainCamera", {0, 3, -6}, 60);
    camera->GetTransform()->LookAt({0, 0, 2});
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    RenderSettings::Current().ambientProbe.Clear();
    RenderSettings::Current().ambientProbe.AddAmbientLight({1, 1, 1, 1});
    water =
        Shape({0, 0, 2}, {1, 1, 1}, MakeRef<Material>(Ref<Shader>(Shader::Find("Corvath/Water"))),
              PrimitiveType::Plane);
    Reflected({0, 1, 4}, {1, 0, 0, 1});         // above the water
    Reflected({2.5f, -1.5f, 4}, {0, 1, 0, 1});  // under it
    auto o = SceneObject::Create("reflections");
    reflections = o->AddComponent<RAZScenePlanarReflections>();
    reflections->planars.push_back(water->GetSceneObject());
  }
  void Reflected(Vector3 at, Color c) {
    MeshRenderer* r = Shape(at, {1, 1, 1}, Lit(c, "Corvath/PhongLit"));
    r->renderingLayerMask = RazEngine::kLayerDefault | RazEngine::kLayerReflection;
  }
  // The screen pixel where the water shows the mirror image of a point above it.
  Color32 MirrorOf(const Image& img, Vector3 p) {
    Vector3 s = camera->WorldToScreenPoint({p.x, -p.y, p.z});
    return img.At(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  Camera* camera = nullptr;
  MeshRenderer* water = nullptr;
  RAZScenePlanarReflections* reflections = nullptr;
};

TEST_F(PlanarReflection, ACubeShowsInTheWaterAndASubmergedOneDoesNot) {
  Image img = Frame();
  ASSERT_EQ(reflections->renderList.size(), 1u);
  const Color32 red = MirrorOf(img, {0, 1, 4});
  EXPECT_GT(red.r, 150);
  EXPECT_LT(red.g, 40);
  // Where the drowned cube would mirror, the water shows the reflection's white clear colour.
  const Color32 drowned = MirrorOf(img, {2.5f, 1.5f, 4});
  EXPECT_TRUE(Near(drowned, Color32(255, 255, 255, 255), 8)) << drowned.g;
  // The surface drew with its own copy of the material; the shared one is untouched.
  EXPECT_NE(water->GetMaterials().front().get(), reflections->renderList[0].orignalMaterial.get());
}

TEST_F(PlanarReflection, DisablingRestoresTheMaterialAndEnablingRebuilds) {
  Frame();
  Ref<Material> shared = reflections->renderList[0].orignalMaterial;
  reflections->SetEnabled(false);
  EXPECT_EQ(water->GetSharedMaterial(), shared.get());
  EXPECT_TRUE(water->MaterialInstances().empty());
  reflections->SetEnabled(true);
  Image img = Frame();  // registrations made outside the frame take effect at once
  Frame();
  img = Frame();
  EXPECT_GT(MirrorOf(img, {0, 1, 4}).r, 150);
  EXPECT_EQ(reflections->reflectionTextureNameIncId, 1);
}

TEST(ReflectionMath, TheMirrorMatrixReflectsAtThePlane) {
  glm::mat4 m = RazEngine::ReflectionUtility::CaculateReflectMatrix({0, 1, 0}, {0, 2, 0});
  glm::vec4 p = m * glm::vec4(1, 5, 3, 1);
  EXPECT_NEAR(p.x, 1, 1e-6);
  EXPECT_NEAR(p.y, -1, 1e-6);
  EXPECT_NEAR(p.z, 3, 1e-6);
}

}  // namespace
}  // namespace render_test
