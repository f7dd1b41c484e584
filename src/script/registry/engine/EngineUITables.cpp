// KestoEngine: the UI tables. In the engine module: UI rectangles and their utilities, canvases,
// canvas groups, the text anchors; in KestoEngine.UI the widgets, layouts and mesh effects with
// the system's own operations and tween shortcuts registered into them; in KestoEngine.Events the
// event objects; in KestoEngine.EventSystems the event data, triggers and raycasters.
#include "kesto/animation/Animator.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/CanvasScaler.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/UIRectUtility.h"
#include "kesto/canvas/graphics/MeshEffects.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/canvas/masks/RectMask2D.h"
#include "kesto/canvas/text/TextMesh.h"
#include "kesto/canvas/text/UIText.h"
#include "kesto/events/EventSystem.h"
#include "kesto/events/EventTrigger.h"
#include "kesto/events/GraphicRaycaster.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/layout/LayoutGroup.h"
#include "kesto/layout/LayoutUtility.h"
#include "kesto/tween/TransformTweens.h"
#include "kesto/widgets/Button.h"
#include "kesto/widgets/Dropdown.h"
#include "kesto/widgets/InputField.h"
#include "kesto/widgets/ScrollRect.h"
#include "kesto/widgets/Slider.h"
#include "kesto/widgets/Toggle.h"
#include "script/registry/LuaBinder.h"
#include "script/registry/UIEventObjects.h"
#include "tolk/Collections.h"
#include "tolk/StringList.h"
#include "tolk/binding/Binder.h"
#include "tolk/values/Variant.h"
#include "ui/UIExtensions.h"

// A selectable's colour block reaches scripts as a Lua table of its seven fields, and comes
// back from one; a missing field keeps the block's default.
template <>
struct tolk::bind::Arg<KestoEngine::ColorBlock> {
  using B = KestoEngine::ColorBlock;
  // Each row names one field and fills exactly one of the two member pointers, leaving the other
  // null. Check and Push both walk this table, so a row added here is read and written without
  // touching either. A row with both pointers null would make Push dereference a null member
  // pointer, because it takes the number branch whenever there is no colour.
  static constexpr struct {
    const char* name;
    KestoEngine::Color B::*colour;
    float B::*number;
  } kFields[] = {{"normalColor", &B::normalColor, nullptr},
                 {"highlightedColor", &B::highlightedColor, nullptr},
                 {"pressedColor", &B::pressedColor, nullptr},
                 {"selectedColor", &B::selectedColor, nullptr},
                 {"disabledColor", &B::disabledColor, nullptr},
                 {"colorMultiplier", nullptr, &B::colorMultiplier},
                 {"fadeDuration", nullptr, &B::fadeDuration}};
  // Builds the block from a default one and overwrites what the table supplies. luaL_typerror
  // raises a Lua error and does not return, so the code after it can count on a table at index i.
  static B Check(lua_State* L, int i) {
    if (!lua_istable(L, i)) luaL_typerror(L, i, "ColorBlock");
    B b;
    // A value of the wrong kind is skipped just like a missing one, without an error. lua_isnumber
    // also accepts numeric strings, so {fadeDuration = "0.5", pressedColor = 3} sets fadeDuration
    // to 0.5 and leaves pressedColor and the other five at their defaults. The pop at the end of
    // each round keeps the stack level for the next getfield.
    for (const auto& f : kFields) {
      lua_getfield(L, i, f.name);
      if (f.colour && IsValueKind(L, -1, ValueKind::Color)) b.*f.colour = ToColor(L, -1);
      if (f.number && lua_isnumber(L, -1)) b.*f.number = static_cast<float>(lua_tonumber(L, -1));
      lua_pop(L, 1);
    }
    return b;
  }
  // Looks at the value's type alone and at none of its fields, so a table of some other shape
  // passes as a colour block too and simply yields defaults for the fields it lacks.
  static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
  // The pushed table is a new one with no link back to the block. A script that writes
  // selectable.colors.normalColor = c changes that table alone; it has to assign the whole table
  // to colors for the widget to receive the change.
  static void Push(lua_State* L, const B& b) {
    lua_createtable(L, 0, 7);
    for (const auto& f : kFields) {
      if (f.colour)
        PushColor(L, b.*f.colour);
      else
        lua_pushnumber(L, b.*f.number);
      // lua_setfield pops the value pushed by either branch, and -2 is the table underneath it, so
      // after every round the table is back on top and is what remains for the caller.
      lua_setfield(L, -2, f.name);
    }
  }
  static const char* Name() { return "table"; }  // a ColorBlock record
};

namespace Corvath {
// The list a raycast appends its results to (a Lua sequence or a host list), read with the
// state it lives in so that each result can go in as a record.
struct RaycastResultList {
  lua_State* L;
  // RaycastInto uses this position again while a result record lies on top of the stack, so it has
  // to count from the bottom. A relative index such as -1 would by then mean the record itself. It
  // also holds just for the running call, so the struct must not be kept.
  int index;
};
}  // namespace Corvath

template <>
struct tolk::bind::Arg<Corvath::RaycastResultList> {
  // Takes whatever sits at the position without looking at it. The test is left to RaycastInto,
  // which throws an ArgumentException if the value is neither a host list nor a Lua table.
  static Corvath::RaycastResultList Check(lua_State* L, int i) { return {L, i}; }
  // Always true, so this argument cannot rule out an overload. Two overloads that differ just in
  // what they accept here could not be told apart.
  static bool Is(lua_State*, int) { return true; }
  static const char* Name() { return "List"; }
};

// A raycast result reaches scripts as a Lua table of its fields: {gameObject = ..., module =
// ..., distance = ..., index = ..., depth = ..., sortingLayer = ..., sortingOrder = ...,
// worldPosition = ..., screenPosition = ...}.
template <>
struct tolk::bind::Arg<KestoEngine::RaycastResult> {
  // Results travel one way, from the engine to scripts: there is a Push but no Check or Is, so a
  // bound function cannot take a RaycastResult as an argument through this specialisation. The
  // record is a snapshot, and editing it changes nothing in the raycaster.
  static void Push(lua_State* L, const KestoEngine::RaycastResult& r) {
    lua_createtable(L, 0, 9);
    PushObject(L, r.gameObject.TryGet());
    lua_setfield(L, -2, "gameObject");
    PushObject(L, r.module);
    lua_setfield(L, -2, "module");
    lua_pushnumber(L, r.distance);
    lua_setfield(L, -2, "distance");
    lua_pushinteger(L, r.index);
    lua_setfield(L, -2, "index");
    lua_pushinteger(L, r.depth);
    lua_setfield(L, -2, "depth");
    lua_pushinteger(L, r.sortingLayer);
    lua_setfield(L, -2, "sortingLayer");
    lua_pushinteger(L, r.sortingOrder);
    lua_setfield(L, -2, "sortingOrder");
    PushVector3(L, r.worldPosition);
    lua_setfield(L, -2, "worldPosition");
    PushVector2(L, r.screenPosition);
    lua_setfield(L, -2, "screenPosition");
  }
  static const char* Name() { return "RaycastResult"; }
};

namespace Corvath {

// The scripts' views of engine enumerations that export only some values; the numbers are the
// engine's, so IntToEnum reaches the others.
enum class TextAnchorView : int32_t {
  // The numbers have to be written out because the exported ones are not contiguous: 2 is skipped
  // between UpperCenter and MiddleLeft. The tables cast straight between this view and TextAnchor,
  // so an entry whose number differed from the engine's would select another anchor. With a fixed
  // int32_t base any engine number survives the cast, for instance 2, which then merely has no
  // name here.
  UpperLeft = 0,
  UpperCenter = 1,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5
};
// Scripts get names for 0 and 3 alone. Reading a selectable whose transition is 1 or 2 gives that
// number without a name, and writing it back keeps it, since the Selectable table casts in both
// directions without a range check.
enum class TransitionView : int32_t { None = 0, Animation = 3 };
enum class ImageTypeView : int32_t { Simple = 0, Sliced = 1 };

}  // namespace Corvath

// Names and numbers are repeated here by hand and nothing ties them to the enum declarations
// above, so a value added to a view needs its pair in this list as well.
KESTO_ENUM_NAMES(Corvath::TextAnchorView, {"UpperLeft", 0}, {"UpperCenter", 1}, {"MiddleLeft", 3},
                 {"MiddleCenter", 4}, {"MiddleRight", 5})
KESTO_ENUM_NAMES(Corvath::TransitionView, {"None", 0}, {"Animation", 3})
KESTO_ENUM_NAMES(Corvath::ImageTypeView, {"Simple", 0}, {"Sliced", 1})

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(UIEventBase)
KESTO_DEFINE_TYPE(UIEvent0)
KESTO_DEFINE_TYPE(UIEventBool)
KESTO_DEFINE_TYPE(UIEventVector2)
KESTO_DEFINE_TYPE(UIEventString)
KESTO_DEFINE_TYPE(UIEventInt)
KESTO_DEFINE_TYPE(UIEventFloat)
KESTO_DEFINE_TYPE(ButtonClickedEventObject)
KESTO_DEFINE_TYPE(ToggleEventObject)
KESTO_DEFINE_TYPE(ScrollRectEventObject)
KESTO_DEFINE_TYPE(SubmitEventObject)
KESTO_DEFINE_TYPE(OnChangeEventObject)
KESTO_DEFINE_TYPE(SliderEventObject)
KESTO_DEFINE_TYPE(DropdownEventObject)

// One dropdown option as scripts hold it. In a dropdown's list (below) it is the dropdown's own
// entry: the dropdown reads it each time it uses its options, so an edit shows there.
class DropdownOptionData final : public Object {
  // An Object class declared in this file takes two macros: KESTO_TYPE inside the class, naming
  // the class and its base, and KESTO_DEFINE_TYPE once outside it. As<DropdownOptionData> in
  // OptionsFrom relies on that type information.
  KESTO_TYPE(DropdownOptionData, Object)

