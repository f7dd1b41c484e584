// Two terrain components that scenes authored for a terrain renderer carry: the debug lists of
// boxes and normals (drawn by nothing here) and the proxy that names the layer object it stands
// for, so that the object can be found again by that name.
#pragma once

#include <string>
#include <vector>

#include "kesto/base/geometry/Bounds.h"
#include "kesto/scene/Component.h"

namespace RazEngine::Terrain {

class TerrainDebugDraw : public KestoEngine::ScriptComponent {
  KESTO_TYPE(TerrainDebugDraw, KestoEngine::ScriptComponent)

 public:
  struct NormalLine {
    KestoEngine::Vector3 position, normal;
  };
  TerrainDebugDraw() = default;
  static void Describe(KestoEngine::Fields<TerrainDebugDraw>& fields);
  // Filled by whoever wants a look at the terrain; emptied by nothing but them.
  static std::vector<KestoEngine::Bounds>& Boxes();
  static std::vector<NormalLine>& Normals();
  float drawRadius = 0;  // world units around the camera
};

class TerrainLayerObjectProxy : public KestoEngine::ScriptComponent {
  KESTO_TYPE(TerrainLayerObjectProxy, KestoEngine::ScriptComponent)

 public:
  TerrainLayerObjectProxy() = default;
  static void Describe(KestoEngine::Fields<TerrainLayerObjectProxy>& fields);
  std::string orignalLayerPath;
  // The object of the first proxy of the active scene, root by root, whose path is `layerPath`;
  // null when there is none or no loaded scene.
  static KestoEngine::SceneObject* SearchLayerObject(const std::string& layerPath);
};

}  // namespace RazEngine::Terrain
