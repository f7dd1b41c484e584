// Shadows and cascades, probe light and lightmaps, quality values and compute, in pixels.
#include <epoxy/gl.h>

#include <cstring>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "kesto/base/Shutdown.h"
#include "kesto/gfx/GfxTestSupport.h"
#include "kesto/gfx/device/Capabilities.h"
#include "kesto/gfx/device/GpuDraw.h"
#include "kesto/gfx/lighting/LightingData.h"
#include "kesto/gfx/lighting/Shadows.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/gfx/pipeline/QualitySettings.h"
#include "kesto/gfx/pipeline/RenderContext.h"
#include "kesto/gfx/shaders/ComputeShader.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace gfx_test {

namespace {

// Both passes are drawn with one material: the light mode tag picks Caster for the shadow map and
// Forward for the screen. The sampler compares depths, so a lit texel reads 1 and a shaded one 0.
// The 0.002 taken off the depth keeps a surface from shadowing itself through rounding. There is
// no divide by w, which holds for a directional light because its projection is orthographic and w
// stays 1.
const char* kReceiver = R"(@shader Test/Receiver
@pass Forward
@lightmode Forward
@vertex
uniform mat4 _WorldToShadow;
out vec4 shadowCoord;
void main() {
  vec4 world = kesto_ObjectToWorld * vec4(kesto_Position, 1.0);
  shadowCoord = _WorldToShadow * world;
  gl_Position = kesto_MatrixVP * world;
}
@fragment
in vec4 shadowCoord;
uniform sampler2DShadow _ShadowMap;
out vec4 fragColor;
void main() {
  float lit = texture(_ShadowMap, shadowCoord.xyz - vec3(0.0, 0.0, 0.002));
  fragColor = vec4(lit, lit, lit, 1.0);
}
@pass Caster
@lightmode ShadowCaster
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
void main() {}
)";

// Shows one light source at a time: the lightmap sample when LIGHTMAP_ON is set, otherwise the
// probe light for a normal facing -Z. The text has no @keywords line; the test that uses it
// inserts one before parsing.
const char* kProbe = R"(@shader Test/Probe
@pass Forward
@lightmode Forward
@vertex
out vec2 uv;
void main() { uv = kesto_UV0; gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
in vec2 uv;
#ifdef LIGHTMAP_ON
uniform sampler2D kesto_Lightmap;
#endif
out vec4 fragColor;
void main() {
#ifdef LIGHTMAP_ON
  fragColor = texture(kesto_Lightmap, uv * kesto_LightmapST.xy + kesto_LightmapST.zw);
#else
  fragColor = vec4(kesto_ShadeSH(vec3(0.0, 0.0, -1.0)), 1.0);
#endif
}
)";

// Gives the lighting tests an empty scene to fill, so the lights and renderers found by culling
// are the ones a test made itself.
class GfxLightTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    // The name has to be registered before it can be loaded; the factory returns no objects.
    SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("empty");
  }
  // The sole step this fixture runs after a test. The probe, lightmap and quality tests leave
  // their shared lists filled and do no clean-up in their own bodies.
  void TearDown() override { Shutdown::Run(); }

  // Builds a drawable object from a primitive and a shared material. The returned pointer owns
  // nothing and the local handle ends with the call, so callers rely on the object living on while
  // they use the renderer.
  MeshRenderer* Object(PrimitiveType type, Vector3 at, Vector3 scale, Ref<Material> m) {
    auto o = SceneObject::Create("object");
    o->GetTransform()->SetPosition(at);
    o->GetTransform()->SetLocalScale(scale);
    o->AddComponent<MeshFilter>()->mesh = Mesh::CreatePrimitive(type);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(m));
    return r;
  }
};

}  // namespace

