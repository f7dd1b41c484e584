/*
 * Builds the culling list once on creation, then spends each update on one slice of it, with a
 * cursor carrying on where the last update stopped. Positions and size classes are those of the
 * scan, so objects moved or added later are not followed. The distances belong to a separate
 * camera component, handed over through the static front; until it arrives no culling runs. The
 * front finds the optimiser on demand and remembers it by handle.
 */
#include "world/scene/SceneOptimize.h"

#include <algorithm>

#include "kesto/base/Log.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "world/GameLayers.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(SceneOptimize)
KESTO_DEFINE_TYPE(CameraCullingDistance)
KESTO_DEFINE_TYPE(SceneOptimizeMgr)

Handle<SceneOptimize> SceneOptimizeMgr::sceneOptimize;

void SceneOptimize::Describe(Fields<SceneOptimize>& f) {
  f.Add("meshIds", &SceneOptimize::meshIds,
        "the meshes loaded lazily; empty: lazy loading stays off");
}

void SceneOptimize::OnCreate() {
  if (GetSceneObject()->GetName() != "Main") {
    Log::Error("请将SceneOptimize脚本挂在Main节点上，当前节点名称：{}",
               GetSceneObject()->GetName());
    return;
  }
  cullingList.clear();
  Scan("Main/Models");
  Scan("Main/Animations");
  Scan("Main/Waters");
  Log::Info("total CullingObj {}", cullingList.size());
  InitializeMeshLoad();
}

void SceneOptimize::Scan(const char* path) {
  SceneObject* group = SceneObject::Find(path);
  if (!group) {
    Log::Error("找不到节点 {}，可能将影响性能", path);
    return;
  }
  Transform* t = group->GetTransform();
  for (int i = 0; i < t->ChildCount(); ++i) {
    Transform* child = t->GetChild(i);
    scratch_.clear();
    child->GetSceneObject()->GetComponentsInChildren(TypeOf<Renderer>(), false, scratch_);
    Vector3 size(0);
    if (scratch_.size() == 1) {
      size = static_cast<Renderer*>(scratch_[0])->WorldBounds().Size();
    } else if (scratch_.size() > 1) {
      // The box starts at the child's pivot, so the pivot counts in the size: with it at x 0 and
      // renderers spanning x 10 to 12, the width is 12. A lone renderer is measured by its own
      // bounds instead.
      Bounds box(child->Position(), Vector3(0));
      for (Component* c : scratch_) box.Encapsulate(static_cast<Renderer*>(c)->WorldBounds());
      size = box.Size();
    }
    CullingItem item{child,
                     CalcCullDistance(size, child->GetSceneObject()->GetLayer()),
                     {},
                     true,
                     child->Position()};
    for (Component* c : scratch_) {
      auto* r = static_cast<Renderer*>(c);
      // Renderers off at scan time still counted in the size above, but they are not listed, so
      // culling never touches them.
      if (!r->IsEnabled() || !r->GetSceneObject()->IsActiveInHierarchy()) continue;
      item.cullingRenderers.push_back(
          {CalcCullDistance(r->WorldBounds().Size(), r->GetSceneObject()->GetLayer()), r,
           r->GetTransform()->Position()});
    }
    cullingList.push_back(std::move(item));
  }
}

// Compares the squared diagonal with squared limits (100 is 10 units, 625 is 25), which saves a
// square root. A 30 x 2 x 30 object has 1804, falls under 2500 for class 5, and drops to 4 for
// being lower than 8. The layer then shifts the class or sets the top one.
CameraCullingDisType SceneOptimize::CalcCullDistance(const Vector3& s, int32_t layer) {
  static constexpr float kLimits[] = {100, 625, 900, 1225, 1600, 2500, 3600, 10000, 40000, 90000};
  const float d = s.x * s.x + s.y * s.y + s.z * s.z;
  int c = 10;
  for (int i = 0; i < 10; ++i)
    if (d < kLimits[i]) {
      c = i;
      break;
    }
  if (s.y < 8) --c;
  if (layer == GameLayers::ImportantCullingDec1())
    c -= 1;
  else if (layer == GameLayers::ImportantCullingDec2())
    c -= 2;
  if (layer == GameLayers::ImportantCulling1())
    c += 1;
  else if (layer == GameLayers::ImportantCulling2())
    c += 2;
  else if (layer == GameLayers::ImportantCullingMax())
    c = 11;
  // Keeps the shifts inside the classes: a tiny low object on the Dec2 layer reaches -3 and
  // becomes 0, while 11 becomes CullNone.
  return static_cast<CameraCullingDisType>(std::clamp(c, 0, 10));
}

