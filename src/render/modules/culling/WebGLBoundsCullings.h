// CPU culling of boxes other modules register (the effect budget: one a renderer). Once a frame,
// when the main camera has rendered, a window of at most 201 slots is tested against the
// camera's position and field of view under a budget, and an observer hears only of changes.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "render/PipelineTypes.h"

namespace RazEngine::Modules {

class IBoundsCullingObserver {
 public:
  virtual ~IBoundsCullingObserver() = default;
  // A cost in budget units; the culling module ignores it.
  virtual int32_t OnCullingInvoke(bool active, int32_t param) = 0;
};

enum class WebGLSlotState : int32_t { Free = 0, Using = 1 };

struct WebGLCullingInfo {
  glm::vec3 center{0}, extents{0};
  float cullingNear = 0;  // within this distance the box is always visible
  float sizeCulling = 0;  // the screen-size threshold
  IBoundsCullingObserver* cullingObserver = nullptr;
  int32_t observeParam = 0;
  WebGLSlotState slotState = WebGLSlotState::Free;
  bool isActive = true;
  bool lastSyncActiveState = true;

  void Clear();
  // Tells the observer when the state changed since it last heard; its cost, or 0.
  int32_t TrySyncToObserver();
};

class WebGLBoundsCullings : public IExecute {
 public:
  // Made and initialised on first use.
  static WebGLBoundsCullings& Instance();
  void Initialize();
  // Slots survive.
  void Dispose();
  bool IsInitialized() const noexcept { return isInitialized; }

  int32_t AddCullingBounds(const glm::vec3& center, const glm::vec3& extents, float cullingNear,
                           float sizeCulling, IBoundsCullingObserver* cullingObserver,
                           int32_t observeParam);
  // An index outside the slots is ignored.
  void RemoveCullingBounds(int32_t index);
  void UpdateCullingBounds(int32_t index, const glm::vec3& center, const glm::vec3& extents,
                           float cullingNear, float sizeCulling);
  void Execute(ProcessStep processStep, PipelineContext& pipelineContext) override;
  void CullingInWeb(PipelineContext& pipelineContext);

  const std::vector<WebGLCullingInfo>& Slots() const noexcept { return cullingInfos; }
  int32_t NextIndex() const noexcept { return calcCullingIndex; }

 private:
  WebGLBoundsCullings();
  bool made_ = false;  // Instance has initialised it once since start-up
  bool isInitialized = false;
  std::vector<WebGLCullingInfo> cullingInfos;
  std::vector<int32_t> freeSlotIndices;
  int32_t calcCullingIndex = 0;
};

}  // namespace RazEngine::Modules