// Draws depth from the sun into a map, then the scene from the camera with that map, and checks
// one ground pixel inside the shadow and one beyond it.
TEST_F(GfxLightTest, ABoxShadowFallsOnTheComputedPixelOfTheGround) {
  auto camObject = SceneObject::Create("camera");
  camObject->GetTransform()->SetPosition({0, 6, -6});
  camObject->GetTransform()->SetEulerAngles({45, 0, 0});  // looks down at the origin
  auto* cam = camObject->AddComponent<Camera>();
  cam->farClipPlane = 50;
  auto sunObject = SceneObject::Create("sun");
  sunObject->GetTransform()->SetEulerAngles({45, 90, 0});  // down at 45 degrees, towards +X
  auto* sun = sunObject->AddComponent<Light>();
  sun->type = LightType::Directional;
  Ref<Material> m = MakeRef<Material>(Shader::Parse(kReceiver, "test/receiver.shader"));
  MeshRenderer* ground = Object(PrimitiveType::Plane, {0, 0, 0}, {1, 1, 1}, m);
  // With casting off, the box is the one caster left, which the draw count below relies on.
  ground->shadowCastingMode = ShadowCastingMode::Off;
  Object(PrimitiveType::Cube, {0, 1, 0}, {1, 1, 1}, m);

  CullingParameters params;
  ASSERT_TRUE(CullingParameters::FromCamera(*cam, params));
  // Set after FromCamera has filled the parameters and before Cull reads them.
  params.shadowDistance = 20;
  CullingResults culling;
  RenderContext ctx;
  ctx.Cull(params, culling);
  // With exactly one visible light, index 0 in the calls below must be the sun.
  ASSERT_EQ(culling.visibleLights.size(), 1u);
  glm::mat4 view, proj;
  ShadowSplitData split;
  // Light 0, cascade 0 of 1. A single cascade has no inner borders, so the ratios are left empty;
  // 256 is the size of the map created next.
  ASSERT_TRUE(ComputeDirectionalShadowMatrices(culling, 0, 0, 1, {}, 256, 1, view, proj, split));

  // Depth alone is stored. Shadow sampling has to be on because the receiver reads the map through
  // a sampler2DShadow, whose result is undefined in GL without depth comparison.
  Ref<RenderTexture> map =
      MakeRef<RenderTexture>(RenderTextureDescriptor{.width = 256,
                                                     .height = 256,
                                                     .colorFormat = RenderTextureFormat::Depth,
                                                     .depthBufferBits = 24,
                                                     .shadowSampling = true});
  Ref<CommandBuffer> cb = MakeRef<CommandBuffer>("shadows");
  cb->SetRenderTarget(RenderTargetIdentifier::Of(map.get()));
  cb->ClearRenderTarget(true, false, {});
  cb->SetViewProjectionMatrices(view, proj);
  // Runs before DrawShadows so that the map is bound and cleared and the light's matrices are in
  // place when the casters are drawn.
  ctx.ExecuteCommandBuffer(*cb);
  ShadowDrawingSettings shadows{&culling, 0, split};
  int64_t before = ctx.DrawCount();
  ctx.DrawShadows(shadows);
  EXPECT_EQ(ctx.DrawCount() - before, 1);  // the box; the ground casts nothing

  // Clip space to texture space, then the light's matrices.
  glm::mat4 bias =
      glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
  // The matrix must use the same view and projection the map was drawn with. The scale applies
  // first, then the shift: -1 becomes -0.5 + 0.5 = 0, and 1 becomes 0.5 + 0.5 = 1.
  ShaderGlobals::Values().SetMatrix(PropertyIds::Get("_WorldToShadow"), bias * proj * view);
  ShaderGlobals::Values().SetTexture(PropertyIds::Get("_ShadowMap"), map);
  // Puts the camera's matrices back in place of the light's, which the shadow pass had set.
  ctx.SetupCameraProperties(*cam);
  // The buffer is reused. Without this, executing it again would replay the shadow commands too,
  // clearing the finished map and restoring the light's matrices.
  cb->Clear();
  cb->SetRenderTarget(RenderTargetIdentifier::CameraTarget());
  cb->ClearRenderTarget(true, true, {0, 0, 1, 1});
  ctx.ExecuteCommandBuffer(*cb);
  ground->shadowCastingMode = ShadowCastingMode::Off;
  DrawingSettings draw(ShaderTags::Get("Forward"),
                       {kSortCommonOpaque, params.position, params.forward});
  ctx.DrawRenderers(culling, draw, FilteringSettings{});
  Image img = Graphics::ReadScreen();
  // The box's top is 1.5 up, so its shadow reaches 1.5 past its +X side: x from 0.5 to 2.
  Vector3 shade = cam->WorldToScreenPoint({1.2f, 0, 0});
  Vector3 sunlit = cam->WorldToScreenPoint({2.6f, 0, 0});
  // Going back towards the sun from x = 1.2, the ray is at x = 0.2 at height 1, inside the box.
  // From x = 2.6 it reaches the box's side, x = 0.5, at height 2.1, above the top at 1.5. Both
  // points lie well away from the shadow's edge at x = 2, so filtering cannot blur the result.
  EXPECT_EQ(img.At(int(shade.x), int(shade.y)).r, 0);
  EXPECT_EQ(img.At(int(sunlit.x), int(sunlit.y)).r, 255);
  // The globals are shared beyond this test and would otherwise still hold its shadow map and
  // matrix.
  ShaderGlobals::Reset();
}

