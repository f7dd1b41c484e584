/*
 * Backs two terrain components with their shared storage and lookup. The debug lists are
 * process-wide, created on first use and emptied at shutdown, while the proxy search walks the
 * active scene afresh on each call and keeps no index.
 */
#include "render/terrain/TerrainComponents.h"

#include "kesto/base/Shutdown.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"

namespace RazEngine::Terrain {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(TerrainDebugDraw)
KESTO_DEFINE_TYPE(TerrainLayerObjectProxy)

namespace {
struct DebugLists {
  std::vector<Bounds> boxes;
  std::vector<TerrainDebugDraw::NormalLine> normals;
};
DebugLists& Lists() {
  // The lists' holder is never deleted, so references from Boxes and Normals stay valid after the
  // shutdown hook empties them.
  static DebugLists* lists = [] {
    auto* made = new DebugLists();
    Shutdown::Register([] {
      Lists().boxes.clear();
      Lists().normals.clear();
    });
    return made;
  }();
  return *lists;
}
}  // namespace

void TerrainDebugDraw::Describe(Fields<TerrainDebugDraw>& f) {
  f.Add("drawRadius", &TerrainDebugDraw::drawRadius, kInertField);
}

std::vector<Bounds>& TerrainDebugDraw::Boxes() { return Lists().boxes; }
std::vector<TerrainDebugDraw::NormalLine>& TerrainDebugDraw::Normals() { return Lists().normals; }

void TerrainLayerObjectProxy::Describe(Fields<TerrainLayerObjectProxy>& f) {
  f.Add("orignalLayerPath", &TerrainLayerObjectProxy::orignalLayerPath,
        "the layer path the object is found by");
}

SceneObject* TerrainLayerObjectProxy::SearchLayerObject(const std::string& layerPath) {
  Scene* scene = SceneManager::GetActiveScene();
  if (!scene || !scene->IsLoaded()) return nullptr;
  std::vector<Component*> proxies;
  for (const Ref<SceneObject>& root : scene->Roots()) {
    // One vector serves all roots, emptied so that each pass starts without the previous root's
    // proxies.
    proxies.clear();
    root->GetComponentsInChildren(TypeOf<TerrainLayerObjectProxy>(), false, proxies);
    // The match is exact and case-sensitive, and the first one ends the search, so later
    // duplicates are not reached.
    for (Component* c : proxies)
      if (static_cast<TerrainLayerObjectProxy*>(c)->orignalLayerPath == layerPath)
        return c->GetSceneObject();
  }
  return nullptr;
}

}  // namespace RazEngine::Terrain
