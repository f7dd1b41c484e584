// The UI framework's own tables (global module): the joystick and its modes, the name and event
// tables of templates, the pointer-event relay, and the frame-rate components.
#include <list>
#include <optional>

#include "host/devtools/FrameRate.h"
#include "script/registry/DictionaryKey.h"
#include "script/registry/LuaBinder.h"
#include "tolk/Collections.h"
#include "tolk/binding/Binder.h"
#include "tolk/values/Variant.h"
#include "ui/UIEventTable.h"
#include "ui/UINameTable.h"
#include "ui/buttons/ToggleReactors.h"
#include "ui/input/EventTriggerListener.h"
#include "ui/input/UIDrag.h"
#include "ui/input/UIJoystick.h"
#include "ui/lists/ListView.h"
#include "ui/lists/LoopScrollView.h"
#include "ui/lists/PageView.h"
#include "ui/lists/ScrollerAdapters.h"
#include "ui/lists/VarnelScroller.h"
#include "ui/widgets/DrawingWidgets.h"
#include "ui/widgets/DropdownEx.h"
#include "ui/widgets/FollowWidgets.h"
#include "ui/widgets/LoadingWidgets.h"
#include "ui/widgets/TextAndLayoutAdapters.h"
#include "ui/widgets/TweenedWidgets.h"

namespace Corvath {

// The joystick modes scripts see by name: Fixed and Dynamic (IntToEnum(2) reaches the third).
enum class JoystickModeView : int32_t { Fixed = 0, Dynamic = 1 };
// The scroller's tweens scripts see by name; IntToEnum reaches the other 31.
enum class ScrollerTweenView : int32_t { immediate = 0, linear = 1 };

}  // namespace Corvath

// Each number must equal its enumerator above, for example Dynamic and 1. The macro is used at
// global scope, which is why the namespace is closed before it and the types are written in full.
KESTO_ENUM_NAMES(Corvath::JoystickModeView, {"Fixed", 0}, {"Dynamic", 1})
KESTO_ENUM_NAMES(Corvath::ScrollerTweenView, {"immediate", 0}, {"linear", 1})

namespace Corvath {

using namespace KestoEngine;

namespace {
// Turns a pointer that came from a script into a reference, or throws. The drag and pointer
// handlers below take references, so their lambdas pass the event data through here first and the
// handler is not entered when it is missing. The second argument completes the message: "event
// data" gives "the event data is missing".
template <class T>
T& Live(T* p, const char* what) {
  // The test must come before the dereference, since forming a reference from a null pointer is
  // undefined.
  if (!Alive(p)) throw NullReferenceException(std::string("the ") + what + " is missing");
  return *p;
}
}  // namespace

// A loop view's ring of items as scripts hold it: opaque, and assignable to a loop view.
class LoopItemList final : public Object {
  // Goes with KESTO_DEFINE_TYPE after the class; both must name the same type.
  KESTO_TYPE(LoopItemList, Object)

