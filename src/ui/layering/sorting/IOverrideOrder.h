// What takes a sorting order inside a UI window from its sorting group: nested canvases, UI
// effects and 3D models.
#pragma once

#include <cstdint>

namespace KestoEngine {
class SceneObject;
}

namespace Corvath {

class IOverrideOrder {
 public:
  virtual ~IOverrideOrder() = default;
  // The object whose place in the hierarchy orders the member; null once it is gone.
  virtual KestoEngine::SceneObject* GetTarget() = 0;
  // Takes `order` as its first sorting order, never above maxOrder, and reports in incOrder how
  // many further consecutive orders it used.
  virtual void SetOverrideOrder(int32_t order, int32_t orderInterval, int32_t maxOrder,
                                int32_t& incOrder) = 0;
};

}  // namespace Corvath
