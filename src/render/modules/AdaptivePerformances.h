// The frame monitor (frames per second over one-second windows, the latest frame times, told to
// listeners) and the dynamic resolution it drives, which stays at full scale: the device layer
// reports no dynamic scaling. A frame-sliced parallel-for runner sits beside it.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "core/scheduler/Scheduler.h"
#include "kesto/base/maths/Vector.h"
#include "render/PipelineTypes.h"

namespace RazEngine {

class IAdaptivePerformance {
 public:
  virtual ~IAdaptivePerformance() = default;
  virtual void Update(float nowtTime, float deltaTime, int fps, float cpuFrameTime,
                      float gpuFrameTime) = 0;
};

class DynamicResoluction {
 public:
  float curScale = 1, targetScale = 1, speed = 0;
  KestoEngine::Vector3 oldMainCameraPosition{0};
  void TweenScaleTo(float target, float speed);
  void Execute(PipelineContext& context);
  void CheckAutoScale(PipelineContext& context);
};

class AdaptivePerformances : public IExecute {
 public:
  static AdaptivePerformances& Instance();
  void Initialize();
  void Dispose();
  void Execute(ProcessStep processStep, PipelineContext& context) override;
  // One facade tick: counts the frame and tells the listeners.
  void Update();

  static int32_t fameCount, fps;
  static float totalTimePassed, cpuFrameTime, gpuFrameTime;
  bool isInitialized = false;
  float fpsTimePassed = 0;
  std::vector<IAdaptivePerformance*> adaptiveList;
  std::unique_ptr<DynamicResoluction> dynamicResoluction;

 private:
  AdaptivePerformances();
  bool made_ = false;
  Corvath::FrameListenerHandle updateHandle;
};

class IWebGLJobParallelFor {
 public:
  virtual ~IWebGLJobParallelFor() = default;
  virtual void Execute(int forIndex) = 0;
};

struct WebGLJobHandle {
  IWebGLJobParallelFor* webGLJobParallelFor = nullptr;
  int32_t curIndex = 0, length = 0, loopCountInFrame = 1;
};

class WebGLJobs {
 public:
  static WebGLJobs& Instance();
  void Initialize();
  void Dispose();
  void Clear() { jobLinkedList.clear(); }
  void Add(WebGLJobHandle job) { jobLinkedList.push_back(job); }
  // Each job runs up to its count of iterations; a finished one is removed.
  void Update();
  std::list<WebGLJobHandle> jobLinkedList;
  bool isInitialized = false;

 private:
  WebGLJobs();
  bool made_ = false;
  Corvath::FrameListenerHandle handle;
};

}  // namespace RazEngine
