// Components that carry authored data for tools outside this runtime: occlusion materials of
// renderers, a scene's detail scene and a scene's effect limits.
#pragma once

#include <vector>

#include "core/AssetID.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/SceneObject.h"

namespace Corvath {

class OcclusionObject final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(OcclusionObject, KestoEngine::ScriptComponent)

 public:
  struct OcclusionItme {
    static constexpr const char* kRecordName = "OcclusionItme";
    static void Describe(KestoEngine::Fields<OcclusionItme>& fields);
    KestoEngine::Handle<KestoEngine::SceneObject> renderer;
    KestoEngine::Ref<KestoEngine::Material> occlusionMaterial;
  };
  OcclusionObject() = default;
  static void Describe(KestoEngine::Fields<OcclusionObject>& fields);
  std::vector<OcclusionItme> items;
};

// Names a detail scene and reports whether it is loaded; it loads nothing.
class SceneDetails final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(SceneDetails, KestoEngine::ScriptComponent)

 public:
  SceneDetails() = default;
  static void Describe(KestoEngine::Fields<SceneDetails>& fields);
  AssetID detailScene;
  // Whether the scene named by the detail scene's file name is loaded (the argument is not read).
  bool IsLoaded(const AssetID& asset);
  void LoadScene(const AssetID& asset);
  void OnCreate() override;
};

class LimitSceneEffects final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(LimitSceneEffects, KestoEngine::ScriptComponent)

 public:
  LimitSceneEffects() = default;
  static void Describe(KestoEngine::Fields<LimitSceneEffects>& fields);
  std::vector<KestoEngine::Handle<KestoEngine::SceneObject>> effects;
  int32_t curLayer = 0;
};

}  // namespace Corvath
