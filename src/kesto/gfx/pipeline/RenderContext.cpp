/*
 * Carries out the drawing steps of a frame: it points GL at a camera's target, draws culled
 * renderers, sky and shadow casters, and finishes by flushing. DrawRenderers turns culling results
 * into a flat list of items, one for each sub-mesh and matching pass, sorts it, and draws each
 * item with its per-object values. The item list and the scratch property sheet are members reused
 * between calls, so what they hold is good only until the next call that fills them. Shadow
 * drawing bypasses the list and goes through the registered renderers itself, taking the camera
 * parameters and the light from the results.
 */
#include "kesto/gfx/pipeline/RenderContext.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "kesto/base/Exceptions.h"
#include "kesto/gfx/device/GpuDraw.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/lighting/LightingData.h"
#include "kesto/gfx/lighting/Shadows.h"
#include "kesto/gfx/mesh/LODGroup.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

// Collect stops at the first negative id, so the names must be set without gaps: with indices 0
// and 2 set and 1 left at -1, the third is never drawn.
void DrawingSettings::SetShaderPassName(int index, int32_t lightModeId) {
  if (index < 0 || index >= kMaxPassNames)
    throw ArgumentOutOfRangeException("a draw names at most 16 passes; index " +
                                      std::to_string(index));
  passNames[static_cast<size_t>(index)] = lightModeId;
}

namespace {
// Looked up once during static initialisation, so that the draws work with ids and not strings.
const int32_t kShId = PropertyIds::Get("kesto_SH");
const int32_t kLightmapId = PropertyIds::Get("kesto_Lightmap");
const int32_t kLightmapStId = PropertyIds::Get("kesto_LightmapST");
const int32_t kLightDataId = PropertyIds::Get("kesto_LightData");
const int32_t kLightIndicesId = PropertyIds::Get("kesto_LightIndices");

// Front-to-back order in coarse steps, so that near-equal distances leave room for the
// state-change order.
int Quantize(float distance) {
  // A distance of 0 gives step 0, 1 gives 16 and 3 gives 32. Distances 10 and 10.2 both give 55
  // and so count as equal. Steps widen with distance, and anything behind the camera plane falls
  // into step 0.
  return static_cast<int>(std::floor(std::log2(1.0f + std::max(distance, 0.0f)) * 16.0f));
}
}  // namespace

RenderContext::RenderContext() = default;
RenderContext::~RenderContext() = default;

void RenderContext::SetupCameraProperties(const Camera& camera) {
  RenderTargets::SetCameraTarget(camera.targetTexture.get());
  // Without a target texture the device is asked for the screen's framebuffer; it is not assumed
  // to be 0.
  if (camera.targetTexture)
    camera.targetTexture->BindTarget();
  else
    glBindFramebuffer(GL_FRAMEBUFFER, Graphics::Device().ScreenFramebuffer());
  ViewRect r = camera.PixelRect();
  glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width),
             static_cast<GLsizei>(r.height));
  GpuDraw::SetViewProjection(camera.WorldToCameraMatrix(), camera.ProjectionMatrix());
  SetFogGlobals();
}

void RenderContext::SetFogGlobals() {
  // Fog as every shader sees it: "kesto_FogColor", "kesto_FogParams" (RenderSettings::FogParams)
  // and one of the keywords FOG_LINEAR, FOG_EXP and FOG_EXP2 while fog is on.
  static const int32_t color = PropertyIds::Get("kesto_FogColor");
  static const int32_t params = PropertyIds::Get("kesto_FogParams");
  const RenderSettings& rs = RenderSettings::Current();
  KeywordSet& k = ShaderGlobals::Keywords();
  // Keywords are global and outlast a camera, so all three go off first. Otherwise a change from
  // linear to exponential fog would leave both on, and turning fog off would leave the last one.
  k.Disable("FOG_LINEAR");
  k.Disable("FOG_EXP");
  k.Disable("FOG_EXP2");
  if (!rs.fog) return;
  ShaderGlobals::Values().SetColor(color, rs.fogColor);
  ShaderGlobals::Values().SetVector(params, rs.FogParams());
  switch (rs.fogMode) {
    case FogMode::Linear:
      k.Enable("FOG_LINEAR");
      break;
    case FogMode::Exponential:
      k.Enable("FOG_EXP");
      break;
    case FogMode::ExponentialSquared:
      k.Enable("FOG_EXP2");
      break;
  }
}

bool RenderContext::Cull(const CullingParameters& params, CullingResults& out) {
  CullingSystem::Cull(params, out);
  // True whatever was found; an empty result is not a failure.
  return true;
}

