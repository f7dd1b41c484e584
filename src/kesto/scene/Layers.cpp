/*
 * Keeps one process-wide table of 32 layer names and searches it from slot 0 up, so a name set on
 * two layers resolves to the lower one.
 */
#include "kesto/scene/Layers.h"

#include <array>

#include "kesto/base/Exceptions.h"

namespace KestoEngine {
namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unset slots hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (Names()[i] == name) return i;
  return -1;
}

void Layers::SetName(int layer, std::string name) {
  if (layer < 0 || layer > 31) throw ArgumentOutOfRangeException("layer must be in [0, 31]");
  Names()[layer] = std::move(name);
}

}  // namespace KestoEngine
