/*
 * Makes the particle renderers under a UI graphic follow that graphic. They are gathered once at
 * creation, and fade, clip rectangle and stencil values reach them through their cloned materials.
 * A few flags and the alpha product record why clones are still needed, and steps that undo such a
 * reason end by trying to return to the shared materials. Effects under one stencil mask share a
 * "ClearMask" object, which goes when the last of them leaves. Sorting orders are written when the
 * shared manager calls back, and while time is stopped the particles can be advanced by the frame
 * clock.
 */
#include "ui/layering/sorting/UIEffect.h"

#include <algorithm>

#include "engine/RAZTime.h"
#include "kesto/base/Log.h"
#include "kesto/base/Time.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/CanvasScaler.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/UIRectUtility.h"
#include "kesto/canvas/masks/Mask.h"
#include "kesto/particles/ParticleSystem.h"
#include "kesto/particles/ParticleSystemRenderer.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "render/MaterialMgr.h"
#include "render/settings/OptimizeShaderKeywordAsset.h"
#include "ui/layering/sorting/OverrideOrderGroupMgr.h"
#include "ui/layering/sorting/UIOverrideOrder.h"
#include "world/GameLayers.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(UIEffect)

const char* const UIEffect::StencilPropertyName[6] = {"_StencilComp",     "_Stencil",
                                                      "_StencilOp",       "_StencilWriteMask",
                                                      "_StencilReadMask", "_ColorMask"};
// Matched by index with the names above, so both arrays must change together. ResumeClipMaskState
// writes these values back when a mask no longer applies.
const int32_t UIEffect::StencilPropertyValue[6] = {8, 0, 0, 255, 255, 15};

namespace {
OverrideOrderGroupMgr& Mgr() { return *OverrideOrderGroupMgrSingleton::Instance(); }
MaterialMgr& Materials() { return *MaterialMgrSingleton::Instance(); }

// The nearest stencil mask on or above `o`, on active objects.
Mask* NearestMask(SceneObject* o) {
  // Only the object's active state is tested, not whether the mask is enabled; callers that need
  // an enabled mask check that themselves.
  for (; o; o = o->GetParent())
    if (o->IsActiveInHierarchy())
      if (auto* m = o->GetComponent<Mask>()) return m;
  return nullptr;
}

// One already released is skipped, so that a dying object is not taken for a working one.
ClearMaskGraphic* ClearMaskUnder(Mask* mask) {
  std::vector<Component*> found;
  mask->GetSceneObject()->GetComponentsInChildren(TypeOf<ClearMaskGraphic>(), true, found);
  for (Component* c : found)
    if (auto* g = static_cast<ClearMaskGraphic*>(c); !g->released) return g;
  return nullptr;
}

// The flag is set before Destroy, so that a search made while the object can still be found passes
// it over.
void ReleaseClearMask(ClearMaskGraphic* clear) {
  clear->released = true;
  clear->GetSceneObject()->SetActive(false);
  Destroy(clear->GetSceneObject());
}

// Off and on again, so that every graphic under the mask takes its materials anew.
void Remask(Mask* mask) {
  mask->SetEnabled(false);
  mask->SetEnabled(true);
}
}  // namespace

void UIEffect::Describe(Fields<UIEffect>& fields) {
  fields
      .Add("IsIgnoreTimeScale", &UIEffect::IsIgnoreTimeScale,
           "the particles run on while time is stopped")
      .Add("isOffZTest", &UIEffect::isOffZTest, "its materials draw with depth testing off")
      .Add("orderOffset", &UIEffect::orderOffset, "added to every sorting order its renderers get")
      .Add("isSupportMask", &UIEffect::isSupportMask,
           "the particles are clipped by masks above them");
}

SceneObject* UIEffect::GetTarget() { return IsDestroyed() ? nullptr : GetSceneObject(); }

// Renderers that are gone, or that have no clone, are passed over without a word.
template <class F>
void UIEffect::ForEachClone(F&& f) {
  for (const RendererItem& item : renderDic)
    if (Renderer* r = item.renderer.TryGet())
      if (Material* m = Materials().GetClonedMaterial(r)) f(*m);
}

