// The render-target stack's edge cases, capabilities the driver here never reports (injected),
// render sizes, and the pipeline asset's settings records.
#include "RenderFixture.h"
#include "kesto/gfx/device/Capabilities.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/scene/Lifecycle.h"
#include "render/Executers.h"
#include "render/features/Features.h"
#include "render/passes/Cameras.h"
#include "render/passes/MainShadowmap.h"
#include "render/targets/RenderBufferAction.h"
#include "render/targets/RenderTextures.h"
#include "support/LogCapture.h"

namespace render_test {
namespace {

using namespace RazEngine;

// Compared exactly, alpha included. The unlit red used in these tests must arrive without any
// rounding.
const Color32 kRed(255, 0, 0, 255), kBlack(0, 0, 0, 255);

// At BeforeEarlyDrawPass, draws into a target of its own: green, then pops back.
class OwnTarget : public IFeature {
 public:
  // Set to false, the feature pops without having pushed, which is how the empty-stack test causes
  // its error.
  bool push = true;
  void Execute(ProcessStep, PipelineContext&) override {}
  int32_t GetAttributeFlag(PipelineContext&) override { return 0; }
  void Execute(PassEvent, PipelineContext& context) override {
    RenderTarget& rt = RenderTarget::Instance();
    if (push) {
      RenderTextureDescriptor d;
      d.width = d.height = 8;
      // Made on first use and kept in a member, because the pushed identifier refers to this
      // texture and the frame goes on after Execute returns.
      if (!texture) texture = MakeRef<RenderTexture>(d);
      // The clear alone makes the target green, so nothing has to be drawn to tell its content
      // from the red scene.
      RenderBufferAction clear{RenderBufferType::Color, RenderBufferActionType::NoLoad_Store,
                               kClearAll, Color{0, 1, 0, 1}};
      rt.PushColorRt(context, RenderTargetIdentifier::Of(texture.get()), clear);
    }
    rt.Pop(context, false);
  }
  Ref<RenderTexture> texture;
};

using Stack = RenderTest;

// Two cameras share the screen. The second draws nothing itself, but its feature pushes and pops a
// green target. If that inner pop copied to the back buffer, the centre would turn green.
TEST_F(Stack, OnlyTheCamerasOwnPopReachesTheBackBuffer) {
  Quality().mainCameraResolution = RtDimensionSize::Percent50;
  MakeCamera();
  // Runs after the main camera because of its higher depth. It neither clears nor draws an object,
  // so the red already on screen must survive it.
  Camera* last = MakeCamera("Untagged");
  last->depth = 1;
  last->clearFlags = CameraClearFlags::Nothing;
  last->cullingMask = 0;
  Shape({0, 0, 5}, {20, 20, 1}, Unlit({1, 0, 0, 1}));
  OwnTarget feature;
  // Registered for the untagged camera only, so it runs during the second camera and not during
  // the main one.
  Features::Instance().AddFeature(&feature, kTagUntagged, PassEvent::BeforeEarlyDrawPass, false,
                                  nullptr, true);
  Image img = Frame();
  // The feature is a local registered by pointer, so it has to be removed before the test returns.
  // Doing it right after the frame, before any check, makes sure of that.
  Features::Instance().RemoveFeature(&feature);
  EXPECT_EQ(img.At(32, 32), kRed);
}

TEST_F(Stack, APopOnAnEmptyStackIsALoggedError) {
  MakeCamera();
  Shape({0, 0, 5}, {20, 20, 1}, Unlit({1, 0, 0, 1}));
  OwnTarget feature;
  feature.push = false;
  // Runs with one full-size camera, so nothing is on the stack when the feature pops.
  Features::Instance().AddFeature(&feature, kTagMainCamera, PassEvent::BeforeEarlyDrawPass, false,
                                  nullptr, true);
  corvath_test::LogCapture log;
  Image img = Frame();
  Features::Instance().RemoveFeature(&feature);
  // Reported once and otherwise harmless: the pop is skipped, the frame goes on, and the red shape
  // is still drawn.
  EXPECT_EQ(log.Count("the render-target stack is empty"), 1);
  EXPECT_EQ(img.At(32, 32), kRed);
}

TEST_F(Stack, ASizeTruncatedToNothingStillRendersIntoOnePixel) {
  Quality().mainCameraResolution = RtDimensionSize::Percent10;
  Camera* c = MakeCamera();
  c->rect = {0, 0, 0.1f, 0.1f};  // 6 pixels: 10% is none
  Shape({0, 0, 5}, {20, 20, 1}, Unlit({1, 0, 0, 1}));
  Image img = Frame();
  // The reported size stays at the truncated 0. Only the target that is really created is raised
  // to one pixel.
  EXPECT_EQ(Cameras::cameraWidth(), 0);
  // Lies inside the camera's 6 pixel corner, which that single pixel is stretched over.
  EXPECT_EQ(img.At(2, 2), kRed);
}

TEST_F(Stack, WhileTheFacadeIsStoppedAFrameOnlyClearsToBlack) {
  MakeCamera();
  Shape({0, 0, 5}, {20, 20, 1}, Unlit({1, 0, 0, 1}));
  // Shows that the scene draws normally first, so the later black can only come from stopping the
  // facade.
  EXPECT_EQ(Frame().At(32, 32), kRed);
  RazEngine::RenderHooks hooks;
  // Captures nothing, so the hook holds no reference to this test's locals.
  hooks.ClearColor = [] { QelRenderPipeline::ClearColor(); };
  RazEngine::RAZEngine::SetRenderHooks(hooks);
  RazEngine::RAZEngine::DisposeEngine();
  EXPECT_EQ(Frame().At(32, 32), kBlack);
  // A stopped facade also refuses a new start of the pipeline.
  EXPECT_FALSE(pipeline->TryInitialize());
}

// An executer that replaces the pipeline from inside the frame, as a script restart does.
struct Restarter : IExecute {
  int calls = 0;
  void Execute(ProcessStep step, PipelineContext&) override {
    // Counted before the step is checked, so a call for any step shows. A total of 1 means that
    // MonitorRenderBegin came first and nothing was delivered after the removal.
    ++calls;
    if (step != ProcessStep::MonitorRenderBegin) return;
    // Leaves the list while that list is being called, so the caller has to cope with a removal in
    // mid-round.
    Executers::Instance().RemoveExectuter(this);
    // The pipeline being dropped is the one now running this frame, so disposing of it at once
    // would pull its resources away under it.
    RenderPipelineManager::SetPipeline(nullptr);
  }
};

TEST_F(Stack, APipelineDroppedDuringItsFrameIsDisposedWhenTheFrameEnds) {
  MakeCamera();
  Shape({0, 0, 5}, {20, 20, 1}, Unlit({1, 0, 0, 1}));
  Restarter restarter;
  Executers::Instance().AddExecuter(&restarter, false);
  // Holds one more reference, so the object can still be asked for its state after the manager has
  // let go of it.
  Ref<RenderPipeline> keep = pipeline;
  Image img = Frame();
  EXPECT_EQ(img.At(32, 32), kRed);  // the frame went on to the end
  EXPECT_EQ(restarter.calls, 1);
  // Disposal was put off, not left out: once the frame has returned, the pipeline is shut down.
  EXPECT_FALSE(pipeline->IsInitialized());
  EXPECT_EQ(RenderPipelineManager::Current(), nullptr);
}

TEST_F(Stack, AnUnsetRecordIsAnErrorThatNamesIt) {
  MakeCamera();
  asset->quality.Reset();
  try {
    Frame();
    // FAIL returns from the test and throws nothing, so the handler below cannot swallow it. An
    // exception of another type passes the handler and fails the test too.
    FAIL() << "no error";
  } catch (const NullReferenceException& e) {
    EXPECT_NE(std::string(e.what()).find("quality"), std::string::npos) << e.what();
  }
}

TEST_F(Stack, RenderSizesTruncateInSinglePrecision) {
  RenderTextureDescriptor d;
  d.width = 1920;
  d.height = 1080;
  Camera* c = MakeCamera();
  // Gives the camera a known full size of 1920 by 1080, independent of the test window.
  c->targetTexture = MakeRef<RenderTexture>(d);
  // Built by hand because no frame is rendered here; the test takes the steps itself in the order
  // settings, camera, sizes.
  PipelineContext context(asset.get());
  context.AssemblySetting();
  context.SetCamera(c);
  // SetCamera alone leaves the sizes as they were. They change only in SetCurrentCamera.
  EXPECT_EQ(Cameras::cameraWidth(), 1334);  // before any camera
  // 70% gives exactly 1344 by 756. 80% falls just short of 1536 by 864, and truncation makes it
  // 1535 by 863; rounding to the nearest pixel would fail the second row.
  for (auto [size, w, h] : {std::tuple{RtDimensionSize::Percent70, 1344, 756},
                            std::tuple{RtDimensionSize::Percent80, 1535, 863}}) {
    Quality().mainCameraResolution = size;
    Cameras::SetCurrentCamera(context);
    EXPECT_EQ(Cameras::cameraWidth(), w);
    EXPECT_EQ(Cameras::camerHeight(), h);
  }
  // The camera is set on the context again after the tag has changed, so that its role is worked
  // out from the new tag.
  c->GetSceneObject()->SetTag("UISceneCamera");
  context.SetCamera(c);
  // Set to a different value on purpose: half of 1920 would be 960, so 1535 shows that the main
  // camera's 80% was used.
  Quality().uiCameraResolution = RtDimensionSize::Percent50;
  Cameras::SetCurrentCamera(context);
  EXPECT_EQ(Cameras::cameraWidth(), 1535);  // the UI scene camera takes the main percentage
}

TEST_F(Stack, ARoleCameraDestroyedBetweenFramesIsForgotten) {
  Camera* main = MakeCamera();
  Camera* ui = MakeCamera("UICamera");
  ui->depth = 1;
  Frame();
  // The roles must really be set here, or the null checks at the end would pass without testing
  // anything.
  ASSERT_EQ(Cameras::mainCamera(), main);
  ASSERT_EQ(Cameras::uiCamera(), ui);
  // Gone before the next frame sets the roles again: a registration made now must not reach them.
  DestroyImmediate(main->GetSceneObject());
  DestroyImmediate(ui->GetSceneObject());
  // After this a remembered raw pointer would lead to freed memory, so the role lookups must
  // notice the loss without reading the old camera.
  Lifecycle::EmptyGraveyard();  // their memory goes too
  EXPECT_EQ(Cameras::mainCamera(), nullptr);
  EXPECT_EQ(Cameras::uiCamera(), nullptr);
}

// Lets a test pretend that the device has other capabilities. They are global, so they are put
// back after each test.
class Injected : public RenderTest {
 protected:
  // Edits a copy of the current values, so fields that a test does not touch keep what is in
  // force. The probes are reset last because they cache their answers and would otherwise go on
  // reporting the old ones.
  void Inject(void (*edit)(Capabilities&)) {
    Capabilities c = GpuCapabilities::Get();
    edit(c);
    GpuCapabilities::Inject(c);
    SystemInfos::ResetProbes();
  }
  void TearDown() override {
    // Comes before the base tear-down, which then runs with the device's real values.
    GpuCapabilities::Reset();
    RenderTest::TearDown();
  }
};

TEST_F(Injected, LoadAndStoreActionsAreReducedOnlyWhereTheDeviceUsesThem) {
  PipelineContext context(asset.get());
  RenderBufferAction depth = RenderBufferAction::DepthLoadStore();
  RenderBufferAction color = RenderBufferAction::ColorOnlyStoreClearAll();
  RenderBufferAction::isEnableOptimize = true;
  // The device here does not use the actions, so with the optimisation switched on the command
  // name still has no suffix and depth is still stored.
  EXPECT_FALSE(SystemInfos::IsUseLoadSoreActions());
  EXPECT_EQ(RenderBufferAction::GetCmdName(color, depth), "SetRenderTarget");
  EXPECT_EQ(depth.GetStoreAction(), RenderBufferStoreAction::Store);
  Inject([](Capabilities& c) { c.usesLoadStoreActions = true; });
  // Changes the action object itself: its type goes from loading and storing to loading only, and
  // the getters below follow from that.
  depth.OptimizeAction(context);  // no camera reads depth later: not stored
  EXPECT_EQ(depth.actionType, RenderBufferActionType::Load_NoStore);
  EXPECT_EQ(depth.GetLoadAction(), RenderBufferLoadAction::Load);
  EXPECT_EQ(depth.GetStoreAction(), RenderBufferStoreAction::DontCare);
  EXPECT_EQ(color.GetLoadAction(), RenderBufferLoadAction::DontCare);
  EXPECT_EQ(RenderBufferAction::GetCmdName(color, depth),
            "SetRenderTarget(NoLoad_Store, Load_NoStore)");
  EXPECT_EQ(RenderBufferAction::GetCmdName(color), "SetRenderTarget(NoLoad_Store)");
  // The switch overrides the device: with it off, the name loses its suffix although the injected
  // capability is still set.
  RenderBufferAction::isEnableOptimize = false;
  EXPECT_EQ(RenderBufferAction::GetCmdName(color), "SetRenderTarget");
  // The picture is the same either way: a don't-care load never discards here.
  asset->optimizeSetting.Get().useRenderBuffAction = true;
  MakeCamera();
  Shape({0, 0, 5}, {20, 20, 1}, Unlit({1, 0, 0, 1}));
  EXPECT_EQ(Frame().At(32, 32), kRed);
}

TEST_F(Injected, AReversedDepthFlipsTheShadowTransformAndTheNoOpMatrix) {
  // An identity matrix with a z scale of 0.5 and a z offset of 0.25, indexed by column and then
  // row. The point at z = 1 lands at 0.75, and mapping that to the 0 to 1 range gives 0.5 * 0.75 +
  // 0.5 = 0.875.
  glm::mat4 proj(1.0f);
  proj[2][2] = 0.5f;
  proj[3][2] = 0.25f;
  glm::vec4 p = ShadowUtils::GetShadowTransform(proj, glm::mat4(1)) * glm::vec4(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(p.z, 0.5f * (0.5f + 0.25f) + 0.5f);
  Inject([](Capabilities& c) { c.reversedDepth = true; });
  p = ShadowUtils::GetShadowTransform(proj, glm::mat4(1)) * glm::vec4(0, 0, 1, 1);
  // The sign of z is flipped before the same mapping, so the result is 0.5 * -0.75 + 0.5 = 0.125.
  EXPECT_FLOAT_EQ(p.z, 0.5f * -(0.5f + 0.25f) + 0.5f);
}

TEST_F(Injected, ProbesAnswerOnceAndAsyncComputeIsOffUnlessInjected) {
  // Asking first also fills the cache with "no", so the "yes" after the injection shows that
  // Inject really resets the probes.
  EXPECT_FALSE(SystemInfos::IsSupportsAsyncCompute());
  EXPECT_FALSE(SystemInfos::IsSupportsDynamicScale());
  Inject([](Capabilities& c) {
    c.supportsAsyncCompute = true;
    c.maxComputeGroupSize[0] = c.maxComputeGroupSize[1] = 64;
    c.maxComputeGroupSize[2] = 1;
    c.maxComputeGroupInvocations = 256;
  });
  EXPECT_TRUE(SystemInfos::IsSupportsAsyncCompute());
  // Each side is within the limit of 64, but 32 * 16 * 1 is 512 invocations, over the 256 allowed.
  // The next size, 16 * 16 * 1, is exactly 256 and passes, so the limit is inclusive.
  EXPECT_FALSE(SystemInfos::IsSupportComputeGroupSize(32, 16, 1));
  EXPECT_TRUE(SystemInfos::IsSupportComputeGroupSize(16, 16, 1));
  GpuCapabilities::Reset();  // the cached answers stay until probed again
  EXPECT_TRUE(SystemInfos::IsSupportsAsyncCompute());
}

// Nothing is injected here. The second expectation is derived from the real device, so the test
// holds with or without float targets.
TEST_F(Injected, FormatsFallBackWhereTheDeviceLacksThem) {
  EXPECT_EQ(RenderTextures::GetRenderTextureFormat(ColorRtForamt::RGB565, true),
            RenderTextureFormat::Default);
  EXPECT_EQ(RenderTextures::GetRenderTextureFormat(ColorRtForamt::RGB111110Float, true),
            GpuCapabilities::Get().supportsFloatTargets ? RenderTextureFormat::ARGBHalf
                                                        : RenderTextureFormat::Default);
}

// An asset written for a fuller pipeline loads: the records nothing here reads keep what was
// written and their defaults elsewhere, the features draw with the authored materials, and the
// nested cluster records still merge the early-Z sizes.
TEST_F(Stack, AnAssetInTheFullShapeLoadsWithItsDefaultsAndAuthoredMaterials) {
  // Mixes written values, nulls, empty records and left-out fields, so that each way of filling a
  // field is met at least once.
  Ref<QelRenderPipelineAsset> full = As<QelRenderPipelineAsset>(Content::ReadData("full.json", R"({
    "kind": "data", "type": "QelRenderPipelineAsset",
    "builtinResources": {
      "defaultMaterials": {"pbrLit": null, "uiDefault": "builtin:ssao.mat"},
      "featureMaterials": {"blur": "builtin:blur.mat", "lensFlare": null, "ssao": "builtin:ssao.mat"},
      "postShaders": {"bloom": "builtin:Hidden/Corvath/Blit", "uber": null},
      "builtinShaders": {"blit": "Hidden/Corvath/Blit"},
      "terrainShaders": {"grass": null}},
    "userResources": {"featureMaterials": {}},
    "clusterSetting": {"useCluster": true, "cullingShader": null, "triangleCullingShader": null,
      "cullingSize": {"useSizeCulling": true, "sizeSetting": {"nearSize": 40, "farDistance": 900}},
      "earlyZ": {"useEarlyZ": true, "includeAlphaTest": true, "useSizeCulling": true,
                 "sizeSetting": {"nearDistance": 10, "nearSize": 30, "farSize": 60}}},
    "lodSetting": {"loadSetting": {"cacheTime": 60}, "cpuCullingSetting": {"levelOffset": 2},
      "gpuCullingSetting": {"cullingShader": null, "budgetPerFrame": 5000}, "analyze": {"off": true},
      "useGPUDriven": false},
    "postProcessing": {"scenePostProcessing": "Bloom", "uiPostProcessing": 20},
    "analyzeSetting": {"luaMemorySetting": {"runCount": 50, "memoryRange": {"min": 16, "max": 256}}}
  })")
                                                                    .get());
  ASSERT_TRUE(full);
  const PipelineResources& res = full->builtinResources.Get();
  ASSERT_TRUE(res.featureMaterials.blur && res.featureMaterials.ssao);
  EXPECT_EQ(res.featureMaterials.blur->GetShader()->GetName(), "Hidden/Corvath/Blur");
  // An explicit null stays null and is not replaced by some built-in material.
  EXPECT_EQ(res.featureMaterials.lensFlare, nullptr);
  EXPECT_EQ(res.postShaders.bloom->GetName(), "Hidden/Corvath/Blit");
  // The record counts as set although the only thing written in it is empty.
  EXPECT_TRUE(full->userResources.IsSet());
  const LodSetting& lod = full->lodSetting.Get();
  // The first value was written and the two after it were not, so a record written in part must
  // keep its defaults field by field.
  EXPECT_EQ(lod.loadSetting.cacheTime, 60);
  EXPECT_EQ(lod.loadSetting.loadMeshPerFrame, 5);
  EXPECT_EQ(lod.loadSetting.asyncLoadThreadCount, 5);
  EXPECT_EQ(lod.cpuCullingSetting.levelOffset, 2);
  EXPECT_EQ(lod.cpuCullingSetting.updateSceneObjPerFrame, 50);
  EXPECT_EQ(lod.cpuCullingSetting.minDistance, 25);
  EXPECT_EQ(lod.gpuCullingSetting.budgetPerFrame, 5000);
  EXPECT_EQ(lod.gpuCullingSetting.shaderMidLodDistance, 100);
  EXPECT_TRUE(lod.analyze.off);
  EXPECT_FALSE(lod.useGPUDriven);
  const PipelineAnalyzeSetting& analyze = full->analyzeSetting.Get();
  EXPECT_EQ(analyze.luaMemorySetting.runCount, 50);
  // This range is missing from the text and keeps its defaults, while its neighbour memoryRange
  // was written in full.
  EXPECT_EQ(analyze.luaMemorySetting.precisionRange.min, 1000);
  EXPECT_EQ(analyze.luaMemorySetting.precisionRange.max, 100000);
  EXPECT_EQ(analyze.luaMemorySetting.memoryRange.max, 256);
  EXPECT_EQ(full->postProcessing.Get().scenePostProcessing, PostProcessingFlag::Bloom);
  // Flags may also be written as a plain number, here 20, instead of by name.
  EXPECT_EQ(static_cast<int>(full->postProcessing.Get().uiPostProcessing), 20);
  // Early Z takes the culling distances and the larger of each size.
  full->MarkDirty();
  const SizeSetting& z = full->clusterSetting.Get().earlyZ.sizeSetting;
  // The 10 written for early Z is overruled by the culling record, which leaves its near distance
  // at the default of 200. The far distance is the 900 written there.
  EXPECT_EQ(z.nearDistance, 200);
  EXPECT_EQ(z.farDistance, 900);
  // The larger of 40 from culling and 30 from early Z. For the far size, the 60 written for early
  // Z wins over the culling default.
  EXPECT_EQ(z.nearSize, 40);
  EXPECT_EQ(z.farSize, 60);
  EXPECT_TRUE(full->clusterSetting.Get().earlyZ.includeAlphaTest);

  Ref<LensFlareAsset> flare = As<LensFlareAsset>(Content::ReadData("flare.json", R"({
    "kind": "data", "type": "LensFlareAsset", "flareSprite": null, "fadeWithScale": true,
    "flareTexModel": "_1L2M8S", "spriteBlocks": [{"useLightColor": true, "index": 3,
      "block": [0, 0.5, 0.25, 0.25], "scale": 2, "offset": -1, "color": "#FF8000"}]})")
                                                     .get());
  ASSERT_TRUE(flare);
  EXPECT_EQ(flare->flareTexModel, FlareTexModel::_1L2M8S);
  // Fatal on a mismatch, because the lines after it index the first block.
  ASSERT_EQ(flare->spriteBlocks.size(), 1u);
  EXPECT_EQ(flare->spriteBlocks[0].block, Rect(0, 0.5f, 0.25f, 0.25f));
  EXPECT_EQ(flare->spriteBlocks[0].index, 3);
  // The flat names of older content are no fields.
  EXPECT_THROW(Content::ReadData("flat.json", R"({"kind": "data", "type": "QelRenderPipelineAsset",
    "clusterSetting": {"useEarlyZ": true}})"),
               ContentException);
}