// Works on squared distances: 50 with factor 1.5 gives 75, so 5625, and an object 80 away (6400)
// is hidden unless m reaches it. A distance of 0 means the class is never culled, and a class
// without an entry keeps the huge default radius.
bool SceneOptimize::CalcDistanceVisible(CameraCullingDisType c, const Vector3& p, const Vector3& q,
                                        float m) const {
  float r = 1e11f;
  const auto index = static_cast<size_t>(c);
  const std::vector<float>* distances = Distances();
  if (distances && index < distances->size()) {
    const float d = (*distances)[index] * cullingDistanceFactor;
    r = d * d;
    if (r <= 0) return true;
  }
  const Vector3 v = p - q;
  const float d2 = v.x * v.x + v.y * v.y + v.z * v.z;
  return d2 <= r || d2 <= m * m;
}

const std::vector<float>* SceneOptimize::Distances() const {
  const CameraCullingDistance* owner = cullingDistance.TryGet();
  return owner ? &owner->cullDistances : nullptr;
}

void SceneOptimize::UpdateCull() {
  if (!Distances()) return;
  Camera* main = Camera::Main();
  if (!main) return;
  if (!centerPoint) {
    centerPoint = main->GetTransform();
    return;
  }
  const int32_t n = static_cast<int32_t>(cullingList.size());
  const int32_t end = std::min(curCheckCullingIndex + kWindow, n);
  const int32_t start = curCheckCullingIndex;
  // With 450 items the updates cover 0-199, 200-399 and 400-449, then start again, so a change of
  // visibility can take three updates to show.
  curCheckCullingIndex = end >= n ? 0 : curCheckCullingIndex + kWindow;
  const Vector3 centre = centerPoint->Position();
  for (int32_t i = start; i < end; ++i) {
    CullingItem& item = cullingList[static_cast<size_t>(i)];
    if (!item.transform) continue;
    if (isCullEnable)
      SetCullingObActive(item, centre, true,
                         CalcDistanceVisible(item.cullingDisType, item.postion, centre, 0));
    else
      SetCullingObActive(item, centre, false, true);
  }
}

void SceneOptimize::SetCullingObActive(CullingItem& item, const Vector3& centre, bool refine,
                                       bool visible) {
  item.isActive = visible;
  const bool perRenderer = refine && visible && item.cullingRenderers.size() != 1;
  for (CullingItem::CullingRenderItem& r : item.cullingRenderers) {
    Renderer* renderer = r.renderer.TryGet();
    if (!renderer) continue;
    bool show = visible;
    if (perRenderer) {
      // Parts of class 7 and up, or at most three classes below the whole, follow the whole. In an
      // item of class 8 a part of class 5 does so, while one of class 2 is tested by its own
      // distance, though never hidden within 100 units.
      const int rc = static_cast<int>(r.cullingDisType), ic = static_cast<int>(item.cullingDisType);
      show =
          rc >= 7 || rc >= ic - 3 || CalcDistanceVisible(r.cullingDisType, r.postion, centre, 100);
    }
    Show(renderer, show);
  }
}

void SceneOptimize::Show(Renderer* renderer, bool show) {
  renderer->forceRenderingOff = !show;
  // The lazy mesh load finds meshes through the editor's loader, which the running game does
  // not have: a stored entry keeps its filter's own mesh.
}

