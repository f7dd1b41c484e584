// The effect budget: a receding effect is culled by its screen size (its looping particles
// paused) and comes back; the budgeted walk, the shared sorting offsets, the quality tiers and
// the UI switch.
#include "kesto/gfx/pipeline/RenderPipelineAsset.h"
#include "kesto/particles/ParticleSystem.h"
#include "render/RenderFixture.h"
#include "render/modules/effects/Effects.h"
#include "render/modules/effects/RAZEffect.h"

namespace render_test {
namespace {

using RazEngine::Modules::Effects;
using RazEngine::Modules::RAZEffect;

class EffectBudget : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    camera = MakeCamera("MainCamera", {0, 0, 0}, 60);
    auto& es = asset->modulesSetting.Get().effect;
    es.useCulling = true;
    es.cullings = {{1, 0, 0.1f}};  // any default effect: hidden below a tenth of the view
  }
  // An effect of one red quad with a looping particle system, `size` across.
  RAZEffect* Effect(Vector3 at, const char* name = "fx", float size = 2) {
    MeshRenderer* r = Shape(at, {size, size, 1}, Unlit({1, 0, 0, 1}), PrimitiveType::Quad);
    SceneObject* o = r->GetSceneObject();
    o->SetName(name);
    o->AddComponent<ParticleSystem>();
    o->SetActive(false);
    auto* e = o->AddComponent<RAZEffect>();
    e->cullingRendererList.push_back({r, size});
    o->SetActive(true);
    return e;
  }
  Camera* camera = nullptr;
};

TEST_F(EffectBudget, ARecedingEffectVanishesPausesAndComesBack) {
  RAZEffect* e = Effect({0, 0, 5});
  auto* ps = e->GetSceneObject()->GetComponent<ParticleSystem>();
  auto* r = e->cullingRendererList[0].renderer.get();
  ps->Play();
  Frame();
  EXPECT_EQ(Frame().At(32, 32), Color32(255, 0, 0, 255));
  e->GetTransform()->SetPosition({0, 0, 90});  // a 2-unit quad 90 away: about 0.013 of the view
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(r->forceRenderingOff);
  EXPECT_TRUE(ps->IsPaused()) << "culling pauses looping particles, it does not stop them";
  EXPECT_EQ(Frame().At(32, 32), Color32(0, 0, 0, 255));
  e->GetTransform()->SetPosition({0, 0, 5});
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_EQ(Frame().At(32, 32), Color32(255, 0, 0, 255));
}

TEST_F(EffectBudget, ASoftParticleEffectCountsOnceHoweverOftenAScriptSwitchesIt) {
  RAZEffect* e = Effect({0, 0, 5});
  e->OnDisable();
  e->assetMask |= RazEngine::Modules::kAssetSoftParticle;
  const int before = Effects::Instance().softParticleEffect;
  e->OnEnable();
  e->OnEnable();  // called from a script while enabled: no second count
  EXPECT_EQ(Effects::Instance().softParticleEffect, before + 1);
  e->OnDisable();
  e->OnDisable();
  EXPECT_EQ(Effects::Instance().softParticleEffect, before);
}

TEST_F(EffectBudget, TheWalkStopsWhereTheBudgetEndsAndGoesOnNextFrame) {
  for (int i = 0; i < 200; ++i) Effect({static_cast<float>(i), 0, 50});
  Frame();  // 101 each: enabling culling and one box; the 100th brings the budget to 0
  EXPECT_EQ(Effects::Instance().cullingUpdateOffset, 100);
  Frame();
  EXPECT_EQ(Effects::Instance().cullingUpdateOffset, 0);  // the rest fitted: back to the start
}

TEST_F(EffectBudget, EffectsOfOneNameShareTheirSortingOffset) {
  asset->modulesSetting.Get().effect.useOrder = true;
  GraphicsSettings::SetDefaultRenderPipeline(asset);  // where effects read their settings
  Effects::Instance().curOrderOffset = 29998;
  RAZEffect* a = Effect({0, 0, 5}, "spark");
  RAZEffect* b = Effect({1, 0, 5}, "spark");
  RAZEffect* c = Effect({2, 0, 5}, "smoke");
  auto order = [](RAZEffect* e) { return e->cullingRendererList[0].renderer->sortingOrder; };
  EXPECT_EQ(order(a), 29998);
  EXPECT_EQ(order(b), 29998);
  EXPECT_EQ(order(c), -30000);  // the second spark took the counter to 30000: it wrapped
  GraphicsSettings::SetDefaultRenderPipeline(nullptr);
}

TEST_F(EffectBudget, TiersForceOffAndTheUISwitch) {
  RAZEffect* e = Effect({0, 0, 5});
  Renderer* r = e->cullingRendererList[0].renderer.get();
  auto* ps = e->GetSceneObject()->GetComponent<ParticleSystem>();
  ps->Play();
  r->renderingLayerMask = RazEngine::kLayerDefault | RazEngine::kLayerDefaultLimitInGQ;
  e->SetQualityLevel(RazEngine::RAZQualityLevel::Normal);
  EXPECT_TRUE(r->forceRenderingOff);
  EXPECT_FALSE(ps->IsPlaying() || ps->IsPaused()) << "hidden by its tier: stopped";
  e->SetQualityLevel(RazEngine::RAZQualityLevel::Good);
  EXPECT_FALSE(r->forceRenderingOff);
  // In the UI every renderer shows; afterwards the tests in force apply again.
  e->SetQualityLevel(RazEngine::RAZQualityLevel::Low);
  e->DisableOptimizeInUI();
  EXPECT_FALSE(r->forceRenderingOff);
  e->ResumeOptimizeInUI();
  EXPECT_TRUE(r->forceRenderingOff);
  // An override equal to the tier, then none: both are applied.
  e->SetOverrideQualityLevel(static_cast<int32_t>(RazEngine::RAZQualityLevel::Low));
  e->SetOverrideQualityLevel(0);
  EXPECT_FALSE(r->forceRenderingOff);
  e->SetOverrideQualityLevel(-1);
  EXPECT_TRUE(r->forceRenderingOff);
  // Destroy handlers called twice release once.
  e->OnDestroy();
  e->OnDestroy();
  EXPECT_TRUE(Effects::Instance().effectDic.empty());
}

TEST_F(EffectBudget, UIEffectsAreNotWalkedButSoftParticlesAskForDepth) {
  MeshRenderer* r = Shape({0, 0, 5}, {1, 1, 1}, Unlit({1, 0, 0, 1}));
  SceneObject* o = r->GetSceneObject();
  o->SetActive(false);
  auto* e = o->AddComponent<RAZEffect>();
  e->assetMask = RazEngine::Modules::kAssetUI | RazEngine::Modules::kAssetSoftParticle;
  o->SetActive(true);
  EXPECT_TRUE(Effects::Instance().effectDic.empty());
  Frame();
  EXPECT_TRUE(pipeline->forwardRender()->attributeFlags()[0] & RazEngine::kAttrDepthMap);
  o->SetActive(false);
  Frame();
  EXPECT_FALSE(pipeline->forwardRender()->attributeFlags()[0] & RazEngine::kAttrDepthMap);
}

}  // namespace
}  // namespace render_test
