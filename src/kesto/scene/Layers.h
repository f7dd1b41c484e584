// Names of the 32 layers. Layer 0 is "Default" and layer 5 "UI"; the game names the others in
// its settings.
#pragma once

#include <string>
#include <string_view>

namespace KestoEngine {

class Layers {
 public:
  // -1 when no layer has the name.
  static int NameToLayer(std::string_view name);
  // Throws ArgumentOutOfRangeException outside [0, 31].
  static void SetName(int layer, std::string name);
};

}  // namespace KestoEngine