 public:
  // Needed by the MakeRef call without arguments in the goLinkedList getter.
  LoopItemList() = default;
  // The same container type as the loop view's goLinkedList, so the two can be assigned to each
  // other whole. Copying it copies handles, not the scene objects.
  std::list<Handle<SceneObject>> items;
};
// Stands outside the anonymous namespaces, next to the class it completes.
KESTO_DEFINE_TYPE(LoopItemList)

namespace {
using VS = VarnelScroller;
using TT = ScrollerTweenView;
// Converts the script's tween value to the scroller's own enum. Scripts can make values beyond the
// two named ones with IntToEnum, so the number is clamped first: -5 becomes 0, 1 stays 1 and 40
// becomes 32.
VS::TweenType Tween(TT t) {
  // The bounds cover 33 values, the two named ones and the other 31. If the scroller gains a tween
  // above 32, the upper bound must grow too, or the new value would be turned into 32.
  return static_cast<VS::TweenType>(std::clamp(static_cast<int32_t>(t), 0, 32));
}
}  // namespace

// The recycling scroller, its cells, its script feed and its pagers.
void RegisterVarnelScrollerCellViewTable(tolk::Binder& b) {
  using CV = VarnelScrollerCellView;
  // ListViewCell, registered further down, names this type as its base, so active is bound once,
  // here.
  b.Class<CV, ScriptComponent>("VarnelScrollerCellView",
                               "VarnelUI.VarnelScroller.VarnelScrollerCellView")
      .Equality()
      .Variable<&CV::active>("active");
}

void RegisterVarnelScrollerTable(tolk::Binder& b) {
  // A member pointer carries no default arguments, so every shorter call is written out as its own
  // lambda. JumpToDataIndex has eight forms, from one argument to eight; JumpToDataIndexForce has
  // seven, as it takes no isLimitPos. The name lists follow the longest form and must keep its
  // order.
  b.Class<VS, ScriptComponent>("VarnelScroller", "VarnelUI.VarnelScroller.VarnelScroller")
      .Function<[](VS& s) { s.ReloadData(); }, [](VS& s, float f) { s.ReloadData(f); }>(
          "ReloadData", {"scrollPositionFactor"})
      .Function<&VS::RefreshActiveCellViews>("RefreshActiveCellViews")
      .Function<[](VS& s, bool r) { s.RefreshAndReloadActiveCellViews(r); },
                [](VS& s, bool r, float f) { s.RefreshAndReloadActiveCellViews(r, f); }>(
          "RefreshAndReloadActiveCellViews", {"recycleCells", "scrollPositionFactor"})
      .Function<&VS::ClearAll>("ClearAll")
      .Function<[](VS& s, int32_t d) { s.JumpToDataIndex(d); },
                [](VS& s, int32_t d, float so) { s.JumpToDataIndex(d, so); },
                [](VS& s, int32_t d, float so, float co) { s.JumpToDataIndex(d, so, co); },
                [](VS& s, int32_t d, float so, float co, bool sp) {
                  // Up to four arguments the tween is not passed at all, so the scroller's default
                  // applies and not the script enum's zero value.
                  s.JumpToDataIndex(d, so, co, sp);
                },
                [](VS& s, int32_t d, float so, float co, bool sp, TT t) {
                  // From the fifth argument on, the tween goes through Tween, so an out-of-range
                  // number such as 50 arrives as 32.
                  s.JumpToDataIndex(d, so, co, sp, Tween(t));
                },
                [](VS& s, int32_t d, float so, float co, bool sp, TT t, float tt) {
                  s.JumpToDataIndex(d, so, co, sp, Tween(t), tt);
                },
                [](VS& s, int32_t d, float so, float co, bool sp, TT t, float tt, Action done) {
                  // The forms grow from the left, so a completion callback can be given only
                  // together with the six arguments before it.
                  s.JumpToDataIndex(d, so, co, sp, Tween(t), tt, done);
                },
                [](VS& s, int32_t d, float so, float co, bool sp, TT t, float tt, Action done,
                   bool limit) { s.JumpToDataIndex(d, so, co, sp, Tween(t), tt, done, limit); }>(
          "JumpToDataIndex", {"dataIndex", "scrollerOffset", "cellOffset", "useSpacing",
                              "tweenType", "tweenTime", "jumpComplete", "isLimitPos"})
      .Function<[](VS& s, int32_t d) { s.JumpToDataIndexForce(d); },
                [](VS& s, int32_t d, float so) { s.JumpToDataIndexForce(d, so); },
                [](VS& s, int32_t d, float so, float co) { s.JumpToDataIndexForce(d, so, co); },
                [](VS& s, int32_t d, float so, float co, bool sp) {
                  s.JumpToDataIndexForce(d, so, co, sp);
                },
                [](VS& s, int32_t d, float so, float co, bool sp, TT t) {
                  // The same tween conversion as in JumpToDataIndex; a new overload here must use
                  // it too, because the script enum and the scroller's enum are different types.
                  s.JumpToDataIndexForce(d, so, co, sp, Tween(t));
                },
                [](VS& s, int32_t d, float so, float co, bool sp, TT t, float tt) {
                  s.JumpToDataIndexForce(d, so, co, sp, Tween(t), tt);
                },
                [](VS& s, int32_t d, float so, float co, bool sp, TT t, float tt, Action done) {
                  // The longest form of the forced jump; an eighth argument has no overload to
                  // match.
                  s.JumpToDataIndexForce(d, so, co, sp, Tween(t), tt, done);
                }>("JumpToDataIndexForce", {"dataIndex", "scrollerOffset", "cellOffset",
                                            "useSpacing", "tweenType", "tweenTime", "jumpComplete"})
      .Function<&VS::Snap>("Snap")
      .Function<&VS::GetCellViewIndexAtPosition>("GetCellViewIndexAtPosition", {"position"})
      .Equality()
      .Variable<&VS::spacing>("spacing")
      .Variable<[](VS& s) { return s.padding.get(); },
                [](VS& s, RectOffset* o) {
                  // Refusing nil before the assignment keeps the previous padding in place when
                  // the call fails.
                  if (!o) throw ArgumentNullException("padding");
                  // The scroller then refers to the script's own RectOffset and not to a copy, so
                  // later changes to that object also change the scroller's padding.
                  s.padding = Ref<RectOffset>(o);
                }>("padding")
      .Variable<[](VS& s) { return static_cast<TT>(s.snapTweenType); },
                [](VS& s, TT t) { s.snapTweenType = Tween(t); }>("snapTweenType")
      .Variable<&VS::cellViewVisibilityChanged>("cellViewVisibilityChanged")
      .Variable<&VS::scrollerScrollingChanged>("scrollerScrollingChanged")
      .Variable<&VS::scrollerEndScrolled>("scrollerEndScrolled")
      .Variable<&VS::snapJumpToCenterScrolled>("snapJumpToCenterScrolled")
      .Variable<&VS::pivot>("pivot")
      .Variable<&VS::ScrollPosition, &VS::SetScrollPosition>("ScrollPosition")
      .Variable<&VS::Loop, &VS::SetLoop>("Loop")
      .Variable<&VS::Velocity, &VS::SetVelocity>("Velocity")
      .Variable<&VS::EndCellViewIndex>("EndCellViewIndex")
      .Variable<&VS::GetScrollRect>("ScrollRect");
}

// Lua sees the view enum under the scroller's name, TweenType. Reading snapTweenType can return a
// value with no name here, such as 7; the enum has a fixed underlying type, so it can hold that
// number.
void RegisterTweenTypeTable(tolk::Binder& b) { b.Enum<ScrollerTweenView>("TweenType"); }

void RegisterListViewDelegateTable(tolk::Binder& b) {
  // A plain Object that scripts create themselves without arguments. The scroller pointer is
  // passed on as received, with no Live check, unlike the event data of the drag handlers.
  b.Class<ListViewDelegate, Object>("ListViewDelegate", "ListViewDelegate")
      .Function<[](ListViewDelegate& d, VS* s) { return d.GetNumberOfCells(s); }>(
          "GetNumberOfCells", {"scroller"})
      .Function<[](ListViewDelegate& d, VS* s, int32_t i) { return d.GetCellViewSize(s, i); }>(
          "GetCellViewSize", {"scroller", "dataIndex"})
      .Constructor<[] { return MakeRef<ListViewDelegate>(); }>();
}

void RegisterListViewCellTable(tolk::Binder& b) {
  // Adds nothing but Equality; the active flag comes from the entry of its base, the scroller's
  // cell view.
  b.Class<ListViewCell, VarnelScrollerCellView>("ListViewCell", "ListViewCell").Equality();
}

void RegisterListViewSimpleDelegateTable(tolk::Binder& b) {
  using SD = ListViewSimpleDelegate;
  // Each CallbackConstructor lets a script turn a function into one of the three delegate types,
  // to be stored in the matching Del property. Those properties are bound as members, so an
  // assignment replaces the delegate directly, whereas CellPrefab goes through its getter and
  // setter.
  b.Class<SD, ScriptComponent>("ListViewSimpleDelegate", "ListViewSimpleDelegate")
      .Function<[](SD& d, VS* s) { return d.GetNumberOfCells(s); }>("GetNumberOfCells",
                                                                    {"scroller"})
      .Function<[](SD& d, VS* s, int32_t i) { return d.GetCellViewSize(s, i); }>(
          "GetCellViewSize", {"scroller", "dataIndex"})
      .Function<&SD::CreateCell>("CreateCell")
      .CallbackConstructor<SD::CellRefreshDelegate>("CellRefreshDelegate")
      .CallbackConstructor<SD::CellSizeDelegate>("CellSizeDelegate")
      .CallbackConstructor<SD::NumberOfCellsDelegate>("NumberOfCellsDelegate")
      .Equality()
      .Variable<&SD::GetCellPrefab, &SD::SetCellPrefab>("CellPrefab")
      .Variable<&SD::NumberOfCellsDel>("NumberOfCellsDel")
      .Variable<&SD::CellSizeDel>("CellSizeDel")
      .Variable<&SD::CellRefreshDel>("CellRefreshDel");
}

void RegisterListViewPageScrollTable(tolk::Binder& b) {
  using P1 = ListViewPageScroll;
  // Page numbers and counts are passed on unchanged, with no range check or shift at this level.
  // JumpToPageEvent is bound with Event and not Variable, so it is offered as an event, not as a
  // replaceable value.
  b.Class<P1, ScriptComponent>("ListViewPageScroll", "ListViewPageScroll")
      .Function<[](P1& p, int32_t page) { p.JumpToPage(page); }>("JumpToPage", {"page"})
      .Function<[](P1& p) { return p.GetNowPage(); }>("GetNowPage")
      .Function<[](P1& p, int32_t n) { p.SetPageCount(n); }>("SetPageCount", {"count"})
      .Function<[](P1& p, int32_t page) { p.JumpToPageImmidate(page); }>("JumpToPageImmidate",
                                                                         {"page"})
      .Function<[](P1& p, PointerEventData* d) { p.OnBeginDrag(Live(d, "event data")); }>(
          "OnBeginDrag", {"eventData"})
      .Function<[](P1& p, PointerEventData* d) { p.OnEndDrag(Live(d, "event data")); }>(
          "OnEndDrag", {"eventData"})
      .Equality()
      .Event<&P1::JumpToPageEvent>("JumpToPageEvent");
}

void RegisterListViewPageScroll2Table(tolk::Binder& b) {
  using P2 = ListViewPageScroll2;
  // Offers the same names and parameters as the entry for ListViewPageScroll, so script code can
  // drive either pager. The two are not related by inheritance here: both name ScriptComponent as
  // their base, and a change to one list has to be repeated in the other.
  b.Class<P2, ScriptComponent>("ListViewPageScroll2", "ListViewPageScroll2")
      .Function<[](P2& p, int32_t page) { p.JumpToPage(page); }>("JumpToPage", {"page"})
      .Function<[](P2& p, int32_t page) { p.JumpToPageImmidate(page); }>("JumpToPageImmidate",
                                                                         {"page"})
      .Function<[](P2& p) { return p.GetNowPage(); }>("GetNowPage")
      .Function<[](P2& p, int32_t n) { p.SetPageCount(n); }>("SetPageCount", {"count"})
      .Function<[](P2& p, PointerEventData* d) { p.OnBeginDrag(Live(d, "event data")); }>(
          "OnBeginDrag", {"eventData"})
      .Function<[](P2& p, PointerEventData* d) { p.OnEndDrag(Live(d, "event data")); }>(
          "OnEndDrag", {"eventData"})
      .Equality()
      .Event<&P2::JumpToPageEvent>("JumpToPageEvent");
}

// The list views, their script feed, drag and drop, and the dropdown with its two sets.
void RegisterListViewTable(tolk::Binder& b) {
  using LV = ListView;
  // Reload works with or without a completion callback. GetCellSizeDelegate is the type a script
  // builds from its function, and GetCellSizeDel is the property that holds it.
  b.Class<LV, ScriptComponent>("ListView", "Corvath.ListView")
      .Function<[](LV& l, PointerEventData* d) { l.OnBeginDrag(Live(d, "event data")); }>(
          "OnBeginDrag", {"eventData"})
      .Function<[](LV& l, PointerEventData* d) { l.OnEndDrag(Live(d, "event data")); }>(
          "OnEndDrag", {"eventData"})
      .Function<[](LV& l) { l.Reload(); }, [](LV& l, Action done) { l.Reload(done); }>("Reload",
                                                                                       {"callback"})
      .Function<[](LV& l, int32_t i) { l.JumpToIndex(i); },
                [](LV& l, int32_t i, float offset) { l.JumpToIndex(i, offset); },
                [](LV& l, int32_t i, float offset, float speed) {
                  // The speed is third, so a script that wants one must also give the offset:
                  // JumpToIndex(4, 0, 300).
                  l.JumpToIndex(i, offset, speed);
                }>("JumpToIndex", {"index", "offset", "speed"})
      .CallbackConstructor<LV::GetCellSizeDelegate>("GetCellSizeDelegate")
      .Equality()
      .Variable<&LV::GetCellSizeDel>("GetCellSizeDel")
      .Variable<&LV::IsJumping>("IsJumping");
}

void RegisterPageViewTable(tolk::Binder& b) {
  // ListView is the base and must be registered as well, since Reload, JumpToIndex and the drag
  // handlers are bound there. Only the index of the middle cell is added.
  b.Class<PageView, ListView>("PageView", "Corvath.PageView")
      .Equality()
      .Variable<&PageView::ActiveCellsMiddleIndex>("ActiveCellsMiddleIndex");
}

void RegisterPageViewSimpleDelegateTable(tolk::Binder& b) {
  using PD = PageViewSimpleDelegate;
  // Only the cell count and the refresh have callbacks here. Unlike ListViewSimpleDelegate, it
  // binds no size delegate, no prefab and no CreateCell.
  b.Class<PD, ScriptComponent>("PageViewSimpleDelegate", "PageViewSimpleDelegate")
      .CallbackConstructor<PD::CellRefreshDelegate>("CellRefreshDelegate")
      .CallbackConstructor<PD::NumberOfCellsDelegate>("NumberOfCellsDelegate")
      .Equality()
      .Variable<&PD::NumberOfCellsDel>("NumberOfCellsDel")
      .Variable<&PD::CellRefreshDel>("CellRefreshDel");
}

void RegisterUIDragTable(tolk::Binder& b) {
  // All four pointer handlers check their event data with Live, so a nil from a script throws
  // before the component changes. Resume needs no data and is bound directly.
  b.Class<UIDrag, ScriptComponent>("UIDrag", "UIDrag")
      .Function<[](UIDrag& d, PointerEventData* e) { d.OnBeginDrag(Live(e, "event data")); }>(
          "OnBeginDrag", {"eventData"})
      .Function<[](UIDrag& d, PointerEventData* e) { d.OnDrag(Live(e, "event data")); }>(
          "OnDrag", {"eventData"})
      .Function<[](UIDrag& d, PointerEventData* e) { d.OnEndDrag(Live(e, "event data")); }>(
          "OnEndDrag", {"eventData"})
      .Function<[](UIDrag& d, PointerEventData* e) { d.OnDrop(Live(e, "event data")); }>(
          "OnDrop", {"eventData"})
      .Function<&UIDrag::Resume>("Resume")
      .Equality();
}

void RegisterDropdownExTable(tolk::Binder& b) {
  // Gives the type its own name and Equality; the members scripts use are those of its base,
  // Dropdown.
  b.Class<DropdownEx, Dropdown>("DropdownEx", "DropdownEx").Equality();
}

void RegisterUIAttachNameTable(tolk::Binder& b) {
  // Both references are kept in handles. Reading unwraps them with TryGet, so scripts get a
  // Transform or nothing and never see the handle; writing assigns the pointer back into the
  // handle.
  b.Class<UIAttachName, ScriptComponent>("UIAttachName", "UIAttachName")
      .Equality()
      .Variable<[](UIAttachName& a) { return a.target.TryGet(); },
                [](UIAttachName& a, Transform* t) { a.target = t; }>("target")
      .Variable<[](UIAttachName& a) { return a.parent.TryGet(); },
                [](UIAttachName& a, Transform* t) { a.parent = t; }>("parent");
}

void RegisterUIFollowTargetTable(tolk::Binder& b) {
  using FT = UIFollowTarget;
  // CalculateScreenPosition takes no component and gets its camera and canvas as arguments, so the
  // Camera and Canvas properties of an instance play no part in it. The Camera property stands for
  // the member gameCamera; Target and Canvas differ from their members only in case.
  b.Class<FT, ScriptComponent>("UIFollowTarget", "UIFollowTarget")
      .Function<[](Vector3 p, Camera* cam, Canvas* canvas, UIRect* rt) {
        return FT::CalculateScreenPosition(p, cam, canvas, rt);
      }>("CalculateScreenPosition", {"position", "camera", "canvas", "transform"})
      .Equality()
      .Variable<[](FT& f) { return f.target.TryGet(); }, [](FT& f, Transform* t) { f.target = t; }>(
          "Target")
      .Variable<[](FT& f) { return f.canvas.TryGet(); }, [](FT& f, Canvas* c) { f.canvas = c; }>(
          "Canvas")
      .Variable<[](FT& f) { return f.gameCamera.TryGet(); },
                [](FT& f, Camera* c) { f.gameCamera = c; }>("Camera");
}

void RegisterUIFollowDistanceTable(tolk::Binder& b) {
  using FD = UIFollowDistance;
  // Both properties are written through setters, so a change made by a script passes through the
  // component's own code.
  b.Class<FD, ScriptComponent>("UIFollowDistance", "UIFollowDistance")
      .Equality()
      .Variable<&FD::MaxDistance, &FD::SetMaxDistance>("MaxDistance")
      .Variable<&FD::TargetTransform, &FD::SetTargetTransform>("TargetTransform");
}

void RegisterSafeAreaAdpaterTable(tolk::Binder& b) {
  // Bind is called on the class with a scene object, and its result goes back to the script. The
  // spelling SafeAreaAdpater is the name scripts use and must stay as it is.
  b.Class<SafeAreaAdpater, ScriptComponent>("SafeAreaAdpater", "SafeAreaAdpater")
      .Function<[](SceneObject* o) { return SafeAreaAdpater::Bind(o); }>("Bind", {"go"})
      .Equality();
}

void RegisterMeshSpriteTable(tolk::Binder& b) {
  // SetSprite wants a Ref, while the binder delivers a raw pointer, hence the wrapping. There is
  // no null check as there is for the scroller's padding, so nil is passed on as a Ref made from
  // null.
  b.Class<MeshSprite, ScriptComponent>("MeshSprite", "MeshSprite")
      .Equality()
      .Variable<&MeshSprite::GetSprite,
                [](MeshSprite& m, Sprite* s) { m.SetSprite(Ref<Sprite>(s)); }>("sprite");
}

void RegisterNodePrefabListTable(tolk::Binder& b) {
  b.Class<NodePrefabList, ScriptComponent>("NodePrefabList", "NodePrefabList")
      .Equality()
      .Variable<&NodePrefabList::nodeList>("nodeList");
}

void RegisterNodePrefabElementTable(tolk::Binder& b) {
  // A script can create the element empty and set prefab afterwards, or pass the scene object at
  // once. The property reads and writes through GetTemplate and SetTemplate.
  b.Class<NodePrefabElement, Object>("NodePrefabElement", "NodePrefabElement")
      .Constructor<[] { return MakeRef<NodePrefabElement>(); },
                   [](SceneObject* o) { return MakeRef<NodePrefabElement>(o); }>({"prefab"})
      .Variable<&NodePrefabElement::GetTemplate, &NodePrefabElement::SetTemplate>("prefab");
}

void RegisterAccordionElementTable(tolk::Binder& b) {
  // The base is Toggle; Refresh is the one method added to it.
  b.Class<AccordionElement, Toggle>("AccordionElement", "Corvath.AccordionElement")
      .Function<&AccordionElement::Refresh>("Refresh")
      .Equality();
}

void RegisterCircleImageTable(tolk::Binder& b) {
  b.Class<CircleImage, UIImage>("CircleImage", "Corvath.CircleImage").Equality();
}

void RegisterLoadRawImageURLTable(tolk::Binder& b) {
  // The properties url and URL differ only in case but not in effect: url is the member itself,
  // while assigning URL runs SetURL. A script that writes url therefore bypasses the setter.
  b.Class<LoadRawImageURL, ScriptComponent>("LoadRawImageURL", "Corvath.LoadRawImageURL")
      .Equality()
      .Variable<&LoadRawImageURL::url>("url")
      .Variable<&LoadRawImageURL::URL,
                [](LoadRawImageURL& l, std::string u) { l.SetURL(std::move(u)); }>("URL");
}

void RegisterFloatTweenTable(tolk::Binder& b) {
  // The speed belongs to the class and not to a component, so setting it affects every user of
  // FloatTween. The property is an integer on the Lua side: a stored 2.75 would read as 2, and
  // writing that value back would lose the fraction.
  b.Class<FloatTween, ScriptComponent>("FloatTween", "FloatTween")
      .Equality()
      .Variable<[] { return static_cast<int32_t>(FloatTween::speed); },
                [](int32_t v) { FloatTween::SetSpeed(v); }>("speed")
      .Variable<&FloatTween::distance>("distance");
}

void RegisterLoopScrollViewTable(tolk::Binder& b) {
  using LS = LoopScrollView;
  // Move takes zero to three arguments, each form leaving the rest to the C++ defaults; the
  // callback needs both the step count and the duration before it. The linked list crosses to Lua
  // wrapped in a LoopItemList and is copied in both directions.
  b.Class<LS, ScriptComponent>("LoopScrollView", "LoopScrollView")
      .Function<&LS::GetSingleChildNormalizePos>("GetSingleChildNormalizePos")
      .Function<[](LS& l, LS::FlushAction a) { l.AddFlushListener(a); }>("AddFlushListener",
                                                                         {"callback"})
      .Function<&LS::FlushAllChild>("FlushAllChild")
      .Function<[](LS& l) { l.Move(); }, [](LS& l, float n) { l.Move(n); },
                [](LS& l, float n, float d) { l.Move(n, d); },
                [](LS& l, float n, float d, TweenCallback done) { l.Move(n, d, done); }>(
          "Move", {"stepCount", "duration", "callback"})
      .Function<[](LS& l, PointerEventData* d) { l.OnBeginDrag(Live(d, "event data")); }>(
          "OnBeginDrag", {"eventData"})
      .Function<[](LS& l, PointerEventData* d) { l.OnEndDrag(Live(d, "event data")); }>(
          "OnEndDrag", {"eventData"})
      .Function<&LS::Snap>("Snap")
      .Equality()
      .Variable<&LS::childCount>("childCount")
      .Variable<[](LS& l) {
        // Every read builds a new holder, so two reads give two different objects. Each is a
        // snapshot: items the view adds or drops later do not show in it.
        Ref<LoopItemList> v = MakeRef<LoopItemList>();
        v->items = l.goLinkedList;
        return v;
      },
                [](LS& l, LoopItemList* v) {
                  // Assigning nil empties the view's list. Otherwise the handles are copied, so
                  // the holder stays independent and can be assigned to another loop view as well.
                  l.goLinkedList = v ? v->items : std::list<Handle<SceneObject>>();
                }>("goLinkedList");
}

void RegisterUIJoystickTable(tolk::Binder& b) {
  using J = UIJoystick;
  // Each listener call takes a typed delegate; three of them share DragDelegate, while the touch
  // listener has its own type. The member dontStopRaycast is published with a capital D.
  b.Class<J, ScriptComponent>("UIJoystick", "UIJoystick")
      .Function<[](J& j, J::DragDelegate d) { j.AddDragBeginListener(d); }>("AddDragBeginListener",
                                                                            {"callback"})
      .Function<[](J& j, J::DragDelegate d) { j.AddDragUpdateListener(d); }>(
          "AddDragUpdateListener", {"callback"})
      .Function<[](J& j, J::DragDelegate d) { j.AddDragEndListener(d); }>("AddDragEndListener",
                                                                          {"callback"})
      .Function<[](J& j, J::TouchedDelegate d) { j.AddIsTouchedListener(d); }>(
          "AddIsTouchedListener", {"callback"})
      .Function<&J::SetDynamicRange>("SetDynamicRange", {"range", "range_y"})
      .Equality()
      .Variable<&J::dontStopRaycast>("DontStopRaycast");
}

void RegisterUINameTableTable(tolk::Binder& b) {
  using N = UINameTable;
  // Keys arrive as optional strings, so nil stays distinct from an empty string until
  // DictionaryKey deals with it. Lookup returns the address of the component's own table and not a
  // copy, so a script holding it sees the live content.
  b.Class<N, ScriptComponent>("UINameTable", "Corvath.UINameTable")
      .Function<[](N& n, std::optional<std::string> key) { return n.Find(DictionaryKey(key)); }>(
          "Find", {"key"})
      .Function<[](N& n, std::optional<std::string> key, SceneObject* o) {
        // Add converts its key the same way as Find, so that both treat a given key alike.
        return n.Add(DictionaryKey(key), o);
      }>("Add", {"key", "obj"})
      .Function<&N::GetCount>("GetCount")
      .Function<&N::GetBindPair>("GetBindPair", {"index"})
      .Equality()
      .Variable<[](N& n) { return &n.Lookup(); }>("Lookup");
}

void RegisterBindPairTable(tolk::Binder& b) {
  using P = UINameTable::BindPair;
  // A plain value with no base class. Its constructor ignores whatever a script passes and returns
  // an empty pair, so Name and Widget have to be set afterwards.
  b.Class<P>("BindPair", "Corvath.UINameTable.BindPair")
      .ConstructorIgnoringArguments<[] { return P{}; }>()
      .Variable<&P::Name>("Name")
      .Variable<&P::Widget>("Widget");
}

void RegisterUIEventTableTable(tolk::Binder& b) {
  using E = UIEventTable;
  // ListenEvent and ClearEvent convert the event name through the same DictionaryKey, so a name
  // used for listening also matches when clearing. ClearAllEvents needs no name.
  b.Class<E, ScriptComponent>("UIEventTable", "Corvath.UIEventTable")
      .Function<[](E& e, std::optional<std::string> name, SignalDelegate call) {
        // The component's result is returned to the script, not dropped.
        return e.ListenEvent(DictionaryKey(name), call);
      }>("ListenEvent", {"eventName", "callback"})
      .Function<[](E& e, std::optional<std::string> name) { e.ClearEvent(DictionaryKey(name)); }>(
          "ClearEvent", {"eventName"})
      .Function<&E::ClearAllEvents>("ClearAllEvents")
      .Equality();
}

void RegisterEventTriggerListenerTable(tolk::Binder& b) {
  using L = EventTriggerListener;
  using PD = PointerEventData;
  // The Add calls append with +=, so a new listener joins the earlier ones and does not replace
  // them; this table has no call for removing one. The On calls feed event data straight to the
  // handlers after the Live check. OnCancel takes the more general BaseEventData, and
  // AddMoveListener takes an axis delegate where the others take a pointer delegate.
  b.Class<L, EventTrigger>("EventTriggerListener", "Corvath.EventTriggerListener")
      .Function<[](L& l, PD* d) { l.OnBeginDrag(Live(d, "event data")); }>("OnBeginDrag",
                                                                           {"eventData"})
      .Function<[](L& l, BaseEventData* d) { l.OnCancel(Live(d, "event data")); }>("OnCancel",
                                                                                   {"eventData"})
      .Function<[](L& l, PD* d) { l.OnDrag(Live(d, "event data")); }>("OnDrag", {"eventData"})
      .Function<[](L& l, PD* d) { l.OnDrop(Live(d, "event data")); }>("OnDrop", {"eventData"})
      .Function<[](L& l, PD* d) { l.OnEndDrag(Live(d, "event data")); }>("OnEndDrag", {"eventData"})
      .Function<[](L& l, L::PointerEventDelegate c) { l.PointerUpEvent += c; }>(
          "AddPointerUpListener", {"call"})
      .Function<[](L& l, L::PointerEventDelegate c) { l.PointerExitEvent += c; }>(
          "AddPointerExitListener", {"call"})
      .Function<[](L& l, L::PointerEventDelegate c) { l.PointerEnterEvent += c; }>(
          "AddPointerEnterListener", {"call"})
      .Function<[](L& l, L::PointerEventDelegate c) { l.PointerDownEvent += c; }>(
          "AddPointerDownListener", {"call"})
      .Function<[](L& l, L::PointerEventDelegate c) { l.PointerClickEvent += c; }>(
          "AddPointerClickListener", {"call"})
      .Function<[](L& l, L::AxisEventDelegate c) { l.MoveEvent += c; }>("AddMoveListener", {"call"})
      .Function<[](L& l, L::PointerEventDelegate c) { l.EndDragEvent += c; }>("AddEndDragListener",
                                                                              {"call"})
      .Function<[](L& l, L::PointerEventDelegate c) { l.DropEvent += c; }>("AddDropListener",
                                                                           {"call"})
      .Function<[](L& l, L::PointerEventDelegate c) { l.DragEvent += c; }>("AddDragListener",
                                                                           {"call"})
      .Function<[](L& l, L::PointerEventDelegate c) { l.BeginDragEvent += c; }>(
          "AddBeginDragListener", {"call"})
      .Equality();
}

void RegisterFPSSamplerTable(tolk::Binder& b) {
  // The two settings are members published with a capital first letter, and FPSEvent is bound as
  // an event.
  b.Class<FPSSampler, ScriptComponent>("FPSSampler", "FPSSampler")
      .Equality()
      .Variable<&FPSSampler::samplePeriod>("SamplePeriod")
      .Variable<&FPSSampler::thresholdDeltaTime>("ThresholdDeltaTime")
      .Event<&FPSSampler::FPSEvent>("FPSEvent");
}

void RegisterShowFPSTable(tolk::Binder& b) {
  // SetSwich belongs to the class, so it needs no component, and it takes a string, not a boolean.
  // The text property unwraps its handle on reading, as the attach and follow components do.
  b.Class<ShowFPS, ScriptComponent>("ShowFPS", "ShowFPS")
      .Function<[](std::string on) { ShowFPS::SetSwich(on); }>("SetSwich", {"text"})
      .Equality()
      .Variable<[](ShowFPS& s) { return s.text.TryGet(); },
                [](ShowFPS& s, UIText* t) { s.text = t; }>("text");
}

// Scripts get the view enum under the name JoystickMode, so the C++ name can change without
// touching them.
void RegisterJoystickModeTable(tolk::Binder& b) { b.Enum<JoystickModeView>("JoystickMode"); }

}  // namespace Corvath
