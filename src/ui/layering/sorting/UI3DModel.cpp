/*
 * Keeps a list of adopted renderers, each with the sorting order it had on adoption, and works
 * from that list in every later step. Enabling clears and rebuilds it; disabling gives layers and
 * material state back. Adopting or reparenting only marks the sorting group dirty: the orders
 * themselves are written when the shared manager calls back with a range. A poll on update picks
 * up effects that load late, while the clip callback and the grey switch both end in the same
 * refresh of the clone materials.
 */
#include "ui/layering/sorting/UI3DModel.h"

#include <algorithm>

#include "kesto/animation/Animator.h"
#include "kesto/base/Time.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/CanvasScaler.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/particles/ParticleSystem.h"
#include "kesto/particles/ParticleSystemRenderer.h"
#include "kesto/particles/TrailRenderer.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "render/MaterialMgr.h"
#include "render/modules/effects/RAZEffect.h"
#include "render/settings/OptimizeShaderKeywordAsset.h"
#include "ui/layering/sorting/OverrideOrderGroupMgr.h"
#include "world/GameLayers.h"
#include "world/effects/AttachPoints.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(UI3DModel)

namespace {
OverrideOrderGroupMgr& Mgr() { return *OverrideOrderGroupMgrSingleton::Instance(); }
MaterialMgr& Materials() { return *MaterialMgrSingleton::Instance(); }

// Compares the squared length, so a vector shorter than about 0.00001 counts as zero. Used on the
// clip rectangle it means "no clip"; used on a difference of two rectangles it means "unchanged".
bool IsZero(const Vector4& v) { return glm::dot(v, v) < 9.9999994e-11f; }

// The search starts at the object itself. A disabled mask, or one on an inactive object, does not
// end it: the walk goes on to the next parent, and gives null at the root.
RectMask2D* NearestMask(SceneObject* o) {
  for (; o; o = o->GetParent()) {
    if (!o->IsActiveInHierarchy()) continue;
    if (auto* m = o->GetComponent<RectMask2D>(); m && m->IsActiveAndEnabled()) return m;
  }
  return nullptr;
}
}  // namespace

SceneObject* UI3DModel::GetTarget() { return IsDestroyed() ? nullptr : GetSceneObject(); }

// The camera is read once here and held by handle; Clip projects with it.
void UI3DModel::OnCreate() {
  Canvas* c = GetSceneObject()->GetComponentInParent<Canvas>(true);
  rootCamera = c ? c->worldCamera.TryGet() : nullptr;
}

// Reset starts with Clear, so grey and the clip rectangle do not survive a disable and enable: a
// caller that wants grey sets it again afterwards. The clip support switch does survive.
void UI3DModel::OnEnable() {
  Reset();
  TryAddClip();
}

void UI3DModel::OnDisable() {
  Clear();
  TryRemoveClip();
}

// The dirty mark must follow ResetRootCanvas, as it goes to the group that was just joined, not to
// the one left behind.
void UI3DModel::OnParentChanged() {
  ResetRootCanvas();
  SetReOrderRender();
  TryAddClip();
}

void UI3DModel::OnDestroy() {
  // Gone, it leaves its group and its mask whatever its state.
  Mgr().RemoveFromGroup(groupCanvas.TryGet(), this);
  groupCanvas = nullptr;
  lastMask = nullptr;
}

// CheckAttacheObject moves the time stamp, which spaces the polls a tenth of a second apart while
// attach points are pending.
void UI3DModel::OnUpdate() {
  if (Time::Now() - lastCheckChildTime < 0.1) return;
  if (!gameObjectAttaches.empty()) CheckAttacheObject();
  TryRemoveInvalidRenders();
  TryRemoveInvalidGameObjectAttach();
}

