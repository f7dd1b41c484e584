#include "kesto/base/Shutdown.h"

#include <vector>

#include "kesto/base/Log.h"

namespace KestoEngine {
namespace {
std::vector<std::function<void()>>& Steps() {
  static std::vector<std::function<void()>> steps;
  return steps;
}
}  // namespace

void Shutdown::Register(std::function<void()> step) { Steps().push_back(std::move(step)); }

void Shutdown::Run() {
  // A copy: a step may register another (the first use of something during shutdown).
  const auto steps = Steps();
  for (size_t i = steps.size(); i-- > 0;) {
    try {
      steps[i]();
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

}  // namespace KestoEngine