 public:
  DropdownOptionData() = default;
  explicit DropdownOptionData(Dropdown::OptionData o) : data(std::move(o)) {}
  // Public because the OptionData table edits its text and image in place and OptionsFrom copies
  // it whole when the dropdown reads its list.
  Dropdown::OptionData data;
};
KESTO_DEFINE_TYPE(DropdownOptionData)

// One event trigger entry as scripts hold it: a copy, given to a trigger by value. Entries have
// no table of their own; scripts read a trigger's list and hand it to another.
class EventTriggerEntry final : public Object {
  KESTO_TYPE(EventTriggerEntry, Object)

 public:
  EventTriggerEntry() = default;
  explicit EventTriggerEntry(EventTrigger::Entry e) : entry(std::move(e)) {}
  // The trigger table copies this member out when a script assigns a list and copies into it when
  // a script reads one, so no entry object here shares state with a trigger.
  EventTrigger::Entry entry;
};
KESTO_DEFINE_TYPE(EventTriggerEntry)

namespace {

template <class T>
T& Live(T* p, const char* what) {
  // Bound functions receive script objects as raw pointers while the engine calls they make want
  // references, and this is the step between the two. Live(d, "event data") throws "the event data
  // is missing" when Alive refuses the pointer, so the dereference below is not reached with an
  // unusable one.
  if (!Alive(p)) throw NullReferenceException(std::string("the ") + what + " is missing");
  return *p;
}

// A widget's event as a script object, and assigning one: its run-time listeners replace the
// widget's.
template <class O, class W, class E>
Ref<O> EventOf(W& w, E& e) {
  // A new object is made at each read from the widget and its event, so reading button.onClick
  // twice gives two script objects for one event. Code should not compare them by address or
  // expect a value stored on one to appear on the other.
  return MakeRef<O>(&w, e);
}
template <class O, class E>
void AssignEvent(E& e, O* from) {
  // Assigning nil empties the event's run-time listeners; the event itself is a member of the
  // widget and stays where it is. Later reads through EventOf therefore still have an event to
  // refer to.
  if (!from) {
    e.RemoveAllListeners();
    return;
  }
  e.CopyListenersFrom(from->Get());
}

// The elements of a list a script gives: a Lua sequence, the runtime's string list or a host
// list.
std::vector<tolk::Variant> ItemsOf(const tolk::Variant& list) {
  // The three accepted forms are flattened to one vector so that the callers need no knowledge of
  // where a list came from. The elements are not checked here: OptionsFrom judges them.
  std::vector<tolk::Variant> in;
  // The variant has a single kind, so at most one of host and L is set. When the list is a Lua
  // value host is null, and the two As tests below then fall through to the Lua branch.
  Object* host = list.kind == tolk::Variant::Kind::Object ? list.object.get() : nullptr;
  lua_State* L = list.kind == tolk::Variant::Kind::LuaValue && list.lua ? list.lua->L() : nullptr;
  if (auto* strings = As<tolk::StringList>(host)) {
    for (const std::string& text : strings->Items()) in.emplace_back(text);
  } else if (auto* items = As<tolk::ScriptList>(host)) {
    in = items->Items();
  } else if (L) {
    // The value is pushed on the state it belongs to, and every way out of this branch shown here
    // pops it again, including the one that throws, so the caller finds its stack at the height it
    // left.
    list.lua->Push(L);
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      throw ArgumentException("the options are a list");
    }
    // lua_objlen and lua_rawgeti ignore metamethods, so a table that produces its elements through
    // __index looks empty. Holes are a risk too: for {"a", nil, "c"} Lua may report a length of 3
    // or of 1. Lua counts from 1, hence the loop's bounds.
    const int n = static_cast<int>(lua_objlen(L, -1));
    for (int i = 1; i <= n; ++i) {
      lua_rawgeti(L, -1, i);
      in.push_back(tolk::ToVariant(L, -1));
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  } else {
    // Reached for nil as well as for numbers, texts and other objects. A caller that gives nil a
    // meaning of its own has to test for it first, as SetOptionList does.
    throw ArgumentException("the options are a list");
  }
  return in;
}

// Options given as a list of option entries, of texts or of sprites.
std::vector<Dropdown::OptionData> OptionsFrom(const tolk::Variant& list) {
  // Converts the whole list before returning anything, so one unsuitable element throws and the
  // caller is left with no partial result. Both AddOptions and the options setter depend on this
  // to leave the dropdown as it was on bad input.
  const std::vector<tolk::Variant> in = ItemsOf(list);
  std::vector<Dropdown::OptionData> out;
  out.reserve(in.size());
  for (const tolk::Variant& v : in) {
    Object* o = v.kind == tolk::Variant::Kind::Object ? v.object.get() : nullptr;
    // The kind of each element decides the option: a text gives that text and no image, an entry
    // gives a copy of its data, a sprite gives an empty text with that image. So {"Low", icon}
    // becomes two options, the first with a text alone and the second with an image alone. Mixed
    // lists are fine because every element is judged by itself.
    if (v.kind == tolk::Variant::Kind::String)
      out.push_back({v.text, nullptr});
    else if (auto* entry = As<DropdownOptionData>(o))
      out.push_back(Live(entry, "option").data);
    else if (auto* sprite = As<Sprite>(o))
      out.push_back({std::string(), Ref<Sprite>(sprite)});
    else
      throw ArgumentException("an option is an option entry, a text or a sprite");
  }
  return out;
}

// A raycaster's hits appended to the script's list (a Lua sequence or a host list), one result
// record each, in the raycaster's order.
void RaycastInto(BaseRaycaster& r, PointerEventData* d, RaycastResultList list) {
  lua_State* L = list.L;
  // A host list comes back as an object and is filled through its own Add; a Lua table gives no
  // ScriptList, leaves host null and is filled through the Lua API. Which of the two applies is
  // settled once, before the raycast.
  auto* host = As<tolk::ScriptList>(tolk::ToObject(L, list.index));
  // Tested before the raycast runs, so a wrong argument fails without any work done and without
  // touching the stack.
  if (!host && !lua_istable(L, list.index)) throw ArgumentException("the result list is a list");
  // The raycaster fills a vector of its own, not the script's list, so the list is untouched if
  // the raycast or the event data check throws.
  std::vector<RaycastResult> hits;
  r.Raycast(Live(d, "event data"), hits);
  // Starting from the present length makes the results follow what the list already holds. With 2
  // elements and 3 hits the records go to 3, 4 and 5. Nothing is cleared, so a script that reuses
  // one list for several raycasts has to empty it itself.
  int n = host ? 0 : static_cast<int>(lua_objlen(L, list.index));
  for (const RaycastResult& h : hits) {
    tolk::bind::Arg<RaycastResult>::Push(L, h);
    if (host) {
      // ToVariant reads the record from the top of the stack and leaves it there, so this branch
      // needs its own pop. The other branch needs none, because lua_rawseti pops the value it
      // stores. Without that balance the stack would grow by one record per hit.
      host->Add(tolk::ToVariant(L, -1));
      lua_pop(L, 1);
    } else {
      lua_rawseti(L, list.index, ++n);
    }
  }
}

// A dropdown's options as scripts hold them: a runtime list of option entries (texts and
// sprites count too) that the dropdown reads whenever it uses its options.
class ScriptOptionList final : public Dropdown::OptionList {
 public:
  // Holds a counted reference, so the list lives as long as the dropdown keeps this object, even
  // after the script has dropped its own variable.
  explicit ScriptOptionList(Ref<tolk::ScriptList> list) : list_(std::move(list)) {}
  tolk::ScriptList* List() const noexcept { return list_.get(); }
  // Converts the list afresh at each call and caches nothing, which is what lets a script's later
  // edits show. The price is that an unsuitable element added after the list was accepted throws
  // from here, when the dropdown reads its options, and not at the line that added it.
  std::vector<Dropdown::OptionData> Read() const override {
    return OptionsFrom(tolk::Variant(list_.get()));
  }
  // Wraps each option in an entry object before adding it, so that scripts find something whose
  // text and image they can edit. Existing elements stay, whatever form they have.
  void Append(const std::vector<Dropdown::OptionData>& options) override {
    for (const Dropdown::OptionData& o : options)
      list_->Add(tolk::Variant(MakeRef<DropdownOptionData>(o).get()));
  }
  // Empties the script's list in place. A script still holding it sees it become empty, and can go
  // on filling the same list.
  void Clear() override { list_->Items().clear(); }

