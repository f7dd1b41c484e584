// Command buffers: ordered globals and keywords, temporary and pooled targets, blits, depth and
// comparison sampling, instanced draws and read-back.
#include <epoxy/gl.h>

#include "kesto/gfx/GfxTestSupport.h"
#include "kesto/gfx/device/Capabilities.h"
#include "kesto/gfx/device/GpuDraw.h"
#include "kesto/gfx/device/GpuObjects.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/gfx/shaders/Material.h"

namespace gfx_test {

namespace {

// Records work into command buffers, runs it with Execute and judges it by pixels read back,
// counters or exceptions. A test that goes on with the same buffer calls Clear before it records
// the next batch to run. Global shader values, keywords and temporary targets live outside the
// buffers and outlast Execute, so the fixture drops them after each test.
const char* kTinted = R"(@shader Test/Tinted
@keywords _BLUE
@pass P
@ztest Always
@cull Off
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
uniform vec4 _Tint;
out vec4 fragColor;
void main() {
#ifdef _BLUE
  fragColor = vec4(0, 0, 1, 1);
#else
  fragColor = _Tint;
#endif
}
)";

// The view maps x and y from -1 to 1 onto the 64 pixels of the screen, so a quad at x = -0.5 is
// centred on pixel (-0.5 + 1) * 32 = 16. The expected pixels below are worked out this way.
class GfxBufferTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    // With no camera target set, CameraTarget() stands for the screen, which is what ReadScreen
    // reads back.
    RenderTargets::SetCameraTarget(nullptr);
    OrthoView();
    quad = Mesh::CreatePrimitive(PrimitiveType::Quad);
  }
  // A keyword left on would reach the next test: with _BLUE still enabled, the yellow quads of the
  // instancing test would come out blue.
  void TearDown() override {
    RenderTargets::ReleaseAllTemporaries();
    ShaderGlobals::Reset();
  }
  Ref<Mesh> quad;
};

// Looked up during static initialisation, so PropertyIds::Get has to work before any fixture has
// run.
const int32_t kTint = PropertyIds::Get("_Tint");

}  // namespace

TEST_F(GfxBufferTest, GlobalsAndKeywordsTakeEffectInOrderAndLast) {
  Ref<Material> m = MakeRef<Material>(Shader::Parse(kTinted, "test/tinted.shader"));
  Ref<CommandBuffer> cb = CommandBufferPool::Get("ordered");
  cb->SetRenderTarget(RenderTargetIdentifier::CameraTarget());
  cb->ClearRenderTarget(true, true, {0, 0, 0, 1});
  // The shader declares no _Tint property and the material sets none, so each draw takes the
  // global value current at its place in the buffer. If both colours were applied before the
  // draws, the left quad would be green as well.
  cb->SetGlobalColor(kTint, {1, 0, 0, 1});
  cb->DrawMesh(quad.get(), At(-0.5f, 0, 5), m.get());
  cb->SetGlobalColor(kTint, {0, 1, 0, 1});
  cb->DrawMesh(quad.get(), At(0.5f, 0, 5), m.get());
  cb->EnableShaderKeyword("_BLUE");
  // A scale of 0.25 at y = 0.5 covers y from 0.375 to 0.625, which is pixels 44 to 51, so the
  // probe at (32, 48) falls inside it.
  cb->DrawMesh(quad.get(), At(0, 0.5f, 5, 0.25f), m.get());
  cb->Execute();
  Image img = Graphics::ReadScreen();
  ExpectPixels(img, {{16, 32, Color32(255, 0, 0, 255)},
                     {48, 32, Color32(0, 255, 0, 255)},
                     {32, 48, Color32(0, 0, 255, 255)}});
  // What the buffer left set holds for later draws (the next camera's, say).
  EXPECT_TRUE(ShaderGlobals::Keywords().IsEnabled("_BLUE"));
  EXPECT_EQ(ShaderGlobals::Values().GetVector(kTint), glm::vec4(0, 1, 0, 1));
  // A buffer back from the pool is empty and reused.
  CommandBuffer* raw = cb.get();
  CommandBufferPool::Release(std::move(cb));
  Ref<CommandBuffer> again = CommandBufferPool::Get("again");
  // The address is only compared, which shows that the pool handed out the same object. The two
  // checks after it show that the old commands are gone and the name is the new one.
  EXPECT_EQ(again.get(), raw);
  EXPECT_EQ(again->CommandCount(), 0);
  EXPECT_EQ(again->Name(), "again");
}