// The renderer list is filled here and nowhere else. A renderer added below this object later gets
// no sorting order or material change from it.
void UIEffect::OnCreate() {
  MaskableGraphic::OnCreate();
  // The graphic must not take clicks meant for what lies beneath the effect.
  raycastTarget = false;
  ResetRootCanvas();
  std::vector<Component*> renderers;
  GetSceneObject()->GetComponentsInChildren(TypeOf<Renderer>(), true, renderers);
  const int32_t layer = GameLayers::UIEffect1();
  for (Component* c : renderers) {
    auto* r = static_cast<Renderer*>(c);
    if (layer >= 0) r->GetSceneObject()->SetLayer(layer);
    renderDic.push_back({Handle<Renderer>(r), r->sortingOrder});
  }
  ResetRootCamera();
}

void UIEffect::ResetRootCanvas() {
  Mgr().RemoveFromGroup(groupCanvas.TryGet(), this);
  groupCanvas = nullptr;
  rootCanvasTransform = nullptr;
  if (auto* scaler = GetSceneObject()->GetComponentInParent<CanvasScaler>(true)) {
    groupCanvas = Mgr().AddToGroup(this);
    rootCanvasTransform = scaler->GetTransform();
  }
}

void UIEffect::ResetRootCamera() {
  Canvas* c = GetSceneObject()->GetComponentInParent<Canvas>(true);
  rootCamera = c ? c->worldCamera.TryGet() : nullptr;
}

// The sorted copy is built on the first call and kept, which holds because renderDic does not
// change after creation. Recorded orders 2, 2 and 7 with order 10, maxOrder 20 and orderOffset 3
// give 13, 13 and 14, and incOrder is 1. The cap of maxOrder - 1 applies before the offset is
// added.
void UIEffect::SetOverrideOrder(int32_t order, int32_t, int32_t maxOrder, int32_t& incOrder) {
  incOrder = 0;
  if (sortOrderList.empty() && !renderDic.empty()) {
    sortOrderList = renderDic;
    std::stable_sort(
        sortOrderList.begin(), sortOrderList.end(),
        [](const RendererItem& a, const RendererItem& b) { return a.order < b.order; });
  }
  if (sortOrderList.empty()) return;
  const int32_t cap = maxOrder - 1;
  int32_t current = std::min(cap, order);
  int32_t previous = sortOrderList.front().order;
  for (const RendererItem& item : sortOrderList) {
    Renderer* r = item.renderer.TryGet();
    if (!r) continue;
    if (item.order != previous) {
      current = std::min(cap, current + 1);
      ++incOrder;
      previous = item.order;
    }
    r->sortingOrder = current + orderOffset;
  }
}

// The clones may go only when nothing is written into them that the shared materials lack. One
// remaining reason, such as an alpha product of 0.5, keeps them all.
void UIEffect::TryResumeSharedMaterials() {
  if (isOffZTest || isCliped || isMasked || canvasGroupAlpha != 1) return;
  for (const RendererItem& item : renderDic)
    if (Renderer* r = item.renderer.TryGet()) Materials().ResumeSharedMaterials(r);
}

// This is a snapshot of the groups on the object and its active parents. Their alpha is read
// afresh in UpdateAlpha, but a group added later is noticed only at the next enable or change of
// parent.
void UIEffect::ResetCanvasGroupList() {
  canvasGroupList.clear();
  for (SceneObject* o = GetSceneObject(); o; o = o->GetParent()) {
    if (!o->IsActiveInHierarchy()) continue;
    for (const Ref<Component>& c : o->Components())
      if (auto* g = As<CanvasGroup>(c.get())) canvasGroupList.emplace_back(g);
  }
}

// Groups at 0.5 and 0.8 give 0.4, and no groups give 1. Clones are written only when the product
// changes. On the way back to 1 that value is written first, and then the shared materials may
// return.
void UIEffect::UpdateAlpha() {
  float product = 1;
  for (const Handle<CanvasGroup>& h : canvasGroupList)
    if (CanvasGroup* g = h.TryGet()) product *= g->GetAlpha();
  if (product == canvasGroupAlpha) return;
  canvasGroupAlpha = product;
  ForEachClone([&](Material& m) { m.SetFloat("_AlphaMultiplier", product); });
  TryResumeSharedMaterials();
}

// The setting lives in the clones, which is why isOffZTest alone is enough to keep them.
void UIEffect::TrySetZTestOff() {
  if (!isOffZTest) return;
  ForEachClone([](Material& m) { m.SetInt("_ZTest", 8); });
}