 private:
  Ref<tolk::ScriptList> list_;
};

// The dropdown's own list: made from its options the first time a script asks, the same list
// every time after.
Ref<tolk::ScriptList> OptionListOf(Dropdown& d) {
  // dynamic_cast gives null both for a dropdown with no shared options and for one whose shared
  // list is of another class; either way a script list is made below and takes over. The early
  // return is what gives scripts the same list at each read, so that an edit to dropdown.options
  // is not lost on a copy.
  if (auto* shared = dynamic_cast<ScriptOptionList*>(d.SharedOptions())) return shared->List();
  auto list = MakeRef<tolk::ScriptList>();
  auto shared = MakeRef<ScriptOptionList>(list);
  // Filled before ShareOptions hands the list over, while Options still gives what the dropdown
  // held until now. Shared first, the new and still empty list would stand in for those options.
  shared->Append(d.Options());
  d.ShareOptions(shared);
  return list;
}

// A list a script gives becomes the dropdown's own (a copy when it is of fixed length or no
// runtime list); nil gives an empty one. Checked before the dropdown takes it.
void SetOptionList(Dropdown& d, const tolk::Variant& given) {
  auto* list = given.kind == tolk::Variant::Kind::Object ? As<tolk::ScriptList>(given.object.get())
                                                         : nullptr;
  // A list that can grow is taken as it is, so the script's variable and the dropdown then refer
  // to one list. If a script assigns the same list to two dropdowns, both read from it and one
  // edit shows in both. A fixed list cannot serve, since Append has to be able to add to it.
  Ref<tolk::ScriptList> own(list && !list->IsFixed() ? list : nullptr);
  if (!own) {
    // Copied elements keep their form: texts and sprites go in as they are and are turned into
    // options when read. A script that assigns {"Low", "High"} and reads options[1] back therefore
    // finds a text there, not an entry object.
    own = MakeRef<tolk::ScriptList>();
    if (!given.IsNil())
      for (tolk::Variant& v : ItemsOf(given)) own->Add(std::move(v));
  }
  auto shared = MakeRef<ScriptOptionList>(own);
  // Called for its exceptions and not for its result. An element that is no entry, text or sprite
  // throws here, before ShareOptions, and the dropdown goes on with the options it had.
  shared->Read();
  d.ShareOptions(shared);
}

// The tween shortcuts of UI rectangles and graphics: their target is the object, so they end
// with it and its own DOKill reaches them.
template <class R>
Ref<R> Targeted(Ref<R> t, Object& target) {
  // The key is made from the object that the tween changes and not from the tween or its handle,
  // so every tween made by the shortcuts below is found under its rectangle, graphic, image or
  // slider.
  t->target = TweenKey::Of(&target);
  return t;
}

Ref<TweenerCore<Vector2>> AnchorPos(UIRect& r, Vector2 end, float d, bool snap) {
  // The getter and setter run while the tween plays, long after this call has returned, so they
  // copy a handle instead of capturing r. A captured reference would have no way to notice that
  // the rectangle was destroyed.
  Handle<UIRect> h(&r);
  auto t = TweenerCore<Vector2>::To(
      TweenGetter<Vector2>([h] { return h->AnchoredPosition(); }),
      TweenSetter<Vector2>([h](Vector2 v) { h->SetAnchoredPosition(v); }), end, d);
  t->SetSnapping(snap);
  return Targeted(t, r);
}

// Axis 0 is x and 1 is y, as the two callers in the UIRect table pass them; the number indexes the
// vector directly and is not range checked.
Ref<TweenerCore<float>> AnchorAxis(UIRect& r, int axis, float end, float d, bool snap) {
  Handle<UIRect> h(&r);
  auto t =
      TweenerCore<float>::To(TweenGetter<float>([h, axis] { return h->AnchoredPosition()[axis]; }),
                             TweenSetter<float>([h, axis](float v) {
                               // The position is read again at each step so that just one
                               // component is replaced. With the rectangle at (10, 20), axis 0 and
                               // v = 50, the result is (50, 20). That lets an X and a Y tween run
                               // together, where a value remembered from the start would make each
                               // undo the other's work.
                               Vector2 p = h->AnchoredPosition();
                               p[axis] = v;
                               h->SetAnchoredPosition(p);
                             }),
                             end, d);
  t->SetSnapping(snap);
  return Targeted(t, r);
}

// Writes both components at each step, so a size set by other code while the tween runs is
// overwritten at the next one.
Ref<TweenerCore<Vector2>> SizeDelta(UIRect& r, Vector2 end, float d, bool snap) {
  Handle<UIRect> h(&r);
  auto t = TweenerCore<Vector2>::To(TweenGetter<Vector2>([h] { return h->SizeDelta(); }),
                                    TweenSetter<Vector2>([h](Vector2 v) { h->SetSizeDelta(v); }),
                                    end, d);
  t->SetSnapping(snap);
  return Targeted(t, r);
}

Ref<TweenerCore<Vector3, TweenPath>> ShakeAnchorPos(UIRect& r, float d, Vector2 strength,
                                                    int vibrato, float randomness, bool snap,
                                                    bool fadeOut) {
  // The strength's two components become x and y with z at 0, since the path machinery works on
  // three components while the anchored position has two. The setter drops z again on the way out.
  std::vector<Vector3> offsets =
      TransformTweens::ShakeOffsets(d, Vector3(strength, 0), vibrato, randomness, fadeOut, true);
  Handle<UIRect> h(&r);
  // The start is taken once, when the tween is made, and added to the offsets to turn them into
  // absolute positions. From (30, 40) an offset of (5, -2) becomes the point (35, 38). A rectangle
  // moved between this call and the tween's first step, or during the shake, is therefore drawn
  // back to the old place.
  Vector2 start = r.AnchoredPosition();
  for (Vector3& o : offsets) o += Vector3(start, 0);
  auto t = TweenerCore<Vector3, TweenPath>::To(
      TweenGetter<Vector3>([h] { return Vector3(h->AnchoredPosition(), 0); }),
      TweenSetter<Vector3>([h](Vector3 v) { h->SetAnchoredPosition(Vector2(v)); }),
      TweenPath{offsets}, d);
  t->SetSnapping(snap);
  // The points already carry the timing and fading of the shake; linear easing moves along them at
  // an even rate, where a curve would speed up one part of the shake and slow down another.
  t->SetEase(Ease::Linear);
  return Targeted(t, r);
}

// Tweens the whole colour including alpha, so the end colour's alpha counts. Running together with
// GraphicFade on one graphic, both write alpha and whichever steps last decides it.
Ref<TweenerCore<Color>> GraphicColor(Graphic& g, Color end, float d) {
  Handle<Graphic> h(&g);
  auto t = TweenerCore<Color>::To(TweenGetter<Color>([h] { return h->GetColor(); }),
                                  TweenSetter<Color>([h](Color c) { h->SetColor(c); }), end, d);
  return Targeted(t, g);
}

Ref<TweenerCore<float>> GraphicFade(Graphic& g, float end, float d) {
  Handle<Graphic> h(&g);
  auto t = TweenerCore<float>::To(TweenGetter<float>([h] { return h->GetColor().a; }),
                                  TweenSetter<float>([h](float a) {
                                    // Reads the current colour and replaces alpha alone, so red,
                                    // green and blue set by other code during the fade are kept.
                                    Color c = h->GetColor();
                                    c.a = a;
                                    h->SetColor(c);
                                  }),
                                  end, d);
  return Targeted(t, g);
}

// The end value is clamped to 0..1 here, not in the setter. An end of 1.5 becomes 1, so the tween
// spends its full duration on the way to a full image instead of reaching it early and standing
// still.
Ref<TweenerCore<float>> FillAmount(UIImage& i, float end, float d) {
  Handle<UIImage> h(&i);
  auto t = TweenerCore<float>::To(TweenGetter<float>([h] { return h->GetFillAmount(); }),
                                  TweenSetter<float>([h](float f) { h->SetFillAmount(f); }),
                                  std::clamp(end, 0.0f, 1.0f), d);
  return Targeted(t, i);
}

// Moves the slider through SetValue, the same call that the table's value setter makes. The end is
// handed on as given: the slider's minimum and maximum are not applied in this function.
Ref<TweenerCore<float>> SliderValue(Slider& s, float end, float d, bool snap) {
  Handle<Slider> h(&s);
  auto t = TweenerCore<float>::To(TweenGetter<float>([h] { return h->GetValue(); }),
                                  TweenSetter<float>([h](float v) { h->SetValue(v); }), end, d);
  t->SetSnapping(snap);
  return Targeted(t, s);
}

}  // namespace

// ---- the engine module ------------------------------------------------------------------------

void RegisterUIRectTable(tolk::Binder& b) {
  using R = UIRect;
  // The functions with several lambdas under one name are overloads, and the parameter names
  // listed after them are those of the longest form, the shorter ones using the first few.
  // DOAnchorPosX and DOAnchorPosY share AnchorAxis and differ just in the axis number.
  b.Class<R, Transform>("UIRect", "KestoEngine.UIRect")
      .Constructor<[] { return SceneObject::Create("UIRect")->AddComponent<UIRect>(); }>()
      .Equality()
      .Function<[](R& r, UIRect::Edge e, float inset, float size) {
        r.SetInsetAndSizeFromParentEdge(e, inset, size);
      }>("SetInsetAndSizeFromParentEdge", {"edge", "inset", "size"})
      .Function<[](R& r) {
        // Resets scale to 1 and rotation to the default one. Position, anchors, pivot and size are
        // left as they are.
        r.SetLocalScale(Vector3(1));
        r.SetLocalRotation(Rotation());
      }>("Reset")
      .Function<[](R& r, Vector2 e, float d) { return AnchorPos(r, e, d, false); },
                [](R& r, Vector2 e, float d, bool s) { return AnchorPos(r, e, d, s); }>(
          "DOAnchorPos", {"endValue", "duration", "snapping"})
      .Function<[](R& r, float e, float d) { return AnchorAxis(r, 0, e, d, false); },
                [](R& r, float e, float d, bool s) { return AnchorAxis(r, 0, e, d, s); }>(
          "DOAnchorPosX", {"endValue", "duration", "snapping"})
      .Function<[](R& r, float e, float d) { return AnchorAxis(r, 1, e, d, false); },
                [](R& r, float e, float d, bool s) { return AnchorAxis(r, 1, e, d, s); }>(
          "DOAnchorPosY", {"endValue", "duration", "snapping"})
      .Function<[](R& r, Vector2 e, float d) { return SizeDelta(r, e, d, false); },
                [](R& r, Vector2 e, float d, bool s) { return SizeDelta(r, e, d, s); }>(
          "DOSizeDelta", {"endValue", "duration", "snapping"})
      .Function<
          [](R& r, float d) { return ShakeAnchorPos(r, d, Vector2(100), 10, 90, false, true); },
          [](R& r, float d, float s) {
            // The shake comes in pairs, strength as one number or as a vector, and a single number
            // is widened with Vector2(s). Arguments left out are filled in by each overload:
            // strength 100, vibrato 10, randomness 90, no snapping, fading out. So
            // DOShakeAnchorPos(1, 50) calls ShakeAnchorPos(r, 1, Vector2(50), 10, 90, false,
            // true). The defaults are repeated in each lambda, and a changed one has to be changed
            // in all that spell it out.
            return ShakeAnchorPos(r, d, Vector2(s), 10, 90, false, true);
          },
          [](R& r, float d, Vector2 s) { return ShakeAnchorPos(r, d, s, 10, 90, false, true); },
          [](R& r, float d, float s, int v) {
            return ShakeAnchorPos(r, d, Vector2(s), v, 90, false, true);
          },
          [](R& r, float d, Vector2 s, int v) {
            return ShakeAnchorPos(r, d, s, v, 90, false, true);
          },
          [](R& r, float d, float s, int v, float rnd) {
            return ShakeAnchorPos(r, d, Vector2(s), v, rnd, false, true);
          },
          [](R& r, float d, Vector2 s, int v, float rnd) {
            return ShakeAnchorPos(r, d, s, v, rnd, false, true);
          },
          [](R& r, float d, float s, int v, float rnd, bool snap) {
            return ShakeAnchorPos(r, d, Vector2(s), v, rnd, snap, true);
          },
          [](R& r, float d, Vector2 s, int v, float rnd, bool snap) {
            return ShakeAnchorPos(r, d, s, v, rnd, snap, true);
          },
          [](R& r, float d, float s, int v, float rnd, bool snap, bool fade) {
            // In the two longest forms the script chooses the fading itself; every shorter form
            // passes true for it.
            return ShakeAnchorPos(r, d, Vector2(s), v, rnd, snap, fade);
          },
          [](R& r, float d, Vector2 s, int v, float rnd, bool snap, bool fade) {
            return ShakeAnchorPos(r, d, s, v, rnd, snap, fade);
          }>("DOShakeAnchorPos",
             {"duration", "strength", "vibrato", "randomness", "snapping", "fadeOut"})
      .Variable<[](R& r) { return r.GetRect(); }>("rect")
      .Variable<&R::AnchorMin, &R::SetAnchorMin>("anchorMin")
      .Variable<&R::AnchorMax, &R::SetAnchorMax>("anchorMax")
      .Variable<&R::AnchoredPosition, &R::SetAnchoredPosition>("anchoredPosition")
      .Variable<&R::SizeDelta, &R::SetSizeDelta>("sizeDelta")
      .Variable<&R::Pivot, &R::SetPivot>("pivot")
      .Variable<&R::AnchoredPosition3D, &R::SetAnchoredPosition3D>("anchoredPosition3D")
      .Variable<&R::OffsetMin, &R::SetOffsetMin>("offsetMin")
      .Variable<&R::OffsetMax, &R::SetOffsetMax>("offsetMax");
}

