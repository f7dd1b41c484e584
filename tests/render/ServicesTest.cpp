// The material service, the post-effect keyword masks, and the quality levels: listeners,
// activation, and many switches without a leak.
#include "RenderFixture.h"
#include "kesto/assets/Asset.h"
#include "kesto/gfx/pipeline/QualitySettings.h"
#include "kesto/gfx/pipeline/RenderPipelineAsset.h"
#include "kesto/scene/Lifecycle.h"
#include "render/MaterialMgr.h"
#include "render/settings/OptimizeShaderKeywordAsset.h"
#include "render/settings/QualityConfig.h"
#include "support/LogCapture.h"

namespace render_test {
namespace {

using Corvath::QualityConfig;

// Gives each test a renderer with two unlike materials, so that a lost or swapped slot shows up as
// a wrong entry.
class Materials : public RenderTest {
 protected:
  // The second material is appended directly to the renderer, before the service has seen it, so
  // the record made by the first clone request covers both slots.
  MeshRenderer* Two() {
    MeshRenderer* r = Shape({0, 0, 5}, {1, 1, 1}, Unlit({1, 0, 0, 1}));
    r->sharedMaterials.push_back(Unlit({0, 1, 0, 1}));
    return r;
  }
  // Bound while the fixture object is constructed, which is before SetUp runs.
  MaterialMgr& mgr = *MaterialMgr::Instance();
};

TEST_F(Materials, ClonesAreMadeOnceAndTheSharedOnesComeBack) {
  MeshRenderer* r = Two();
  // A copy of the list, not a reference: it keeps the state from before cloning for every
  // comparison below.
  auto shared = r->sharedMaterials;
  auto first = mgr.GetClonedMaterials(r);
  auto again = mgr.GetClonedMaterials(r);
  ASSERT_EQ(first.size(), 2u);
  // Clones are made by the first call and handed out again by the second. A service that cloned on
  // each call would return different objects here.
  EXPECT_EQ(first, again);
  EXPECT_NE(first[0], shared[0]);
  EXPECT_EQ(mgr.GetSharedMaterials(r), shared);
  // Resuming does three things, checked in turn: the renderer gets its first list back, the clones
  // are destroyed, and the record is dropped. A clone must therefore not be used after this call.
  mgr.ResumeSharedMaterials(r);
  EXPECT_EQ(r->sharedMaterials, shared);
  EXPECT_TRUE(first[0]->IsDestroyed());
  EXPECT_FALSE(mgr.HasRecord(r));
  mgr.ResumeSharedMaterials(r);  // no record: nothing
  EXPECT_EQ(r->sharedMaterials, shared);
  // A null renderer is accepted: the list form answers with an empty list and the single form with
  // null.
  EXPECT_TRUE(mgr.GetClonedMaterials(nullptr).empty());
  EXPECT_EQ(mgr.GetClonedMaterial(nullptr), nullptr);
}

TEST_F(Materials, SettingTheRecordedListBackUsesACopyOfIt) {
  MeshRenderer* r = Two();
  auto shared = r->sharedMaterials;
  mgr.GetClonedMaterials(r);
  // The record's own list, handed back: the record goes, the list must not go with it.
  mgr.SetSharedMaterials(r, mgr.GetSharedMaterials(r));
  EXPECT_EQ(r->sharedMaterials, shared);
  Ref<Material> other = Unlit({0, 0, 1, 1});
  // Cloned again so that the single-material setter also runs while a record exists.
  mgr.GetClonedMaterials(r);
  // Only slot 0 is replaced. Slot 1 must come back as the shared material, not as the clone that
  // stood there.
  mgr.SetSharedMaterial(r, other.get());
  ASSERT_EQ(r->sharedMaterials.size(), 2u);
  EXPECT_EQ(r->sharedMaterials[0], other);
  EXPECT_EQ(r->sharedMaterials[1], shared[1]);
  MeshRenderer* bare = Shape({0, 0, 5}, {1, 1, 1}, nullptr);
  // Makes the list truly empty, whatever Shape leaves in it for a null material. Setting the first
  // material must then grow the list to one entry instead of writing past its end.
  bare->sharedMaterials.clear();
  mgr.SetSharedMaterial(bare, other.get());
  EXPECT_EQ(bare->sharedMaterials.size(), 1u);
}

TEST_F(Materials, OneDeadRecordIsSweptAFrame) {
  MeshRenderer* a = Two();
  MeshRenderer* b = Two();
  mgr.GetClonedMaterials(a);
  mgr.GetClonedMaterials(b);
  // The renderer goes with its scene object, but nobody tells the service, so both records stay
  // until Update finds them.
  DestroyImmediate(a->GetSceneObject());
  DestroyImmediate(b->GetSceneObject());
  // Each Update drops one dead record, so the count goes from 2 to 1 to 0. The exact numbers also
  // need the service to hold no other record when the test starts.
  mgr.Update();
  EXPECT_EQ(mgr.RecordCount(), 1u);
  mgr.Update();
  EXPECT_EQ(mgr.RecordCount(), 0u);
}

TEST_F(Materials, KeywordsAndQueueComeBackToTheClones) {
  MeshRenderer* r = Two();
  // Set on the shared material before the clone is made, since these are the values that the clone
  // must return to.
  r->sharedMaterials[0]->EnableKeyword("_ALPHATEST_ON");
  r->sharedMaterials[0]->SetRenderQueue(2450);
  Material* clone = mgr.GetClonedMaterial(r);
  clone->DisableKeyword("_ALPHATEST_ON");
  clone->SetRenderQueue(3000);
  // Copies the state back without ending the cloning: the queue goes from 3000 to 2450 and the
  // keyword is on again, while the same clone and its record stay.
  mgr.ResumeMaterialsKeywordsAndRenderQueue(r);
  EXPECT_TRUE(clone->IsKeywordEnabled("_ALPHATEST_ON"));
  EXPECT_EQ(clone->RenderQueue(), 2450);
  EXPECT_TRUE(mgr.HasRecord(r));
}

// Tests the two parts of a material's effect state, which can disagree: an integer mask of effects
// and one keyword that switches them on.
class Keywords : public RenderTest {
 protected:
  // The base set-up must come first, because it may enable a keyword asset that has to be disabled
  // here.
  void SetUp() override {
    RenderTest::SetUp();
    std::ifstream in(ContentDir() + "/misc/OptimizeShaderKeywordAsset.json");
    std::stringstream s;
    s << in.rdbuf();
    // ReadData only builds the asset and does not enable it. The temporary it returns lives to the
    // end of this statement, by which time the member holds its own reference.
    keywords = As<OptimizeShaderKeywordAsset>(
        Content::ReadData("OptimizeShaderKeywordAsset.json", s.str()).get());
    // The pipeline's content enables the built-in asset; these tests start without one.
    if (OptimizeShaderKeywordAsset* current = OptimizeShaderKeywordAsset::Instance())
      current->Disable();
    material = Lit({1, 1, 1, 1});
  }
  int32_t Type() { return material->GetInt("_PostEffectType"); }
  bool On() { return material->IsKeywordEnabled("ENABLE_POST_EFFECT"); }
  Ref<OptimizeShaderKeywordAsset> keywords;
  Ref<Material> material;
};

// The masks used are 1 for NormalGray and 4 for Dissolve. By default an enable replaces the mask,
// so 1 becomes 4; with false as the last argument it adds, so 4 becomes 5.
TEST_F(Keywords, MasksReplaceOrAddAndADisableClearsNoBits) {
  OptimizeShaderKeywordAsset::EnableKeyword(material.get(), "NormalGray");
  EXPECT_FALSE(On());  // no asset enabled yet: nothing
  keywords->Enable();
  OptimizeShaderKeywordAsset::EnableKeyword(material.get(), "NormalGray");
  OptimizeShaderKeywordAsset::EnableKeyword(material.get(), "Dissolve");
  EXPECT_EQ(Type(), 4);
  OptimizeShaderKeywordAsset::EnableKeyword(material.get(), "NormalGray", false);
  EXPECT_EQ(Type(), 5);
  // Taking 1 out of 5 leaves 4, so the switch stays on. The stored mask is only read for this
  // decision and is still 5 afterwards.
  OptimizeShaderKeywordAsset::DisableKeyword(material.get(), "NormalGray");
  EXPECT_TRUE(On());
  EXPECT_EQ(Type(), 5);
  // Taking 5 out of 5 leaves nothing, so the keyword goes off, again without a write to the mask.
  OptimizeShaderKeywordAsset::DisableKeyword(material.get(), 5);
  EXPECT_FALSE(On());
  EXPECT_EQ(Type(), 5);
  // Another effect's bit keeps the switch on, the top bit too.
  material->SetInt("_PostEffectType", INT32_MIN | 1);
  material->EnableKeyword("ENABLE_POST_EFFECT");
  // What remains is INT32_MIN, a negative number, so the check for remaining effects has to be
  // "not zero" and not "greater than zero".
  OptimizeShaderKeywordAsset::DisableKeyword(material.get(), 1);
  EXPECT_TRUE(On());
  // Starts here so that only the unknown key below is counted.
  corvath_test::LogCapture log;
  OptimizeShaderKeywordAsset::EnableKeyword(material.get(), "Sparkle");
  EXPECT_EQ(log.Count("EnableKeyword Fail! Not Exist Key:Sparkle"), 1);
  // Without the property only the switch changes, and a disable never turns it off.
  Ref<Material> plain = MakeRef<Material>(Ref<Shader>(Shader::Find("Hidden/Corvath/Blit")));
  OptimizeShaderKeywordAsset::EnableKeyword(plain.get(), 1, true);
  OptimizeShaderKeywordAsset::DisableKeyword(plain.get(), 1);
  EXPECT_TRUE(plain->IsKeywordEnabled("ENABLE_POST_EFFECT"));
}

TEST_F(Keywords, TheGrayBitGreysTheLitColour) {
  MakeCamera();
  // Plain white ambient light is set by hand because the test adds no light of its own.
  RenderSettings::Current().ambientProbe.Clear();
  RenderSettings::Current().ambientProbe.AddAmbientLight({1, 1, 1, 1});
  material->SetColor("_Color", {1, 0, 0, 1});
  material->SetFloat("_Metallic", 0);
  Shape({0, 0, 5}, {20, 20, 1}, material, PrimitiveType::Quad);
  // Taken before the effect is enabled. Without this clearly red picture, the grey one would not
  // prove that the effect did anything.
  Color32 red = Frame().At(32, 32);
  keywords->Enable();
  OptimizeShaderKeywordAsset::EnableKeyword(material.get(), "NormalGray");
  Color32 grey = Frame().At(32, 32);
  EXPECT_GT(red.r, red.g + 50);
  // Grey means equal channels; a difference of 2 allows for rounding.
  EXPECT_NEAR(grey.r, grey.g, 2);
  EXPECT_NEAR(grey.g, grey.b, 2);
}

class Quality : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Borrowed from the pipeline's content, so the fixture does not release it.
    config = RazEngine::PipelineContent::DefaultQualityConfig();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the pointer
    // unchecked.
    ASSERT_NE(config, nullptr);
  }
  QualityConfig* config = nullptr;
};