// Two sub-meshes and two pass names give up to four items. Each item points into
// culling.renderers, so that vector must not change until the items are drawn.
void RenderContext::Collect(const CullingResults& culling, const DrawingSettings& drawing,
                            const FilteringSettings& filtering) {
  items_.clear();
  const bool quantize = drawing.sorting.criteria & kSortQuantizedFrontToBack;
  for (const VisibleRenderer& v : culling.renderers) {
    Renderer* r = v.renderer;
    if (!(r->renderingLayerMask & filtering.renderingLayerMask)) continue;
    SceneObject* owner = r->OwnerOrNull();
    if (!owner || !(filtering.layerMask & (1u << owner->GetLayer()))) continue;
    const int quantized = quantize ? Quantize(v.distance) : 0;
    int subMeshes = v.mesh->SubMeshCount();
    for (int sub = 0; sub < subMeshes; ++sub) {
      Material* m = r->MaterialFor(sub);
      if (!m) continue;
      // The queue comes from the renderer's own material, even when an override material replaces
      // it below.
      int queue = m->RenderQueue();
      if (!filtering.renderQueueRange.Contains(queue)) continue;
      for (int t = 0; t < DrawingSettings::kMaxPassNames && drawing.passNames[t] >= 0; ++t) {
        int pass = m->GetShader()->FindPassByLightMode(drawing.passNames[t]);
        if (pass < 0) continue;
        Item item{&v,
                  m,
                  sub,
                  pass,
                  queue,
                  t,
                  static_cast<uint32_t>(items_.size()),
                  m->GetShader(),
                  v.distance,
                  quantized,
                  r->sortingLayerID,
                  r->rendererPriority,
                  r->sortingOrder};
        // The swap comes after the queue and pass tests, so an override draws just those
        // sub-meshes whose own material passed them. A material without the named pass stays out
        // even though the override has one.
        if (drawing.overrideMaterial) {
          item.material = drawing.overrideMaterial;
          item.pass = drawing.overrideMaterialPassIndex;
          item.shader = drawing.overrideMaterial->GetShader();
        }
        items_.push_back(item);
      }
    }
  }
}

// Keys are compared from the strongest to the weakest, each used only if its bit is set, and a tie
// falls through to the next. With kSortCommonOpaque, which is 59 or 1 + 2 + 8 + 16 + 32, the layer
// and its order decide first, then the queue, then the coarse distance, then shader and material.
void RenderContext::Sort(const DrawingSettings& drawing) {
  const uint32_t c = drawing.sorting.criteria;
  // The collection order makes the order total; std::sort then needs no scratch memory.
  std::sort(items_.begin(), items_.end(), [c](const Item& a, const Item& b) {
    // The sorting layer, then the order inside it.
    if ((c & kSortSortingLayer) && a.sortingLayer != b.sortingLayer)
      return a.sortingLayer < b.sortingLayer;
    if ((c & kSortSortingLayer) && a.sortingOrder != b.sortingOrder)
      return a.sortingOrder < b.sortingOrder;
    if ((c & kSortRendererPriority) && a.priority != b.priority) return a.priority < b.priority;
    if ((c & kSortRenderQueue) && a.queue != b.queue) return a.queue < b.queue;
    // Has an effect only without the sorting-layer bit, as the comparison above has otherwise
    // settled the sorting order already.
    if ((c & kSortCanvasOrder) && a.sortingOrder != b.sortingOrder)
      return a.sortingOrder < b.sortingOrder;
    // Uses the exact distance, because blending depends on true depth order, and wins over the
    // coarse order if both bits are set.
    if (c & kSortBackToFront) {
      if (a.distance != b.distance) return a.distance > b.distance;
    } else if (c & kSortQuantizedFrontToBack) {
      if (a.quantized != b.quantized) return a.quantized < b.quantized;
    }
    // A renderer whose sub-meshes are layers (a canvas's batches) draws them as listed.
    if (a.visible == b.visible && a.visible->renderer->KeepsSubMeshOrder())
      return a.order < b.order;
    if (c & kSortOptimizeStateChanges) {
      // Shaders and materials are compared by address. This serves to bring equal ones together;
      // which group goes first means nothing and can differ between runs.
      if (a.shader != b.shader) return a.shader < b.shader;
      if (a.material != b.material) return a.material < b.material;
    }
    return a.order < b.order;  // the culling order, then the pass-name order
  });
}

