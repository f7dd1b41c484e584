// Process-wide state registers here how to end itself, so that shutting the engine down leaves
// the process clean (a test can start again from nothing). A game restart does not run this.
#pragma once

#include <functional>

namespace KestoEngine {

class Shutdown {
 public:
  // Adds a step; steps run in reverse order of registration, each once per shutdown.
  static void Register(std::function<void()> step);
  // Runs every step, newest first. Steps stay registered for the next shutdown.
  static void Run();
};

}  // namespace KestoEngine