// The flags tell what there is to undo, so callers must not clear them beforehand, or the clones
// would keep the clip keyword and stencil values. They are cleared here before the last call,
// which would otherwise refuse to give up the clones.
void UIEffect::ResumeClipMaskState() {
  if (!isCliped && !isMasked) return;
  if (isCliped) {
    isCliped = false;
    ForEachClone(
        [](Material& m) { OptimizeShaderKeywordAsset::DisableKeyword(&m, "Mask_ClipRect"); });
  }
  if (isMasked) {
    isMasked = false;
    ForEachClone([](Material& m) {
      for (int i = 0; i < 6; ++i)
        if (m.HasProperty(StencilPropertyName[i]))
          m.SetInt(StencilPropertyName[i], StencilPropertyValue[i]);
    });
  }
  TryResumeSharedMaterials();
}

void UIEffect::Clip(Canvas* canvas, const Rect& rect, bool valid) {
  Transform* space = canvas ? canvas->GetTransform() : rootCanvasTransform.TryGet();
  Camera* camera = rootCamera.TryGet();
  if (!camera || !space || !rootCanvasTransform) return;
  MaskableGraphic::Clip(canvas, rect, valid);
  // Wholly outside the cut, the renderers are not drawn.
  bool cull = false;
  if (valid && canvas) {
    if (UIRect* rt = GetUIRect()) {
      const Rect own = rt->GetRect();
      const glm::mat4 m = canvas->GetTransform()->WorldToLocal() * rt->LocalToWorld();
      // The bounds start inside out, so that the first corner sets both. All four corners are
      // needed because the rectangle may be turned: 100 by 20 turned by 90 degrees spans 20 by 100
      // in the canvas, which is what the test below must see.
      Vector2 lo(1e30f), hi(-1e30f);
      for (Vector2 c : {Vector2(own.x, own.y), Vector2(own.XMax(), own.YMax()),
                        Vector2(own.x, own.YMax()), Vector2(own.XMax(), own.y)}) {
        const Vector2 q(m * glm::vec4(c, 0, 1));
        lo = glm::min(lo, q), hi = glm::max(hi, q);
      }
      // Strict comparisons keep an effect that only touches the edge drawn.
      cull = hi.x < rect.x || lo.x > rect.XMax() || hi.y < rect.y || lo.y > rect.YMax();
    }
  }
  // Without a valid rectangle or a canvas, cull is false, so an effect hidden earlier is shown
  // again here.
  if (cull != culled_) CullChanged(cull);
  if (valid) {
    isCliped = true;
    const Vector3 a = space->TransformPoint(Vector3(rect.x, rect.y, 0));
    const Vector3 b = space->TransformPoint(Vector3(rect.XMax(), rect.YMax(), 0));
    const Vector3 s1 = camera->WorldToScreenPoint(a), s2 = camera->WorldToScreenPoint(b);
    // The projected corners are sorted, as a mirrored or turned canvas can swap them: (300, 50)
    // and (100, 250) become (100, 50, 300, 250).
    const glm::vec4 screen(std::min(s1.x, s2.x), std::min(s1.y, s2.y), std::max(s1.x, s2.x),
                           std::max(s1.y, s2.y));
    ForEachClone([&](Material& m) {
      OptimizeShaderKeywordAsset::EnableKeyword(&m, "Mask_ClipRect", true);
      m.SetVector("_ClipRect", screen);
    });
  } else {
    ForEachClone(
        [](Material& m) { OptimizeShaderKeywordAsset::DisableKeyword(&m, "Mask_ClipRect"); });
  }
  TryResumeSharedMaterials();
}

// The particle renderers do not draw with the graphic's own material, so its stencil values are
// copied into their clones whenever it is worked out.
Ref<Material> UIEffect::ModifiedMaterial() {
  Ref<Material> m = MaskableGraphic::ModifiedMaterial();
  if (isSupportMask) CopyStencil(m.get());
  return m;
}

