/*
 * Keeps a nested canvas enrolled in its window's sorting group and applies the order that group
 * deals out. Joining happens on the first frame and again after a change of parent; leaving
 * happens before each rejoin and on destruction. Clipping runs beside this: the nearest rectangle
 * mask is remembered in lastMask, and Clip passes a rect down just while that mask is still the
 * nearest.
 */
#include "ui/layering/sorting/UIOverrideOrder.h"

#include <algorithm>

#include "kesto/canvas/CanvasScaler.h"
#include "kesto/canvas/graphics/Graphic.h"
#include "kesto/events/GraphicRaycaster.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "ui/layering/sorting/OverrideOrderGroupMgr.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(UIOverrideOrder)

namespace {
OverrideOrderGroupMgr& Mgr() { return *OverrideOrderGroupMgrSingleton::Instance(); }

RectMask2D* NearestMask(SceneObject* o) {
  for (; o; o = o->GetParent()) {
    // A mask on an inactive object or a disabled one is stepped over, so the search goes on to the
    // next one up.
    if (!o->IsActiveInHierarchy()) continue;
    if (auto* m = o->GetComponent<RectMask2D>(); m && m->IsActiveAndEnabled()) return m;
  }
  return nullptr;
}
}  // namespace

void UIOverrideOrder::Describe(Fields<UIOverrideOrder>& fields) {
  fields.Add("isSupportClip", &UIOverrideOrder::isSupportClip,
             "rectangle masks above still clip the canvas");
}

void UIOverrideOrder::OnCreate() {
  SceneObject* o = GetSceneObject();
  if (!o->GetComponent<Canvas>()) o->AddComponent<Canvas>();
  if (!o->GetComponent<GraphicRaycaster>()) o->AddComponent<GraphicRaycaster>();
}

SceneObject* UIOverrideOrder::GetTarget() { return IsDestroyed() ? nullptr : GetSceneObject(); }

void UIOverrideOrder::SetOverrideOrder(int32_t order, int32_t, int32_t maxOrder,
                                       int32_t& incOrder) {
  // Zero tells the caller that no order was used up; it stays so when the canvas is gone.
  incOrder = 0;
  Canvas* c = GetComponent<Canvas>();
  if (!c) return;
  c->SetOverrideSorting(true);
  c->SetSortingOrder(std::min(order, maxOrder));
  incOrder = 1;
}

void UIOverrideOrder::ResetRootCanvas() {
  // The old group is left while groupCanvas still names it; the handle is then emptied, so without
  // a CanvasScaler above the canvas belongs to no group.
  Mgr().RemoveFromGroup(groupCanvas.TryGet(), this);
  groupCanvas = nullptr;
  if (GetSceneObject()->GetComponentInParent<CanvasScaler>(true))
    groupCanvas = Mgr().AddToGroup(this);
}

void UIOverrideOrder::OnFirstFrame() { groupCanvas = Mgr().AddToGroup(this); }
void UIOverrideOrder::OnEnable() { TryAddClip(); }
void UIOverrideOrder::OnDisable() { TryRemoveClip(); }

void UIOverrideOrder::OnParentChanged() {
  ResetRootCanvas();
  Mgr().SetGroupCanvasDirty(groupCanvas.TryGet());
  TryAddClip();
}

void UIOverrideOrder::OnDestroy() {
  // Whatever it registered with while enabled or not, it leaves.
  Mgr().RemoveFromGroup(groupCanvas.TryGet(), this);
  groupCanvas = nullptr;
  lastMask = nullptr;
}

void UIOverrideOrder::TryAddClip() {
  if (!isSupportClip) return;
  RectMask2D* mask = NearestMask(GetSceneObject());
  if (mask == lastMask.TryGet()) return;
  lastMask = mask;
}

void UIOverrideOrder::TryRemoveClip() {
  if (!isSupportClip) return;
  // An invalid rect goes to the active graphics below, so they do not keep a cut that is no longer
  // updated.
  ClipBelow(nullptr, Rect(), false);
  lastMask = nullptr;
}

void UIOverrideOrder::Clip(Canvas* canvas, const Rect& rect, bool valid) {
  // Only the mask it is registered with reaches the graphics below through it.
  if (!isSupportClip || !lastMask || NearestMask(GetSceneObject()) != lastMask.TryGet()) return;
  ClipBelow(canvas, rect, valid);
}

void UIOverrideOrder::ClipBelow(Canvas* canvas, const Rect& rect, bool valid) {
  std::vector<Component*> graphics;
  GetSceneObject()->GetComponentsInChildren(TypeOf<MaskableGraphic>(), false, graphics);
  for (Component* c : graphics) static_cast<MaskableGraphic*>(c)->Clip(canvas, rect, valid);
}

}  // namespace Corvath
