/*
 * Lists the stored fields of the feature profile records and answers whether a feature type is
 * switched on. Both lookups compare full type names as text, so a profile entry must match
 * FullTypeName's result exactly.
 */
#include "render/RazFeaturesProfile.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace RazEngine {

void RazFeaturesComponent::Describe(KestoEngine::Fields<RazFeaturesComponent>& f) {
  f.Add("active", &RazFeaturesComponent::active)
      .Add("typeFeatureFullName", &RazFeaturesComponent::typeFeatureFullName)
      .Add("displayName", &RazFeaturesComponent::displayName);
}

void RAZSceneReflectionSetting::Describe(KestoEngine::Fields<RAZSceneReflectionSetting>& f) {
  using S = RAZSceneReflectionSetting;
  f.Add("active", &S::active)
      .Add("useReflectionTex", &S::useReflectionTex)
      .Add("useRefractionTex", &S::useRefractionTex)
      .Add("useDepthTex", &S::useDepthTex)
      .Add("skyReflectionRtSize", &S::skyReflectionRtSize)
      .Add("reflectionRtSize", &S::reflectionRtSize)
      .Add("refractionRtSize", &S::refractionRtSize);
}

void RazFeaturesProfile::Describe(KestoEngine::Fields<RazFeaturesProfile>& f) {
  f.Add("qualityLevel", &RazFeaturesProfile::qualityLevel)
      .Add("components", &RazFeaturesProfile::components)
      .Add("reflection", &RazFeaturesProfile::reflection);
}

std::string FullTypeName(std::type_index type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
  // the mangled name is returned instead.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

bool RazFeaturesProfile::IsQualityEnable(std::type_index type) const {
  return IsQualityEnable(FullTypeName(type));
}

bool RazFeaturesProfile::IsQualityEnable(std::string_view fullTypeName) const {
  for (const RazFeaturesComponent& c : components)
    if (c.typeFeatureFullName == fullTypeName) return c.active;
  return false;
}

}  // namespace RazEngine