TEST_F(GfxBufferTest, BlitsReadMainTexRunEveryPassAndMayReadTheCameraTarget) {
  // The two passes write 1.0 through different colour masks, so the channels that change tell
  // which passes ran.
  Ref<Material> channels = MakeRef<Material>(Shader::Parse(R"(@shader Test/Channels
@pass Red
@colormask R
@ztest Always
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
@pass Green
@colormask G
@ztest Always
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)",
                                                           "test/channels.shader"));
  const int32_t temp = PropertyIds::Get("_Temp");
  Ref<CommandBuffer> cb = MakeRef<CommandBuffer>("blits");
  // The screen, cleared blue, copied into a temporary through "_MainTex".
  cb->SetRenderTarget(RenderTargetIdentifier::CameraTarget());
  cb->ClearRenderTarget(true, true, {0, 0, 1, 1});
  cb->GetTemporaryRT(temp, {.width = 16, .height = 16});
  cb->Blit(RenderTargetIdentifier::CameraTarget(), RenderTargetIdentifier::Temporary(temp));
  cb->Execute();
  // This is a borrowed pointer. It is used up to the buffer that records ReleaseTemporaryRT and
  // not after that.
  RenderTexture* rt = RenderTargets::Resolve(RenderTargetIdentifier::Temporary(temp));
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->ReadPixels().At(8, 8), Color32(0, 0, 255, 255));
  // The temporary is also the global texture of its name.
  EXPECT_EQ(ShaderGlobals::Values().GetTexture(temp), rt);

  cb->Clear();
  cb->SetRenderTarget(RenderTargetIdentifier::Temporary(temp));
  // The first blit left blue and alpha at 255. Clearing to zero lets the channels that no pass
  // writes show up as 0.
  cb->ClearRenderTarget(false, true, {0, 0, 0, 0});
  // Pass -1 runs every pass: red and green both reach 255, while blue and alpha keep the cleared
  // 0. Running a single pass would leave one of the first two at 0.
  cb->Blit(RenderTargetIdentifier::CameraTarget(), RenderTargetIdentifier::Temporary(temp),
           channels.get(), -1);
  cb->Execute();
  EXPECT_EQ(rt->ReadPixels().At(3, 3), Color32(255, 255, 0, 0));
  cb->Clear();
  cb->SetRenderTarget(RenderTargetIdentifier::Temporary(temp));
  cb->ClearRenderTarget(false, true, {0, 0, 0, 0});
  // Index 1 selects the second pass alone, so red stays at the cleared 0.
  cb->Blit(RenderTargetIdentifier::CameraTarget(), RenderTargetIdentifier::Temporary(temp),
           channels.get(), 1);
  cb->Execute();
  EXPECT_EQ(rt->ReadPixels().At(3, 3), Color32(0, 255, 0, 0));

  // A copy keeps the pixels exactly.
  Ref<RenderTexture> same =
      MakeRef<RenderTexture>(RenderTextureDescriptor{.width = 16, .height = 16});
  cb->Clear();
  // The whole pixel arrays are compared afterwards, so source and destination need the same size
  // and the alpha of 0 has to survive the copy too.
  cb->CopyTexture(RenderTargetIdentifier::Temporary(temp), RenderTargetIdentifier::Of(same.get()));
  cb->Execute();
  EXPECT_EQ(same->ReadPixels().rgba, rt->ReadPixels().rgba);

  // A temporary blitted onto the screen covers all of it.
  cb->Clear();
  cb->Blit(RenderTargetIdentifier::Temporary(temp), RenderTargetIdentifier::CameraTarget());
  // The release is recorded after the blit because commands run in order and the blit still needs
  // the target as its source. The count of 0 at the end depends on this command.
  cb->ReleaseTemporaryRT(temp);
  cb->Execute();
  Image screen = Graphics::ReadScreen();
  // Opposite corners show that the 16x16 source is stretched over the full 64x64 screen. An alpha
  // of 0 arriving unchanged shows that the blit overwrites instead of blending.
  EXPECT_EQ(screen.At(0, 0), Color32(0, 255, 0, 0));
  EXPECT_EQ(screen.At(63, 63), Color32(0, 255, 0, 0));
  EXPECT_EQ(RenderTargets::TemporaryCount(), 0);
}