// Checks each of four cascades against the middle of its own slice of the view. The camera is left
// unmoved, so the view runs along +Z from the origin.
TEST_F(GfxLightTest, CascadeSpheresHoldTheirSlicesAndGrowOutwards) {
  auto camObject = SceneObject::Create("camera");
  auto* cam = camObject->AddComponent<Camera>();
  cam->nearClipPlane = 0.3f;
  auto sunObject = SceneObject::Create("sun");
  sunObject->GetTransform()->SetEulerAngles({50, 30, 0});
  sunObject->AddComponent<Light>()->type = LightType::Directional;
  SceneObject::Create("lamp")->AddComponent<Light>();  // a point light, in view
  CullingParameters params;
  CullingParameters::FromCamera(*cam, params);
  params.shadowDistance = 40;
  CullingResults culling;
  CullingSystem::Cull(params, culling);
  // The loop asks for light 0 and the last check for light 1, so the sun has to come first in the
  // list.
  ASSERT_EQ(culling.visibleLights[0].type, LightType::Directional);
  // Slice borders as fractions of the shadow distance: with 40 they fall at 2.68, 8 and 18.68, and
  // the last slice ends at 40.
  Vector3 ratios(0.067f, 0.2f, 0.467f);
  float previous = 0;
  for (int c = 0; c < 4; ++c) {
    glm::mat4 view, proj;
    ShadowSplitData split;
    ASSERT_TRUE(
        ComputeDirectionalShadowMatrices(culling, 0, c, 4, ratios, 512, 2, view, proj, split));
    float radius = split.cullingSphere.w;
    // Strictly greater, and starting from 0, so the first radius must also be positive.
    EXPECT_GT(radius, previous);
    previous = radius;
    // The middle of the slice along the view is inside the sphere and inside the light's box.
    float from = c == 0 ? 0.3f : ratios[c - 1] * 40, to = c == 3 ? 40 : ratios[c] * 40;
    // The first slice starts at the near plane, giving a middle of (0.3 + 2.68) / 2 = 1.49; the
    // second gives (2.68 + 8) / 2 = 5.34.
    Vector3 mid(0, 0, (from + to) * 0.5f);
    EXPECT_LE(glm::length(mid - Vector3(split.cullingSphere)), radius);
    glm::vec4 clip = proj * view * glm::vec4(mid, 1);
    EXPECT_LE(std::abs(clip.x / clip.w), 1.0f);
    EXPECT_LE(std::abs(clip.z / clip.w), 1.0f);
  }
  // A point light has no cascades.
  glm::mat4 view, proj;
  ShadowSplitData split;
  EXPECT_FALSE(ComputeDirectionalShadowMatrices(culling, 1, 0, 1, {}, 512, 2, view, proj, split));
}

