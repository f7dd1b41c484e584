/*
 * Hands out sorting orders to the nested canvases, effects and models of each window, following
 * their place in the hierarchy. Members join the group of the canvas that sits with their nearest
 * CanvasScaler; joining, leaving or a changed canvas order only marks the group dirty. The frame
 * listener calls Update, which first notices canvas order changes and then renumbers dirty groups,
 * so several changes within a frame cost one pass. filterDic, members_ and uiEffectDic are scratch
 * data of that pass.
 */
#include "ui/layering/sorting/OverrideOrderGroupMgr.h"

#include <algorithm>

#include "core/Singleton.h"
#include "kesto/base/Exceptions.h"
#include "kesto/canvas/CanvasScaler.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "ui/layering/ObjectNameMgr.h"
#include "ui/layering/sorting/UIEffect.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(OverrideOrderGroupMgrSingleton)
KESTO_DEFINE_TYPE(OverrideOrderGroupMgr)

int32_t String_Int_Comparer::GetHashCode(const String_Int_Key& key) const {
  // The string hash of the name, then the id.
  uint32_t h = 2166136261u;
  // This is 32-bit FNV-1a; the arithmetic is unsigned so that the multiplication wraps round
  // instead of overflowing.
  for (unsigned char c : key.strValue) h = (h ^ c) * 16777619u;
  return static_cast<int32_t>(h) ^ key.intValue;
}

const String_Int_Comparer& String_Int_Comparer::Default() {
  static const String_Int_Comparer defaultComparer;
  return defaultComparer;
}

OverrideOrderGroupMgr* OverrideOrderGroupMgrSingleton::Instance() {
  return Singleton<OverrideOrderGroupMgr>::Instance();
}

void OverrideOrderGroupMgr::OnGameStartup() {
  if (updateHandler) return;
  updateHandler = Scheduler::AddFrameListener(Action([] { Instance()->Update(); }));
}

void OverrideOrderGroupMgr::OnGameStop() {
  overrideOrderDic.clear();
  uiEffectDic.clear();
  if (updateHandler) {
    // The member is emptied before the removal, so a later startup can register again even if the
    // removal throws.
    FrameListenerHandle h = std::move(updateHandler);
    updateHandler = nullptr;
    try {
      Scheduler::RemoveFrameListener(h);
    } catch (const InvalidOperationException&) {
      // The scheduler was cleared first and dropped the listener with everything else.
    }
  }
}

void OverrideOrderGroupMgr::SetGroupCanvasOrderInterval(int32_t interval) {
  // Values below 1 are ignored. Groups are not marked dirty, so a new interval shows when a group
  // is next renumbered.
  if (interval > 0) groupCanvasOrderInterval = interval;
}

OverrideOrderGroupMgr::OverrideOrderGroupItem* OverrideOrderGroupMgr::Find(const Canvas* canvas) {
  // AddToGroup and SetGroupCanvasDirty check first that the canvas is alive: null would match a
  // group whose own canvas is gone.
  for (auto& g : overrideOrderDic)
    if (g->groupCanvas.TryGet() == canvas) return g.get();
  return nullptr;
}

const OverrideOrderGroupMgr::OverrideOrderGroupItem* OverrideOrderGroupMgr::FindGroup(
    const Canvas* canvas) const {
  return const_cast<OverrideOrderGroupMgr*>(this)->Find(canvas);
}

Canvas* OverrideOrderGroupMgr::AddToGroup(IOverrideOrder* overrideOrder) {
  SceneObject* target = overrideOrder ? overrideOrder->GetTarget() : nullptr;
  if (!Alive(target)) return nullptr;
  auto* scaler = target->GetComponentInParent<CanvasScaler>(true);
  if (!scaler) return nullptr;
  Canvas* canvas = scaler->GetComponent<Canvas>();
  if (!Alive(canvas)) return nullptr;
  OverrideOrderGroupItem* g = Find(canvas);
  if (!g) {
    auto made = std::make_unique<OverrideOrderGroupItem>();
    made->groupCanvas = canvas;
    made->groupOverrideOrder = canvas->SortingOrder();
    g = made.get();
    overrideOrderDic.push_back(std::move(made));
  }
  auto* component = dynamic_cast<Component*>(overrideOrder);
  const bool known = std::any_of(g->orderSet.begin(), g->orderSet.end(),
                                 [&](const Member& m) { return m.order == overrideOrder; });
  // The handle is kept beside the interface pointer because the pointer cannot tell later that the
  // component has gone. A known member is not added twice but still dirties the group.
  if (!known && component) g->orderSet.push_back({Handle<Component>(component), overrideOrder});
  g->isDirtry = true;
  return canvas;
}

