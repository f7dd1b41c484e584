/*
 * Keeps the list of enabled lights and describes a light's fields for content. Lights add
 * themselves in OnEnable and leave in OnDisable, and All hands out that same list.
 */
#include "kesto/gfx/Light.h"

#include <algorithm>

namespace KestoEngine {

KESTO_DEFINE_TYPE(Light)

namespace {
// Built on first use, so it does not depend on static initialisation order. The pointers own
// nothing: a light must leave before it is destroyed.
std::vector<Light*>& Enabled() {
  static std::vector<Light*> lights;
  return lights;
}
}  // namespace

void Light::Describe(Fields<Light>& fields) {
  // "type" names the component class in content, so the light's kind is "lightType" there.
  fields.Add("lightType", &Light::type)
      .Add("color", &Light::color)
      .Add("intensity", &Light::intensity)
      .Add("range", &Light::range, "world units")
      .Add("spotAngle", &Light::spotAngle, "full cone angle, degrees")
      .Add("shadows", &Light::shadows)
      .Add("shadowStrength", &Light::shadowStrength)
      .Add("shadowBias", &Light::shadowBias)
      .Add("shadowNormalBias", &Light::shadowNormalBias)
      .Add("shadowNearPlane", &Light::shadowNearPlane)
      .Add("cullingMask", &Light::cullingMask)
      .Add("renderingLayerMask", &Light::renderingLayerMask)
      .Add("renderMode", &Light::renderMode);
}

// This is the live list, so enabling or disabling a light while looping over it invalidates the
// iterators.
const std::vector<Light*>& Light::All() { return Enabled(); }

void Light::OnEnable() { Enabled().push_back(this); }

void Light::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace KestoEngine
