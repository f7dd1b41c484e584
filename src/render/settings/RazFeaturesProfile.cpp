/*
 * Answers whether a feature type is switched on, by matching its namespace-qualified name against
 * the profile's components. A lookup by type first turns the type into that name through
 * FullTypeName, then takes the same path as a lookup by string.
 */
#include "render/settings/RazFeaturesProfile.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace RazEngine {

void RazFeaturesComponent::Describe(KestoEngine::Fields<RazFeaturesComponent>& f) {
  f.Add("active", &RazFeaturesComponent::active, "the feature type is on")
      .Add("typeFeatureFullName", &RazFeaturesComponent::typeFeatureFullName,
           "the namespace-qualified type name of the feature it governs")
      .Add("displayName", &RazFeaturesComponent::displayName,
           "a label for people editing the asset; nothing reads it");
}

void RAZSceneReflectionSetting::Describe(KestoEngine::Fields<RAZSceneReflectionSetting>& f) {
  using S = RAZSceneReflectionSetting;
  f.Add("active", &S::active, "planar reflections are on")
      .Add("useReflectionTex", &S::useReflectionTex, "renders the reflection texture")
      .Add("useRefractionTex", &S::useRefractionTex, "renders the refraction texture")
      .Add("useDepthTex", &S::useDepthTex, "asks the camera for its depth texture")
      .Add("skyReflectionRtSize", &S::skyReflectionRtSize,
           "size of the sky reflection target, percent of the screen")
      .Add("reflectionRtSize", &S::reflectionRtSize,
           "size of the reflection target, percent of the screen")
      .Add("refractionRtSize", &S::refractionRtSize,
           "size of the refraction target, percent of the screen");
}

void RazFeaturesProfile::Describe(KestoEngine::Fields<RazFeaturesProfile>& f) {
  f.Add("qualityLevel", &RazFeaturesProfile::qualityLevel, "a label; nothing reads it")
      .Add("components", &RazFeaturesProfile::components,
           "on and off per feature type; empty entries are dropped on load")
      .Add("reflection", &RazFeaturesProfile::reflection,
           "the planar reflection settings; at most one");
}

// Turns a compiler type name into the readable form, for example N9RazEngine18RazFeaturesProfileE
// into RazEngine::RazFeaturesProfile. The demangler allocates its result with malloc, hence
// std::free as the deleter.
std::string FullTypeName(std::type_index type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // If demangling fails, the raw name is returned, so callers still get a string, though not one
  // in the qualified form that components use.
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

bool RazFeaturesProfile::IsQualityEnable(std::type_index type) const {
  return IsQualityEnable(FullTypeName(type));
}

bool RazFeaturesProfile::IsQualityEnable(std::string_view fullTypeName) const {
  // The comparison is exact, including namespace and case. The first match decides: with an
  // inactive entry followed by an active one of the same name, the answer is false. A type that
  // has no entry counts as off.
  for (const RazFeaturesComponent& c : components)
    if (c.typeFeatureFullName == fullTypeName) return c.active;
  return false;
}

}  // namespace RazEngine
