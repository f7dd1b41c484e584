/*
 * Finish sets the done state before it runs the stored callbacks, so a callback added from within
 * one of them runs at once instead of being stored.
 */
#include "kesto/scene/routines/AsyncOperation.h"

#include "kesto/base/Log.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(AsyncOperation)

void AsyncOperation::OnCompleted(Completed callback) {
  if (!done_) {
    completed_ += callback;
    return;
  }
  try {
    callback(this);
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
}

void AsyncOperation::Finish() {
  if (done_) return;
  done_ = true;
  progress_ = 1;
  Completed run = std::move(completed_);
  completed_ = Completed();
  if (!run) return;
  // A callback may drop the last outside reference to this operation.
  Ref<AsyncOperation> keep(this);
  try {
    run(this);
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
}

}  // namespace KestoEngine
