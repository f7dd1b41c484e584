// Named profiling samplers in a stack, pooled by name so that steady profiling allocates
// nothing. Samplers at a level above the pipeline's analysis level are skipped. They mark
// nothing in a profiler: the engine has none to mark.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace RazEngine::Analyze {

enum class ProfilingLevel : int32_t { Level1 = 1, Level2 = 2, Level3 = 3, Level4 = 4 };

struct ProfilingSampler {
  std::string name;  // "Inl_" and the name it was made for
};

class Profilings {
 public:
  static void Begin(std::string_view name, ProfilingLevel level);
  static void End(std::string_view name, ProfilingLevel level);
  static int32_t maxProfillingLevel;
  static size_t Depth();
  static size_t FreeCount(std::string_view name);
  static void Reset();
};

}  // namespace RazEngine::Analyze
