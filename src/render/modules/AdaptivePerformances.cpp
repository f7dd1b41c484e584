/*
 * Measures frame times for listeners, eases a resolution scale as the main camera moves or rests,
 * and spreads parallel-for jobs over several frames. AdaptivePerformances and WebGLJobs are
 * singletons that add themselves as scheduler frame listeners on the first Instance() call. The
 * scale takes another path: the executers call Execute, which passes the MonitorRenderBegin step
 * on to DynamicResoluction.
 */
#include "render/modules/AdaptivePerformances.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/RAZScheduler.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "render/Executers.h"
#include "render/PipelineContext.h"
#include "render/passes/Cameras.h"
#include "render/settings/ModulesSetting.h"

namespace RazEngine {

using namespace KestoEngine;

int32_t AdaptivePerformances::fameCount = 0, AdaptivePerformances::fps = 0;
float AdaptivePerformances::totalTimePassed = 0, AdaptivePerformances::cpuFrameTime = 0,
      AdaptivePerformances::gpuFrameTime = 0;

AdaptivePerformances::AdaptivePerformances() {
  // The constructor runs once, so the handler is registered once. It clears made_, which lets a
  // later Instance() set the same object up again.
  Shutdown::Register([] {
    AdaptivePerformances& a = Instance();
    a.made_ = a.isInitialized = false;
    a.updateHandle = {};
    fameCount = fps = 0;
    totalTimePassed = cpuFrameTime = gpuFrameTime = 0;
    a.fpsTimePassed = 0;
  });
}

AdaptivePerformances& AdaptivePerformances::Instance() {
  static AdaptivePerformances impl;
  // made_ is set before Initialize so that a nested Instance() call does not start it twice.
  // Dispose leaves it set, so after Dispose only an explicit Initialize call restarts the monitor.
  if (!impl.made_) {
    impl.made_ = true;
    impl.Initialize();
  }
  return impl;
}

void AdaptivePerformances::Initialize() {
  if (isInitialized) return;
  isInitialized = true;
  dynamicResoluction = std::make_unique<DynamicResoluction>();
  updateHandle = Modules::RAZScheduler::Instance().AddFrameListener([this] { Update(); });
  Executers::Instance().AddExecuter(this, false);
}

void AdaptivePerformances::Dispose() {
  if (!isInitialized) return;
  isInitialized = false;
  if (updateHandle) Modules::RAZScheduler::Instance().RemoveFrameListener(updateHandle);
  updateHandle = {};
  Executers::Instance().RemoveExectuter(this);
}

void AdaptivePerformances::Execute(ProcessStep step, PipelineContext& context) {
  if (step == ProcessStep::MonitorRenderBegin && dynamicResoluction)
    dynamicResoluction->Execute(context);
}

void AdaptivePerformances::Update() {
  ++fameCount;
  const float dt = Time::DeltaTime();
  fpsTimePassed += dt;
  totalTimePassed += dt;
  // fps changes only when a window closes. At 0.03 s a frame, the window closes on frame 34 with
  // 1.02 s, and 34 / 1.02 = 33.3 is floored to 33.
  if (fpsTimePassed >= 1) {
    fps = static_cast<int32_t>(std::floor(static_cast<float>(fameCount) / fpsTimePassed));
    fpsTimePassed = 0;
    fameCount = 0;
  }
  // The engine keeps no frame timings of its own: the CPU time is the frame's length, and
  // there is no GPU timer.
  cpuFrameTime = Time::UnscaledDeltaTime() * 1000.0f;
  gpuFrameTime = 0;
  // The list holds raw pointers that it does not own. A listener must not add or remove entries
  // during its Update, as that can invalidate this loop.
  for (IAdaptivePerformance* l : adaptiveList)
    l->Update(totalTimePassed, dt, fps, cpuFrameTime, gpuFrameTime);
}

void DynamicResoluction::TweenScaleTo(float target, float s) {
  targetScale = std::clamp(target, 0.1f, 1.0f);
  speed = s;
}

void DynamicResoluction::Execute(PipelineContext& context) {
  const DynamicResoluctionSetting& s = context.modulesSetting().dynamicResoluction;
  if (!s.useDynaimcResoluction || !SystemInfos::IsSupportsDynamicScale()) return;
  // The step is per call, not per second, and its sign is ignored. From 1 to 0.7 at speed 0.2 the
  // scale goes 0.8, then exactly 0.7, because min and max stop it at the target. Camera movement
  // is not looked at until the target is reached.
  if (curScale != targetScale && speed != 0) {
    curScale = curScale < targetScale ? std::min(curScale + std::abs(speed), targetScale)
                                      : std::max(curScale - std::abs(speed), targetScale);
    return;
  }
  CheckAutoScale(context);
}

void DynamicResoluction::CheckAutoScale(PipelineContext& context) {
  const DynamicResoluctionSetting& s = context.modulesSetting().dynamicResoluction;
  if (!s.useDynaimcResoluction || !s.useAutoScaleInCameraMove) return;
  const Vector3 p = Cameras::mainCameraPosition();
  // A stored position at the origin counts as not yet set, so the first check sees no jump.
  if (glm::dot(oldMainCameraPosition, oldMainCameraPosition) < 1e-10f) oldMainCameraPosition = p;
  const Vector3 d = p - oldMainCameraPosition;
  // The limit is on the squared distance, so it means 0.00001 units. Below it the old position is
  // kept, and slow drift adds up until it counts as movement.
  if (glm::dot(d, d) < 1e-10f) {
    TweenScaleTo(1, s.autoResumeSpeed);
  } else {
    oldMainCameraPosition = p;
    TweenScaleTo(std::clamp(s.autoScaleMin, 0.1f, 1.0f), s.autoScaleSpeed);
  }
}

WebGLJobs::WebGLJobs() {
  Shutdown::Register([] {
    WebGLJobs& j = Instance();
    j.made_ = j.isInitialized = false;
    j.handle = {};
    j.Clear();
  });
}

WebGLJobs& WebGLJobs::Instance() {
  static WebGLJobs impl;
  if (!impl.made_) {
    impl.made_ = true;
    impl.Initialize();
  }
  return impl;
}

void WebGLJobs::Initialize() {
  if (isInitialized) return;
  isInitialized = true;
  handle = Modules::RAZScheduler::Instance().AddFrameListener([this] { Update(); });
}

void WebGLJobs::Dispose() {
  if (!isInitialized) return;
  isInitialized = false;
  if (handle) Modules::RAZScheduler::Instance().RemoveFrameListener(handle);
  handle = {};
  Clear();
}

void WebGLJobs::Update() {
  for (auto it = jobLinkedList.begin(); it != jobLinkedList.end();) {
    // Taken before the job runs, because erase invalidates the current iterator. Execute must not
    // call Clear, which would invalidate both.
    auto next = std::next(it);
    WebGLJobHandle& j = *it;
    // A job of length 10 with 4 loops a frame runs indices 0 to 3, 4 to 7, then 8 and 9, and is
    // removed in that third frame. One of length 0 is removed without a call.
    for (int n = 0; n < j.loopCountInFrame && j.curIndex < j.length; ++n)
      j.webGLJobParallelFor->Execute(j.curIndex++);
    if (j.curIndex >= j.length) jobLinkedList.erase(it);
    it = next;
  }
}

}  // namespace RazEngine
