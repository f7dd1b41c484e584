// The UI framework's own tables (global module): the joystick and its modes, the name and event
// tables of templates, the pointer-event relay, and the frame-rate components.
#include "host/FrameRate.h"
#include "script/registry/LuaBinder.h"
#include "tolk/Binder.h"
#include "tolk/Variant.h"
#include "ui/DropdownEx.h"
#include "ui/EventTriggerListener.h"
#include "ui/ListView.h"
#include "ui/PageView.h"
#include "ui/UIDrag.h"
#include "ui/UIEventTable.h"
#include "ui/UIJoystick.h"
#include "ui/UINameTable.h"

namespace Corvath {

// The joystick modes scripts see by name: Fixed and Dynamic (IntToEnum(2) reaches the third).
enum class JoystickModeView : int32_t { Fixed = 0, Dynamic = 1 };

}  // namespace Corvath

// Pairs each name with its number for the script enum; an entry added to the enum above needs one
// here too before scripts can use it by name.
KESTO_ENUM_NAMES(Corvath::JoystickModeView, {"Fixed", 0}, {"Dynamic", 1})

namespace Corvath {

using namespace KestoEngine;

// The name table's lookup as scripts see it: the host dictionary, read through.
class NameLookupView final : public Object {
  // Holds a handle to the name table and no entries of its own, so a view kept by a script shows
  // later additions to that table.
  KESTO_TYPE(NameLookupView, Object)

 public:
  NameLookupView() = default;
  Handle<UINameTable> table;
  // The reference is to the table's own map, so use it within the call and do not store it.
  UINameTable::LookupMap& Map() const { return table.get()->Lookup(); }
};
KESTO_DEFINE_TYPE(NameLookupView)

// A script's own copy of one named widget of a name table.
class BindPairValue final : public Object {
  // The name is copied and the widget is kept by handle. Assigning to either field changes this
  // object and leaves the name table as it was.
  KESTO_TYPE(BindPairValue, Object)

 public:
  BindPairValue() = default;
  std::string Name;
  Handle<SceneObject> Widget;
};
KESTO_DEFINE_TYPE(BindPairValue)

namespace {
template <class T>
T& Live(T* p, const char* what) {
  // Turns a null or no longer living pointer into an exception before a reference is formed from
  // it. The caller's words go into the message: Live(d, "event data") with a null d reports "the
  // event data is missing".
  if (!Alive(p)) throw NullReferenceException(std::string("the ") + what + " is missing");
  return *p;
}
}  // namespace

// The list views, their script feed, drag and drop, and the dropdown with its two sets.
void RegisterListTables(tolk::Binder& b) {
  // Only ListView is placed in this module. The classes after EndModule are registered outside it,
  // even where their second, full name starts with Corvath.
  b.BeginModule("Corvath");
  using LV = ListView;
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
                  // Offset and speed are positional, so a speed can be given only along with an
                  // offset.
                  l.JumpToIndex(i, offset, speed);
                }>("JumpToIndex", {"index", "offset", "speed"})
      .CallbackConstructor<LV::GetCellSizeDelegate>("GetCellSizeDelegate")
      .Equality()
      .Variable<&LV::GetCellSizeDel>("GetCellSizeDel")
      .Variable<&LV::IsJumping>("IsJumping");
  b.EndModule();

  // Takes its other members from ListView, which is registered just before it, and adds the index
  // of the middle cell.
  b.Class<PageView, ListView>("PageView", "Corvath.PageView")
      .Equality()
      .Variable<&PageView::ActiveCellsMiddleIndex>("ActiveCellsMiddleIndex");

  using PD = PageViewSimpleDelegate;
  // The two callback constructors let a script wrap a function as the delegate type that
  // NumberOfCellsDel and CellRefreshDel hold. Here PD is the page view's delegate class; in
  // RegisterUITables the same alias stands for PointerEventData.
  b.Class<PD, ScriptComponent>("PageViewSimpleDelegate", "PageViewSimpleDelegate")
      .CallbackConstructor<PD::CellRefreshDelegate>("CellRefreshDelegate")
      .CallbackConstructor<PD::NumberOfCellsDelegate>("NumberOfCellsDelegate")
      .Equality()
      .Variable<&PD::NumberOfCellsDel>("NumberOfCellsDel")
      .Variable<&PD::CellRefreshDel>("CellRefreshDel");

  // Each handler that takes event data passes it through Live first, so a script calling it with
  // nil gets an exception and the native method does not run.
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

  b.Class<DropdownEx, Dropdown>("DropdownEx", "DropdownEx").Equality();
}