// Switching takes effect slice by slice in UpdateCull. Only switching off with immediately set
// shows the objects at once; CullNone ones are left to the slices.
void SceneOptimize::SetCullEnable(bool enable, bool immediately) {
  isCullEnable = enable;
  const std::vector<float>* distances = Distances();
  if (enable || !immediately || !distances) return;
  for (CullingItem& item : cullingList) {
    const auto c = static_cast<size_t>(item.cullingDisType);
    if (item.cullingDisType == CameraCullingDisType::CullNone || c >= distances->size() ||
        !item.transform)
      continue;
    SetCullingObActive(item, Vector3(0), false, true);
  }
}

void SceneOptimize::InitializeMeshLoad() {
  if (meshIds.empty()) {
    Log::Error("[SceneOptimize] InitializeMeshLoad 失败，请开启meshLoad功能");
    return;
  }
  SceneObject* models = SceneObject::Find("Main/Models");
  if (!models) return;
  scratch_.clear();
  models->GetComponentsInChildren(TypeOf<MeshFilter>(), false, scratch_);
  // Ids and filters are paired by index alone, so a differing count would attach ids to the wrong
  // meshes; the whole list is then refused.
  if (scratch_.size() != meshIds.size()) {
    Log::Error("[SceneOptimize] InitializeMeshLoad Error!数量不一致，需要重新生成, {}, {}",
               scratch_.size(), meshIds.size());
    return;
  }
  // The entries are kept, the meshes too: nothing here could load them back.
  for (size_t i = 0; i < scratch_.size(); ++i) {
    auto* filter = static_cast<MeshFilter*>(scratch_[i]);
    auto* renderer = filter->GetSceneObject()->GetComponent<MeshRenderer>();
    if (renderer) meshLoadDic[renderer] = {meshIds[i], filter, renderer, filter->mesh};
  }
}

// The search runs again once the remembered optimiser is gone, as after a scene change. It climbs
// from the models group because the optimiser sits on an object above it. Without one the setters
// below do nothing, and their values are not kept for later.
SceneOptimize* SceneOptimizeMgr::GetSceneOptimizer() {
  if (SceneOptimize* s = sceneOptimize.TryGet()) return s;
  SceneObject* models = SceneObject::Find("Main/Models");
  if (!models) return nullptr;
  sceneOptimize = models->GetComponentInParent<SceneOptimize>();
  return sceneOptimize.TryGet();
}

void SceneOptimizeMgr::SetCenterPoint(Transform* centerPoint) {
  if (SceneOptimize* s = GetSceneOptimizer()) s->centerPoint = centerPoint;
}

void SceneOptimizeMgr::SetCullDistances(CameraCullingDistance* layerDistances) {
  if (SceneOptimize* s = GetSceneOptimizer()) s->cullingDistance = layerDistances;
}

void SceneOptimizeMgr::SetCullDistanceFactor(float factor) {
  if (SceneOptimize* s = GetSceneOptimizer()) s->cullingDistanceFactor = factor;
}

void SceneOptimizeMgr::SetCullEnable(bool enable, bool immediately) {
  if (SceneOptimize* s = GetSceneOptimizer()) s->SetCullEnable(enable, immediately);
}

void SceneOptimizeMgr::UnloadSceneAsync(const std::string& sceneName) {
  if (Scene* scene = SceneManager::GetSceneByName(sceneName)) SceneManager::UnloadSceneAsync(scene);
}

void CameraCullingDistance::Describe(Fields<CameraCullingDistance>& f) {
  f.Add("cullDistances", &CameraCullingDistance::cullDistances,
        "cull distance of each of 32 object classes, for scene culling");
}

void CameraCullingDistance::OnFirstFrame() {
  camera = GetSceneObject()->GetComponent<Camera>();
  UpdateDistances();
}

// Here layer is a size class index. The second check covers a list authored with fewer than 32
// entries, which is not grown. Handing the component over again also reaches an optimiser that did
// not exist on the first frame.
void CameraCullingDistance::SetDistance(int32_t layer, float distance) {
  if (layer < 0 || distance < 0 || layer >= 32) return;
  if (static_cast<size_t>(layer) < cullDistances.size())
    cullDistances[static_cast<size_t>(layer)] = distance;
  UpdateDistances();
}

}  // namespace Corvath
