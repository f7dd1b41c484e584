/*
 * A box's slot index is the handle its owner keeps for updating and removing it. When the main
 * camera's rendering ends, CullingInWeb walks on from calcCullingIndex, writes isActive for the
 * used slots and lets TrySyncToObserver pass on a change. Removed slots go on a free list for
 * reuse instead of being erased, so the other indices stay valid. RAZEffect is such an observer
 * and turns the callback into one of its renderer flags.
 */
#include "render/modules/culling/WebGLBoundsCullings.h"

#include <algorithm>

#include "kesto/base/Shutdown.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "render/Executers.h"
#include "render/PipelineContext.h"
#include "render/modules/culling/CPUCullingUtility.h"
#include "render/passes/Cameras.h"
#include "render/settings/ModulesSetting.h"

namespace RazEngine::Modules {

// Both states return to true, so the slot's next owner starts as visible and the first report it
// can get is a change to hidden.
void WebGLCullingInfo::Clear() {
  cullingObserver = nullptr;
  slotState = WebGLSlotState::Free;
  isActive = true;
  lastSyncActiveState = true;
}

int32_t WebGLCullingInfo::TrySyncToObserver() {
  if (isActive == lastSyncActiveState) return 0;
  lastSyncActiveState = isActive;
  return cullingObserver ? cullingObserver->OnCullingInvoke(isActive, observeParam) : 0;
}

WebGLBoundsCullings::WebGLBoundsCullings() {
  // The static object lives on after the shutdown, so its state is put back by hand; with made_
  // false the next Instance() call initialises it again.
  KestoEngine::Shutdown::Register([] {
    WebGLBoundsCullings& m = Instance();
    m.made_ = false;
    m.isInitialized = false;
    m.cullingInfos.clear();
    m.freeSlotIndices.clear();
    m.calcCullingIndex = 0;
  });
}

WebGLBoundsCullings& WebGLBoundsCullings::Instance() {
  static WebGLBoundsCullings impl;
  if (!impl.made_) {
    impl.made_ = true;
    impl.Initialize();
  }
  return impl;
}

void WebGLBoundsCullings::Initialize() {
  if (isInitialized) return;
  isInitialized = true;
  Executers::Instance().AddExecuter(this, true);
}

// made_ stays set, so Instance() does not register the module again after this; that takes a call
// to Initialize().
void WebGLBoundsCullings::Dispose() {
  if (!isInitialized) return;
  isInitialized = false;
  Executers::Instance().RemoveExectuter(this);
}

int32_t WebGLBoundsCullings::AddCullingBounds(const glm::vec3& center, const glm::vec3& extents,
                                              float cullingNear, float sizeCulling,
                                              IBoundsCullingObserver* cullingObserver,
                                              int32_t observeParam) {
  int32_t index;
  if (!freeSlotIndices.empty()) {
    index = freeSlotIndices.back();
    freeSlotIndices.pop_back();
  } else {
    index = static_cast<int32_t>(cullingInfos.size());
    cullingInfos.emplace_back();
  }
  // Taken only after the vector has grown, since emplace_back may move the slots and leave an
  // earlier reference dangling.
  WebGLCullingInfo& info = cullingInfos[static_cast<size_t>(index)];
  info.center = center;
  info.extents = extents;
  info.cullingNear = cullingNear;
  info.sizeCulling = sizeCulling;
  info.cullingObserver = cullingObserver;
  info.observeParam = observeParam;
  info.slotState = WebGLSlotState::Using;
  return index;
}

void WebGLBoundsCullings::RemoveCullingBounds(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= cullingInfos.size()) return;
  WebGLCullingInfo& info = cullingInfos[static_cast<size_t>(index)];
  // A slot freed twice would be handed out twice.
  if (info.slotState == WebGLSlotState::Free) return;
  // The observer is not told, so a renderer this slot has hidden stays hidden until its owner
  // shows it, as RAZEffect::TryDisableCulling(true) does.
  info.Clear();
  freeSlotIndices.push_back(index);
}

void WebGLBoundsCullings::UpdateCullingBounds(int32_t index, const glm::vec3& center,
                                              const glm::vec3& extents, float cullingNear,
                                              float sizeCulling) {
  if (index < 0 || static_cast<size_t>(index) >= cullingInfos.size()) return;
  WebGLCullingInfo& info = cullingInfos[static_cast<size_t>(index)];
  info.center = center;
  info.extents = extents;
  info.cullingNear = cullingNear;
  info.sizeCulling = sizeCulling;
}

void WebGLBoundsCullings::Execute(ProcessStep step, PipelineContext& context) {
  if (step == ProcessStep::CamerRenderEnd && context.isMainCamera) CullingInWeb(context);
}

void WebGLBoundsCullings::CullingInWeb(PipelineContext& context) {
  const BoundsCullingSetting& s = context.modulesSetting().boundsCPUCulling;
  if (!s.useBoundsCpuCulling || !isInitialized) return;
  const glm::vec3 p = Cameras::cameraCullingPosition();
  const float fov = context.camera ? context.camera->fieldOfView : 60.0f;
  const int32_t count = static_cast<int32_t>(cullingInfos.size());
  const int32_t first = calcCullingIndex;
  const int32_t last = std::min(first + 200, count - 1);
  if (first <= last) {
    int32_t budget = s.budgetPerFrame;
    // Integer division: a budget of 1000 gives a step of 20 and stops after 50 used slots. Below
    // 50 the step is 0, so a budget of 1 to 49 runs through the whole window.
    const int32_t step = s.budgetPerFrame / 50;
    for (int32_t i = first; i <= last; ++i) {
      // Moved on before the free-slot test, so free slots are passed without cost and not met
      // again next frame.
      calcCullingIndex = i + 1;
      WebGLCullingInfo& info = cullingInfos[static_cast<size_t>(i)];
      if (info.slotState == WebGLSlotState::Free) continue;
      const glm::vec3 d = info.center - p;
      // Squared distances avoid a root: with cullingNear 10, a centre 6 away gives 36 <= 100 and
      // the size test is skipped.
      info.isActive = glm::dot(d, d) <= info.cullingNear * info.cullingNear ||
                      Culling::CPUCullingUtility::SizeTestInEvalute(p, fov, info.center,
                                                                    info.extents, info.sizeCulling);
      info.TrySyncToObserver();
      budget -= step;
      if (budget < 1) break;
    }
  }
  if (calcCullingIndex >= count) calcCullingIndex = 0;
}

}  // namespace RazEngine::Modules
