// Instanced batches that scenes carry are drawn by the pipeline itself: a process-wide registry
// of draws keyed by handles (1, 2, 3 ... never reused), drawn once for each main or scene camera
// right after the sky, all into one command buffer. Each draw builds its per-instance data once
// after it is registered: the lightmap scale-offsets as the constant buffer "InstancingPerDraw",
// its lightmap as "kesto_Lightmap", its cull mode and the probe light at every instance.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/containers/ObjectPool.h"
#include "kesto/gfx/mesh/InstanceBuffer.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/gfx/shaders/ConstantBuffer.h"
#include "kesto/gfx/shaders/Material.h"

namespace RazEngine {
class PipelineContext;
}

namespace RazEngine::Modules {

// One registered draw.
class GPUInstancing {
 public:
  KestoEngine::Ref<KestoEngine::Mesh> mesh;
  KestoEngine::Ref<KestoEngine::Material> material;
  std::vector<glm::mat4> matrices;
  int32_t lightmapIndex = -1;  // below 0: no lightmap
  std::vector<glm::vec4> lightmapScaleOffset;
  bool oddNegativeScaling = false;

  KestoEngine::MaterialPropertyBlock propertyBlock;
  KestoEngine::Ref<KestoEngine::ConstantBuffer> computeBuffer;
  // The matrices and the probe light of every instance, on the GPU.
  KestoEngine::Ref<KestoEngine::InstanceBuffer> instances;
  bool isDirty = true;

  // Builds the buffers and the property block when dirty, from the lightmaps of the moment.
  void TryUpdate(const std::vector<KestoEngine::Ref<KestoEngine::Texture2D>>& lightmaps);
  void DrawForwardPass(PipelineContext& context, KestoEngine::CommandBuffer& cmd);
  // Forgets what was built: the next update rebuilds it.
  void Clear();
  void UpdateBuffer();
  void UpdateMaterialProperty(
      const std::vector<KestoEngine::Ref<KestoEngine::Texture2D>>& lightmaps);

  static int32_t CullModeId();
  static int32_t InstancingPerDrawId();
};

class GPUInstances {
 public:
  // Made, and marked initialised, on first use.
  static GPUInstances& Instance();
  void Initialize() { isInitialized = true; }
  // Registered draws stay.
  void Dispose() { isInitialized = false; }
  bool IsInitialized() const noexcept { return isInitialized; }

  int32_t AddInstancing(KestoEngine::Ref<KestoEngine::Mesh> mesh,
                        KestoEngine::Ref<KestoEngine::Material> material,
                        std::vector<glm::mat4> matrices, bool oddNegativeScaling,
                        int32_t lightmapIndex, std::vector<glm::vec4> lightmapScaleOffsets);
  void RemoveInstancing(int32_t key);
  // For the main and scene cameras on a device that can draw instanced.
  void Draw(PipelineContext& context);
  void TryUpdate(PipelineContext& context);
  void DrawForwardPass(PipelineContext& context);

  const GPUInstancing* Find(int32_t key) const;
  size_t Count() const noexcept { return instancingInfoDic.size(); }

 private:
  GPUInstances();
  // Ends every draw and the pool: the engine shuts down.
  void Reset();
  bool isInitialized = false;
  std::unique_ptr<ObjectPool<GPUInstancing>> pool;
  std::map<int32_t, GPUInstancing*> instancingInfoDic;
  int32_t incKey = 0;
};

}  // namespace RazEngine::Modules