void RegisterCanvasTable(tolk::Binder& b) {
  // Like the other component constructors here, this one makes a new scene object and returns the
  // component added to it, so a script's Canvas() puts an object in the scene. worldCamera goes
  // through lambdas because the member is a handle: scripts are given the plain pointer from
  // TryGet and hand one back.
  b.Class<Canvas, Behaviour>("Canvas", "KestoEngine.Canvas")
      .Constructor<[] { return SceneObject::Create("Canvas")->AddComponent<Canvas>(); }>()
      .Equality()
      .Variable<&Canvas::OverrideSorting, &Canvas::SetOverrideSorting>("overrideSorting")
      .Variable<&Canvas::SortingOrder, &Canvas::SetSortingOrder>("sortingOrder")
      .Variable<[](Canvas& c) { return c.worldCamera.TryGet(); },
                [](Canvas& c, Camera* cam) { c.worldCamera = cam; }>("worldCamera");
}

// The table is called TextAnchor for scripts but is built from the five-value view. TextMesh,
// UIText and LayoutGroup cast their anchors to and from that view, so their alignment properties
// match these names.
void RegisterTextAnchorTable(tolk::Binder& b) { b.Enum<TextAnchorView>("TextAnchor"); }

void RegisterCanvasGroupTable(tolk::Binder& b) {
  using G = CanvasGroup;
  b.Class<G, Behaviour>("CanvasGroup", "KestoEngine.CanvasGroup")
      .Constructor<[] { return SceneObject::Create("CanvasGroup")->AddComponent<CanvasGroup>(); }>()
      .Equality()
      .Function<[](G& g, float from, float to, float d) {
        // The start value comes from the script and not from the group's present alpha, unlike the
        // DO shortcuts of this file, which take an end value alone.
        return CanvasGroupExtensions::DoAlpha(&g, from, to, d);
      }>("DoAlpha", {"initial", "to", "duration"})
      .Variable<&G::GetAlpha, &G::SetAlpha>("alpha")
      .Variable<&G::interactable>("interactable")
      .Variable<&G::blocksRaycasts>("blocksRaycasts");
}

// The utilities' table is a class whose functions are all static; its objects carry nothing.
class UIRectUtilityTable final : public Object {
  // Exists to give the static functions a bound class. No constructor is registered for it, so
  // scripts have no way to create one through its table.
  KESTO_TYPE(UIRectUtilityTable, Object)
};
KESTO_DEFINE_TYPE(UIRectUtilityTable)

void RegisterUIRectUtilityTable(tolk::Binder& b) {
  using U = UIRectUtility;
  // The rectangle is an ordinary argument here and arrives as a pointer, where a method's own
  // object arrives as a reference, so each function passes it through Live first. The camera is
  // not checked that way because null is an accepted value for it: the shortest
  // RectangleContainsScreenPoint passes nullptr itself.
  b.Class<UIRectUtilityTable, Object>("UIRectUtility", "KestoEngine.UIRectUtility")
      .Function<[](UIRect* r, Vector2 p) {
        return U::RectangleContainsScreenPoint(Live(r, "UI rectangle"), p, nullptr);
      },
                [](UIRect* r, Vector2 p, Camera* c) {
                  return U::RectangleContainsScreenPoint(Live(r, "UI rectangle"), p, c);
                },
                [](UIRect* r, Vector2 p, Camera* c, Vector4 offset) {
                  return U::RectangleContainsScreenPoint(Live(r, "UI rectangle"), p, c, offset);
                }>("RectangleContainsScreenPoint", {"rect", "screenPoint", "cam", "offset"})
      .Function<[](UIRect* r, Vector2 p, Camera* c, Vector2& local) {
        // The point is handed back through the reference parameter while the utility's own result
        // is returned next to it. The two belong together, so callers should look at the result
        // before using the point.
        return U::ScreenPointToLocalPointInRectangle(Live(r, "UI rectangle"), p, c, local);
      }>("ScreenPointToLocalPointInRectangle", {"rect", "screenPoint", "cam", "localPoint"})
      .Function<[](Camera* c, Vector2 p) { return U::ScreenPointToRay(c, p); }>(
          "ScreenPointToRay", {"cam", "screenPos"})
      .Function<[](Camera* c, Vector3 w) { return U::WorldToScreenPoint(c, w); }>(
          "WorldToScreenPoint", {"cam", "worldPoint"});
}

void RegisterTextMeshTable(tolk::Binder& b) {
  using T = TextMesh;
  b.Class<T, Component>("TextMesh", "KestoEngine.TextMesh")
      .Constructor<[] {
        // The renderer is added before the text component, so it is already on the object when
        // TextMesh arrives. The local reference keeps the new object held across both calls.
        Ref<SceneObject> o = SceneObject::Create("New Text");
        o->AddComponent<MeshRenderer>();
        return o->AddComponent<T>();
      }>()
      .Equality()
      .Variable<&T::GetText, [](T& t, std::string text) { t.SetText(std::move(text)); }>("text")
      .Variable<&T::font>("font")
      .Variable<&T::fontSize>("fontSize")
      .Variable<[](T& t) { return static_cast<TextAnchorView>(t.anchor); },
                [](T& t, TextAnchorView a) { t.anchor = static_cast<TextAnchor>(a); }>("alignment")
      .Variable<&T::lineSpacing>("lineSpacing")
      .Variable<&T::color>("color");
}

void RegisterEdgeTable(tolk::Binder& b) { b.Enum<UIRect::Edge>("Edge"); }

// ---- KestoEngine.UI ---------------------------------------------------------------------------

void RegisterGridLayoutGroupTable(tolk::Binder& b) {
  b.Class<GridLayoutGroup, LayoutGroup>("GridLayoutGroup", "KestoEngine.UI.GridLayoutGroup")
      .Equality()
      .Variable<&GridLayoutGroup::cellSize>("cellSize")
      .Variable<&GridLayoutGroup::spacing>("spacing")
      .Variable<&GridLayoutGroup::constraintCount>("constraintCount");
}

void RegisterSelectableTable(tolk::Binder& b) {
  using S = Selectable;
  // No constructor is registered, so scripts meet this class as the base of Button, Toggle,
  // InputField, Dropdown and Slider. The image property is not symmetric: it reads through
  // GetImage but writes targetGraphic, which takes a Graphic of whatever class. The animator is
  // looked up with GetComponent at each read, so a script that uses it often should keep it in a
  // local.
  b.Class<S, UIBehaviour>("Selectable", "KestoEngine.UI.Selectable")
      .Function<&S::Select>("Select")
      .Equality()
      .Variable<[](S& s) { return static_cast<TransitionView>(s.transition); },
                [](S& s, TransitionView t) { s.transition = static_cast<S::Transition>(t); }>(
          "transition")
      .Variable<&S::colors>("colors")
      .Variable<&S::GetInteractable, &S::SetInteractable>("interactable")
      .Variable<[](S& s) { return s.GetImage(); }, [](S& s, Graphic* g) { s.targetGraphic = g; }>(
          "image")
      .Variable<[](S& s) { return s.GetComponent<Animator>(); }>("animator");
}

void RegisterGraphicTable(tolk::Binder& b) {
  // Rebuild accepts a number from the script and drops it; whatever the value, the same Rebuild
  // runs. The properties given just a getter, which are rectTransform, depth and canvas, cannot be
  // assigned. The material setter wraps the raw pointer in a Ref, so the graphic holds its own
  // reference.
  b.Class<Graphic, UIBehaviour>("Graphic", "KestoEngine.UI.Graphic")
      .Function<[](Graphic& g, int32_t) { g.Rebuild(); }>("Rebuild", {"update"})
      .Function<&Graphic::SetNativeSize>("SetNativeSize")
      .Function<[](Graphic& g, Vector2 p, Camera* c) { return g.Raycast(p, c); }>(
          "Raycast", {"sp", "eventCamera"})
      .Equality()
      .Variable<&Graphic::GetColor, &Graphic::SetColor>("color")
      .Variable<&Graphic::raycastTarget>("raycastTarget")
      .Variable<[](Graphic& g) { return g.GetUIRect(); }>("rectTransform")
      .Variable<[](Graphic& g) { return g.Depth(); }>("depth")
      .Variable<[](Graphic& g) { return g.GetCanvas(); }>("canvas")
      .Variable<[](Graphic& g) { return g.GetMaterial(); },
                [](Graphic& g, Material* m) { g.SetMaterial(Ref<Material>(m)); }>("material");
}