// The child count taken here is the baseline for noticing a load. A point that is already pending
// keeps its first baseline; counting it again could take in the loaded child and hide the load.
void UI3DModel::RefreshAttachObjectInGameObject(SceneObject* obj) {
  if (!Alive(obj)) return;
  std::vector<Component*> attaches;
  obj->GetComponentsInChildren(TypeOf<GameObjectAttach>(), true, attaches);
  for (Component* c : attaches) {
    auto* a = static_cast<GameObjectAttach*>(c);
    const bool pending = std::any_of(gameObjectAttaches.begin(), gameObjectAttaches.end(),
                                     [&](const auto& e) { return e.first.TryGet() == a; });
    if (!pending)
      gameObjectAttaches.emplace_back(Handle<GameObjectAttach>(a), a->GetTransform()->ChildCount());
  }
}

void UI3DModel::CheckAttacheObject() {
  lastCheckChildTime = Time::Now();
  // Loaded since registered: the effect is the new child. Taken out first, then adopted, as
  // adopting can reach scripts through the effect's hooks.
  std::vector<Handle<GameObjectAttach>> loaded;
  std::erase_if(gameObjectAttaches, [&](const auto& e) {
    GameObjectAttach* a = e.first.TryGet();
    // Registered with 1 child, a point waits while it has 1 or none and counts as loaded at 2.
    if (!a || a->GetTransform()->ChildCount() <= e.second) return false;
    loaded.push_back(e.first);
    return true;
  });
  if (loaded.empty()) return;
  for (const Handle<GameObjectAttach>& h : loaded) {
    GameObjectAttach* a = h.TryGet();
    // Adopting an earlier effect may have destroyed this point, so the handle is asked again.
    if (!a) continue;
    if (auto* effect =
            a->GetSceneObject()->GetComponentInChildren<RazEngine::Modules::RAZEffect>(false))
      effect->DisableOptimizeInUI();
    RefreshRendersInGameObject(a->GetSceneObject());
  }
  SetReOrderRender();
}

// A living point stays only while this model is the first one met on the way up through active
// objects. Moved under another model, or out from under this one, it is dropped.
void UI3DModel::TryRemoveInvalidGameObjectAttach() {
  std::erase_if(gameObjectAttaches, [this](const auto& e) {
    GameObjectAttach* a = e.first.TryGet();
    if (!a) return false;  // destroyed ones stay
    UI3DModel* nearest = nullptr;
    for (SceneObject* o = a->GetSceneObject(); o && !nearest; o = o->GetParent())
      if (o->IsActiveInHierarchy()) nearest = o->GetComponent<UI3DModel>();
    return nearest != this;
  });
}

// The layer depends on the renderer's kind: particles and trails go to the effect layer, the rest
// to the model layer. Objects on the terrain layer keep it, and a negative layer number is not
// applied.
void UI3DModel::SetUI3DLayer(Renderer* r) {
  SceneObject* o = r->GetSceneObject();
  const int32_t terrain = GameLayers::UI3DTerrain();
  if (terrain >= 0 && o->GetLayer() == terrain) return;
  const bool effect = As<ParticleSystemRenderer>(r) || As<TrailRenderer>(r);
  const int32_t layer = effect ? GameLayers::UI3DEffect() : GameLayers::UI3D();
  if (layer >= 0) o->SetLayer(layer);
}

// The object goes to the default layer, not to the one it had before adoption, which is not
// recorded. Terrain objects are passed over, just as they were on the way in.
void UI3DModel::RevertLayer(Renderer* r) {
  SceneObject* o = r->GetSceneObject();
  const int32_t terrain = GameLayers::UI3DTerrain();
  if (terrain >= 0 && o->GetLayer() == terrain) return;
  o->SetLayer(GameLayers::Default());
}

// The old group is left through the stored handle, since the hierarchy may already lead to another
// canvas. With no canvas scaler above, both handles stay null and Clip does nothing.
void UI3DModel::ResetRootCanvas() {
  Mgr().RemoveFromGroup(groupCanvas.TryGet(), this);
  groupCanvas = nullptr;
  rootCanvasTransform = nullptr;
  if (auto* scaler = GetSceneObject()->GetComponentInParent<CanvasScaler>(true)) {
    groupCanvas = Mgr().AddToGroup(this);
    rootCanvasTransform = scaler->GetTransform();
  }
}

void UI3DModel::SetReOrderRender() { Mgr().SetGroupCanvasDirty(groupCanvas.TryGet()); }