TEST_F(Quality, ListenersHearChangesAndMayLeaveDuringTheCall) {
  std::vector<int> heard;
  // Declared before the listener is registered because the lambda captures it by reference and
  // reads it only when called, after the assignment.
  Ref<Corvath::QualityListener> self;
  self = QualityConfig::ListenQualityChanged(Action([&] {
    heard.push_back(1);
    // Removes the listener while the notification is still going round. The second listener must
    // still be reached in that same round.
    QualityConfig::UnlistenQualtiy(self.get());
  }));
  QualityConfig::ListenQualityChanged(Action([&] { heard.push_back(2); }));
  QualityConfig::SetQualityLevel(0);  // the same level: no call
  EXPECT_TRUE(heard.empty());
  QualityConfig::SetQualityLevel(1);
  QualityConfig::SetQualityLevel(2);
  // The change to 1 reaches both listeners and the change to 2 only the remaining one, which gives
  // 1, 2, 2.
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 2}));
  QualityConfig::UnlistenQualtiy(self.get());  // already gone: nothing
  // Drops the listeners but keeps the level. The second listener refers to the local list, so it
  // must not outlive this test.
  QualityConfig::OnGameStop();
  EXPECT_EQ(QualityConfig::GetQualityLevel(), 2);
  EXPECT_EQ(QualityConfig::ListenerCount(), 0);
}

