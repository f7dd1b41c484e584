// The value kinds that cross the script boundary as Lua-side tables (from tolk.lua) rather than
// as host objects: vectors, rotation, colour, ray, bounds, ray-cast hit and touch.
#pragma once

#include <glm/glm.hpp>

#include <glm/gtc/quaternion.hpp>
#include "kesto/base/color/Color.h"
#include "kesto/base/geometry/Bounds.h"
#include "kesto/base/geometry/Ray.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/Transform.h"

namespace tolk {

// The engine's own colour, ray and bounds cross as they are.
using KestoEngine::Bounds;
using KestoEngine::Color;
using KestoEngine::Ray;

struct RaycastHit {
  glm::vec3 point{0};
  glm::vec3 normal{0};
  float distance = 0;
  // The collider hit, when the hit comes from the engine's physics; its transform goes too.
  KestoEngine::Component* collider = nullptr;
};

// One finger on the screen; positions in screen pixels from the bottom left.
struct Touch {
  int fingerId = 0;
  glm::vec2 position{0};
  glm::vec2 deltaPosition{0};
  int phase = 0;  // 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled
  int tapCount = 0;
};

}  // namespace tolk