void UI3DModel::RefreshRendersInGameObject(SceneObject* obj) {
  if (!Alive(obj)) return;
  std::vector<Component*> renderers;
  obj->GetComponentsInChildren(TypeOf<Renderer>(), true, renderers);
  for (Component* c : renderers) {
    auto* r = static_cast<Renderer*>(c);
    SetUI3DLayer(r);
    // A renderer adopted twice keeps its first record. By then its sortingOrder may hold a value
    // written by SetOverrideOrder, and recording that would lose the original order. Its layer and
    // materials are refreshed all the same.
    const bool known = std::any_of(renderOrignalOrderDic.begin(), renderOrignalOrderDic.end(),
                                   [&](const Adopted& a) { return a.renderer.TryGet() == r; });
    if (!known) renderOrignalOrderDic.push_back({Handle<Renderer>(r), r->sortingOrder});
    RefreshCloneMaterialsInRender(r);
  }
}

void UI3DModel::RefreshCloneMaterialsInRender(Renderer* renderer) {
  if (!Alive(renderer)) return;
  for (const Ref<Material>& ref : Materials().GetClonedMaterials(renderer)) {
    Material* m = ref.get();
    if (!Alive(m)) continue;
    m->SetRenderQueue(3000);
    // The clip step runs before the grey one, so that grey has the last word when both are on.
    if (isSupportClip) {
      if (IsZero(curClipRect)) {
        OptimizeShaderKeywordAsset::DisableKeyword(m, "Mask_ClipRect");
      } else {
        OptimizeShaderKeywordAsset::EnableKeyword(m, "Mask_ClipRect", true);
        m->SetVector("_ClipRect", curClipRect);
      }
    }
    // Single mode: grey replaces the clip bit while both are on.
    if (isGray)
      OptimizeShaderKeywordAsset::EnableKeyword(m, "NormalGray", true);
    else
      OptimizeShaderKeywordAsset::DisableKeyword(m, "NormalGray");
  }
}

void UI3DModel::RefreshAllCloneMaterials() {
  for (const Adopted& a : renderOrignalOrderDic) RefreshCloneMaterialsInRender(a.renderer.TryGet());
}

// Renderers with the same recorded order share one new order, and each change of recorded order
// moves up by one. Recorded 0, 0 and 5 with order 101 and maxOrder 160 become 101, 101 and 102,
// and incOrder is 1. Orders stop at maxOrder - 1: started at 159, all three get 159, though
// incOrder still counts the step.
void UI3DModel::SetOverrideOrder(int32_t order, int32_t, int32_t maxOrder, int32_t& incOrder) {
  incOrder = 0;
  items_.clear();
  for (const Adopted& a : renderOrignalOrderDic) {
    // Particles after all meshes; a destroyed renderer sorts by its recorded order alone.
    Renderer* r = a.renderer.TryGet();
    // A particle system recorded at 2 sorts as 60002, after a mesh recorded at 5, while particles
    // keep their order among themselves.
    const bool particles = r && r->GetSceneObject()->GetComponent<ParticleSystem>();
    items_.push_back({r, particles ? a.order + 60000 : a.order});
  }
  if (items_.empty()) return;
  std::stable_sort(items_.begin(), items_.end(),
                   [](const RendererItem& a, const RendererItem& b) { return a.order < b.order; });
  const int32_t cap = maxOrder - 1;
  int32_t current = std::min(cap, order);
  int32_t previous = items_.front().order;
  for (const RendererItem& item : items_) {
    if (!Alive(item.renderer)) continue;
    if (item.order != previous) {
      current = std::min(cap, current + 1);
      ++incOrder;
      previous = item.order;
    }
    item.renderer->sortingOrder = current;
  }
  // The items hold raw pointers, so they must not outlive this pass.
  items_.clear();
  RefreshClearZDepthOrder();
}