// Draws two quads with one shader side by side, the left lit by a probe and the right by its part
// of a lightmap.
TEST_F(GfxLightTest, RenderersGetProbeLightOrTheirLightmap) {
  auto camObject = SceneObject::Create("camera");
  auto* cam = camObject->AddComponent<Camera>();
  cam->orthographic = true;
  // The view reaches 1 unit each way, so quads centred at x = -0.5 and 0.5 sit a quarter and three
  // quarters across: columns 16 and 48 of 64.
  cam->orthographicSize = 1;
  // Inserts the keyword line ahead of the first @pass. The search and the insertion work on
  // separate copies, so kProbe itself stays unchanged.
  Ref<Shader> s = Shader::Parse(
      std::string(kProbe).insert(std::string(kProbe).find("@pass"), "@keywords LIGHTMAP_ON\n"),
      "test/probe.shader");
  Ref<Material> probeLit = MakeRef<Material>(s);
  Ref<Material> mapped = MakeRef<Material>(s);
  // The keyword is set per material, so the two quads use different variants of the same shader.
  mapped->EnableKeyword("LIGHTMAP_ON");
  MeshRenderer* left = Object(PrimitiveType::Quad, {-0.5f, 0, 5}, {1, 1, 1}, probeLit);
  MeshRenderer* right = Object(PrimitiveType::Quad, {0.5f, 0, 5}, {1, 1, 1}, mapped);
  (void)left;
  LightProbe probe;
  probe.position = {-0.5f, 0, 5};
  // Ambient light is the same from all directions, so the shader's -Z normal and the +Y lookup at
  // the end must both give 0.5 and 0.25.
  probe.sh.AddAmbientLight({0.5f, 0.25f, 0, 1});
  LightingData::Probes().push_back(probe);
  Ref<Texture2D> lightmap = MakeRef<Texture2D>(2, 1, false, true);
  lightmap->SetPixel(0, 0, {255, 0, 0, 255});
  lightmap->SetPixel(1, 0, {0, 255, 0, 255});
  lightmap->SetFilterMode(FilterMode::Point);
  lightmap->Apply();
  LightingData::Lightmaps().push_back(lightmap);
  right->lightmapIndex = 0;
  // At the middle of the quad u = 0.5 maps to 0.5 * 0.5 + 0.5 = 0.75, the centre of the second
  // texel.
  right->lightmapScaleOffset = {0.5f, 1, 0.5f, 0};  // the right half: green

  CullingParameters params;
  CullingParameters::FromCamera(*cam, params);
  CullingResults culling;
  RenderContext ctx;
  ctx.Cull(params, culling);
  ctx.SetupCameraProperties(*cam);
  Ref<CommandBuffer> clear = MakeRef<CommandBuffer>("clear");
  clear->ClearRenderTarget(true, true, {0, 0, 0, 1});
  ctx.ExecuteCommandBuffer(*clear);
  DrawingSettings draw(ShaderTags::Get("Forward"),
                       {kSortCommonOpaque, params.position, params.forward});
  // Asks the draw to supply both kinds of per-object light, which the two shader variants read.
  draw.perObjectData = kPerObjectLightProbe | kPerObjectLightmaps;
  ctx.DrawRenderers(culling, draw, FilteringSettings{});
  Image img = Graphics::ReadScreen();
  // 0.5 * 255 = 127.5 and 0.25 * 255 = 63.75, hence 128 and 64 with a little room for rounding.
  EXPECT_TRUE(Near(img.At(16, 32), {128, 64, 0, 255}, 3));
  EXPECT_EQ(img.At(48, 32), Color32(0, 255, 0, 255));
  // The probe light itself, away from the GPU.
  Color c = LightingData::ProbeAt({0, 0, 0}).Evaluate({0, 1, 0});
  // The lookup was at the origin, not at the probe's own position: a lone probe lights other
  // places too.
  EXPECT_NEAR(c.r, 0.5f, 1e-3f);
  EXPECT_NEAR(c.g, 0.25f, 1e-3f);
}

