// The sorting groups of UI windows. Every particle effect, 3D model and nested canvas inside a
// window joins the group of its group canvas (the canvas on the nearest canvas scaler above
// it); once a frame each changed group hands its members sorting orders from its band (the
// canvas's own order + 1 up to + the band width - 1) in depth-first hierarchy order. UI effects
// of one name under one canvas share an order.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/scheduler/Scheduler.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/canvas/Canvas.h"
#include "ui/layering/sorting/IOverrideOrder.h"

namespace Corvath {

struct String_Int_Key {
  std::string strValue;
  int32_t intValue = 0;
};

struct String_Int_Comparer {
  bool Equals(const String_Int_Key& x, const String_Int_Key& y) const {
    return x.strValue == y.strValue && x.intValue == y.intValue;
  }
  int32_t GetHashCode(const String_Int_Key& key) const;
  bool operator()(const String_Int_Key& x, const String_Int_Key& y) const { return Equals(x, y); }
  size_t operator()(const String_Int_Key& k) const {
    return static_cast<size_t>(static_cast<uint32_t>(GetHashCode(k)));
  }
  static const String_Int_Comparer& Default();
};

class OverrideOrderGroupMgr;

// Where scripts find the shared manager. Made bare, it is an object of no use.
class OverrideOrderGroupMgrSingleton : public KestoEngine::Object {
  KESTO_TYPE(OverrideOrderGroupMgrSingleton, KestoEngine::Object)

 public:
  OverrideOrderGroupMgrSingleton() = default;
  static OverrideOrderGroupMgr* Instance();
};

class OverrideOrderGroupMgr : public OverrideOrderGroupMgrSingleton {
  KESTO_TYPE(OverrideOrderGroupMgr, OverrideOrderGroupMgrSingleton)

 public:
  // Members are held weakly: a member that is gone is dropped when its group is next ordered.
  struct Member {
    KestoEngine::Handle<KestoEngine::Component> component;
    IOverrideOrder* order = nullptr;
  };
  struct OverrideOrderGroupItem {
    KestoEngine::Handle<KestoEngine::Canvas> groupCanvas;
    int32_t groupOverrideOrder = 0;
    std::vector<Member> orderSet;  // insertion order, no duplicates
    bool isDirtry = false;
  };

  OverrideOrderGroupMgr() = default;

  void OnGameStartup();
  void OnGameStop();
  // A band width above 0 replaces the current one.
  void SetGroupCanvasOrderInterval(int32_t groupCanvasOrderInterval);
  int32_t GroupCanvasOrderInterval() const noexcept { return groupCanvasOrderInterval; }
  // Joins the member (a component) to the group of its group canvas; the canvas, or null.
  KestoEngine::Canvas* AddToGroup(IOverrideOrder* overrideOrder);
  void RemoveFromGroup(KestoEngine::Canvas* groupCanvas, IOverrideOrder* overrideOrder);
  void SetGroupCanvasDirty(KestoEngine::Canvas* groupCanvas);
  // One ordering pass.
  void Update();

  size_t GroupCount() const noexcept { return overrideOrderDic.size(); }
  const OverrideOrderGroupItem* FindGroup(const KestoEngine::Canvas* canvas) const;
  bool HasListener() const noexcept { return static_cast<bool>(updateHandler); }

 private:
  OverrideOrderGroupItem* Find(const KestoEngine::Canvas* canvas);
  void ObserveGroupCanvasOrderChange();
  void RefreshAllOrder();
  void RefreshOrder(OverrideOrderGroupItem& group);
  void RecursionTransform(KestoEngine::Transform* t);

  std::vector<std::unique_ptr<OverrideOrderGroupItem>> overrideOrderDic;
  int32_t groupCanvasOrderInterval = 60;
  std::unordered_map<String_Int_Key, int32_t, String_Int_Comparer, String_Int_Comparer> uiEffectDic;
  FrameListenerHandle updateHandler;
  std::unordered_map<const KestoEngine::Transform*, IOverrideOrder*> filterDic;
  std::vector<IOverrideOrder*> members_;
};

// The order groups of embedded effects; only its game-stop reset is ever used.
class EffectOrderGroup {
 public:
  static void OnGameStop();
  static int32_t curOrder;
  static std::unordered_map<std::string, int32_t> groupOrder;
  static std::vector<std::string> invalidDic;
};

}  // namespace Corvath
