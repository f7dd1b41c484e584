// Shadows in each cascade, forward and in screen space, and the three ways of making the camera
// depth texture, judged by pixels and depth values read back.
#include "kesto/gfx/device/Capabilities.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "render/PipelineContext.h"
#include "render/RenderFixture.h"
#include "render/features/Features.h"
#include "render/passes/DepthMap.h"
#include "render/passes/MainShadowmap.h"

namespace render_test {
namespace {

class Shadows : public RenderTest {
 protected:
  static constexpr int kBig = 128;
  // Shadow receivers at view depths inside cascades 0 to 3 (splits at 2, 6 and 14 of 60), each
  // with a box of its own size floating two sizes in front of it.
  struct Caster {
    float depth, size;
  };
  static constexpr Caster kCasters[4] = {{1.5f, 0.15f}, {5, 0.5f}, {12, 1}, {40, 3}};

  void SetUp() override {
    RenderTest::SetUp();
    Graphics::Device().Resize(kBig, kBig);
    RenderSettings::Current().ambientProbe.Clear();
    camera = MakeCamera("MainCamera", {0, 0, 0}, 60);
    // The light falls away from the camera and 30 degrees down.
    sun = MakeLight(LightType::Directional, {0, 10, 0}, {30, 0, 0}, {1, 1, 1, 1});
    sun->shadows = LightShadows::Hard;
    for (const Caster& c : kCasters) {
      // Panels only receive: their rendering layers lack the shadow-caster bit.
      panels.push_back(Shape({0, -c.size, c.depth}, {6 * c.size, 6 * c.size, 1},
                             Lit({0.8f, 0.8f, 0.8f, 1}), PrimitiveType::Quad));
      MeshRenderer* box =
          Shape({0, 0, c.depth - 2 * c.size}, Vector3(c.size), Lit({0.8f, 0.8f, 0.8f, 1}));
      box->renderingLayerMask = RazEngine::kLayerDefault | RazEngine::kLayerShadowCaster;
    }
  }
  // On panel i: the centre of its box's shadow (two sizes behind, so tan 30 x 2 sizes lower),
  // and a lit point beside it.
  static Vector3 ShadowPoint(int i) { return {0, -1.1547f * kCasters[i].size, kCasters[i].depth}; }
  static Vector3 LitPoint(int i) {
    return {1.5f * kCasters[i].size, -1.1547f * kCasters[i].size, kCasters[i].depth};
  }
  Color32 At(const Image& img, Vector3 world) {
    Vector3 s = camera->WorldToScreenPoint(world);
    return img.At(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  void ExpectShadowsFallOnTheirPixels(const Image& img) {
    for (int i = 0; i < 4; ++i) {
      Color32 dark = At(img, ShadowPoint(i)), lit = At(img, LitPoint(i));
      EXPECT_GT(lit.r, 60) << "cascade " << i;
      EXPECT_LT(dark.r * 2, lit.r) << "cascade " << i;
    }
  }
  Camera* camera = nullptr;
  Light* sun = nullptr;
  std::vector<MeshRenderer*> panels;  // by cascade
};

TEST_F(Shadows, ABoxShadowFallsOnTheComputedPixelInEachOfFourCascades) {
  Image img = Frame();
  ExpectShadowsFallOnTheirPixels(img);
  // Each shadow lies in its own cascade: inside sphere i and in none before it.
  const auto& spheres = RazEngine::MainShadowmap::impl->csmData().cascadeSplitDistances;
  for (int i = 0; i < 4; ++i) {
    auto inside = [&](int c) {
      glm::vec4 s = spheres[static_cast<size_t>(c)];
      return glm::distance(glm::vec3(s), ShadowPoint(i)) < s.w;
    };
    EXPECT_TRUE(inside(i)) << "cascade " << i;
    for (int c = 0; c < i; ++c) EXPECT_FALSE(inside(c)) << "cascade " << i << " in " << c;
  }
  EXPECT_TRUE(ShaderGlobals::Keywords().IsEnabled("_MAIN_LIGHT_SHADOWS_CASCADE"));
  EXPECT_EQ(RazEngine::MainShadowmap::impl->shadowmap()->Height(), 2048);
}

// A renderer that receives no shadows skips the lookup. The nearest panel covers every point's
// pixel: unshadowed, it is as bright under its box as beside it. Hidden, the next panel shows
// there, and that one still receives while a farther panel is drawn without shadows.
TEST_F(Shadows, APanelThatReceivesNoShadowsIsDrawnUnshadowed) {
  panels[0]->receiveShadows = false;
  Image img = Frame();
  Color32 under = At(img, ShadowPoint(0)), beside = At(img, LitPoint(0));
  EXPECT_GT(beside.r, 60);
  EXPECT_NEAR(under.r, beside.r, 2);

  panels[0]->GetSceneObject()->SetActive(false);
  panels[2]->receiveShadows = false;
  img = Frame();
  under = At(img, ShadowPoint(1));
  beside = At(img, LitPoint(1));
  EXPECT_GT(beside.r, 60);
  EXPECT_LT(under.r * 2, beside.r);
}

TEST_F(Shadows, TheScreenSpacePathAgrees) {
  Shadow().useScreenShadow = true;
  Shadow().screenShadowIntensity = 1;
  Image img = Frame();
  ExpectShadowsFallOnTheirPixels(img);
  EXPECT_FALSE(ShaderGlobals::Keywords().IsEnabled("_MAIN_LIGHT_SHADOWS"));
  EXPECT_TRUE(ShaderGlobals::Keywords().IsEnabled("_MAIN_LIGHT_SHADOWS_SCREEN"));
}

// The runtime is a phone's: soft shadows get their four sample offsets, half a texel each way.
TEST_F(Shadows, SoftShadowsSetTheSizeAndTheFourHalfTexelOffsets) {
  Shadow().isSupportSoftShadow = true;
  sun->shadows = LightShadows::Soft;
  Image img = Frame();
  ExpectShadowsFallOnTheirPixels(img);
  const PropertySheet& g = ShaderGlobals::Values();
  const float w = static_cast<float>(RazEngine::MainShadowmap::impl->shadowmap()->Width());
  const float h = static_cast<float>(RazEngine::MainShadowmap::impl->shadowmap()->Height());
  const float u = 1 / w, v = 1 / h;
  EXPECT_EQ(g.GetVector(PropertyIds::Get("_MainLightShadowmapSize")), glm::vec4(u, v, w, h));
  const glm::vec4 offsets[4] = {
      {-u / 2, -v / 2, 0, 0}, {u / 2, -v / 2, 0, 0}, {-u / 2, v / 2, 0, 0}, {u / 2, v / 2, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    const int32_t id = PropertyIds::Get("_MainLightShadowOffset" + std::to_string(i));
    ASSERT_TRUE(g.Has(id)) << i;
    EXPECT_EQ(g.GetVector(id), offsets[i]) << i;
  }
  EXPECT_TRUE(ShaderGlobals::Keywords().IsEnabled("_SHADOWS_SOFT"));
}

TEST_F(Shadows, TwoCascadesRemakeTheAtlasAtHalfHeight) {
  Frame();
  Shadow().shadowCascades = RazEngine::ShadowCascadesOption::TwoCascades;
  Frame();
  EXPECT_EQ(RazEngine::MainShadowmap::impl->shadowmap()->Height(), 1024);
  const auto& slices = RazEngine::MainShadowmap::impl->csmData().slicesDatas;
  EXPECT_EQ(slices[1].offsetX, 1024);
  EXPECT_EQ(slices[1].resolution, 1024);
}

TEST_F(Shadows, AMainCameraThatIsNotFirstRendersNoShadows) {
  Camera* first = MakeCamera("Untagged");
  first->depth = -1;
  first->cullingMask = 0;
  Image img = Frame();
  EXPECT_FALSE(ShaderGlobals::Keywords().IsEnabled("_MAIN_LIGHT_SHADOWS"));
  EXPECT_EQ(RazEngine::MainShadowmap::impl->shadowmap(), nullptr);
  EXPECT_GT(At(img, ShadowPoint(2)).r, 60);
}

// Reads the camera depth texture back after the opaque part, one pixel a frame.
class DepthProbe : public RazEngine::IFeature {
 public:
  explicit DepthProbe(Shader* encode) : material(MakeRef<Material>(Ref<Shader>(encode))) {
    RenderTextureDescriptor d;
    d.width = d.height = 8;
    target = MakeRef<RenderTexture>(d);
  }
  void Execute(RazEngine::ProcessStep, RazEngine::PipelineContext&) override {}
  int32_t GetAttributeFlag(RazEngine::PipelineContext&) override { return 0; }
  void Execute(RazEngine::PassEvent, RazEngine::PipelineContext& context) override {
    Ref<CommandBuffer> cmd = CommandBufferPool::Get("DepthProbe");
    cmd->Blit(RazEngine::DepthMap::GetDepthmapIdentifier(context),
              RenderTargetIdentifier::Of(target.get()), material.get(), 0);
    cmd->Execute();
    CommandBufferPool::Release(std::move(cmd));
    Image img = target->ReadPixels();
    Color32 c = img.At(4, 4);
    depth = (c.r + c.g / 255.0) / 255.0;
    RazEngine::RenderTarget::Instance().RevertRenderTarget(context);
  }
  Ref<Material> material;
  Ref<RenderTexture> target;
  double depth = -1;
};

const char* kEncode = R"(@shader Test/EncodeDepth
@property _MainTex texture white
@pass Encode
@cull Off
@ztest Always
@zwrite Off
@vertex
out vec2 uv;
void main() { uv = kesto_UV0; gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
in vec2 uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
  float d = texture(_MainTex, uv).r * 255.0;
  fragColor = vec4(floor(d) / 255.0, fract(d), 0.0, 1.0);
}
)";

struct DepthPath {
  const char* name;
  RazEngine::DepthMapOption option;
  int32_t gpuDriven;
};

class DepthPaths : public RenderTest, public testing::WithParamInterface<DepthPath> {};

TEST_P(DepthPaths, MatchComputedDepth) {
  if (GetParam().gpuDriven && !GpuCapabilities::Get().supportsCompute) GTEST_SKIP();
  asset->depthmap = GetParam().option;
  asset->gpuDrivenFlag = GetParam().gpuDriven;
  MakeCamera();
  Shape({0, 0, 10}, {40, 40, 1}, Unlit({1, 1, 1, 1}), PrimitiveType::Quad);
  Ref<Shader> encode = Shader::Parse(kEncode, "encode.shader");
  DepthProbe probe(encode.get());
  RazEngine::Features::Instance().AddFeature(&probe, RazEngine::kTagMainCamera,
                                             RazEngine::PassEvent::AfterRenderingOpaques, false,
                                             nullptr, true);
  Frame();
  RazEngine::Features::Instance().RemoveFeature(&probe);
  // A plane at view depth 10, near 0.5 and far 100, in window depth.
  const double n = 0.5, f = 100, z = 10;
  const double expected = 0.5 * ((f + n) / (f - n) - 2 * f * n / ((f - n) * z)) + 0.5;
  EXPECT_NEAR(probe.depth, expected, 1e-3) << GetParam().name;
  if (GetParam().gpuDriven)
    EXPECT_NE(RazEngine::DepthMap::impl->gpuDepthMap(), nullptr);
  else
    EXPECT_EQ(RazEngine::DepthMap::impl->gpuDepthMap(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    All, DepthPaths,
    testing::Values(DepthPath{"pre-draw", RazEngine::DepthMapOption::PerDraw, 0},
                    DepthPath{"copy by blit", RazEngine::DepthMapOption::DelayBlit, 0},
                    DepthPath{"copy by compute", RazEngine::DepthMapOption::DelayBlit,
                              RazEngine::kGpuGenDepthMap}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& c : n)
        if (c == ' ' || c == '-') c = '_';
      return n;
    });

}  // namespace
}  // namespace render_test