// Only direct children of the group canvas are searched, and the first of that name is taken. With
// the group at 100 and a band width of 60 it is placed at 159, however many renderers there are.
void UI3DModel::RefreshClearZDepthOrder() {
  Canvas* group = groupCanvas.TryGet();
  if (!group) return;
  Transform* child = nullptr;
  Transform* t = group->GetTransform();
  for (int i = 0; i < t->ChildCount() && !child; ++i)
    if (t->GetChild(i)->GetSceneObject()->GetName() == "UIClearZDepth") child = t->GetChild(i);
  if (!child) return;
  child->GetSceneObject()->SetActive(true);
  Canvas* c = child->GetSceneObject()->GetComponent<Canvas>();
  clearZDepthCanvas = c;
  if (!c) return;
  c->SetOverrideSorting(true);
  c->SetSortingOrder(group->SortingOrder() + Mgr().GroupCanvasOrderInterval() - 1);
}

// Renderers taken over are dropped without being reverted, as their layer and materials now belong
// to the other model. One with no model above it stays listed, so that Clear can still give it
// back.
void UI3DModel::TryRemoveInvalidRenders() {
  std::erase_if(renderOrignalOrderDic, [this](const Adopted& a) {
    Renderer* r = a.renderer.TryGet();
    if (!r) return false;
    auto* nearest = r->GetSceneObject()->GetComponentInParent<UI3DModel>(true);
    return nearest && nearest != this;  // another model took it over
  });
}

void UI3DModel::OnAddGameobject(SceneObject* targetObj) {
  if (!Alive(targetObj)) return;
  RefreshRendersInGameObject(targetObj);
  RefreshAttachObjectInGameObject(targetObj);
  SetReOrderRender();
  // Models keep animating while the UI camera's culling would stop them.
  if (auto* animator = targetObj->GetComponentInChildren<Animator>(false)) {
    // The mode is saved on the first add only. A second add would otherwise record AlwaysAnimate,
    // set just below, as the mode to give back.
    const bool saved = std::any_of(animatorCullModeDic.begin(), animatorCullModeDic.end(),
                                   [&](const auto& e) { return e.first.TryGet() == targetObj; });
    if (!saved)
      animatorCullModeDic.emplace_back(Handle<SceneObject>(targetObj),
                                       static_cast<int32_t>(animator->cullingMode));
    animator->cullingMode = AnimatorCullingMode::AlwaysAnimate;
  }
  // An effect shown in the UI is drawn whole: no budget culling, tier or LOD.
  if (auto* effect = targetObj->GetComponent<RazEngine::Modules::RAZEffect>())
    effect->DisableOptimizeInUI();
}

// The search runs down from targetObj, so this must be called while its renderers and attach
// points still hang under it. Renderers that were not adopted are left untouched.
void UI3DModel::OnRemoveGameObject(SceneObject* targetObj) {
  if (!Alive(targetObj)) return;
  std::vector<Component*> renderers;
  targetObj->GetComponentsInChildren(TypeOf<Renderer>(), true, renderers);
  for (Component* c : renderers) {
    auto* r = static_cast<Renderer*>(c);
    auto it = std::find_if(renderOrignalOrderDic.begin(), renderOrignalOrderDic.end(),
                           [&](const Adopted& a) { return a.renderer.TryGet() == r; });
    if (it == renderOrignalOrderDic.end()) continue;
    renderOrignalOrderDic.erase(it);
    RevertLayer(r);
    Materials().ResumeMaterialsKeywordsAndRenderQueue(r);
  }
  std::vector<Component*> attaches;
  targetObj->GetComponentsInChildren(TypeOf<GameObjectAttach>(), true, attaches);
  std::erase_if(gameObjectAttaches, [&](const auto& e) {
    return std::find(attaches.begin(), attaches.end(), e.first.TryGet()) != attaches.end();
  });
  // This mode is used when none was saved for the object.
  int32_t mode = static_cast<int32_t>(AnimatorCullingMode::CullUpdateTransforms);
  for (auto e = animatorCullModeDic.begin(); e != animatorCullModeDic.end(); ++e)
    if (e->first.TryGet() == targetObj) {
      mode = e->second;
      animatorCullModeDic.erase(e);
      break;
    }
  if (auto* animator = targetObj->GetComponentInChildren<Animator>(false))
    animator->cullingMode = static_cast<AnimatorCullingMode>(mode);
  if (auto* effect = targetObj->GetComponent<RazEngine::Modules::RAZEffect>())
    effect->ResumeOptimizeInUI();
}

