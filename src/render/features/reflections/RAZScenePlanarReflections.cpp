/*
 * Gives a scene's reflecting surfaces, its sky and its refraction their textures, in step with the
 * main camera's frame. OnEnable registers for two pass events and marks the list dirty; the
 * camera's begin step then rebuilds the list, taking a material copy for each surface. Before the
 * early draw pass the surfaces are culled, the sky is drawn and each visible surface is rendered;
 * after the opaques the picture is copied. The reflection pass borrows the context's culling
 * results and the camera's matrices and has to hand both back before the main picture goes on.
 */
#include "render/features/reflections/RAZScenePlanarReflections.h"

#include "kesto/base/Log.h"
#include "kesto/gfx/device/DrawCounts.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/scene/SceneObject.h"
#include "render/PipelineContext.h"
#include "render/features/Features.h"
#include "render/features/reflections/ReflectionUtility.h"
#include "render/passes/RenderPipelineUtil.h"
#include "render/settings/RazFeaturesProfile.h"
#include "render/targets/RenderTextures.h"

namespace RazEngine {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(RAZScenePlanarReflections)

namespace {
const glm::vec3 kUp(0, 1, 0);
int32_t ReflectionTextureId() {
  static const int32_t id = PropertyIds::Get("_WaterRefelctionTexture");
  return id;
}
}  // namespace

void RAZScenePlanarReflections::Describe(Fields<RAZScenePlanarReflections>& f) {
  f.Add("planars", &RAZScenePlanarReflections::planars, "the reflecting surfaces");
}

RAZSceneReflectionSetting* RAZScenePlanarReflections::Setting(PipelineContext& context) {
  return context.razFeaturesSettings
             ? context.razFeaturesSettings->GetCom<RAZSceneReflectionSetting>()
             : nullptr;
}

void RAZScenePlanarReflections::OnCreate() {
  skyReflectionRtHandle.Init("_SkyReflectionTexture");
  refractionRtHandle.Init("_GrabTexture");
}

void RAZScenePlanarReflections::OnEnable() {
  // Re-enabled, the surfaces are built again: their copies went when it was disabled.
  isDirty = true;
  Features& f = Features::Instance();
  f.AddFeature(this, kTagMainCamera, PassEvent::BeforeEarlyDrawPass, true, nullptr, false);
  f.AddFeature(this, kTagMainCamera, PassEvent::AfterRenderingOpaques, true, nullptr, false);
}

void RAZScenePlanarReflections::OnDisable() {
  Features::Instance().RemoveFeature(this);
  Dispose();
}

// Depth is requested only while the settings exist, are active and use the depth texture; a
// missing profile or setting asks for nothing.
int32_t RAZScenePlanarReflections::GetAttributeFlag(PipelineContext& context) {
  RAZSceneReflectionSetting* s = Setting(context);
  return s && s->active && s->useDepthTex ? kAttrDepthMap : kAttrNone;
}

void RAZScenePlanarReflections::Execute(ProcessStep step, PipelineContext& context) {
  if (step != ProcessStep::CameraRenderBegin) return;
  if (!context.isMainCamera && !context.isEditModeCamera) return;
  RAZSceneReflectionSetting* s = Setting(context);
  // Either flag, the component's or the profile's, causes one rebuild. While the settings are
  // inactive both flags stay as they are, so a pending rebuild happens once they become active.
  if (!s || !s->active || !(isDirty || s->isDirty)) return;
  isDirty = false;
  s->isDirty = false;
  // Dispose has to come before Initialize, which clears renderList: the list holds the only record
  // here of the original materials to put back and the textures to release.
  Dispose();
  Initialize(context);
}

void RAZScenePlanarReflections::Initialize(PipelineContext&) {
  cullings.RemoveAllPlanars();
  renderList.clear();
  for (const Handle<SceneObject>& h : planars) {
    SceneObject* o = h.TryGet();
    if (!o) continue;
    auto* renderer = o->GetComponent<MeshRenderer>();
    if (!renderer || !renderer->GetSharedMaterial()) continue;
    PlanarRenderItem item;
    item.transform = o->GetTransform();
    item.renderer = renderer;
    // The shared material is kept before the renderer's own copy is fetched, so that Dispose can
    // put it back. Setting the reflection texture on the copy leaves other users of the shared
    // material alone.
    item.orignalMaterial = Ref<Material>(renderer->GetSharedMaterial());
    item.material = renderer->GetMaterials().front();
    // Numbers count accepted surfaces, not list positions: with three planars of which the second
    // has no renderer, the names end in 0 and 1. Dispose sets the count back to 0, so a rebuild
    // starts over with the same names.
    item.reflectionTextureName =
        "_ReflectionTexture" + std::to_string(reflectionTextureNameIncId++);
    renderList.push_back(std::move(item));
    cullings.AddPlanar(o->GetTransform(), kUp, 0);
  }
}

void RAZScenePlanarReflections::PlanarRenderItem::Dispose() {
  // Clearing the copy makes a repeated Dispose skip this branch, which matters because the items
  // stay in renderList after OnDisable and are disposed again at the next rebuild. The renderer
  // may be destroyed by then, hence the handle check.
  if (material && material != orignalMaterial) {
    material = nullptr;
    if (MeshRenderer* r = renderer.TryGet()) r->SetSharedMaterial(orignalMaterial);
  }
  if (reflectionTexture) {
    RenderTextures::ReleaseTemporary(std::move(reflectionTexture));
    reflectionTexture = nullptr;
  }
}

void RAZScenePlanarReflections::Dispose() {
  cullings.RemoveAllPlanars();
  for (PlanarRenderItem& item : renderList) item.Dispose();
  reflectionTextureNameIncId = 0;
}

void RAZScenePlanarReflections::Execute(PassEvent evt, PipelineContext& context) {
  RAZSceneReflectionSetting* s = Setting(context);
  if (!s) return;
  if (evt == PassEvent::BeforeEarlyDrawPass) {
    // The flags have to be renewed before the loop below asks IsEnableReflection, or it would act
    // on an earlier camera's visibility.
    cullings.FrustumCulling(context);
    SkyReflectionPass(context);
    for (PlanarRenderItem& item : renderList)
      if (s->useReflectionTex && cullings.IsEnableReflection(item.transform.TryGet()))
        ReflectionPass(context, item);
  } else if (evt == PassEvent::AfterRenderingOpaques) {
    if (s->useRefractionTex) RefractionPass(context);
  }
}

void RAZScenePlanarReflections::SkyReflectionPass(PipelineContext& context) {
  RAZSceneReflectionSetting* s = Setting(context);
  Ref<CommandBuffer> cmd = CommandBufferPool::Get("SkyReflection");
  RenderTextureDescriptor d =
      RenderTextures::GetColorRtDescriptor(context, s->skyReflectionRtSize, false);
  d.colorFormat = RenderTextures::GetRenderTextureFormat(ColorRtForamt::RGB565, false);
  cmd->GetTemporaryRT(skyReflectionRtHandle.id, d);
  // The allocation is executed before the push, so the texture exists by the time it is bound as
  // the target.
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
  RenderTarget& rt = RenderTarget::Instance();
  rt.PushColorRt(context, skyReflectionRtHandle.Identifier(), RenderBufferAction::ColorOnlyStore());
  DrawCounts::Scope counted(DrawCounts::Reflection);
  // An override skybox wins whatever the camera's clear flags are; without one the sky is drawn
  // only if the camera clears with a skybox.
  ISkybox* o = Features::Instance().GetOVerrideSkybox();
  if (o)
    o->Draw(context);
  else if (context.camera->clearFlags == CameraClearFlags::Skybox)
    context.context->DrawSkybox(*context.camera);
  rt.Pop(context, false);
}

void RAZScenePlanarReflections::ReflectionPass(PipelineContext& context, PlanarRenderItem& item) {
  RAZSceneReflectionSetting* s = Setting(context);
  Camera& camera = *context.camera;
  glm::mat4 view, proj;
  // The mirror plane is level and passes through the transform's position, whatever the object's
  // rotation; the clip offset is 0.
  ReflectionUtility::GetMatrixs(camera, kUp, item.transform->Position(), 0, view, proj);
  // Sets the main camera's culling results aside while the mirrored view is culled; the second
  // swap brings them back for the passes that follow.
  std::swap(keptCulling_, context.cullingResults);
  // Culling uses the mirrored view, so objects outside the camera's own frustum can still show up
  // in the reflection.
  camera.SetCullingMatrix(proj * view);
  // The reflection draws only what carries its rendering layer.
  RenderPipelineUtil::GetCullingResults(context, true, kLayerReflection);
  Ref<CommandBuffer> cmd = CommandBufferPool::Get("Reflection");
  cmd->SetViewProjectionMatrices(view, proj);
  // A mirrored view reverses triangle winding, so without this the front faces would be culled and
  // the back faces drawn.
  cmd->SetInvertCulling(true);
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
  // The texture is taken when the surface is first seen and kept until Dispose, so a changed
  // reflectionRtSize applies only after a rebuild.
  if (!item.reflectionTexture) {
    item.reflectionTexture =
        RenderTextures::GetTemporary(s->reflectionRtSize, 16, ColorRtForamt::RGB565);
    item.reflectionTexture->SetName(item.reflectionTextureName);
  }
  RenderTarget& rt = RenderTarget::Instance();
  RenderBufferAction color = RenderBufferAction::ColorOnlyStoreClearAll();
  color.AddClear(kClearColor, {1, 1, 1, 1});
  rt.PushColorRt(context, RenderTargetIdentifier::Of(item.reflectionTexture.get()), color,
                 RenderBufferAction::DepthMemoryless());
  DrawCounts::Scope counted(DrawCounts::Reflection);
  DrawingSettings opaque = RenderPipelineUtil::CreateDrawingSettings(
      context, {ShaderTagIds::BaseOnly()}, kSortCommonOpaque);
  // Lightmaps, and probe light for what has none: the reflected pass is lit by one or the other.
  opaque.perObjectData = kPerObjectLightmaps | kPerObjectLightProbe;
  // The queues are split at 2500: an object in queue 2000 is drawn here, one in queue 3000 in the
  // transparent draw below, which comes second so that it blends over the finished opaques.
  RenderPipelineUtil::Draw(context, opaque,
                           RenderPipelineUtil::CreateFilteringSettings(
                               context, {0, 2500}, 0xffffffffu, kLayerReflection));
  DrawingSettings transparent = RenderPipelineUtil::CreateDrawingSettings(
      context, {ShaderTagIds::BaseOnly()}, kSortCommonTransparent);
  RenderPipelineUtil::Draw(context, transparent,
                           RenderPipelineUtil::CreateFilteringSettings(
                               context, {2501, 5000}, 0xffffffffu, kLayerReflection));
  // Without this reset the camera would go on culling with the mirrored matrix.
  camera.ResetCullingMatrix();
  std::swap(keptCulling_, context.cullingResults);
  rt.Pop(context, false);
  cmd = CommandBufferPool::Get("Reflection");
  // The camera's own matrices and normal winding go back, or whatever is drawn next would come out
  // mirrored.
  cmd->SetViewProjectionMatrices(camera.WorldToCameraMatrix(), camera.GpuProjectionMatrix(true));
  cmd->SetInvertCulling(false);
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
  // Set after each render of the surface, on its own material, so every surface samples its own
  // texture under the one shared property name. A hidden surface keeps the picture it had last.
  if (item.material) item.material->SetTexture(ReflectionTextureId(), item.reflectionTexture);
}

void RAZScenePlanarReflections::RefractionPass(PipelineContext& context) {
  RAZSceneReflectionSetting* s = Setting(context);
  Ref<CommandBuffer> cmd = CommandBufferPool::Get("RefractionPass");
  RenderTextureDescriptor d =
      RenderTextures::GetColorRtDescriptor(context, s->refractionRtSize, false);
  d.colorFormat = RenderTextures::GetRenderTextureFormat(ColorRtForamt::RGB565, false);
  cmd->GetTemporaryRT(refractionRtHandle.id, d);
  cmd->Blit(RenderTarget::Instance().GetActiveColorRT(), refractionRtHandle.Identifier());
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
  // The blit moves the output to the grab texture, so the pipeline's target has to be bound again
  // before drawing continues.
  RenderTarget::Instance().RevertRenderTarget(context);
}

}  // namespace RazEngine
