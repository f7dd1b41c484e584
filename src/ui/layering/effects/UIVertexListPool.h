// One spare list of UI vertices for the vertex effects' mesh passes; a second list in use at the
// same time is made new and dropped when the slot is full.
#pragma once

#include <memory>
#include <vector>

#include "kesto/canvas/graphics/VertexHelper.h"

namespace Corvath {

class UIVertexListPool {
 public:
  using List = std::unique_ptr<std::vector<KestoEngine::UIVertex>>;
  // The held list as it was left (not cleared), or a new empty one.
  static List Get();
  // Kept when the slot is empty, else dropped.
  static void Release(List list);
  static const std::vector<KestoEngine::UIVertex>* Held();
};

}  // namespace Corvath
