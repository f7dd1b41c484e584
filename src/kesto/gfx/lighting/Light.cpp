/*
 * Keeps a process-wide list of enabled lights and describes the light's fields by name for
 * content. OnEnable appends a light and OnDisable takes it out, so All shows the current set
 * without searching the scene. The list holds plain pointers and owns nothing, so a light must be
 * disabled before it is destroyed.
 */
#include "kesto/gfx/lighting/Light.h"

#include <algorithm>

namespace KestoEngine {

KESTO_DEFINE_TYPE(Light)

namespace {
std::vector<Light*>& Enabled() {
  static std::vector<Light*> lights;
  return lights;
}
}  // namespace

void Light::Describe(Fields<Light>& fields) {
  // "type" names the component class in content, so the light's kind is "lightType" there.
  fields.Add("lightType", &Light::type, "Directional, Point or Spot")
      .Add("color", &Light::color, "the light's colour")
      .Add("intensity", &Light::intensity, "brightness multiplier")
      .Add("range", &Light::range, "world units")
      .Add("spotAngle", &Light::spotAngle, "full cone angle, degrees")
      .Add("shadows", &Light::shadows,
           "None, Hard or Soft shadows; only the directional light casts them")
      .Add("shadowStrength", &Light::shadowStrength, "how dark its shadows are, 0-1")
      .Add("shadowBias", &Light::shadowBias,
           "kept for content; the pipeline's shadow settings decide the bias")
      .Add("shadowNormalBias", &Light::shadowNormalBias,
           "kept for content; the pipeline's shadow settings decide the bias")
      .Add("shadowNearPlane", &Light::shadowNearPlane,
           "near plane of the shadow projection, in world units")
      .Add("cullingMask", &Light::cullingMask, "the layers it lights, one bit a layer")
      .Add("renderingLayerMask", &Light::renderingLayerMask,
           "shadow casters must share one of these rendering layers, where tested")
      .Add("renderMode", &Light::renderMode, kInertField);
}

// Returns the live list, not a copy: enabling or disabling a light while looping over it
// invalidates the loop's iterators.
const std::vector<Light*>& Light::All() { return Enabled(); }

void Light::OnEnable() { Enabled().push_back(this); }

void Light::OnDisable() {
  auto& list = Enabled();
  // Keeps the remaining lights in order, and does nothing if this one is not listed.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace KestoEngine
