/*
 * Builds the settings that draws are made with and carries out the culling, blits and keyword
 * changes around them. State travels through the PipelineContext: GetCullingResults fills its
 * culling results, and the sorting origin, the main light search and Draw all read them, so
 * culling has to come first for a camera. The blits record into the caller's command buffer and
 * also execute it, while SetKeyword uses a pooled buffer of its own. The full-screen quad is one
 * shared mesh, built on first use and dropped at shutdown.
 */
#include "render/passes/RenderPipelineUtil.h"

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/gfx/lighting/RenderSettings.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/QualitySettings.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/scene/Transform.h"
#include "render/PipelineContext.h"
#include "render/targets/RenderTarget.h"

namespace RazEngine {

using namespace KestoEngine;

// The function-local static delays the tag lookup to the first call, so nothing is registered
// while the program's globals are still being constructed; later calls return the stored id.
int32_t ShaderTagIds::RAZDefaultUnlit() {
  static const int32_t id = ShaderTags::Get("RAZDefaultUnlit");
  return id;
}
int32_t ShaderTagIds::DepthOnly() {
  static const int32_t id = ShaderTags::Get("DepthOnly");
  return id;
}
int32_t ShaderTagIds::DepthOnly_Mid() {
  static const int32_t id = ShaderTags::Get("DepthOnly_Mid");
  return id;
}
int32_t ShaderTagIds::BaseOnly() {
  static const int32_t id = ShaderTags::Get("BaseOnly");
  return id;
}
int32_t ShaderTagIds::Forward() {
  static const int32_t id = ShaderTags::Get("Forward");
  return id;
}
int32_t ShaderTagIds::Forward_Mid() {
  static const int32_t id = ShaderTags::Get("Forward_Mid");
  return id;
}

// Camera position and forward for sorting are taken from the last culling parameters, not from the
// camera itself. Tags become pass indices in list order, so {A, B} gives A index 0 and B index 1.
DrawingSettings RenderPipelineUtil::CreateDrawingSettings(PipelineContext& context,
                                                          std::initializer_list<int32_t> tags,
                                                          uint32_t criteria) {
  if (tags.size() == 0) {
    Log::Error("CreateDrawingSettings Error!");
    return {};
  }
  // Has to precede the copy into d.sorting, because it rewrites criteria in place.
  TryGetOptimizeSortingCriteria(context, criteria);
  DrawingSettings d;
  d.sorting.criteria = criteria;
  const CullingParameters& p = context.cullingResults.parameters;
  d.sorting.cameraPosition = p.position;
  d.sorting.cameraForward = p.forward;
  int i = 0;
  for (int32_t tag : tags) d.SetShaderPassName(i++, tag);
  d.mainLightIndex = context.mainLightIndex;
  d.enableInstancing = context.cameraTag != CameraTag::PreviewCamera;
  d.perObjectData = kPerObjectLightProbe | kPerObjectLightmaps | kPerObjectLightData;
  // Light indices are requested only when there are additional lights to index.
  if (context.additionalLightCount > 0) d.perObjectData |= kPerObjectLightIndices;
  return d;
}

// Replaces only the two common presets, compared as whole values. A caller passing any other
// combination of sort flags keeps it, even with the optimisation on.
void RenderPipelineUtil::TryGetOptimizeSortingCriteria(PipelineContext& context,
                                                       uint32_t& criteria) {
  const SortSettting& s = context.optimize().sortSettting;
  if (!s.useSortOptimize) return;
  if (criteria == kSortCommonOpaque)
    criteria = s.opaqueSortingCriteria;
  else if (criteria == kSortCommonTransparent)
    criteria = s.transparentSortingCriteria;
}

// Widens a mask that contains the default layer with the tier-limited layers. The tiers nest:
// Perfect gets the PQ, GQ and NQ bits, Good gets GQ and NQ, Normal gets NQ alone, and any other
// level adds nothing. A UI camera counts as Perfect whatever the quality. A mask without
// kLayerDefault passes through unchanged.
FilteringSettings RenderPipelineUtil::CreateFilteringSettings(PipelineContext& context,
                                                              const RenderQueueRange& range,
                                                              uint32_t layerMask,
                                                              uint32_t renderingLayerMask) {
  if (renderingLayerMask & kLayerDefault) {
    RAZQualityLevel q = context.quality().qualityLevel;
    if (q == RAZQualityLevel::Perfect || context.isUIcamera)
      renderingLayerMask |=
          kLayerDefaultLimitInPQ | kLayerDefaultLimitInGQ | kLayerDefaultLimitInNQ;
    else if (q == RAZQualityLevel::Good)
      renderingLayerMask |= kLayerDefaultLimitInGQ | kLayerDefaultLimitInNQ;
    else if (q == RAZQualityLevel::Normal)
      renderingLayerMask |= kLayerDefaultLimitInNQ;
  }
  FilteringSettings f;
  f.renderQueueRange = range;
  f.layerMask = layerMask;
  f.renderingLayerMask = renderingLayerMask;
  return f;
}

// The unnamed bool has no effect on the result.
bool RenderPipelineUtil::GetCullingResults(PipelineContext& context, bool,
                                           uint32_t renderingLayers) {
  CullingParameters p;
  if (!CullingParameters::FromCamera(*context.camera, p)) {
    // The results object lives on in the context, so without clearing, a camera that fails here
    // would leave an earlier camera's renderers and lights to be drawn.
    context.cullingResults.renderers.clear();
    context.cullingResults.visibleLights.clear();
    return false;
  }
  p.shadowDistance = context.shadowSetting().shadowDistance;
  p.renderingLayerMask = renderingLayers;
  return context.context->Cull(p, context.cullingResults);
}

void RenderPipelineUtil::BlitToBackBuffer(PipelineContext& context, CommandBuffer& cmd,
                                          const RenderTargetIdentifier& colorRT,
                                          Material* material) {
  // The back buffer here is plain 8-bit: linear colour must be encoded on the way there.
  if (QualitySettings::activeColorSpace == ColorSpace::Linear)
    cmd.EnableShaderKeyword(ShaderKeywordStrings::LinearToSRGBConversion);
  else
    cmd.DisableShaderKeyword(ShaderKeywordStrings::LinearToSRGBConversion);
  // Neither colour nor depth is loaded, so earlier back buffer contents are not kept for pixels
  // the quad leaves uncovered. Colour is stored and depth is dropped.
  RenderTarget::WrapperTarget(cmd, RenderTargetIdentifier::CameraTarget(),
                              {RenderBufferType::Color, RenderBufferActionType::NoLoad_Store},
                              RenderTargetIdentifier::CameraTarget(),
                              {RenderBufferType::Depth, RenderBufferActionType::NoLoad_NoStore});
  BlitInDrawMesh(context, cmd, colorRT, material, RenderTarget::Instance().IntermediateViewport());
}

// Draws the quad over rect with identity matrices, since its corners are already in clip space,
// then puts the camera's own matrices back for later draws. Everything the caller recorded in cmd
// beforehand is executed here as well. The viewport is not set back by this function.
void RenderPipelineUtil::BlitInDrawMesh(PipelineContext& context, CommandBuffer& cmd,
                                        const RenderTargetIdentifier& colorRT, Material* material,
                                        const ViewRect& rect) {
  static const int32_t mainTex = PropertyIds::Get("_MainTex");
  // "_MainTex" goes with the draw, not into the global values, where every later draw of a
  // material without its own texture would read it.
  static PropertySheet block;
  block.SetTexture(mainTex, RenderTargets::Resolve(colorRT));
  cmd.SetViewProjectionMatrices(glm::mat4(1), glm::mat4(1));
  cmd.SetViewport(rect);
  cmd.DrawMesh(RenderingUtils::fullscreenMesh(), glm::mat4(1), material, 0, 0, &block);
  Camera& camera = *context.camera;
  cmd.SetViewProjectionMatrices(camera.WorldToCameraMatrix(), camera.ProjectionMatrix());
  context.context->ExecuteCommandBuffer(cmd);
  // The block is static and outlives the call, so its texture is cleared once the draw has been
  // executed, not before.
  block.SetTexture(mainTex, nullptr);
}

// Executes at once, so the switch takes effect ahead of commands still waiting in a caller's
// unexecuted buffer.
void RenderPipelineUtil::SetKeyword(PipelineContext& context, std::string_view cmdName,
                                    std::string_view keywordName, bool value) {
  Ref<CommandBuffer> cmd = CommandBufferPool::Get(cmdName);
  if (value)
    cmd->EnableShaderKeyword(keywordName);
  else
    cmd->DisableShaderKeyword(keywordName);
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
}

// Returns an index into the visible lights, or -1 when no directional light qualifies. The scene's
// sun wins as soon as it is met, whatever its intensity. Otherwise the brightest wins and the
// comparison is strict: intensities 1, 2, 2 give index 1, and a light of intensity 0 is not
// chosen.
int RenderPipelineUtil::GetMainLightIndex(PipelineContext& context) {
  const std::vector<VisibleLight>& lights = context.cullingResults.visibleLights;
  Light* sun = RenderSettings::Current().sun;
  int best = -1;
  float brightest = 0;
  for (size_t i = 0; i < lights.size(); ++i) {
    const VisibleLight& v = lights[i];
    // The liveness test stands first because the intensity is read through the light pointer
    // below.
    if (!Alive(v.light) || v.type != LightType::Directional) continue;
    if (v.light == sun) return static_cast<int>(i);
    if (v.light->intensity > brightest) {
      brightest = v.light->intensity;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void RenderPipelineUtil::Draw(PipelineContext& context, const DrawingSettings& drawing,
                              const FilteringSettings& filtering, const RenderStateBlock* state) {
  context.context->DrawRenderers(context.cullingResults, drawing, filtering, state);
}

namespace {
// The initialiser runs once, so the shutdown callback is registered a single time. It releases the
// mesh during engine shutdown instead of leaving that to static destruction.
Ref<Mesh>& FullscreenSlot() {
  static Ref<Mesh>* slot = [] {
    static Ref<Mesh> s_FullscreenMesh;
    Shutdown::Register([] { s_FullscreenMesh = nullptr; });
    return &s_FullscreenMesh;
  }();
  return *slot;
}
}  // namespace

Mesh* RenderingUtils::fullscreenMesh() {
  Ref<Mesh>& m = FullscreenSlot();
  if (!m) {
    m = MakeRef<Mesh>();
    m->SetName("Fullscreen Quad");
    m->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}};
    m->uv = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    // The two triangles share the edge between corners 1 and 2 and wind the same way, so face
    // culling treats both halves alike.
    m->SetTriangles({0, 1, 2, 2, 1, 3});
    m->RecalculateBounds();
    m->UploadMeshData();
  }
  return m.get();
}

}  // namespace RazEngine