void RegisterCanvasScalerTable(tolk::Binder& b) {
  b.Class<CanvasScaler, UIBehaviour>("CanvasScaler", "KestoEngine.UI.CanvasScaler")
      .Equality()
      .Variable<&CanvasScaler::referenceResolution>("referenceResolution");
}

void RegisterMaskableGraphicTable(tolk::Binder& b) {
  // Adds equality alone. Its use is as a link in the chain: UIImage, UIText and RawImage name it
  // as their base and reach the Graphic members through it.
  b.Class<MaskableGraphic, Graphic>("MaskableGraphic", "KestoEngine.UI.MaskableGraphic").Equality();
}

void RegisterButtonTable(tolk::Binder& b) {
  // Listeners come in by two routes: the extension functions take a plain function, while the
  // onClick property gives an event object to add to or replace. Assigning another event to
  // onClick copies its listeners, and assigning nil clears them, as AssignEvent does for each
  // widget event in this file.
  b.Class<Button, Selectable>("Button", "KestoEngine.UI.Button")
      .Function<[](Button& btn, ButtonClickedEvent::Listener f) {
        ButtonExtensions::SetClickListener(&btn, f);
      }>("SetClickListener", {"call"})
      .Function<[](Button& btn, ButtonClickedEvent::Listener f) {
        ButtonExtensions::AddClickListener(&btn, f);
      }>("AddClickListener", {"call"})
      .Equality()
      .Variable<[](Button& btn) { return EventOf<ButtonClickedEventObject>(btn, btn.onClick); },
                [](Button& btn, ButtonClickedEventObject* e) { AssignEvent(btn.onClick, e); }>(
          "onClick");
}

void RegisterToggleTable(tolk::Binder& b) {
  // AddClickListener and AddValueChangedListener take the same listener type, that of the toggle's
  // event, so a click listener here receives what a value listener does and not the empty argument
  // list of a button's.
  b.Class<Toggle, Selectable>("Toggle", "KestoEngine.UI.Toggle")
      .Function<[](Toggle& t, int32_t) { t.Rebuild(); }>("Rebuild", {"executing"})
      .Function<[](Toggle& t, ToggleEvent::Listener f) {
        ToggleExtensions::AddClickListener(&t, f);
      }>("AddClickListener", {"call"})
      .Function<[](Toggle& t, ToggleEvent::Listener f) {
        ToggleExtensions::AddValueChangedListener(&t, f);
      }>("AddValueChangedListener", {"call"})
      .Equality()
      .Variable<[](Toggle& t) { return t.graphic.TryGet(); },
                [](Toggle& t, Graphic* g) { t.graphic = g; }>("graphic")
      .Variable<[](Toggle& t) { return EventOf<ToggleEventObject>(t, t.onValueChanged); },
                [](Toggle& t, ToggleEventObject* e) { AssignEvent(t.onValueChanged, e); }>(
          "onValueChanged")
      .Variable<[](Toggle& t) { return t.GetGroup(); },
                [](Toggle& t, ToggleGroup* g) { t.SetGroup(g); }>("group")
      .Variable<&Toggle::IsOn, &Toggle::SetIsOn>("isOn");
}

void RegisterToggleGroupTable(tolk::Binder& b) {
  // Has no members of its own for scripts. They need the class to read a toggle's group and to
  // hand it to another toggle.
  b.Class<ToggleGroup, UIBehaviour>("ToggleGroup", "KestoEngine.UI.ToggleGroup").Equality();
}

void RegisterUIImageTable(tolk::Binder& b) {
  // DOFade and DOColor are written for a Graphic but registered on this table alone, and the
  // Graphic table offers neither, so a script cannot count on finding them on a UIText or a
  // RawImage. SetNativeSize and material repeat names of the Graphic table so that a call on an
  // image goes through UIImage's own functions.
  b.Class<UIImage, MaskableGraphic>("UIImage", "KestoEngine.UI.UIImage")
      .Function<&UIImage::SetNativeSize>("SetNativeSize")
      .Function<[](UIImage& i, float e, float d) { return FillAmount(i, e, d); }>(
          "DOFillAmount", {"endValue", "duration"})
      .Function<[](Graphic& g, float e, float d) { return GraphicFade(g, e, d); }>(
          "DOFade", {"endValue", "duration"})
      .Function<[](Graphic& g, Color e, float d) { return GraphicColor(g, e, d); }>(
          "DOColor", {"endValue", "duration"})
      .Equality()
      .Variable<[](UIImage& i) { return i.GetSprite(); },
                [](UIImage& i, Sprite* s) { i.SetSprite(Ref<Sprite>(s)); }>("sprite")
      .Variable<[](UIImage& i) { return static_cast<ImageTypeView>(i.GetType()); },
                [](UIImage& i, ImageTypeView t) { i.SetType(static_cast<UIImage::ImageType>(t)); }>(
          "type")
      .Variable<&UIImage::GetFillAmount, &UIImage::SetFillAmount>("fillAmount")
      .Variable<[](UIImage& i) { return i.GetMaterial(); },
                [](UIImage& i, Material* m) { i.SetMaterial(Ref<Material>(m)); }>("material")
      .Variable<[](UIImage& i) { return i.MinWidth(); }>("minWidth")
      .Variable<[](UIImage& i) { return i.MinHeight(); }>("minHeight")
      .Variable<[](UIImage& i) { return i.PreferredHeight(); }>("preferredHeight");
}

void RegisterUITextTable(tolk::Binder& b) {
  b.Class<UIText, MaskableGraphic>("UIText", "KestoEngine.UI.UIText")
      .Function<[](UIText& t, int64_t from, int64_t to, float d, TweenCallback done) {
        // Whole numbers have a function of their own because a float cannot hold large ones
        // exactly: 16777217 becomes 16777216. A counter beyond that size should use this one and
        // not DoFloatNumberTo.
        return TextExtensions::DoNumberTo(&t, from, to, d, done);
      }>("DoNumberTo", {"from", "to", "duration", "complete"})
      .Function<[](UIText& t, float from, float to, float d, TweenCallback done,
                   ActionOf<float> up) {
        return TextExtensions::DoFloatNumberTo(&t, from, to, d, done, up);
      }>("DoFloatNumberTo", {"from", "to", "duration", "complete", "onUpdate"})
      .Equality()
      .Variable<[](UIText& t) { return t.GetFont(); },
                [](UIText& t, Font* f) { t.SetFont(Ref<Font>(f)); }>("font")
      .Variable<&UIText::GetText, [](UIText& t, std::string s) { t.SetText(std::move(s)); }>("text")
      .Variable<[](UIText& t) { return static_cast<TextAnchorView>(t.GetAlignment()); },
                [](UIText& t, TextAnchorView a) { t.SetAlignment(static_cast<TextAnchor>(a)); }>(
          "alignment")
      .Variable<&UIText::GetFontSize, &UIText::SetFontSize>("fontSize")
      .Variable<&UIText::GetLineSpacing, &UIText::SetLineSpacing>("lineSpacing")
      .Variable<[](UIText& t) { return t.MinWidth(); }>("minWidth")
      .Variable<[](UIText& t) { return t.MinHeight(); }>("minHeight")
      .Variable<[](UIText& t) { return t.PreferredHeight(); }>("preferredHeight");
}

void RegisterOutlineTable(tolk::Binder& b) {
  // Everything besides equality comes from the Shadow table: the effect colour, the effect
  // distance and their two tweens.
  b.Class<Outline, Shadow>("Outline", "KestoEngine.UI.Outline").Equality();
}

void RegisterScrollRectTable(tolk::Binder& b) {
  using SR = ScrollRect;
  // The drag handlers take a reference, so a missing event object is turned into an exception here
  // before the widget sees it. The sizes are asked of LayoutUtility for the widget's rectangle and
  // not of the widget, unlike in the UIImage and UIText tables. Rebuild ignores its number.
  b.Class<SR, UIBehaviour>("ScrollRect", "KestoEngine.UI.ScrollRect")
      .Function<[](SR& s, int32_t) { s.Rebuild(); }>("Rebuild", {"executing"})
      .Function<[](SR& s) { return s.IsActive(); }>("IsActive")
      .Function<[](SR& s, PointerEventData* d) { s.OnBeginDrag(Live(d, "event data")); }>(
          "OnBeginDrag", {"eventData"})
      .Function<[](SR& s, PointerEventData* d) { s.OnEndDrag(Live(d, "event data")); }>(
          "OnEndDrag", {"eventData"})
      .Function<[](SR& s, PointerEventData* d) { s.OnDrag(Live(d, "event data")); }>("OnDrag",
                                                                                     {"eventData"})
      .Function<[](SR& s, float from, float to, float d, TweenCallback done) {
        return ScrollRectExtensions::DoHorizontalPosition(&s, from, to, d, done);
      }>("DoHorizontalPosition", {"from", "to", "duration", "complete"})
      .Function<[](SR& s, float from, float to, float d, TweenCallback done) {
        return ScrollRectExtensions::DoVerticalPosition(&s, from, to, d, done);
      }>("DoVerticalPosition", {"from", "to", "duration", "complete"})
      .Equality()
      .Variable<[](SR& s) { return s.content.TryGet(); }, [](SR& s, UIRect* r) { s.content = r; }>(
          "content")
      .Variable<&SR::horizontal>("horizontal")
      .Variable<&SR::vertical>("vertical")
      .Variable<[](SR& s) { return s.viewport.TryGet(); },
                [](SR& s, UIRect* r) { s.viewport = r; }>("viewport")
      .Variable<[](SR& s) { return EventOf<ScrollRectEventObject>(s, s.onValueChanged); },
                [](SR& s, ScrollRectEventObject* e) { AssignEvent(s.onValueChanged, e); }>(
          "onValueChanged")
      .Variable<&SR::velocity>("velocity")
      .Variable<&SR::NormalizedPosition, &SR::SetNormalizedPosition>("normalizedPosition")
      .Variable<&SR::HorizontalNormalizedPosition, &SR::SetHorizontalNormalizedPosition>(
          "horizontalNormalizedPosition")
      .Variable<&SR::VerticalNormalizedPosition, &SR::SetVerticalNormalizedPosition>(
          "verticalNormalizedPosition")
      .Variable<[](SR& s) { return LayoutUtility::GetMinWidth(s.GetUIRect()); }>("minWidth")
      .Variable<[](SR& s) { return LayoutUtility::GetMinHeight(s.GetUIRect()); }>("minHeight")
      .Variable<[](SR& s) { return LayoutUtility::GetPreferredHeight(s.GetUIRect()); }>(
          "preferredHeight")
      .Variable<[](SR& s) { return s.GetUIRect(); }>("rectTransform");
}

