// Distance culling of a game scene's static content. On the scene's root "Main", the
// optimiser sorts every object under "Main/Models", "Main/Animations" and "Main/Waters" (and
// each of their renderers) into a size class once, then each frame walks a window of at most
// 200 objects and switches their renderers off past their class's distance from the centre
// (the player, else the main camera). Large and "important" objects stay longer; small parts of
// a big object may go sooner. Scripts scale and switch it through SceneOptimizeMgr.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/Transform.h"

namespace Corvath {

enum class CameraCullingDisType : int32_t {
  Cull30 = 0,
  Cull50,
  Cull70,
  Cull90,
  Cull120,
  Cull150,
  Cull180,
  Cull220,
  Cull260,
  Cull300,
  CullNone,
  MAX
};

class CameraCullingDistance;

class SceneOptimize final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(SceneOptimize, KestoEngine::ScriptComponent)

 public:
  struct CullingItem {
    struct CullingRenderItem {
      CameraCullingDisType cullingDisType;
      KestoEngine::Handle<KestoEngine::Renderer> renderer;
      KestoEngine::Vector3 postion;
    };
    KestoEngine::Handle<KestoEngine::Transform> transform;
    CameraCullingDisType cullingDisType;
    std::vector<CullingRenderItem> cullingRenderers;
    bool isActive = true;
    KestoEngine::Vector3 postion;
  };
  struct MeshLoadItem {
    int32_t meshId = 0;
    KestoEngine::Handle<KestoEngine::MeshFilter> meshFilter;
    KestoEngine::Handle<KestoEngine::MeshRenderer> meshRenderer;
    KestoEngine::Ref<KestoEngine::Mesh> mesh;
  };

  static constexpr int kWindow = 200;

  SceneOptimize() = default;
  static void Describe(KestoEngine::Fields<SceneOptimize>& fields);

  std::vector<int32_t> meshIds;
  std::vector<CullingItem> cullingList;
  // Whose distances a size class is culled at: the camera's component, read live, so later
  // edits reach the culling; none while it is gone.
  KestoEngine::Handle<CameraCullingDistance> cullingDistance;
  float cullingDistanceFactor = 1;
  int32_t curCheckCullingIndex = 0;
  bool isCullEnable = true;
  KestoEngine::Handle<KestoEngine::Transform> centerPoint;
  std::map<KestoEngine::Renderer*, MeshLoadItem> meshLoadDic;

  void SetCullEnable(bool enable, bool immediately = false);
  void UpdateCull();
  static CameraCullingDisType CalcCullDistance(const KestoEngine::Vector3& size, int32_t layer);
  bool CalcDistanceVisible(CameraCullingDisType c, const KestoEngine::Vector3& p,
                           const KestoEngine::Vector3& q, float minDistance) const;

  void OnCreate() override;
  void OnUpdate() override { UpdateCull(); }

 private:
  void Scan(const char* path);
  void InitializeMeshLoad();
  void SetCullingObActive(CullingItem& item, const KestoEngine::Vector3& centre, bool refine,
                          bool visible);
  void Show(KestoEngine::Renderer* renderer, bool show);
  const std::vector<float>* Distances() const;
  std::vector<KestoEngine::Component*> scratch_;
};

// The scripts' front of the current scene's optimiser; an object of it has no use.
class SceneOptimizeMgr final : public KestoEngine::Object {
  KESTO_TYPE(SceneOptimizeMgr, KestoEngine::Object)

 public:
  SceneOptimizeMgr() = default;
  static SceneOptimize* GetSceneOptimizer();
  static void SetCenterPoint(KestoEngine::Transform* centerPoint);
  static void SetCullDistances(CameraCullingDistance* layerDistances);
  static void SetCullDistanceFactor(float factor);
  static void SetCullEnable(bool enable, bool immediately = false);
  static void UnloadSceneAsync(const std::string& sceneName);

 private:
  static KestoEngine::Handle<SceneOptimize> sceneOptimize;
};

// The culling distance of each size class (index = class), on a camera; handed to the
// optimiser, which reads later edits as they are made.
class CameraCullingDistance final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(CameraCullingDistance, KestoEngine::ScriptComponent)

 public:
  CameraCullingDistance() : cullDistances(32, 0.0f) {}
  static void Describe(KestoEngine::Fields<CameraCullingDistance>& fields);
  std::vector<float> cullDistances;  // 32 entries
  KestoEngine::Handle<KestoEngine::Camera> camera;

  void UpdateDistances() { SceneOptimizeMgr::SetCullDistances(this); }
  void SetDistance(int32_t layer, float distance);
  void OnFirstFrame() override;
};

}  // namespace Corvath
