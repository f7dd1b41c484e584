// A piece of work that finishes over later frames (a scene or bundle load, a download): it can
// be polled, awaited by a routine, or given a completion callback.
#pragma once

#include "kesto/base/Callback.h"
#include "kesto/base/objects/Object.h"

namespace KestoEngine {

class AsyncOperation : public Object {
  KESTO_TYPE(AsyncOperation, Object)

 public:
  using Completed = Callback<struct AsyncCompletedTag, void(AsyncOperation*)>;

  bool IsDone() const noexcept { return done_; }
  // 0 to 1; 1 once done.
  float Progress() const noexcept { return done_ ? 1.0f : progress_; }
  int Priority() const noexcept { return priority_; }
  void SetPriority(int p) noexcept { priority_ = p; }
  // A scene load that is not allowed to activate stops at 0.9 and stays not done.
  bool AllowSceneActivation() const noexcept { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) noexcept { allowActivation_ = allow; }

  // Runs when the operation completes; at once, in this frame, when it already has.
  void OnCompleted(Completed callback);

  // For the owner of the work.
  void SetProgress(float p) noexcept { progress_ = p; }
  // Marks the operation done and runs the completion callbacks (an exception is logged).
  void Finish();

 private:
  Completed completed_;
  float progress_ = 0;
  int priority_ = 0;
  bool done_ = false;
  bool allowActivation_ = true;
};

}  // namespace KestoEngine