void RegisterInputFieldTable(tolk::Binder& b) {
  using IF = InputField;
  // The two events carry a string each but are of separate classes, SubmitEventObject for
  // onEndEdit and OnChangeEventObject for onValueChanged, so an event made for one property does
  // not fit the other.
  b.Class<IF, Selectable>("InputField", "KestoEngine.UI.InputField")
      .Function<[](IF& f, PointerEventData* d) { f.OnBeginDrag(Live(d, "event data")); }>(
          "OnBeginDrag", {"eventData"})
      .Function<[](IF& f, PointerEventData* d) { f.OnDrag(Live(d, "event data")); }>("OnDrag",
                                                                                     {"eventData"})
      .Function<[](IF& f, PointerEventData* d) { f.OnEndDrag(Live(d, "event data")); }>(
          "OnEndDrag", {"eventData"})
      .Function<[](IF& f, int32_t) { f.Rebuild(); }>("Rebuild", {"update"})
      .Function<&IF::ActivateInputField>("ActivateInputField")
      .Function<[](IF& f, InputFieldEvent::Listener l) {
        InputFieldExtensions::AddEndEditListener(&f, l);
      }>("AddEndEditListener", {"call"})
      .Equality()
      .Variable<&IF::GetText, [](IF& f, std::string s) { f.SetText(std::move(s)); }>("text")
      .Variable<&IF::IsFocused>("isFocused")
      .Variable<[](IF& f) { return f.textComponent.TryGet(); },
                [](IF& f, UIText* t) { f.textComponent = t; }>("textComponent")
      .Variable<[](IF& f) { return f.placeholder.TryGet(); },
                [](IF& f, Graphic* g) { f.placeholder = g; }>("placeholder")
      .Variable<[](IF& f) { return EventOf<SubmitEventObject>(f, f.onEndEdit); },
                [](IF& f, SubmitEventObject* e) { AssignEvent(f.onEndEdit, e); }>("onEndEdit")
      .Variable<[](IF& f) { return EventOf<OnChangeEventObject>(f, f.onValueChanged); },
                [](IF& f, OnChangeEventObject* e) { AssignEvent(f.onValueChanged, e); }>(
          "onValueChanged")
      .Variable<&IF::characterLimit>("characterLimit")
      .Variable<[](IF& f) { return LayoutUtility::GetMinWidth(f.GetUIRect()); }>("minWidth")
      .Variable<[](IF& f) { return LayoutUtility::GetMinHeight(f.GetUIRect()); }>("minHeight")
      .Variable<[](IF& f) { return LayoutUtility::GetPreferredHeight(f.GetUIRect()); }>(
          "preferredHeight");
}

void RegisterDropdownTable(tolk::Binder& b) {
  using DD = Dropdown;
  // AddOptions takes a variant so that a single function serves every list form OptionsFrom knows,
  // and the conversion finishes before the dropdown is touched. The options property goes through
  // OptionListOf and SetOptionList, so what a script reads there is the live list: editing it
  // changes the dropdown with no assignment back.
  b.Class<DD, Selectable>("Dropdown", "KestoEngine.UI.Dropdown")
      .Function<[](DD& d, tolk::Variant o) { d.AddOptions(OptionsFrom(o)); }>("AddOptions",
                                                                              {"options"})
      .Function<&DD::ClearOptions>("ClearOptions")
      .Function<[](DD& d, BaseEventData* e) { d.OnCancel(Live(e, "event data")); }>("OnCancel",
                                                                                    {"eventData"})
      .Function<&DD::Show>("Show")
      .Function<&DD::Hide>("Hide")
      .Equality()
      .Variable<&OptionListOf, &SetOptionList>("options")
      .Variable<[](DD& d) { return EventOf<DropdownEventObject>(d, d.onValueChanged); },
                [](DD& d, DropdownEventObject* e) { AssignEvent(d.onValueChanged, e); }>(
          "onValueChanged")
      .Variable<&DD::GetValue, [](DD& d, int32_t v) { d.SetValue(v); }>("value");
}

void RegisterSliderTable(tolk::Binder& b) {
  using SL = Slider;
  // The direction is a plain number for scripts, not an enum table. DOValue tweens from the
  // present value, whereas DoValueLiner is given both ends and a fromNow flag that is handed on to
  // the extension.
  b.Class<SL, Selectable>("Slider", "KestoEngine.UI.Slider")
      .Function<[](SL& s, int32_t) { s.Rebuild(); }>("Rebuild", {"executing"})
      .Function<[](SL& s, PointerEventData* d) { s.OnDrag(Live(d, "event data")); }>("OnDrag",
                                                                                     {"eventData"})
      .Function<[](SL& s, float from, float to, float d, TweenCallback done, bool now) {
        return SliderExtensions::DoValueLiner(&s, from, to, d, done, now);
      }>("DoValueLiner", {"from", "to", "duration", "complete", "fromNow"})
      .Function<[](SL& s, SliderEvent::Listener l) {
        SliderExtensions::AddValueChangedListener(&s, l);
      }>("AddValueChangedListener", {"call"})
      .Function<[](SL& s, float e, float d) { return SliderValue(s, e, d, false); },
                [](SL& s, float e, float d, bool snap) { return SliderValue(s, e, d, snap); }>(
          "DOValue", {"endValue", "duration", "snapping"})
      .Equality()
      .Variable<[](SL& s) { return static_cast<int32_t>(s.GetDirection()); },
                [](SL& s, int32_t d) {
                  // The number comes from a script unchecked, so it is limited to 0..3 before the
                  // cast: 7 becomes 3 and -1 becomes 0. An out-of-range number is therefore
                  // corrected silently, and reading direction back may give another value than was
                  // written.
                  s.SetDirection(static_cast<Slider::Direction>(std::clamp(d, 0, 3)));
                }>("direction")
      .Variable<&SL::GetMinValue, &SL::SetMinValue>("minValue")
      .Variable<&SL::GetMaxValue, &SL::SetMaxValue>("maxValue")
      .Variable<&SL::GetValue, [](SL& s, float v) { s.SetValue(v); }>("value")
      .Variable<[](SL& s) { return EventOf<SliderEventObject>(s, s.onValueChanged); },
                [](SL& s, SliderEventObject* e) { AssignEvent(s.onValueChanged, e); }>(
          "onValueChanged");
}

void RegisterLayoutRebuilderTable(tolk::Binder& b) {
  // ForceRebuildLayoutImmediate takes a rectangle and no rebuilder, so it works without an
  // instance. Equals tests its argument for null before comparing, so comparing with nil gives
  // false and does not dereference it.
  b.Class<LayoutRebuilder, Object>("LayoutRebuilder", "KestoEngine.UI.LayoutRebuilder")
      // A rebuilder for no rectangle: the layout pass makes the ones it uses.
      .Constructor<[] { return MakeRef<LayoutRebuilder>(nullptr); }>()
      .Function<[](UIRect* r) { LayoutRebuilder::ForceRebuildLayoutImmediate(r); }>(
          "ForceRebuildLayoutImmediate", {"layoutRoot"})
      .Function<[](LayoutRebuilder& l, int32_t) { l.RebuildLayout(); }>("Rebuild", {"executing"})
      .Function<[](LayoutRebuilder& l) {
        // The hash is the address of the rebuilder's transform cut to its low 32 bits. On a 64-bit
        // platform 0x7F0012345678 gives 0x12345678, and two addresses that differ just in the
        // upper half give the same number, so equal hashes do not prove equal rebuilders; Equals
        // is the test for that.
        return static_cast<int32_t>(reinterpret_cast<uintptr_t>(l.Transform()));
      }>("GetHashCode")
      .Function<[](LayoutRebuilder& l, LayoutRebuilder* o) { return o && l == *o; }>("Equals",
                                                                                     {"obj"})
      .Function<[](LayoutRebuilder& l) { return l.ToString(); }>("ToString")
      .Variable<[](LayoutRebuilder& l) { return l.Transform(); }>("transform");
}

void RegisterLayoutElementTable(tolk::Binder& b) {
  using LE = LayoutElement;
  b.Class<LE, UIBehaviour>("LayoutElement", "KestoEngine.UI.LayoutElement")
      .Equality()
      .Variable<[](LE& e) { return e.minWidth; },
                [](LE& e, float v) {
                  // The value is stored first and the element marked dirty afterwards, so a layout
                  // pass set off by the mark finds the new value. The height setters below follow
                  // the same order. A plain field binding would store the number without the mark.
                  e.minWidth = v;
                  e.SetDirty();
                }>("minWidth")
      .Variable<[](LE& e) { return e.minHeight; },
                [](LE& e, float v) {
                  e.minHeight = v;
                  e.SetDirty();
                }>("minHeight")
      .Variable<[](LE& e) { return e.preferredHeight; },
                [](LE& e, float v) {
                  e.preferredHeight = v;
                  e.SetDirty();
                }>("preferredHeight")
      .Variable<[](LE& e) { return e.GetUIRect(); }>("rectTransform");
}

void RegisterHorizontalLayoutGroupTable(tolk::Binder& b) {
  // Spacing and the child size switches are not listed here because they come from the
  // HorizontalOrVerticalLayoutGroup table, and padding and alignment from the LayoutGroup table
  // above that one.
  b.Class<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup>(
       "HorizontalLayoutGroup", "KestoEngine.UI.HorizontalLayoutGroup")
      .Equality();
}

