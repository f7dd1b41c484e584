// The registry of pipeline executers: objects called at every step of every frame and camera
// (the Lua render hook and the performance modules register here). It is the first step of the
// frame driver. Adding or removing while the registry runs is safe: the run goes on over the
// entries it started with, skipping the removed ones.
#pragma once

#include <string>
#include <vector>

#include "render/PipelineTypes.h"

namespace RazEngine {

class Executers : public IExecute {
 public:
  struct ExecuterItem {
    IExecute* executer;
    bool isExecuteInEditMode;
    std::string name;
  };

  // Made on first use; creation also initialises it.
  static Executers& Instance();
  void Initialize();
  // Clears the flag only; the next Initialize drops the entries.
  void Dispose() { isInitialized = false; }
  bool IsInitialized() const noexcept { return isInitialized; }

  // An executer already listed is refused with an error log.
  void AddExecuter(IExecute* executer, bool isExecuteInEditMode);
  void RemoveExectuter(IExecute* executer);
  void Execute(ProcessStep processStep, PipelineContext& pipelineContext) override;
  const std::vector<ExecuterItem>& List() const noexcept { return list; }

 private:
  bool isInitialized = false;
  std::vector<ExecuterItem> list;
  struct Running {
    IExecute* executer;
    bool isExecuteInEditMode;
  };
  std::vector<Running> running_;  // a spare buffer for the copy a run walks
  uint32_t generation_ = 0;       // bumped by every removal
};

}  // namespace RazEngine
