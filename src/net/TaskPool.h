// The platform task pool of the WebSocket: each routine runs on a thread of its own. At the
// engine's shutdown the registered abort steps end every wait, then every task is joined.
#pragma once

#include <functional>

namespace RazEngine::WebGL {

class TaskPool {
 public:
  static void Run(std::function<void()> routine);
  // Called at shutdown, before the join, to end waits that would otherwise block it.
  static void SetAbort(std::function<void()> abort);
  // Joins every task; finished ones are also joined as new ones start.
  static void JoinAll();
};

}  // namespace RazEngine::WebGL