TEST_F(GfxBufferTest, ADontCareLoadKeepsWhatTheTargetHeld) {
  Ref<RenderTexture> rt = MakeRef<RenderTexture>(RenderTextureDescriptor{.width = 8, .height = 8});
  Ref<CommandBuffer> cb = MakeRef<CommandBuffer>();
  cb->SetRenderTarget(RenderTargetIdentifier::Of(rt.get()));
  cb->ClearRenderTarget(false, true, {1, 0, 0, 1});
  cb->SetRenderTarget(RenderTargetIdentifier::CameraTarget());
  // Nothing is drawn during this second binding, so the pixel reads red only if neither DontCare
  // action clears or discards the contents.
  cb->SetRenderTarget(RenderTargetIdentifier::Of(rt.get()), RenderBufferLoadAction::DontCare,
                      RenderBufferStoreAction::DontCare);
  cb->SetRenderTarget(RenderTargetIdentifier::CameraTarget());
  cb->Execute();
  EXPECT_EQ(rt->ReadPixels().At(4, 4), Color32(255, 0, 0, 255));
}

TEST_F(GfxBufferTest, DepthTexturesSampleAsValuesAndAsComparisons) {
  Ref<Material> writer = MakeRef<Material>(Shader::Parse(R"(@shader Test/DepthWrite
@pass P
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)",
                                                         "test/depthwrite.shader"));
  Ref<Material> reader = MakeRef<Material>(Shader::Parse(R"(@shader Test/DepthRead
@pass P
@ztest Always
@vertex
out vec2 uv;
void main() { uv = kesto_UV0; gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
in vec2 uv;
uniform sampler2D _Depth;
uniform sampler2DShadow _Shadow;
uniform float _Ref;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(_Depth, uv).r, texture(_Shadow, vec3(uv, _Ref)), 0.0, 1.0);
}
)",
                                                         "test/depthread.shader"));
  // Two targets get the same depth because GL leaves the result undefined when a plain sampler
  // reads a texture with comparison on, or a shadow sampler reads one with it off.
  Ref<RenderTexture> plain = MakeRef<RenderTexture>(RenderTextureDescriptor{
      .width = 16, .height = 16, .colorFormat = RenderTextureFormat::Depth, .depthBufferBits = 24});
  Ref<RenderTexture> compared =
      MakeRef<RenderTexture>(RenderTextureDescriptor{.width = 16,
                                                     .height = 16,
                                                     .colorFormat = RenderTextureFormat::Depth,
                                                     .depthBufferBits = 24,
                                                     .shadowSampling = true});
  Ref<CommandBuffer> cb = MakeRef<CommandBuffer>();
  for (RenderTexture* t : {plain.get(), compared.get()}) {
    cb->SetRenderTarget(RenderTargetIdentifier::Of(t));
    // Only depth is cleared, since these targets have a depth format and no colour to clear.
    cb->ClearRenderTarget(true, false, {});
    // Covers the whole target at z = 5: depth (5 - 0.1) / (10 - 0.1) = 0.495.
    cb->DrawMesh(quad.get(), At(0, 0, 5, 2), writer.get());
  }
  cb->Execute();
  reader->SetTexture("_Depth", plain);
  reader->SetTexture("_Shadow", compared);
  // The references lie well to either side of the stored 0.495, so rounding in the depth buffer
  // cannot change the outcome.
  for (float ref : {0.3f, 0.7f}) {
    reader->SetFloat("_Ref", ref);
    cb->Clear();
    // The blit serves only to cover the screen with the reader's output; the shader samples its
    // own _Depth and _Shadow and not the source passed here.
    cb->Blit(RenderTargetIdentifier::Of(plain.get()), RenderTargetIdentifier::CameraTarget(),
             reader.get(), 0);
    cb->Execute();
    Color32 c = Graphics::ReadScreen().At(32, 32);
    // Red is the stored depth as a plain value, 0.495 * 255 = 126.2. Green is the comparison: 0.3
    // is not beyond 0.495 and gives 1, while 0.7 is and gives 0.
    EXPECT_NEAR(c.r, 126, 1);
    EXPECT_EQ(c.g, ref < 0.495f ? 255 : 0) << ref;
  }
}

