// The scene component that carries a scene's instanced batches and registers them with the
// pipeline's instanced draws while it is enabled. An authored batch:
//   {"mesh": ..., "material": ..., "oddNegativeScaling": false,
//    "matrices": [[16 numbers, column by column], ...], "lightmapIndex": 0,
//    "lightmapScaleOffsets": [[sx, sy, ox, oy], ...]}
#pragma once

#include <vector>

#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/scene/Component.h"

namespace RazEngine::Modules {

class RAZScene : public KestoEngine::ScriptComponent {
  KESTO_TYPE(RAZScene, KestoEngine::ScriptComponent)

 public:
  struct InstancingDrawItem {
    static constexpr const char* kRecordName = "InstancingDrawItem";
    static void Describe(KestoEngine::Fields<InstancingDrawItem>& fields);
    KestoEngine::Ref<KestoEngine::Mesh> mesh;
    KestoEngine::Ref<KestoEngine::Material> material;
    bool oddNegativeScaling = false;
    std::vector<glm::mat4> matrices;
    int32_t lightmapIndex = -1;
    std::vector<KestoEngine::Vector4> lightmapScaleOffsets;  // one an instance
  };

  RAZScene() = default;
  static void Describe(KestoEngine::Fields<RAZScene>& fields);

  std::vector<InstancingDrawItem> instances;
  std::vector<int32_t> instatncingKeys;  // the handles registered

  void CreateInstancing();
  void DelInstancing();
  void SetInstances(std::vector<InstancingDrawItem> items);

  void OnEnable() override { CreateInstancing(); }
  void OnDisable() override { DelInstancing(); }
};

}  // namespace RazEngine::Modules