void RegisterVerticalLayoutGroupTable(tolk::Binder& b) {
  b.Class<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup>(
       "VerticalLayoutGroup", "KestoEngine.UI.VerticalLayoutGroup")
      .Equality();
}

void RegisterShadowTable(tolk::Binder& b) {
  // Both tweens are given start and end by the script, so they do not begin from the effect's
  // present state. Outline names this class as its base and offers the same members.
  b.Class<Shadow, BaseMeshEffect>("Shadow", "KestoEngine.UI.Shadow")
      .Function<[](Shadow& s, Color from, Color to, float d, TweenCallback done) {
        return ShadowExtensions::DoEffectColor(&s, from, to, d, done);
      }>("DoEffectColor", {"from", "to", "duration", "complete"})
      .Function<[](Shadow& s, Vector2 from, Vector2 to, float d, TweenCallback done) {
        return ShadowExtensions::DoEffectDistance(&s, from, to, d, done);
      }>("DoEffectDistance", {"from", "to", "duration", "complete"})
      .Equality()
      .Variable<&Shadow::EffectColor, &Shadow::SetEffectColor>("effectColor")
      .Variable<&Shadow::EffectDistance, &Shadow::SetEffectDistance>("effectDistance");
}

void RegisterBaseMeshEffectTable(tolk::Binder& b) {
  b.Class<BaseMeshEffect, UIBehaviour>("BaseMeshEffect", "KestoEngine.UI.BaseMeshEffect")
      .Equality();
}

void RegisterGraphicRaycasterTable(tolk::Binder& b) {
  b.Class<GraphicRaycaster, BaseRaycaster>("GraphicRaycaster", "KestoEngine.UI.GraphicRaycaster")
      .Function<[](GraphicRaycaster& g, PointerEventData* d, RaycastResultList list) {
        // Same function as on the base table. RaycastInto takes the raycaster as a BaseRaycaster,
        // so checks, order and the form of the records are shared, and a change to them belongs
        // there.
        RaycastInto(g, d, list);
      }>("Raycast", {"eventData", "resultAppendList"})
      .Equality();
}

void RegisterRectMask2DTable(tolk::Binder& b) {
  b.Class<RectMask2D, UIBehaviour>("RectMask2D", "KestoEngine.UI.RectMask2D")
      .Equality()
      .Variable<&RectMask2D::padding>("padding")
      .Variable<[](RectMask2D& m) { return m.GetUIRect(); }>("rectTransform");
}

void RegisterRawImageTable(tolk::Binder& b) {
  // The texture setter turns the script's raw pointer into a Ref, so the image holds the texture
  // by itself and does not depend on the script keeping its variable.
  b.Class<RawImage, MaskableGraphic>("RawImage", "KestoEngine.UI.RawImage")
      .Function<&RawImage::SetNativeSize>("SetNativeSize")
      .Equality()
      .Variable<[](RawImage& r) { return r.GetTexture(); },
                [](RawImage& r, Texture* t) { r.SetTexture(Ref<Texture>(t)); }>("texture");
}

void RegisterLayoutGroupTable(tolk::Binder& b) {
  using LG = LayoutGroup;
  b.Class<LG, UIBehaviour>("LayoutGroup", "KestoEngine.UI.LayoutGroup")
      .Equality()
      .Variable<[](LG& g) { return g.padding.get(); },
                [](LG& g, RectOffset* p) {
                  // Nil is replaced by a new default RectOffset, so no assignment through this
                  // property leaves the group without one. Otherwise the group keeps the script's
                  // own object and not a copy: giving one RectOffset to two groups makes them
                  // share it.
                  g.padding = p ? Ref<RectOffset>(p) : MakeRef<RectOffset>();
                  g.SetDirty();
                }>("padding")
      .Variable<[](LG& g) { return static_cast<TextAnchorView>(g.childAlignment); },
                [](LG& g, TextAnchorView a) {
                  // Stored as the engine's enum through a cast and then marked dirty, in the same
                  // order as for the padding.
                  g.childAlignment = static_cast<TextAnchor>(a);
                  g.SetDirty();
                }>("childAlignment")
      .Variable<[](LG& g) { return g.GetUIRect(); }>("rectTransform")
      .Variable<[](LG& g) { return g.MinWidth(); }>("minWidth")
      .Variable<[](LG& g) { return g.MinHeight(); }>("minHeight")
      .Variable<[](LG& g) { return g.PreferredHeight(); }>("preferredHeight");
}

void RegisterHorizontalOrVerticalLayoutGroupTable(tolk::Binder& b) {
  using HV = HorizontalOrVerticalLayoutGroup;
  b.Class<HV, LayoutGroup>("HorizontalOrVerticalLayoutGroup",
                           "KestoEngine.UI.HorizontalOrVerticalLayoutGroup")
      .Equality()
      .Variable<&HV::spacing>("spacing")
      .Variable<&HV::childForceExpandWidth>("childForceExpandWidth")
      .Variable<&HV::childForceExpandHeight>("childForceExpandHeight")
      .Variable<&HV::childControlWidth>("childControlWidth")
      .Variable<&HV::childControlHeight>("childControlHeight");
}

void RegisterTransitionTable(tolk::Binder& b) { b.Enum<TransitionView>("Transition"); }

void RegisterButtonClickedEventTable(tolk::Binder& b) {
  // Made this way the event belongs to no widget, unlike the objects EventOf builds from a widget
  // and its event. A script can fill such an event with listeners and then assign it to a button's
  // onClick, which copies them over. AddListener comes from the UIEvent0 table. The other widget
  // event tables work alike, each on the base that fits its argument.
  b.Class<ButtonClickedEventObject, UIEvent0>("ButtonClickedEvent",
                                              "KestoEngine.UI.Button.ButtonClickedEvent")
      .Constructor<[] { return MakeRef<ButtonClickedEventObject>(); }>();
}

void RegisterToggleEventTable(tolk::Binder& b) {
  b.Class<ToggleEventObject, UIEventBool>("ToggleEvent", "KestoEngine.UI.Toggle.ToggleEvent")
      .Constructor<[] { return MakeRef<ToggleEventObject>(); }>();
}

void RegisterTypeTable(tolk::Binder& b) { b.Enum<ImageTypeView>("Type"); }

void RegisterScrollRectEventTable(tolk::Binder& b) {
  b.Class<ScrollRectEventObject, UIEventVector2>("ScrollRectEvent",
                                                 "KestoEngine.UI.ScrollRect.ScrollRectEvent")
      .Constructor<[] { return MakeRef<ScrollRectEventObject>(); }>();
}

void RegisterSubmitEventTable(tolk::Binder& b) {
  b.Class<SubmitEventObject, UIEventString>("SubmitEvent", "KestoEngine.UI.InputField.SubmitEvent")
      .Constructor<[] { return MakeRef<SubmitEventObject>(); }>();
}

void RegisterOnChangeEventTable(tolk::Binder& b) {
  b.Class<OnChangeEventObject, UIEventString>("OnChangeEvent",
                                              "KestoEngine.UI.InputField.OnChangeEvent")
      .Constructor<[] { return MakeRef<OnChangeEventObject>(); }>();
}

void RegisterOptionDataTable(tolk::Binder& b) {
  using OD = DropdownOptionData;
  // The two forms with one argument are told apart by its type, a text or a sprite, and the part
  // not given stays empty. The properties edit the entry in place, so for an entry that sits in a
  // dropdown's list no further call is needed to pass the change on.
  b.Class<OD, Object>("OptionData", "KestoEngine.UI.Dropdown.OptionData")
      .Constructor<[] { return MakeRef<OD>(); },
                   [](std::string text) {
                     return MakeRef<OD>(Dropdown::OptionData{text, nullptr});
                   },
                   [](Sprite* image) {
                     return MakeRef<OD>(Dropdown::OptionData{std::string(), Ref<Sprite>(image)});
                   },
                   [](std::string text, Sprite* image) {
                     return MakeRef<OD>(Dropdown::OptionData{text, Ref<Sprite>(image)});
                   }>({"text", "image"})
      .Variable<[](OD& o) { return o.data.text; }, [](OD& o, std::string t) { o.data.text = t; }>(
          "text")
      .Variable<[](OD& o) { return o.data.image.get(); },
                [](OD& o, Sprite* s) { o.data.image = Ref<Sprite>(s); }>("image");
}

void RegisterDropdownEventTable(tolk::Binder& b) {
  b.Class<DropdownEventObject, UIEventInt>("DropdownEvent", "KestoEngine.UI.Dropdown.DropdownEvent")
      .Constructor<[] { return MakeRef<DropdownEventObject>(); }>();
}

void RegisterSliderEventTable(tolk::Binder& b) {
  b.Class<SliderEventObject, UIEventFloat>("SliderEvent", "KestoEngine.UI.Slider.SliderEvent")
      .Constructor<[] { return MakeRef<SliderEventObject>(); }>();
}

