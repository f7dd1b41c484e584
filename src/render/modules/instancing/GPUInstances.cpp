/*
 * Keeps instanced batches under integer keys and draws them for the pipeline's cameras.
 * AddInstancing fills a pooled record, Draw lets dirty records build their GPU data and then
 * records their draws into one command buffer, and RemoveInstancing hands the record back to the
 * pool. Building has to come before drawing, because a record without an instance buffer is
 * skipped. Matrices and scale-offsets are read only while a record is dirty, so later edits to
 * them do not reach the GPU until Clear marks it again.
 */
#include "render/modules/instancing/GPUInstances.h"

#include "kesto/base/Shutdown.h"
#include "kesto/gfx/lighting/LightingData.h"
#include "render/PipelineContext.h"
#include "render/modules/instancing/LightProbeUtility.h"
#include "render/passes/Cameras.h"
#include "render/passes/RenderPipelineUtil.h"

namespace RazEngine::Modules {

using namespace KestoEngine;

int32_t GPUInstancing::CullModeId() {
  static const int32_t id = PropertyIds::Get("_CullMode");
  return id;
}

int32_t GPUInstancing::InstancingPerDrawId() {
  static const int32_t id = PropertyIds::Get("InstancingPerDraw");
  return id;
}

// The pool's release action, so a reused record starts dirty and without its former batch's data.
// Dropping computeBuffer matters because UpdateBuffer returns early while one exists and would
// keep the old offsets. Mesh, material and matrices are left to RemoveInstancing.
void GPUInstancing::Clear() {
  isDirty = true;
  propertyBlock.Clear();
  lightmapScaleOffset.clear();
  computeBuffer = nullptr;
  instances = nullptr;
}

void GPUInstancing::TryUpdate(const std::vector<Ref<Texture2D>>& lightmaps) {
  if (!isDirty) return;
  isDirty = false;
  UpdateBuffer();
  UpdateMaterialProperty(lightmaps);
}

void GPUInstancing::UpdateBuffer() {
  if (computeBuffer) return;
  // One scale-offset an instance: a batch authored with too few gets the last one repeated
  // (none at all: the whole lightmap), so no instance reads past the data.
  std::vector<glm::vec4> data = lightmapScaleOffset;
  // With three matrices and the offsets a, b the buffer holds a, b, b.
  const glm::vec4 pad = data.empty() ? glm::vec4(1, 1, 0, 0) : data.back();
  if (data.size() < matrices.size()) data.resize(matrices.size(), pad);
  // Without matrices or offsets the buffer would be zero bytes long; one element keeps it at 16.
  if (data.empty()) data.push_back(pad);
  // A vec4 takes 16 bytes, so ten instances make one block of 160 bytes.
  computeBuffer = MakeRef<ConstantBuffer>(1, static_cast<int>(16 * data.size()));
  computeBuffer->SetData(std::span<const glm::vec4>(data));
}

void GPUInstancing::UpdateMaterialProperty(const std::vector<Ref<Texture2D>>& lightmaps) {
  // The index is authored while the list is that of the moment, so the range and the slot itself
  // are checked before use.
  if (lightmapIndex >= 0 && static_cast<size_t>(lightmapIndex) < lightmaps.size() &&
      lightmaps[static_cast<size_t>(lightmapIndex)])
    propertyBlock.SetTexture(PropertyIds::Get("kesto_Lightmap"),
                             lightmaps[static_cast<size_t>(lightmapIndex)]);
  if (oddNegativeScaling) propertyBlock.SetFloat(CullModeId(), 1);
  // Scratch storage shared by all records to save allocations, so two updates must not run at the
  // same time.
  static std::vector<glm::vec3> postions;
  static std::vector<glm::vec4> red, green, blue;
  postions.clear();
  // Column 3 of a matrix is its translation: each instance is lit by the probes at its origin.
  for (const glm::mat4& m : matrices) postions.emplace_back(m[3]);
  LightProbeUtility::SampleLightProbe(postions, red, green, blue);
  instances = MakeRef<InstanceBuffer>();
  instances->SetMatrices(matrices);
  instances->SetStream(0, red);
  instances->SetStream(1, green);
  instances->SetStream(2, blue);
}

void GPUInstancing::DrawForwardPass(PipelineContext& context, CommandBuffer& cmd) {
  (void)context;
  // Unloading every bundle (a restart) destroys the material a frame before the scene that
  // registered this draw goes away: there is nothing left to draw with.
  if (!KestoEngine::Alive(mesh.get()) || !KestoEngine::Alive(material.get()) || !instances) return;
  // The first pass found wins, from Forward down to Forward_Low. A material with none of the three
  // has all its passes drawn in order.
  int pass = material->FindPass(ShaderPassName::Forward);
  if (pass < 0) pass = material->FindPass(ShaderPassName::Forward_Mid);
  if (pass < 0) pass = material->FindPass(ShaderPassName::Forward_Low);
  // The material always draws instanced; INSTANCING_ON comes with every instanced draw.
  if (lightmapIndex >= 0)
    cmd.EnableShaderKeyword("LIGHTMAP_ON");
  else
    cmd.DisableShaderKeyword("LIGHTMAP_ON");
  // The binding is global, so each record sets its own buffer right before its draws; otherwise it
  // would read the offsets of the record before it.
  cmd.SetGlobalConstantBuffer(InstancingPerDrawId(), computeBuffer, 0,
                              computeBuffer->Count() * computeBuffer->Stride());
  if (pass >= 0) {
    cmd.DrawMeshInstanced(mesh.get(), 0, material.get(), pass, instances, &propertyBlock);
  } else {
    for (int p = 0; p < material->PassCount(); ++p)
      cmd.DrawMeshInstanced(mesh.get(), 0, material.get(), p, instances, &propertyBlock);
  }
}

GPUInstances::GPUInstances() {
  Reset();
  // The callback calls Instance() only when it runs. Calling it inside this constructor would
  // re-enter the initialisation of the static.
  Shutdown::Register([] { Instance().Reset(); });
}

GPUInstances& GPUInstances::Instance() {
  static GPUInstances impl;
  return impl;
}

// Registered records are deleted here because the map holds them as raw pointers. The counter
// returns to 0, so the next draw gets key 1.
void GPUInstances::Reset() {
  for (auto& [key, draw] : instancingInfoDic) delete draw;
  instancingInfoDic.clear();
  pool = std::make_unique<ObjectPool<GPUInstancing>>(
      ObjectPool<GPUInstancing>::ReleaseAction([](GPUInstancing& d) { d.Clear(); }));
  incKey = 0;
  isInitialized = true;
}

int32_t GPUInstances::AddInstancing(Ref<Mesh> mesh, Ref<Material> material,
                                    std::vector<glm::mat4> matrices, bool oddNegativeScaling,
                                    int32_t lightmapIndex,
                                    std::vector<glm::vec4> lightmapScaleOffsets) {
  GPUInstancing* draw = pool->Get();
  draw->mesh = std::move(mesh);
  draw->material = std::move(material);
  draw->matrices = std::move(matrices);
  draw->oddNegativeScaling = oddNegativeScaling;
  draw->lightmapIndex = lightmapIndex;
  draw->lightmapScaleOffset = std::move(lightmapScaleOffsets);
  // The increment comes first, so 0 is never a key. Nothing is built yet; that waits for the next
  // Draw.
  instancingInfoDic[++incKey] = draw;
  return incKey;
}

void GPUInstances::RemoveInstancing(int32_t key) {
  auto it = instancingInfoDic.find(key);
  if (it == instancingInfoDic.end()) return;
  GPUInstancing* draw = it->second;
  // The entry goes before the record is released: once pooled, the record may serve another key,
  // and two keys must not reach one record. An unknown key has already returned above.
  instancingInfoDic.erase(it);
  // Drops the references so that an idle record does not keep the mesh and material alive.
  draw->mesh = nullptr;
  draw->material = nullptr;
  draw->matrices.clear();
  pool->Release(draw);
}

const GPUInstancing* GPUInstances::Find(int32_t key) const {
  auto it = instancingInfoDic.find(key);
  return it == instancingInfoDic.end() ? nullptr : it->second;
}

void GPUInstances::Draw(PipelineContext& context) {
  if (!SystemInfos::IsSupportsInstancing()) return;
  if (!context.isMainCamera && !context.isEditModeCamera) return;
  TryUpdate(context);
  DrawForwardPass(context);
}

void GPUInstances::TryUpdate(PipelineContext&) {
  // The lightmaps of the moment: a draw registered after a scene change gets that scene's.
  const std::vector<Ref<Texture2D>>& lightmaps = LightingData::Lightmaps();
  for (auto& [key, draw] : instancingInfoDic) draw->TryUpdate(lightmaps);
}

void GPUInstances::DrawForwardPass(PipelineContext& context) {
  Ref<CommandBuffer> cmd = CommandBufferPool::Get("GPUInstances");
  for (auto& [key, draw] : instancingInfoDic) draw->DrawForwardPass(context, *cmd);
  // Each draw sets the keyword for itself, so the last one could leave it on for whatever is drawn
  // next.
  cmd->DisableShaderKeyword("LIGHTMAP_ON");
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
}

}  // namespace RazEngine::Modules
