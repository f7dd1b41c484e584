// The frame work behind the assets' asynchronous operations: each queued job takes one step a
// frame, in the input phase, until it says it is done.
#pragma once

#include <functional>

namespace KestoEngine {

class AssetJobs {
 public:
  // A step returns true when its job is finished (it must then have finished its operation).
  using Step = std::function<bool()>;
  // Queues a job; its first step runs in the next frame, never inside this call.
  static void Add(Step step);
  // Jobs waiting for a frame.
  static size_t Pending();
};

}  // namespace KestoEngine