void OverrideOrderGroupMgr::RemoveFromGroup(Canvas* groupCanvas, IOverrideOrder* overrideOrder) {
  if (!overrideOrder || !Alive(groupCanvas)) return;
  for (size_t i = 0; i < overrideOrderDic.size(); ++i) {
    OverrideOrderGroupItem& g = *overrideOrderDic[i];
    if (g.groupCanvas.TryGet() != groupCanvas) continue;
    std::erase_if(g.orderSet, [&](const Member& m) { return m.order == overrideOrder; });
    // An emptied group is gone; nothing touches it after its removal.
    if (g.orderSet.empty())
      overrideOrderDic.erase(overrideOrderDic.begin() + static_cast<std::ptrdiff_t>(i));
    else
      g.isDirtry = true;
    return;
  }
}

void OverrideOrderGroupMgr::SetGroupCanvasDirty(Canvas* groupCanvas) {
  if (!Alive(groupCanvas)) return;
  if (OverrideOrderGroupItem* g = Find(groupCanvas)) g->isDirtry = true;
}

void OverrideOrderGroupMgr::Update() {
  ObserveGroupCanvasOrderChange();
  RefreshAllOrder();
}

void OverrideOrderGroupMgr::ObserveGroupCanvasOrderChange() {
  for (auto& g : overrideOrderDic) {
    Canvas* c = g->groupCanvas.TryGet();
    if (!c) continue;
    const int32_t order = c->SortingOrder();
    if (order != g->groupOverrideOrder) {
      g->groupOverrideOrder = order;
      g->isDirtry = true;
    }
  }
}

void OverrideOrderGroupMgr::RefreshAllOrder() {
  for (size_t i = 0; i < overrideOrderDic.size(); ++i) {
    OverrideOrderGroupItem& g = *overrideOrderDic[i];
    if (!g.groupCanvas) {
      // One dead group a pass: the groups after it wait for the next one.
      overrideOrderDic.erase(overrideOrderDic.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
    if (!g.isDirtry) continue;
    // Cleared before the renumbering, so a member that marks the group dirty meanwhile gets
    // another pass.
    g.isDirtry = false;
    members_.clear();
    RefreshOrder(g);
    members_.clear();
    filterDic.clear();
  }
}

void OverrideOrderGroupMgr::RecursionTransform(Transform* t) {
  for (int i = 0; i < t->ChildCount(); ++i) {
    Transform* child = t->GetChild(i);
    // Parents come before their children and siblings go in order, so what lies deeper or later is
    // reached later when orders are handed out; the canvas object itself is not looked up.
    if (auto it = filterDic.find(child); it != filterDic.end()) members_.push_back(it->second);
    RecursionTransform(child);
  }
}

void OverrideOrderGroupMgr::RefreshOrder(OverrideOrderGroupItem& group) {
  uiEffectDic.clear();
  Canvas* canvas = group.groupCanvas.TryGet();
  canvas->SetOverrideSorting(true);
  const int32_t B = canvas->SortingOrder();
  // A canvas at 1000 with an interval of 100 has 1001 to 1099 for its members.
  const int32_t maxOrder = B + groupCanvasOrderInterval - 1;
  int32_t next = B + 1;
  // Members that are gone leave the set here.
  std::erase_if(group.orderSet, [](const Member& m) { return !m.component; });
  for (const Member& m : group.orderSet) {
    // The raw pointer may be followed only because members with a dead component were erased just
    // above.
    SceneObject* target = m.order->GetTarget();
    if (!Alive(target)) continue;
    filterDic.emplace(target->GetTransform(), m.order);
  }
  RecursionTransform(canvas->GetTransform());
  for (size_t i = 0; i < members_.size(); ++i) {
    IOverrideOrder* member = members_[i];
    UIEffect* effect = dynamic_cast<UIEffect*>(member);
    Canvas* nearest =
        effect ? effect->GetSceneObject()->GetComponentInParent<Canvas>(true) : nullptr;
    String_Int_Key key;
    bool shared = false;
    int32_t order = next;
    if (nearest) {
      key.strValue = Singleton<ObjectNameMgr>::Instance()->GetObjectName(effect->GetSceneObject());
      key.intValue = nearest->GetInstanceID();
      // Effects with the same object name under the same nearest canvas share the order of the
      // first. If that one got 1001 and reports 2 further orders, the next new member gets 1004,
      // and a second such effect gets 1001 without moving next.
      if (auto it = uiEffectDic.find(key); it != uiEffectDic.end()) {
        order = it->second;
        shared = true;
      }
    }
    int32_t inc = 0;
    member->SetOverrideOrder(order, groupCanvasOrderInterval, maxOrder, inc);
    if (!shared) {
      if (nearest) uiEffectDic[key] = next;
      next = next + inc + 1;
    }
    // Once the range is used up, the new members left over are offered maxOrder.
    next = std::min(next, maxOrder);
  }
}

void EffectOrderGroup::OnGameStop() {
  curOrder = 0;
  groupOrder.clear();
}

}  // namespace Corvath