TEST(ShadowSettings, SplitsAreClampedForTheCascadeOption) {
  // One row holds the splits before and after Update and the number of cascades that the option
  // stands for.
  struct Case {
    ShadowCascadesOption option;
    float in[3], out[3];
    int count;
  };
  // In the first row the second split, 10, stays; the first is cut from 20 to just below it and
  // the third from 60 to 50. Splits that the option does not use become 0. With a value that is no
  // known option the splits stay as they are and the count is 1.
  const Case cases[] = {
      {ShadowCascadesOption::FourCascades, {20, 10, 60}, {9.9f, 10, 50}, 4},
      {ShadowCascadesOption::FourCascades, {3.35f, 10, 23.35f}, {3.35f, 10, 23.35f}, 4},
      {ShadowCascadesOption::TwoCascades, {80, 5, 5}, {50, 0, 0}, 2},
      {ShadowCascadesOption::NoCascades, {7, 8, 9}, {1, 0, 0}, 1},
      {static_cast<ShadowCascadesOption>(9), {7, 8, 9}, {7, 8, 9}, 1},
  };
  for (const Case& c : cases) {
    PipelineShadowSetting s;
    s.shadowCascades = c.option;
    s.csSplit1 = c.in[0];
    s.csSplit2 = c.in[1];
    s.csSplit3 = c.in[2];
    // Built without a pipeline asset, so Update has to work from the record's own fields.
    PipelineContext context(nullptr);
    s.Update(context);
    EXPECT_NEAR(s.csSplit1, c.out[0], 1e-4f);
    EXPECT_NEAR(s.csSplit2, c.out[1], 1e-4f);
    EXPECT_NEAR(s.csSplit3, c.out[2], 1e-4f);
    EXPECT_EQ(s.GetCascadesCount(), c.count);
  }
  // One cascade takes the whole atlas. Two and four both get tiles of 1024, since four such tiles
  // fill a 2048 square as two by two and two cascades cannot use anything larger.
  EXPECT_EQ(ShadowUtils::GetMaxTileResolutionInAtlas(2048, 2048, 1), 2048);
  EXPECT_EQ(ShadowUtils::GetMaxTileResolutionInAtlas(2048, 2048, 2), 1024);
  EXPECT_EQ(ShadowUtils::GetMaxTileResolutionInAtlas(2048, 2048, 4), 1024);
}

}  // namespace
}  // namespace render_test