// A 2x2 texture is stretched over the screen, so sampling would pick its full-size level by
// itself; a blended colour can come from the limit alone.
TEST_F(GfxLightTest, TheQualityTextureLimitDropsTheLargestMipLevels) {
  Ref<Shader> s = Shader::Parse(R"(@shader Test/Sample
@pass P
@vertex
out vec2 uv;
void main() { uv = kesto_UV0; gl_Position = vec4(kesto_Position.xy * 2.0, 0.0, 1.0); }
@fragment
in vec2 uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, uv); }
)",
                                "test/sample.shader");
  // The bottom row is red and the top row blue, so the 1x1 level below averages to about (128, 0,
  // 128).
  Ref<Texture2D> t = MakeRef<Texture2D>(2, 2, true, true);
  t->SetPixel(0, 0, {255, 0, 0, 255});
  t->SetPixel(1, 0, {255, 0, 0, 255});
  t->SetPixel(0, 1, {0, 0, 255, 255});
  t->SetPixel(1, 1, {0, 0, 255, 255});
  t->SetFilterMode(FilterMode::Point);
  t->Apply();
  Ref<Material> m = MakeRef<Material>(s);
  m->SetTexture("_MainTex", t);
  Ref<Mesh> quad = Mesh::CreatePrimitive(PrimitiveType::Quad);
  QualityLevel low;
  low.name = "Low";
  low.masterTextureLimit = 1;
  QualitySettings::SetLevels({QualityLevel{}, low});
  // Going back to level 0 shows that the limit can be lifted again and the full-size level is
  // still there.
  for (int level : {0, 1, 0}) {
    QualitySettings::SetQualityLevel(level);
    GpuDraw::InvalidateState();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GpuDraw::Draw(*quad, 0, glm::mat4(1), *m, 0);
    Color32 bottom = Graphics::ReadScreen().At(32, 8);
    if (level == 0)
      EXPECT_EQ(bottom, Color32(255, 0, 0, 255));
    else
      EXPECT_TRUE(Near(bottom, {128, 0, 128, 255})) << int(bottom.r);
  }
  // Two levels exist, so 2 is the first index out of range.
  EXPECT_THROW(QualitySettings::SetQualityLevel(2), ArgumentOutOfRangeException);
  EXPECT_EQ(QualitySettings::Levels()[1].name, "Low");
}

// Runs a kernel that writes index times scale, then checks that a dispatch is refused once compute
// is reported as missing.
TEST_F(GfxLightTest, ComputeKernelsRunWhereProbedAndRefuseWhereNot) {
  ASSERT_TRUE(GpuCapabilities::Get().supportsCompute);
  Ref<ComputeShader> cs = ComputeShader::Parse(R"(@compute Test/Fill
@kernel Fill
layout(local_size_x = 8) in;
layout(std430, binding = 1) buffer Values { int values[]; };
uniform int _Scale;
void main() { values[gl_GlobalInvocationID.x] = int(gl_GlobalInvocationID.x) * _Scale; }
)",
                                               "test/fill.compute");
  int kernel = cs->FindKernel("Fill");
  ASSERT_EQ(kernel, 0);
  uint32_t x = 0, y = 0, z = 0;
  ASSERT_TRUE(cs->GetKernelThreadGroupSizes(kernel, x, y, z));
  EXPECT_EQ(x, 8u);
  // Sixteen elements of 4 bytes, one for each invocation: 2 groups of 8. The std430 layout packs
  // the ints without padding, so the bytes can be copied straight into an int32_t array.
  Ref<ComputeBuffer> buffer = MakeRef<ComputeBuffer>(16, 4);
  cs->SetBuffer(kernel, "Values", buffer);
  cs->SetInt("_Scale", 3);
  Ref<CommandBuffer> cb = MakeRef<CommandBuffer>();
  cb->DispatchCompute(cs.get(), kernel, 2, 1, 1);
  cb->Execute();
  std::vector<uint8_t> bytes = buffer->GetData();
  int32_t values[16];
  std::memcpy(values, bytes.data(), sizeof values);
  EXPECT_EQ(values[0], 0);
  // The last invocation has index 15, and 15 * 3 = 45.
  EXPECT_EQ(values[15], 45);

  // Injects a changed copy of the capabilities. The shader is already parsed and has run, so the
  // refusal comes from the dispatch itself.
  Capabilities none = GpuCapabilities::Get();
  none.supportsCompute = false;
  GpuCapabilities::Inject(none);
  EXPECT_THROW(cs->Dispatch(kernel, 1, 1, 1), NotSupportedException);
  // Restores the real capabilities for later tests; a failed EXPECT does not return early, so this
  // line is still reached.
  GpuCapabilities::Reset();
}

}  // namespace gfx_test