// Returns the renderer's own block, which may be null, when nothing is to be added, and otherwise
// the shared scratch sheet. The next call overwrites that sheet, so the result must be used before
// then.
const PropertySheet* RenderContext::PerObject(const VisibleRenderer& v,
                                              const CullingResults& culling, uint32_t data) {
  Renderer& r = *v.renderer;
  const PropertySheet* own = r.PropertyBlock();
  bool lightmap = (data & kPerObjectLightmaps) && r.lightmapIndex >= 0 &&
                  static_cast<size_t>(r.lightmapIndex) < LightingData::Lightmaps().size();
  // A lightmap takes the place of the probe. A renderer with lightmap index 5 while three are
  // loaded counts as having none, and gets the probe if that was asked for.
  bool probe = (data & kPerObjectLightProbe) && !lightmap;
  bool lights = data & (kPerObjectLightData | kPerObjectLightIndices);
  if (!lightmap && !probe && !lights) return own;
  // The sheet keeps its entries (and their array storage) from one renderer to the next, so a
  // frame of draws allocates nothing; what this renderer does not get is reset, not dropped.
  if (own) {
    scratch_ = *own;
    scratchHasOwn_ = true;
  } else if (scratchHasOwn_) {
    // The previous renderer's own values are still in the sheet and would otherwise show up on
    // this one.
    scratch_.Clear();
    scratchHasOwn_ = false;
  }
  if (lightmap) {
    scratch_.SetTexture(kLightmapId,
                        LightingData::Lightmaps()[static_cast<size_t>(r.lightmapIndex)]);
    scratch_.SetVector(kLightmapStId, r.lightmapScaleOffset);
  } else if (scratch_.Find(kLightmapId)) {
    scratch_.SetTexture(kLightmapId, nullptr);
    scratch_.SetVector(kLightmapStId, Vector4(1, 1, 0, 0));
  }
  if (probe) {
    std::array<Vector4, 9> sh;
    LightingData::ProbeAt(v.bounds.center).ToShaderConstants(sh);
    scratch_.SetVectorArray(kShId, sh);
  } else if (scratch_.Find(kShId)) {
    // Zeroed so that the probe of a renderer drawn earlier does not light this one.
    scratch_.SetVectorArray(kShId, std::array<Vector4, 9>{});
  }
  if (!lights && scratch_.Find(kLightDataId)) {
    scratch_.SetVector(kLightDataId, Vector4(0));
    scratch_.SetVectorArray(kLightIndicesId, std::array<Vector4, 2>{Vector4(-1), Vector4(-1)});
  }
  if (lights) {
    // Up to eight lights other than directional ones that reach the renderer's box.
    std::array<Vector4, 2> indices{Vector4(-1), Vector4(-1)};
    // Unused slots stay at -1, since 0 is a valid light index.
    int count = 0;
    // visibleLights is sorted by distance from the camera, so when more than eight reach the box,
    // the eight nearest the camera are kept, not the eight nearest the renderer.
    for (size_t i = 0; i < culling.visibleLights.size() && count < 8; ++i) {
      const VisibleLight& l = culling.visibleLights[i];
      if (l.type == LightType::Directional) continue;
      Vector3 p(l.localToWorld[3]);
      if (glm::length(v.bounds.ClosestPoint(p) - p) > l.range) continue;
      // The sixth light, with count at 5, goes into the second vector's y. The stored number
      // indexes visibleLights with directional lights counted in, so a point light behind one
      // directional light is 1.
      indices[static_cast<size_t>(count / 4)][count % 4] = static_cast<float>(i);
      ++count;
    }
    scratch_.SetVector(kLightDataId, Vector4(static_cast<float>(count), 0, 0, 0));
    scratch_.SetVectorArray(kLightIndicesId, indices);
  }
  return &scratch_;
}

void RenderContext::DrawRenderers(const CullingResults& culling, const DrawingSettings& drawing,
                                  const FilteringSettings& filtering,
                                  const RenderStateBlock* state) {
  Collect(culling, drawing, filtering);
  Sort(drawing);
  for (const Item& it : items_) {
    // A pass that reads no per-object light value is not given one.
    Shader* shader = it.material->GetShader();
    // With kPerObjectNone, PerObject returns at once with the renderer's own block, which saves
    // the probe lookup and the search through the lights.
    const uint32_t data =
        shader && it.pass < shader->PassCount() && !shader->Pass(it.pass).readsPerObjectLight
            ? kPerObjectNone
            : drawing.perObjectData;
    const PropertySheet* block = PerObject(*it.visible, culling, data);
    if (GpuDraw::Draw(*it.visible->mesh, it.subMesh, it.visible->localToWorld, *it.material,
                      it.pass, block, state, 1, it.visible->renderer->receiveShadows))
      ++draws_;
  }
}