void RegisterUITables(tolk::Binder& b) {
  using J = UIJoystick;
  // The four listener functions differ in the delegate they take: the three drag ones share
  // DragDelegate, and the touch one has its own TouchedDelegate.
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

  using N = UINameTable;
  b.Class<N, ScriptComponent>("UINameTable", "Corvath.UINameTable")
      .Function<[](N& n, std::string key) { return n.Find(key); }>("Find", {"key"})
      .Function<[](N& n, std::string key, SceneObject* o) { return n.Add(key, o); }>("Add",
                                                                                     {"key", "obj"})
      .Function<&N::GetCount>("GetCount")
      .Function<[](N& n, int32_t i) {
        // The script's index goes to the table unshifted, so it follows the table's numbering and
        // not Lua's habit of starting at 1. The pair is then copied field by field into a script
        // object, because BindPair itself is not a type scripts can hold.
        UINameTable::BindPair p = n.GetBindPair(i);
        Ref<BindPairValue> v = MakeRef<BindPairValue>();
        v->Name = p.Name;
        v->Widget = p.Widget;
        return v;
      }>("GetBindPair", {"index"})
      .Equality()
      .Variable<[](N& n) {
        // Each read of Lookup makes a new view, so two reads give different objects over the same
        // table.
        Ref<NameLookupView> v = MakeRef<NameLookupView>();
        v->table = &n;
        return v;
      }>("Lookup");

  b.Class<NameLookupView, Object>("UINameLookup", "Corvath.UINameTable.Lookup")
      .Function<[](NameLookupView& v, std::string key) { return v.Map().contains(key); }>(
          "ContainsKey", {"key"})
      .Function<[](NameLookupView& v, std::string key) {
        auto& m = v.Map();
        auto it = m.find(key);
        // A missing key gives null, and so does a key whose handle yields no widget. A script that
        // must tell the two apart should ask ContainsKey, which looks at the key alone.
        return it == m.end() ? nullptr : it->second.TryGet();
      }>("TryGetValue", {"key"})
      .Variable<[](NameLookupView& v) { return static_cast<int32_t>(v.Map().size()); }>("Count");

  // The constructors with one or two arguments accept values of any type and leave them unused, so
  // the new pair starts with an empty name and no widget whichever form is called. Scripts fill it
  // by assigning Name and Widget.
  b.Class<BindPairValue, Object>("BindPair", "Corvath.UINameTable.BindPair")
      .Constructor<[] { return MakeRef<BindPairValue>(); },
                   [](tolk::Variant) { return MakeRef<BindPairValue>(); },
                   [](tolk::Variant, tolk::Variant) { return MakeRef<BindPairValue>(); }>()
      .Variable<&BindPairValue::Name>("Name")
      .Variable<[](BindPairValue& p) { return p.Widget.TryGet(); },
                [](BindPairValue& p, SceneObject* o) { p.Widget = o; }>("Widget");

  using E = UIEventTable;
  b.Class<E, ScriptComponent>("UIEventTable", "Corvath.UIEventTable")
      .Function<[](E& e, std::string name, SignalDelegate call) {
        // Whatever the table returns for the registration goes back to the script.
        return e.ListenEvent(name, call);
      }>("ListenEvent", {"eventName", "callback"})
      .Function<[](E& e, std::string name) { e.ClearEvent(name); }>("ClearEvent", {"eventName"})
      .Function<&E::ClearAllEvents>("ClearAllEvents")
      .Equality();

  using L = EventTriggerListener;
  using PD = PointerEventData;
  // The functions fall into two groups. Those starting with On feed an event into the relay and
  // check the data with Live; those starting with Add append a callback with +=, so listeners
  // added earlier stay in place. OnCancel takes the base event data and AddMoveListener takes an
  // axis delegate, while the rest work with pointer events.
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

  // The first two variables are exposed with a capital letter, unlike the native fields behind
  // them.
  b.Class<FPSSampler, ScriptComponent>("FPSSampler", "FPSSampler")
      .Equality()
      .Variable<&FPSSampler::samplePeriod>("SamplePeriod")
      .Variable<&FPSSampler::thresholdDeltaTime>("ThresholdDeltaTime")
      .Variable<&FPSSampler::FPSEvent>("FPSEvent");
  // SetSwich takes no object, so it acts on the class and not on one counter. The text variable is
  // kept as a handle, and reading it gives null when there is no label to return.
  b.Class<ShowFPS, ScriptComponent>("ShowFPS", "ShowFPS")
      .Function<[](std::string on) { ShowFPS::SetSwich(on); }>("SetSwich", {"text"})
      .Equality()
      .Variable<[](ShowFPS& s) { return s.text.TryGet(); },
                [](ShowFPS& s, UIText* t) { s.text = t; }>("text");

  // Opens a module with the same name as the joystick class, so that scripts reach the enum as
  // UIJoystick.JoystickMode.
  b.BeginModule("UIJoystick");
  b.Enum<JoystickModeView>("JoystickMode");
  b.EndModule();

  // Must come after EndModule, because this function opens a module of its own and registers
  // further classes that belong outside UIJoystick.
  RegisterListTables(b);
}

}  // namespace Corvath