namespace gfx_test {

// Fills three mip levels of one texture by a clear and two dispatches in a single command buffer,
// each in its own colour.
TEST_F(GfxLightTest, MipLevelsAreTargetsOfDrawsAndOfKernelsInRecordedOrder) {
  ASSERT_TRUE(SupportsRandomWriteFormat(RenderTextureFormat::ARGB32));
  EXPECT_FALSE(SupportsRandomWriteFormat(RenderTextureFormat::RHalf));
  // Three levels of 16, 8 and 4 pixels. Random write is needed because the kernel stores into the
  // texture as an image.
  Ref<RenderTexture> chain = MakeRef<RenderTexture>(RenderTextureDescriptor{
      .width = 16, .height = 16, .useMipMap = true, .mipCount = 3, .enableRandomWrite = true});
  chain->SetName("chain");
  EXPECT_EQ(chain->MipLevels(), 3);
  Ref<ComputeShader> cs = ComputeShader::Parse(R"(@compute Test/Level
@kernel Fill
layout(local_size_x = 4, local_size_y = 4) in;
layout(rgba8, binding = 0) uniform writeonly highp image2D _DestTex;
uniform vec4 _Params;
void main() { imageStore(_DestTex, ivec2(gl_GlobalInvocationID.xy), _Params); }
)",
                                               "test/level.compute");
  const int32_t dest = PropertyIds::Get("_DestTex"), params = PropertyIds::Get("_Params");
  Ref<CommandBuffer> cb = MakeRef<CommandBuffer>("levels");
  cb->SetRenderTarget(RenderTargetIdentifier::Of(chain.get()).Mip(1));
  cb->ClearRenderTarget(false, true, {0, 1, 0, 1});
  // The same parameters are set again before the second dispatch. Each dispatch has to see the
  // values recorded just ahead of it; if the last ones won, level 2 would not turn red.
  cb->SetComputeTextureParam(cs.get(), 0, dest, RenderTargetIdentifier::Of(chain.get()), 2);
  cb->SetComputeVectorParam(cs.get(), params, {1, 0, 0, 1});
  cb->DispatchCompute(cs.get(), 0, 1, 1, 1);  // level 2 is 4x4: one group
  cb->SetComputeTextureParam(cs.get(), 0, dest, RenderTargetIdentifier::Of(chain.get()), 0);
  cb->SetComputeVectorParam(cs.get(), params, {0, 0, 1, 1});
  // Level 0 is 16x16 and a group covers 4x4, so 4 by 4 groups are needed.
  cb->DispatchCompute(cs.get(), 0, 4, 4, 1);
  cb->Execute();
  Image l0 = chain->ReadPixels(0), l1 = chain->ReadPixels(1), l2 = chain->ReadPixels(2);
  EXPECT_EQ(l0.width, 16);
  // The far corner of each level is read, which shows that the fill reached the whole level. Level
  // 0 is written last, so the other colours also show that the lower levels were not rebuilt from
  // it.
  EXPECT_EQ(l0.At(15, 15), Color32(0, 0, 255, 255));
  EXPECT_EQ(l1.width, 8);
  EXPECT_EQ(l1.At(7, 7), Color32(0, 255, 0, 255));
  EXPECT_EQ(l2.width, 4);
  EXPECT_EQ(l2.At(3, 3), Color32(255, 0, 0, 255));
  // Valid levels are 0 to 2.
  EXPECT_THROW(chain->ReadPixels(3), ArgumentOutOfRangeException);
}

}  // namespace gfx_test