void RenderContext::DrawSkybox(const Camera& camera) {
  Material* sky = RenderSettings::Current().skybox.get();
  if (!Alive(sky) || !sky->GetShader() || sky->PassCount() == 0) return;
  // Made on the first sky drawn and shared by every later call.
  static Ref<Mesh> cube = Mesh::CreatePrimitive(PrimitiveType::Cube);
  // Around the eye and past the near plane; the sky shader puts its depth at the far plane.
  float size = std::max(camera.nearClipPlane, 0.01f) * 4.0f;
  // Scaled about its own origin first, then moved to the eye; the other way round would scale the
  // position too. A near plane of 0.3 gives a size of 1.2. An orthographic camera may have one at
  // or below 0, which counts as 0.01 and gives 0.04, so the cube never collapses.
  glm::mat4 m =
      glm::scale(glm::translate(glm::mat4(1), camera.GetTransform()->Position()), glm::vec3(size));
  if (GpuDraw::Draw(*cube, 0, m, *sky, 0)) ++draws_;
}

// Draws the casters of one light into whatever target is bound, for the volume given by the
// split's planes. Missing culling results or a light index outside the visible lights throw before
// anything is drawn.
void RenderContext::DrawShadows(const ShadowDrawingSettings& settings) {
  if (!settings.cullingResults) throw ArgumentNullException("DrawShadows needs culling results");
  const CullingResults& culling = *settings.cullingResults;
  if (settings.lightIndex < 0 ||
      static_cast<size_t>(settings.lightIndex) >= culling.visibleLights.size())
    throw ArgumentOutOfRangeException("DrawShadows: no visible light " +
                                      std::to_string(settings.lightIndex));
  static const int32_t kShadowCaster = ShaderTags::Get("ShadowCaster");
  int32_t tag = settings.lightModeId >= 0 ? settings.lightModeId : kShadowCaster;
  const ShadowSplitData& split = settings.splitData;
  const Light* light = culling.visibleLights[static_cast<size_t>(settings.lightIndex)].light;
  // Casters outside the camera's view still cast into it: every renderer is a candidate.
  for (Renderer* r : Renderer::All()) {
    if (r->shadowCastingMode == ShadowCastingMode::Off || r->forceRenderingOff) continue;
    // Only the level of detail the camera draws casts.
    if (r->lodGroup_) {
      const int level = r->lodGroup_->LevelFor(culling.parameters);
      // lodLevels_ has one bit for each level, so a value of 6 casts at levels 1 and 2. Levels
      // from 32 up have no bit, and shifting a 32-bit value that far is undefined, hence the test
      // before the shift.
      if (level >= 32 || !(r->lodLevels_ & (1u << level))) continue;
    }
    SceneObject* owner = r->OwnerOrNull();
    if (!owner) continue;
    uint32_t layer = 1u << owner->GetLayer();
    // The layer must be in both the camera's mask and the light's.
    if (!(layer & culling.parameters.cullingMask) || !(layer & light->cullingMask)) continue;
    if (settings.useRenderingLayerMaskTest && !(r->renderingLayerMask & light->renderingLayerMask))
      continue;
    // Outside the cascade's volume first: a skinned caster works out its pose in MeshFor.
    Bounds b = r->WorldBounds();
    bool inside = true;
    // A box is dropped once it lies wholly behind one plane. For a plane with normal (1, 0, 0) and
    // w 0, a box centred at x = -2 with extent 3 gives 1 and stays, while extent 1 gives -1 and
    // goes. A split with no planes keeps every box.
    for (int i = 0; i < split.cullingPlaneCount && i < 10 && inside; ++i) {
      const Plane& p = split.cullingPlanes[static_cast<size_t>(i)];
      if (glm::dot(Vector3(p), b.center) + p.w + glm::dot(b.extents, glm::abs(Vector3(p))) < 0)
        inside = false;
    }
    if (!inside) continue;
    Mesh* mesh = r->MeshFor(culling.parameters.camera);
    if (!mesh) continue;
    RenderStateBlock twoSided;
    twoSided.mask = kStateRaster;
    twoSided.cull = CullMode::Off;
    glm::mat4 m = r->LocalToWorld();
    for (int sub = 0; sub < mesh->SubMeshCount(); ++sub) {
      Material* mat = r->MaterialFor(sub);
      if (!mat) continue;
      int pass = mat->GetShader()->FindPassByLightMode(tag);
      // A material whose shader has no pass with this tag casts no shadow, while the renderer's
      // other sub-meshes still can.
      if (pass < 0) continue;
      // Only two-sided casters get the block that turns face culling off; the others pass null.
      bool both = r->shadowCastingMode == ShadowCastingMode::TwoSided;
      if (GpuDraw::Draw(*mesh, sub, m, *mat, pass, r->PropertyBlock(), both ? &twoSided : nullptr))
        ++draws_;
    }
  }
}

void RenderContext::ExecuteCommandBuffer(CommandBuffer& buffer) { buffer.Execute(); }

// Temporary targets are given back here, so none may be used after this call. glFlush sends the
// queued commands on their way without waiting for them to finish.
void RenderContext::Submit() {
  RenderTargets::ReleaseAllTemporaries();
  glFlush();
}

}  // namespace KestoEngine