void UIEffect::CopyStencil(Material* drawn) {
  if (!drawn) return;
  Mask* mask = NearestMask(GetSceneObject());
  Graphic* maskGraphic = mask ? mask->GetGraphic() : nullptr;
  if (!maskGraphic) return;
  // The effect draws after the mask's batch: the mask's bit must outlive it, and the
  // "ClearMask" takes it off after the effects (only then may the pop go).
  ClearMaskGraphic* clear = ClearMaskUnder(mask);
  if (clear && mask->PopDraw()) {
    // Remembered on the "ClearMask" and not on this effect, so that whichever effect removes it
    // later knows to give the mask its pop back.
    clear->tookPopDraw = true;
    mask->SetPopDraw(false);
    maskGraphic->Rebuild();
  }
  for (const RendererItem& item : renderDic) {
    Renderer* r = item.renderer.TryGet();
    Material* clone = r ? Materials().GetClonedMaterial(r) : nullptr;
    if (!clone) {
      Log::Error("特效丢失材质球{}", GetSceneObject()->GetName());
      continue;
    }
    for (const char* name : StencilPropertyName)
      if (clone->HasProperty(name) && drawn->HasProperty(name))
        clone->SetInt(name, drawn->GetInt(name));
  }
  // From here on the flag holds the clones and makes ResumeClipMaskState reset their stencil
  // values.
  isMasked = true;
}

void UIEffect::TryAddClearMaskGraphic() {
  if (!isSupportMask) return;
  Mask* mask = NearestMask(GetSceneObject());
  if (!mask || !mask->IsActiveAndEnabled()) return;
  ClearMaskGraphic* found = ClearMaskUnder(mask);
  // After a move to another mask, the one this effect made under the old mask is still held here
  // and is released.
  if (ClearMaskGraphic* own = clearMaskGraphic.TryGet(); own && own != found && !own->released) {
    ReleaseClearMask(own);
    clearMaskGraphic = nullptr;
  }
  // One serves the whole mask, whichever effect made it.
  if (found) return;
  Ref<SceneObject> o = SceneObject::Create("ClearMask");
  // Placed on the mask itself: a new object kept at its world place would sit at the world
  // origin, away from the canvas, and clear nothing.
  o->GetTransform()->SetParent(mask->GetTransform(), false);
  // Over the whole mask, so that no bit of its stencil is left behind, and never hit by a
  // raycast, so that it does not take the clicks meant for what the mask holds.
  auto* rect = o->AddComponent<UIRect>();
  rect->SetAnchorMin(Vector2(0));
  rect->SetAnchorMax(Vector2(1));
  rect->SetSizeDelta(Vector2(0));
  rect->SetAnchoredPosition(Vector2(0));
  auto* clear = o->AddComponent<ClearMaskGraphic>();
  clear->raycastTarget = false;
  clearMaskGraphic = clear;
  o->AddComponent<UIOverrideOrder>();
  // With the "ClearMask" now in place, taking the materials anew lets CopyStencil find it and
  // switch the mask's own pop off.
  Remask(mask);
}

// Pass this when the effect is going or stops using masks, so that it is not counted as a user;
// null only checks whether anyone still needs the object. With two effects under a mask, the first
// to leave finds the second and stops, and the second finds none and removes it.
void UIEffect::TryRemoveClearMaskGraphic(const UIEffect* leaving) {
  if (!isSupportMask && leaving != this) return;
  ClearMaskGraphic* clear = clearMaskGraphic.TryGet();
  if (clear && clear->released) clear = nullptr;
  if (!clear) {
    // Made by another effect under the same mask, which may have gone first.
    Mask* own = NearestMask(GetSceneObject());
    clear = own ? ClearMaskUnder(own) : nullptr;
  }
  SceneObject* parent = clear ? clear->GetSceneObject()->GetParent() : nullptr;
  if (!parent) return;
  Mask* mask = NearestMask(parent);
  if (!mask || !mask->IsActiveAndEnabled()) return;
  std::vector<Component*> effects;
  mask->GetSceneObject()->GetComponentsInChildren(TypeOf<UIEffect>(), false, effects);
  for (Component* c : effects) {
    auto* e = static_cast<UIEffect*>(c);
    if (e != leaving && e->isSupportMask && e->IsActiveAndEnabled()) return;
  }
  // Read before the release, since the object that holds the flag is about to go.
  const bool restorePop = clear->tookPopDraw;
  ReleaseClearMask(clear);
  clearMaskGraphic = nullptr;
  // The pop is restored before the mask is switched off and on, so that the materials are rebuilt
  // with it in place.
  if (restorePop) mask->SetPopDraw(true);
  Remask(mask);
}

// The fresh search also reaches active particle systems added since creation, which the recorded
// list lacks.
void UIEffect::CullChanged(bool cull) {
  culled_ = cull;
  std::vector<Component*> systems;
  GetSceneObject()->GetComponentsInChildren(TypeOf<ParticleSystem>(), false, systems);
  for (Component* c : systems)
    if (auto* r = c->GetSceneObject()->GetComponent<ParticleSystemRenderer>()) r->SetEnabled(!cull);
  for (const RendererItem& item : renderDic)
    if (Renderer* r = item.renderer.TryGet()) r->SetEnabled(!cull);
}

