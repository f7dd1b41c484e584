// The value kinds that cross the script boundary as Lua-side tables (from tolk.lua) rather than
// as host objects: vectors, rotation, colour, ray, bounds, ray-cast hit and touch.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tolk {

// Linear RGBA, each channel nominally 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};  // unit length
};

// An axis-aligned box by centre and half size.
struct Bounds {
  glm::vec3 center{0};
  glm::vec3 extents{0};
};

struct RaycastHit {
  glm::vec3 point{0};
  glm::vec3 normal{0};
  float distance = 0;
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