TEST_F(GfxBufferTest, InstancedDrawsDrawEveryCopyInOneCall) {
  Ref<Material> m = MakeRef<Material>(Shader::Parse(kTinted, "test/tinted2.shader"));
  ShaderGlobals::Values().SetVector(kTint, {1, 1, 0, 1});
  // 40 quads of 0.2 in a grid of 8 columns and 5 rows, 0.25 apart: 8 pixels apart.
  std::vector<glm::mat4> matrices;
  // For i = 39 the column is 7 and the row 4, so x = -0.875 + 1.75 = 0.875 and y = -0.875 + 1 =
  // 0.125, which is pixel (60, 36).
  for (int i = 0; i < 40; ++i)
    matrices.push_back(At(-0.875f + (i % 8) * 0.25f, -0.875f + (i / 8) * 0.25f, 5, 0.2f));
  Ref<CommandBuffer> cb = MakeRef<CommandBuffer>();
  cb->SetRenderTarget(RenderTargetIdentifier::CameraTarget());
  cb->ClearRenderTarget(true, true, {0, 0, 0, 1});
  cb->DrawMeshInstanced(quad.get(), 0, m.get(), 0, matrices);
  // The counter is a running total, so it is sampled just before Execute and compared as a
  // difference.
  int64_t draws = GpuDraw::Stats().draws;
  cb->Execute();
  EXPECT_EQ(GpuDraw::Stats().draws - draws, 1);
  Image img = Graphics::ReadScreen();
  // Quad i is centred on pixel (4 + 8 * (i % 8), 4 + 8 * (i / 8)); the rows past 5 are empty.
  EXPECT_EQ(img.At(4, 4), Color32(255, 255, 0, 255));
  EXPECT_EQ(img.At(60, 36), Color32(255, 255, 0, 255));  // the 40th
  // Each quad reaches 3.2 pixels from its centre. The first ends at 7.2 and the second starts at
  // 8.8, so the centre of pixel 8, at 8.5, lies in the gap.
  EXPECT_EQ(img.At(8, 4), Color32(0, 0, 0, 255));
  EXPECT_EQ(img.At(60, 44), Color32(0, 0, 0, 255));
  // The size limit is enforced while recording, before any Execute: 40 matrices are accepted and
  // 1024 throw.
  std::vector<glm::mat4> tooMany(1024);
  EXPECT_THROW(cb->DrawMeshInstanced(quad.get(), 0, m.get(), 0, tooMany), ArgumentException);
}

TEST_F(GfxBufferTest, PooledTargetsAreReusedAndFreedWhenUnused) {
  RenderTextureDescriptor desc{.width = 8, .height = 8, .depthBufferBits = 24};
  // The baselines below are taken after this flush. Otherwise targets pooled by earlier tests
  // could be freed during the later EndFrame calls and upset both counts.
  for (int i = 0; i < 4; ++i) RenderTargets::EndFrame();  // what earlier tests left is freed
  int64_t objects = GpuObjects::LiveTotal();
  int pooled = RenderTargets::PooledCount();
  Ref<RenderTexture> a = RenderTargets::GetPooled(desc);
  a->Create();
  RenderTexture* raw = a.get();
  RenderTargets::ReleasePooled(a);
  // Dropping the test's own reference leaves the pool to keep the target alive until it is asked
  // for again.
  a = nullptr;
  // The returned reference ends with this statement, so the release through the raw pointer on the
  // next line relies on the pool still holding the target.
  EXPECT_EQ(RenderTargets::GetPooled(desc).get(), raw);
  RenderTargets::ReleasePooled(raw);
  for (int i = 0; i < 4; ++i) RenderTargets::EndFrame();
  EXPECT_EQ(RenderTargets::PooledCount(), pooled);
  EXPECT_EQ(GpuObjects::LiveTotal(), objects);
}