TEST_F(Quality, LevelsInstallTheirPipelineAndOutOfRangeOnesNothing) {
  config->Enable();
  EXPECT_EQ(QualityConfig::Instance(), config);
  QualityConfig::SetQualityLevel(3);
  EXPECT_EQ(GraphicsSettings::CurrentRenderPipeline(),
            RazEngine::PipelineContent::FindPipelineAsset("pipeline_low"));
  EXPECT_EQ(QualitySettings::Current().vSyncCount, 0);
  // One index below the range and one above it: both are ignored without an exception.
  QualityConfig::SetQualityLevel(-1);
  QualityConfig::SetQualityLevel(9);
  EXPECT_EQ(GraphicsSettings::CurrentRenderPipeline(),
            RazEngine::PipelineContent::FindPipelineAsset("pipeline_low"));
  // A second activation keeps renderPipeline when no app asset is authored.
  QualityConfig::SetQualityLevel(0);
  QualityConfig::SetQualityLevel(3);
  EXPECT_EQ(GraphicsSettings::CurrentRenderPipeline(),
            RazEngine::PipelineContent::FindPipelineAsset("pipeline_low"));
  // Compares addresses: a lookup by name gives the very record that the index gives.
  EXPECT_EQ(config->GetLevel("Low"), &config->GetLevel(3));
  // Valid indices are 0 to 3. Unlike SetQualityLevel, this lookup throws on a bad one.
  EXPECT_THROW(config->GetLevel(4), ArgumentOutOfRangeException);
  QualityConfig::SetOpenShadowNoCascades(true);
  EXPECT_EQ(
      RazEngine::PipelineContent::FindPipelineAsset("pipeline_low")->shadow.Get().shadowCascades,
      RazEngine::ShadowCascadesOption::NoCascades);
}

