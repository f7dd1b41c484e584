// The pipeline's per-frame steps that other layers plug into. Registered executers run in
// registration order at each step the pipeline reaches (at MonitorRenderBegin once per
// rendered frame, before any camera); an executer's exception is not caught here.
#pragma once

#include <string>
#include <vector>

namespace RazEngine {

enum class ProcessStep {
  MonitorRenderBegin = 0,
  CameraRenderBegin = 1,
  CamerRender = 2,
  CamerRenderEnd = 3,
  MonitorRenderEnd = 4,
  PipelineDispose = 5
};

// What the pipeline hands an executer for the camera being drawn; the monitor steps carry none.
struct PipelineContext {
  bool isEditModeCamera = false;
};

class IExecute {
 public:
  virtual ~IExecute() = default;
  virtual void Execute(ProcessStep step, PipelineContext* context) = 0;
};

class Executers {
 public:
  // Made on first read and initialised at once.
  static Executers& Instance();
  // Only when not yet initialised: a new, empty list (earlier registrations are gone).
  void Initialize();
  // Clears the flag only; the list is replaced at the next Initialize.
  void Dispose();

  // Appends; the same executer twice is logged and not added again.
  void AddExecuter(IExecute* executer, bool isExecuteInEditMode);
  // Removes its first entry; nothing when it is not there.
  void RemoveExectuter(IExecute* executer);
  // Runs the step on every executer; the camera steps skip executers registered without edit
  // mode for an edit-mode camera.
  void Execute(ProcessStep step, PipelineContext* context = nullptr);
  size_t Count() const noexcept { return entries_.size(); }

 private:
  struct Entry {
    IExecute* executer;
    bool isExecuteInEditMode;
  };
  bool initialized_ = false;
  std::vector<Entry> entries_;
};

}  // namespace RazEngine