TEST_F(GfxBufferTest, TargetFormatsHoldWhatIsDrawnAndPairsShareADepth) {
  // The expected colours follow from what a format can store. Green in RGB565 has 6 bits: 0.5 * 63
  // rounds to 32, which reads back as 32 * 255 / 63 = 130. R8 has only red, so green and blue read
  // as 0 and alpha as 255.
  struct Case {
    RenderTextureFormat format;
    Color32 expect;
  } cases[] = {
      {RenderTextureFormat::ARGB32, {255, 128, 0, 255}},
      {RenderTextureFormat::Default, {255, 128, 0, 255}},
      {RenderTextureFormat::RGB565, {255, 130, 0, 255}},
      {RenderTextureFormat::R8, {255, 0, 0, 255}},
  };
  Ref<CommandBuffer> cb = MakeRef<CommandBuffer>();
  for (const Case& c : cases) {
    EXPECT_TRUE(SupportsRenderTextureFormat(c.format));
    Ref<RenderTexture> rt = MakeRef<RenderTexture>(
        RenderTextureDescriptor{.width = 4, .height = 4, .colorFormat = c.format});
    cb->Clear();
    cb->SetRenderTarget(RenderTargetIdentifier::Of(rt.get()));
    cb->ClearRenderTarget(false, true, {1, 0.5f, 0, 1});
    cb->Execute();
    EXPECT_TRUE(Near(rt->ReadPixels().At(1, 1), c.expect, 4)) << int(c.format);
  }
  // Float targets depend on the device, so the answer has to agree with the capability flag and is
  // not required to be true.
  EXPECT_EQ(SupportsRenderTextureFormat(RenderTextureFormat::DefaultHDR),
            GpuCapabilities::Get().supportsFloatTargets);
  // The descriptor does not ask for shadow sampling; the Shadowmap format has to turn it on by
  // itself.
  EXPECT_TRUE(RenderTexture({.width = 2,
                             .height = 2,
                             .colorFormat = RenderTextureFormat::Shadowmap,
                             .depthBufferBits = 16})
                  .Descriptor()
                  .shadowSampling);

  // Colour of one target with the depth of another: a far quad fails the depth test against
  // the depth the other target holds.
  Ref<Material> m = MakeRef<Material>(Shader::Parse(R"(@shader Test/Near
@pass P
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
out vec4 fragColor;
void main() { fragColor = vec4(0, 1, 0, 1); }
)",
                                                    "test/near.shader"));
  Ref<RenderTexture> color =
      MakeRef<RenderTexture>(RenderTextureDescriptor{.width = 8, .height = 8});
  Ref<RenderTexture> depth = MakeRef<RenderTexture>(RenderTextureDescriptor{
      .width = 8, .height = 8, .colorFormat = RenderTextureFormat::Depth, .depthBufferBits = 24});
  cb->Clear();
  cb->SetRenderTarget(RenderTargetIdentifier::Of(depth.get()));
  cb->ClearRenderTarget(true, false, {}, 0.2f);  // nearer than the quad's 0.495
  // Load keeps the 0.2 just cleared into the depth target. The colour can be DontCare because the
  // next command clears it.
  cb->SetRenderTarget(RenderTargetIdentifier::Of(color.get()), RenderBufferLoadAction::DontCare,
                      RenderBufferStoreAction::Store, RenderTargetIdentifier::Of(depth.get()),
                      RenderBufferLoadAction::Load, RenderBufferStoreAction::Store);
  // This must leave depth alone: a depth clear to the default would let the quad at 0.495 pass the
  // test.
  cb->ClearRenderTarget(false, true, {0, 0, 0, 1});
  cb->DrawMesh(quad.get(), At(0, 0, 5, 2), m.get());
  cb->Execute();
  EXPECT_EQ(color->ReadPixels().At(4, 4), Color32(0, 0, 0, 255));
  GLfloat clearDepth = 0;
  // The clear depth is state of the whole GL context, so the buffer has to put back the default of
  // 1 after its clear to 0.2.
  glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
  EXPECT_EQ(clearDepth, 1.0f) << "a clear outside the buffer would clear to the near depth";
  cb->Clear();
  // Without a depth attachment GL passes every fragment. The draw that failed before now succeeds,
  // which shows that the black came from the shared depth.
  cb->SetRenderTarget(RenderTargetIdentifier::Of(color.get()));  // its own depth: none
  cb->DrawMesh(quad.get(), At(0, 0, 5, 2), m.get());
  cb->Execute();
  EXPECT_EQ(color->ReadPixels().At(4, 4), Color32(0, 255, 0, 255));
}

// This runs without the fixture, since both errors are raised while recording or constructing,
// before anything is executed. Beside the zero width, a depth of 8 bits is refused, whereas 16 and
// 24 are accepted elsewhere in these tests.
TEST(GfxTargets, TemporariesNeedASizeAndColourDepthPairsMustFit) {
  Ref<CommandBuffer> cb = MakeRef<CommandBuffer>();
  EXPECT_THROW(cb->GetTemporaryRT(PropertyIds::Get("_Zero"), {.width = 0, .height = 4}),
               ArgumentOutOfRangeException);
  EXPECT_THROW(
      RenderTexture(RenderTextureDescriptor{.width = 4, .height = 4, .depthBufferBits = 8}),
      ArgumentOutOfRangeException);
}

}  // namespace gfx_test
