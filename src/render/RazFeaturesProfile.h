// Per-quality feature switches: a profile lists components, each naming the full type name of
// the feature it governs and whether it is active. A feature subject to the quality check runs
// only when the pipeline asset's profile lists its type as active.
#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "kesto/base/Fields.h"
#include "render/PipelineSettings.h"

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

class RazFeaturesProfile {
 public:
  static constexpr const char* kRecordName = "RazFeaturesProfile";
  static void Describe(KestoEngine::Fields<RazFeaturesProfile>& fields);

  RAZQualityLevel qualityLevel = RAZQualityLevel::Perfect;  // a label only
  std::vector<RazFeaturesComponent> components;
  bool isDirty = true;

  // The first component naming the type's full name decides; none: false.
  bool IsQualityEnable(std::type_index type) const;
  // The same by a full name made beforehand: asked every frame, it allocates nothing.
  bool IsQualityEnable(std::string_view fullTypeName) const;
};

// The namespace-qualified name of a type, as profiles write it.
std::string FullTypeName(std::type_index type);

}  // namespace RazEngine