// Clear needs the old list to give layers and materials back, so it runs before the rebuild. The
// saved culling modes are emptied here and not in Clear, so that an object removed while the model
// is disabled still gets its mode back.
void UI3DModel::Reset() {
  Clear();
  animatorCullModeDic.clear();
  ResetRootCanvas();
  renderOrignalOrderDic.clear();
  RefreshRendersInGameObject(GetSceneObject());
  gameObjectAttaches.clear();
  RefreshAttachObjectInGameObject(GetSceneObject());
  SetReOrderRender();
}

// The two sweeps come first, so that renderers and attach points now owned by another model are
// not reverted under it.
void UI3DModel::Clear() {
  TryRemoveInvalidRenders();
  TryRemoveInvalidGameObjectAttach();
  for (const auto& e : gameObjectAttaches)
    if (GameObjectAttach* a = e.first.TryGet())
      if (auto* effect =
              a->GetSceneObject()->GetComponentInChildren<RazEngine::Modules::RAZEffect>(false))
        effect->ResumeOptimizeInUI();
  gameObjectAttaches.clear();
  for (const Adopted& a : renderOrignalOrderDic)
    if (Renderer* r = a.renderer.TryGet()) {
      RevertLayer(r);
      Materials().ResumeMaterialsKeywordsAndRenderQueue(r);
    }
  renderOrignalOrderDic.clear();
  Mgr().RemoveFromGroup(groupCanvas.TryGet(), this);
  groupCanvas = nullptr;
  rootCanvasTransform = nullptr;
  // Zero lets the next poll run without waiting out the rest of the interval.
  lastCheckChildTime = 0;
  isGray = false;
  curClipRect = Vector4(0);
}

void UI3DModel::SetIsGrey(bool on) {
  if (on == isGray) return;
  isGray = on;
  RefreshAllCloneMaterials();
}

void UI3DModel::SetIsSupportClip(bool on) {
  if (on == isSupportClip) return;
  isSupportClip = on;
  TryAddClip();
}

// The mask is only remembered here; Clip ignores calls while none is held.
void UI3DModel::TryAddClip() {
  if (!isSupportClip) return;
  RectMask2D* mask = NearestMask(GetSceneObject());
  if (mask != lastMask.TryGet()) lastMask = mask;
}

void UI3DModel::TryRemoveClip() {
  if (!isSupportClip) return;
  lastMask = nullptr;
  curClipRect = Vector4(0);
}

// The rectangle is in the local space of the given canvas, or of the canvas scaler's object when
// that is null. Corners that project to (100, 50) and (300, 250) give (100, 50, 300, 250). With
// valid false the result stays zero, and the refresh then turns clipping off.
void UI3DModel::Clip(Canvas* canvas, const Rect& rect, bool valid) {
  if (!rootCanvasTransform || !isSupportClip || !IsActiveAndEnabled() || !lastMask) return;
  Vector4 next(0);
  if (valid) {
    Camera* camera = rootCamera.TryGet();
    if (!camera) return;  // no camera to turn the rectangle into pixels: nothing changes
    Transform* space = canvas ? canvas->GetTransform() : rootCanvasTransform.TryGet();
    const Vector3 s1 =
        camera->WorldToScreenPoint(space->TransformPoint(Vector3(rect.x, rect.y, 0)));
    const Vector3 s2 =
        camera->WorldToScreenPoint(space->TransformPoint(Vector3(rect.XMax(), rect.YMax(), 0)));
    next = Vector4(s1.x, s1.y, s2.x, s2.y);
  }
  // An unchanged rectangle ends here, sparing a rewrite of every clone. Renderers adopted later
  // get the stored rectangle when they are adopted.
  if (IsZero(next - curClipRect)) return;
  curClipRect = next;
  RefreshAllCloneMaterials();
}

}  // namespace Corvath