void UIEffect::SetIsSupportMask(bool on) {
  if (on == isSupportMask) return;
  // Switched off, the stencil state copied into the clones and the "ClearMask" (unless another
  // effect needs it) go at once.
  if (!on) {
    TryRemoveClearMaskGraphic(this);
    ResumeClipMaskState();
  }
  isSupportMask = on;
  // The "ClearMask" must exist before the material is marked dirty, as CopyStencil looks for it
  // when the material is next worked out.
  if (on && IsActiveAndEnabled()) TryAddClearMaskGraphic();
  SetMaterialDirty();
}

void UIEffect::OnEnable() {
  MaskableGraphic::OnEnable();
  // This runs while the flags still tell what the clones carry; further down they are simply
  // cleared.
  ResumeClipMaskState();
  ResetCanvasGroupList();
  UpdateAlpha();
  TrySetZTestOff();
  TryAddClearMaskGraphic();
  // Stamped now, so an effect first shown while time stands still does not jump by the uptime.
  timeAtLastFrame = RazEngine::Modules::RAZTime::GetFrameTime();
  isMasked = false;
  isCliped = false;
  TryRemoveClearMaskGraphic(nullptr);
  TryResumeSharedMaterials();
}

void UIEffect::OnDisable() {
  MaskableGraphic::OnDisable();
  // Undone, not only forgotten: clones that a fade keeps must not carry the cut on.
  ResumeClipMaskState();
  // The renderers are switched on again, so that a cull from before does not keep them hidden at
  // the next enable.
  if (culled_) CullChanged(false);
  TryRemoveClearMaskGraphic(this);
  TryResumeSharedMaterials();
}

void UIEffect::OnParentChanged() {
  MaskableGraphic::OnParentChanged();
  ResumeClipMaskState();
  ResetRootCanvas();
  Mgr().SetGroupCanvasDirty(groupCanvas.TryGet());
  ResetCanvasGroupList();
  // The stored "ClearMask" still hangs under the old mask, so this check is made there and removes
  // it if no effect left behind needs it. Only then is one sought or made under the new mask.
  TryRemoveClearMaskGraphic(nullptr);
  if (IsActiveAndEnabled()) TryAddClearMaskGraphic();
  isMasked = false;
  isCliped = false;
  TryRemoveClearMaskGraphic(nullptr);
  TryResumeSharedMaterials();
}

void UIEffect::OnDestroy() {
  MaskableGraphic::OnDestroy();
  TryRemoveClearMaskGraphic(this);
  Mgr().RemoveFromGroup(groupCanvas.TryGet(), this);
  groupCanvas = nullptr;
  rootCanvasTransform = nullptr;
  canvasGroupList.clear();
}

void UIEffect::OnUpdate() { UpdateEffectInTimeScaleZero(); }

// Read late in the frame, so that fades changed during this frame's updates show at once.
void UIEffect::OnLateUpdate() { UpdateAlpha(); }

void UIEffect::UpdateEffectInTimeScaleZero() {
  if (!IsIgnoreTimeScale) return;
  if (!particlesCollected_) {
    particlesCollected_ = true;
    std::vector<Component*> systems;
    GetSceneObject()->GetComponentsInChildren(TypeOf<ParticleSystem>(), true, systems);
    for (Component* c : systems) particleSystems.emplace_back(static_cast<ParticleSystem*>(c));
  }
  const float now = RazEngine::Modules::RAZTime::GetFrameTime();
  // The stamp moves on while time runs too, so the first step after a stop covers one frame: from
  // 12.00 to 12.02 it is 0.02 seconds. Stamped only while stopped, it would jump by all the time
  // since the last stop.
  deltaTime = now - timeAtLastFrame;
  timeAtLastFrame = now;
  // Only a time scale of practically zero needs the manual step; otherwise the particles would be
  // advanced twice.
  if (std::abs(Time::TimeScale()) >= 1e-6f) return;
  for (const Handle<ParticleSystem>& h : particleSystems) {
    ParticleSystem* p = h.TryGet();
    if (!p) continue;  // destroyed since: passed over
    p->Simulate(deltaTime, false, false);
    p->Play(false);
  }
}

}  // namespace Corvath
