// Per-quality feature switches: a profile lists components, each naming the full type name of
// the feature it governs and whether it is active. A feature subject to the quality check runs
// only when the pipeline asset's profile lists its type as active.
#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "kesto/base/objects/Fields.h"
#include "render/settings/PipelineSettings.h"

namespace RazEngine {

struct RazFeaturesComponent {
  static constexpr const char* kRecordName = "RazFeaturesComponent";
  static void Describe(KestoEngine::Fields<RazFeaturesComponent>& fields);
  bool active = true;
  std::string
      typeFeatureFullName;  // namespace-qualified, e.g. "RazEngine::ScriptableRenderObjects"
  std::string displayName;
  bool isDirty = true;
};

// The planar reflections' settings in a profile: which of their textures are drawn, at what
// share of the camera's size. Editing it (isDirty) rebuilds the reflecting surfaces.
struct RAZSceneReflectionSetting {
  static constexpr const char* kRecordName = "RAZSceneReflectionSetting";
  static void Describe(KestoEngine::Fields<RAZSceneReflectionSetting>& fields);
  bool active = true;
  bool isDirty = true;
  bool useReflectionTex = true;
  bool useRefractionTex = false;
  bool useDepthTex = false;
  RtDimensionSize skyReflectionRtSize = RtDimensionSize::Percent50;
  RtDimensionSize reflectionRtSize = RtDimensionSize::Percent50;
  RtDimensionSize refractionRtSize = RtDimensionSize::Percent50;
};

class RazFeaturesProfile {
 public:
  static constexpr const char* kRecordName = "RazFeaturesProfile";
  static void Describe(KestoEngine::Fields<RazFeaturesProfile>& fields);

  RAZQualityLevel qualityLevel = RAZQualityLevel::Perfect;  // a label only
  std::vector<RazFeaturesComponent> components;
  // At most one: the reflection settings when authored.
  std::vector<RAZSceneReflectionSetting> reflection;
  bool isDirty = true;

  template <class T>
  T* GetCom();

  // The first component naming the type's full name decides; none: false.
  bool IsQualityEnable(std::type_index type) const;
  // The same by a full name made beforehand: asked every frame, it allocates nothing.
  bool IsQualityEnable(std::string_view fullTypeName) const;
};

template <>
inline RAZSceneReflectionSetting* RazFeaturesProfile::GetCom<RAZSceneReflectionSetting>() {
  return reflection.empty() ? nullptr : &reflection.front();
}

// The namespace-qualified name of a type, as profiles write it.
std::string FullTypeName(std::type_index type);

}  // namespace RazEngine