void RegisterEngineUIWidgets(tolk::Binder& b) {
  // Modules nest: whatever is opened before the matching EndModule ends up inside UI, so each
  // BeginModule below needs its EndModule or the following tables land in the wrong place.
  b.BeginModule("UI");
  // The order does not put bases first: GridLayoutGroup comes before LayoutGroup and Outline
  // before Shadow, and UIBehaviour, the base of many of these, is registered in another module
  // altogether. The tables name their base by its C++ type.
  RegisterGridLayoutGroupTable(b);
  RegisterSelectableTable(b);
  RegisterGraphicTable(b);
  RegisterCanvasScalerTable(b);
  RegisterMaskableGraphicTable(b);
  RegisterButtonTable(b);
  RegisterToggleTable(b);
  RegisterToggleGroupTable(b);
  RegisterUIImageTable(b);
  RegisterUITextTable(b);
  RegisterOutlineTable(b);
  RegisterScrollRectTable(b);
  RegisterInputFieldTable(b);
  RegisterDropdownTable(b);
  RegisterSliderTable(b);
  RegisterLayoutRebuilderTable(b);
  RegisterLayoutElementTable(b);
  RegisterHorizontalLayoutGroupTable(b);
  RegisterVerticalLayoutGroupTable(b);
  RegisterShadowTable(b);
  RegisterBaseMeshEffectTable(b);
  RegisterGraphicRaycasterTable(b);
  RegisterRectMask2DTable(b);
  RegisterRawImageTable(b);
  RegisterLayoutGroupTable(b);
  RegisterHorizontalOrVerticalLayoutGroupTable(b);
  // The modules named after their widgets.
  b.BeginModule("Selectable");
  // Inside the module this enum is reached as UI.Selectable.Transition, which is why its table can
  // have so general a name. The same holds for Type in the UIImage module and for the event tables
  // in the others.
  RegisterTransitionTable(b);
  b.EndModule();
  b.BeginModule("Button");
  RegisterButtonClickedEventTable(b);
  b.EndModule();
  b.BeginModule("Toggle");
  RegisterToggleEventTable(b);
  b.EndModule();
  b.BeginModule("UIImage");
  RegisterTypeTable(b);
  b.EndModule();
  b.BeginModule("ScrollRect");
  RegisterScrollRectEventTable(b);
  b.EndModule();
  b.BeginModule("InputField");
  RegisterSubmitEventTable(b);
  RegisterOnChangeEventTable(b);
  RegisterCallbackConstructors(b, "KestoEngine.UI.InputField");
  b.EndModule();
  b.BeginModule("Dropdown");
  RegisterOptionDataTable(b);
  RegisterDropdownEventTable(b);
  b.EndModule();
  b.BeginModule("Slider");
  RegisterSliderEventTable(b);
  b.EndModule();
  // The EndModule just above closes Slider; this one closes UI, which has been open since the
  // start of the function.
  b.EndModule();
}

// ---- KestoEngine.Events -----------------------------------------------------------------------

namespace {
template <class E>
void EventTable(tolk::Binder& b, const char* name, const char* host) {
  // The template keyword before Function and Constructor is needed because the type Class<E, ...>
  // returns depends on E; without it the compiler would read the < that follows as a comparison.
  // E::Listener carries the argument types, so this one body serves events without an argument and
  // with one.
  b.Class<E, UIEventBase>(name, host)
      .template Function<[](E& e, typename E::Listener l) { e.AddListener(l); }>("AddListener",
                                                                                 {"call"})
      .template Function<[](E& e, typename E::Listener l) { e.RemoveListener(l); }>(
          "RemoveListener", {"call"})
      .template Constructor<[] { return MakeRef<E>(); }>();
}
}  // namespace

void RegisterUIEventBaseTable(tolk::Binder& b) {
  // These two need no argument type, so they can sit on the common base, while AddListener and
  // RemoveListener have to be registered per event class by EventTable. There is no constructor,
  // as an event needs a definite listener type.
  b.Class<UIEventBase, Object>("UIEventBase", "KestoEngine.Events.UIEventBase")
      .Function<[](UIEventBase& e) { e.RemoveAllListeners(); }>("RemoveAllListeners")
      .Function<[](UIEventBase& e) { return e.ToString(); }>("ToString");
}

void RegisterEngineUIEvents(tolk::Binder& b) {
  b.BeginModule("Events");
  RegisterUIEventBaseTable(b);
  EventTable<UIEvent0>(b, "UIEvent", "KestoEngine.Events.UIEvent");
  // The Lua name replaces the angle brackets of the host name by an underscore, because brackets
  // and dots cannot be part of a Lua identifier: UIEvent<bool> becomes UIEvent_bool. The event
  // without an argument is plainly UIEvent.
  EventTable<UIEventBool>(b, "UIEvent_bool", "KestoEngine.Events.UIEvent<bool>");
  EventTable<UIEventVector2>(b, "UIEvent_KestoEngine_Vector2",
                             "KestoEngine.Events.UIEvent<KestoEngine.Vector2>");
  EventTable<UIEventString>(b, "UIEvent_string", "KestoEngine.Events.UIEvent<string>");
  EventTable<UIEventInt>(b, "UIEvent_int", "KestoEngine.Events.UIEvent<int>");
  EventTable<UIEventFloat>(b, "UIEvent_float", "KestoEngine.Events.UIEvent<float>");
  b.EndModule();
}

// ---- KestoEngine.EventSystems -----------------------------------------------------------------

void RegisterUIBehaviourTable(tolk::Binder& b) {
  // The base of the widgets, layouts and mesh effects in the UI module, directly or through
  // others, so its IsActive is available on them as well.
  b.Class<UIBehaviour, ScriptComponent>("UIBehaviour", "KestoEngine.EventSystems.UIBehaviour")
      .Function<[](UIBehaviour& u) { return u.IsActive(); }>("IsActive")
      .Equality();
}

void RegisterAbstractEventDataTable(tolk::Binder& b) {
  using A = AbstractEventData;
  // The used property has a getter and no setter, so a script cannot assign it and has to go
  // through the functions Use and Reset.
  b.Class<A, Object>("AbstractEventData", "KestoEngine.EventSystems.AbstractEventData")
      .Function<[](A& d) { d.Reset(); }>("Reset")
      .Function<[](A& d) { d.Use(); }>("Use")
      .Variable<[](A& d) { return d.Used(); }>("used");
}

void RegisterBaseEventDataTable(tolk::Binder& b) {
  b.Class<BaseEventData, AbstractEventData>("BaseEventData",
                                            "KestoEngine.EventSystems.BaseEventData")
      .Constructor<[](EventSystem* es) { return MakeRef<BaseEventData>(es); }>({"eventSystem"});
}

void RegisterEventTriggerTable(tolk::Binder& b) {
  using ET = EventTrigger;
  // The handlers are exposed so that a script can feed event data to a trigger by hand; each one
  // checks its argument with Live because the engine's handlers take references.
  b.Class<ET, ScriptComponent>("EventTrigger", "KestoEngine.EventSystems.EventTrigger")
      .Function<[](ET& t, PointerEventData* d) { t.OnDrag(Live(d, "event data")); }>("OnDrag",
                                                                                     {"eventData"})
      .Function<[](ET& t, PointerEventData* d) { t.OnDrop(Live(d, "event data")); }>("OnDrop",
                                                                                     {"eventData"})
      .Function<[](ET& t, PointerEventData* d) { t.OnBeginDrag(Live(d, "event data")); }>(
          "OnBeginDrag", {"eventData"})
      .Function<[](ET& t, PointerEventData* d) { t.OnEndDrag(Live(d, "event data")); }>(
          "OnEndDrag", {"eventData"})
      .Function<[](ET& t, BaseEventData* d) { t.OnCancel(Live(d, "event data")); }>("OnCancel",
                                                                                    {"eventData"})
      .Equality()
      .Variable<[](ET& t) {
        // A new list of copies is built at each read. Adding to trigger.triggers or editing an
        // entry from it has no effect on the trigger until the list is assigned back, in contrast
        // to a dropdown's options.
        std::vector<Ref<EventTriggerEntry>> out;
        for (const EventTrigger::Entry& e : t.triggers)
          out.push_back(MakeRef<EventTriggerEntry>(e));
        return out;
      },
                [](ET& t, std::vector<EventTriggerEntry*> in) {
                  // The new entries are gathered in a local vector first. Should one of them be
                  // missing, Live throws and the trigger keeps its old entries; the move at the
                  // end then replaces the whole list at once. An empty list removes every entry.
                  std::vector<EventTrigger::Entry> entries;
                  entries.reserve(in.size());
                  for (EventTriggerEntry* e : in) entries.push_back(Live(e, "trigger entry").entry);
                  t.triggers = std::move(entries);
                }>("triggers");
}

void RegisterPointerEventDataTable(tolk::Binder& b) {
  using P = PointerEventData;
  b.Class<P, BaseEventData>("PointerEventData", "KestoEngine.EventSystems.PointerEventData")
      .Constructor<[](EventSystem* es) { return MakeRef<PointerEventData>(es); }>({"eventSystem"})
      .Function<[](P& p) { return p.ToString(); }>("ToString")
      .Variable<&P::position>("position")
      .Variable<&P::delta>("delta")
      .Variable<[](P& p) { return static_cast<int32_t>(p.button); },
                [](P& p, int32_t b) {
                  // Limited to 0..2 before the cast, so 5 becomes 2 and -1 becomes 0 without an
                  // error. The parameter b hides the binder of the same name inside this lambda.
                  p.button = static_cast<PointerEventData::InputButton>(std::clamp(b, 0, 2));
                }>("button")
      .Variable<&P::fingerId>("fingerId")
      .Variable<[](P& p) { return p.enterEventCamera.TryGet(); }>("enterEventCamera")
      .Variable<[](P& p) { return p.pressEventCamera.TryGet(); }>("pressEventCamera");
}

void RegisterAxisEventDataTable(tolk::Binder& b) {
  b.Class<AxisEventData, BaseEventData>("AxisEventData", "KestoEngine.EventSystems.AxisEventData")
      .Constructor<[](EventSystem* es) { return MakeRef<AxisEventData>(es); }>({"eventSystem"});
}

void RegisterBaseRaycasterTable(tolk::Binder& b) {
  b.Class<BaseRaycaster, UIBehaviour>("BaseRaycaster", "KestoEngine.EventSystems.BaseRaycaster")
      .Function<[](BaseRaycaster& r, PointerEventData* d, RaycastResultList list) {
        // The records are appended in the order the raycaster gave them; nothing here sorts or
        // removes any.
        RaycastInto(r, d, list);
      }>("Raycast", {"eventData", "resultAppendList"})
      .Function<[](BaseRaycaster& r) { return r.ToString(); }>("ToString")
      .Equality();
}

void RegisterEngineEventSystems(tolk::Binder& b) {
  // PointerEventData is registered before its base BaseEventData, so here too a table does not
  // have to wait for the one it inherits from.
  b.BeginModule("EventSystems");
  RegisterUIBehaviourTable(b);
  RegisterAbstractEventDataTable(b);
  RegisterEventTriggerTable(b);
  RegisterPointerEventDataTable(b);
  RegisterBaseEventDataTable(b);
  RegisterAxisEventDataTable(b);
  RegisterBaseRaycasterTable(b);
  b.EndModule();
}

}  // namespace Corvath