// A settings asset that a bundle loads is in force from then on, and leaves force when it is
// unloaded; clearing the quality instance unloads it.
TEST_F(Quality, AssetsFromABundleEnableAndUnloadingDisablesThem) {
  // Loads the way a bundle does. The bytes are passed as a pointer into the local text, which is
  // gone once the lambda returns.
  auto load = [](const char* file) {
    std::ifstream in(ContentDir() + "/" + file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return AssetLoaders::Load(
        {file, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, nullptr, nullptr});
  };
  Ref<Asset> keywords = load("misc/OptimizeShaderKeywordAsset.json");
  EXPECT_EQ(OptimizeShaderKeywordAsset::Instance(), keywords.get());
  Ref<Material> m = Lit({1, 1, 1, 1});
  OptimizeShaderKeywordAsset::EnableKeyword(m.get(), "Dissolve");
  EXPECT_EQ(m->GetInt("_PostEffectType"), 4);
  // The test still holds a reference here, so it is the unloading, not the end of the object, that
  // clears the instance.
  keywords->Unload();
  EXPECT_EQ(OptimizeShaderKeywordAsset::Instance(), nullptr);

  // Chosen before the asset is loaded, so loading has to install the pipeline of a level that is
  // already set.
  QualityConfig::SetQualityLevel(3);
  Ref<Asset> quality = load("render/quality.json");
  EXPECT_EQ(QualityConfig::Instance(), quality.get());
  EXPECT_EQ(GraphicsSettings::CurrentRenderPipeline(),
            RazEngine::PipelineContent::FindPipelineAsset("pipeline_low"));
  QualityConfig::ClearInstance();
  EXPECT_EQ(QualityConfig::Instance(), nullptr);
  EXPECT_TRUE(quality->IsDestroyed());
}

TEST_F(Quality, TwoHundredSwitchesLeakNoGpuObject) {
  MakeCamera();
  // The shadow makes every frame use shadow targets as well, so they are covered by the counts.
  MakeLight(LightType::Directional, {0, 5, 0}, {50, 30, 0}, {1, 1, 1, 1})->shadows =
      LightShadows::Hard;
  Shape({0, 0, 5}, {2, 2, 2}, Lit({1, 1, 1, 1}))->renderingLayerMask = 5;
  config->Enable();
  // Three counts of objects and one running total of compiles. The total cannot fall, so equality
  // means that no shader was compiled after the warm-up.
  auto count = [] {
    return std::tuple{RenderTexture::LiveCount(), Mesh::LiveCount(), RenderTargets::PooledCount(),
                      Shader::TotalCompiles()};
  };
  // Visits levels 0 and 3 twice each, so that pools and shaders fill up before the reference
  // counts are taken.
  for (int i = 0; i < 4; ++i) {
    QualityConfig::SetQualityLevel(i % 2 ? 3 : 0);
    Frame();
  }
  auto warm = count();
  // Ends on level 0, while the reference was taken on level 3, so the counts must not depend on
  // the level in force either.
  for (int i = 0; i < 200; ++i) {
    QualityConfig::SetQualityLevel(i % 2 ? 0 : 3);
    Frame();
  }
  EXPECT_EQ(count(), warm);
}

}  // namespace
}  // namespace render_test
