/*
 * Turns widget input into signals that scripts can listen to by name. A table owns one signal per
 * authored name, and each bind on a widget finds a table when it is created, then looks up its
 * signal and invokes it when the widget reports a click, a press or a new value. Binds hold plain
 * pointers to signals the table owns, so they test their handle to the table before using one. The
 * table is built on first use and its entries are never removed afterwards, which keeps those
 * pointers good for as long as the table lives.
 */
#include "ui/UIEventTable.h"

#include "kesto/base/Log.h"
#include "kesto/input/Input.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/widgets/Dropdown.h"
#include "kesto/widgets/InputField.h"
#include "kesto/widgets/Slider.h"
#include "kesto/widgets/Toggle.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(UIEventTable)
KESTO_DEFINE_TYPE(UIEventBind)
KESTO_DEFINE_TYPE(UIEventBindClick)
KESTO_DEFINE_TYPE(UIEventBindPressDown)
KESTO_DEFINE_TYPE(UIEventBindPressUp)
KESTO_DEFINE_TYPE(UIEventBindTouch)
KESTO_DEFINE_TYPE(UIEventBindToggle)
KESTO_DEFINE_TYPE(UIEventBindSlider)
KESTO_DEFINE_TYPE(UIEventBindDropdown)
KESTO_DEFINE_TYPE(UIEventBindInputField)
KESTO_DEFINE_TYPE(UIEventBindInputFieldKey)
KESTO_DEFINE_TYPE(UIVariableTable)

namespace {
// One empty argument list, built on the first call and handed out by reference, so that events
// without a value need not build their own.
const SignalArgs& NoArgs() {
  static const SignalArgs empty;
  return empty;
}

// The widget a value bind listens to; its absence is an authoring error.
template <class W>
W* Required(Component* bind) {
  W* w = bind->GetSceneObject()->GetComponent<W>();
  // Value binds call this from OnCreate before they add a listener, so a throw here leaves nothing
  // registered on a widget and nothing to undo.
  if (!w)
    throw InvalidOperationException(std::string(bind->Type().name) + " on '" +
                                    bind->GetSceneObject()->GetName() + "' needs a " +
                                    TypeOf<W>().name + " on its object");
  return w;
}

// An object without a selectable, or whose selectable is gone, is not blocked: a plain image with
// a click bind still raises its event.
bool Blocked(const Handle<Selectable>& s) {
  Selectable* sel = s.TryGet();
  return sel && !sel->GetInteractable();
}
}  // namespace

// ---- the table ------------------------------------------------------------------------------

void UIEventTable::Describe(Fields<UIEventTable>& fields) {
  fields.Add("events", &UIEventTable::events_, "the event names scripts may bind to");
}

// Builds the map on the first call, from whichever method comes first. Signals sit behind
// unique_ptr, so their addresses stay fixed while binds cache them.
std::map<std::string, std::unique_ptr<Signal>, std::less<>>& UIEventTable::Table() {
  if (table_) return *table_;
  table_ = std::make_unique<std::map<std::string, std::unique_ptr<Signal>, std::less<>>>();
  // A name authored twice gets a single signal: "open", "close", "open" gives two entries.
  for (const std::string& name : events_)
    if (!table_->count(name)) table_->emplace(name, std::make_unique<Signal>());
  // The names now live on as the map's keys. From here on the early return above answers, so a
  // name put into events_ later would not be seen.
  events_.clear();
  events_.shrink_to_fit();
  return *table_;
}

Ref<SignalHandle> UIEventTable::ListenEvent(const std::string& eventName, SignalDelegate callback) {
  auto& t = Table();
  auto it = t.find(eventName);
  // Unknown names return before handles_ is touched, so that map only gains keys the table really
  // has.
  if (it == t.end()) return MakeRef<SignalHandle>(nullptr, nullptr);
  Ref<SignalHandle> h = it->second->Add(std::move(callback));
  // The table keeps its own reference to the handle, because ClearEvent must be able to dispose it
  // even though the caller holds it too.
  auto& given = handles_[eventName];
  // Handles their owners have already disposed are dropped here. Without this, a screen that
  // listens and disposes over and over would make the list grow with each round.
  std::erase_if(given, [](const Ref<SignalHandle>& g) { return g->IsDisposed(); });
  given.push_back(h);
  return h;
}

void UIEventTable::ClearEvent(const std::string& eventName) {
  auto& t = Table();
  auto it = t.find(eventName);
  if (it == t.end()) return;
  if (auto h = handles_.find(eventName); h != handles_.end()) {
    std::vector<Ref<SignalHandle>> given;
    // The list is moved into a local first, so the loop walks a vector that no other call can
    // reach, and the stored list is already empty when the first handle is disposed.
    given.swap(h->second);
    for (const Ref<SignalHandle>& g : given) g->Dispose();
  }
  // Drops whatever listeners remain on the signal. The signal itself stays in the map, so binds
  // that cached it go on raising it and new listeners can be added.
  it->second->Clear();
}

void UIEventTable::ClearAllEvents() {
  // ClearEvent neither adds nor removes table entries, so calling it while walking the same map
  // does not disturb the loop.
  for (auto& [name, signal] : Table()) ClearEvent(name);
}

// Hands out a borrowed pointer: the table keeps ownership, and the caller must not use it after
// the table is destroyed.
Signal* UIEventTable::GetEventSignal(const std::string& eventName) {
  if (eventName.empty()) return nullptr;
  auto& t = Table();
  auto it = t.find(eventName);
  return it == t.end() ? nullptr : it->second.get();
}

// ---- binds ----------------------------------------------------------------------------------

void UIEventBind::Describe(Fields<UIEventBind>& fields) {
  fields.Add("eventTable", &UIEventBind::eventTable,
             "the table of events; unset: the nearest one above");
}

// Fills table_, the handle events are raised through. A table set on the bind after OnCreate has
// no effect until this is called again.
void UIEventBind::RefreshEventTable() {
  if (!eventTable) {
    // The search starts at the bind's own object and climbs one parent at a time, so a nested
    // template with its own table hides the table of the template around it.
    for (SceneObject* o = GetSceneObject(); o; o = o->GetParent())
      if (auto* t = o->GetComponent<UIEventTable>()) {
        // The result is stored in the authored field as well, so a later refresh keeps this table
        // while it lives instead of searching again.
        eventTable = t;
        break;
      }
  }
  // With no table found this leaves the handle empty. The bind then stays silent, since FindEvent
  // returns null.
  table_ = eventTable;
}

void UIEventBind::OnCreate() { RefreshEventTable(); }

Signal* UIEventBind::FindEvent(const std::string& name) {
  UIEventTable* t = table_.TryGet();
  return t ? t->GetEventSignal(name) : nullptr;
}

// The cache is a member of the calling bind, passed by reference so the lookup by name is done
// once. A bind with two events passes a separate cache for each, or one name's signal would be
// raised for the other.
void UIEventBind::Fire(Signal*& cache, const std::string& name, const SignalArgs& args) {
  if (!table_) cache = nullptr;  // the table went with its signals
  // Tried again on each call while the cache is null, so an event whose name is unknown costs a
  // lookup each time and raises nothing.
  if (!cache) cache = FindEvent(name);
  if (cache) cache->Invoke(args);
}

void UIEventBindClick::Describe(Fields<UIEventBindClick>& f) {
  f.Add("eventName", &UIEventBindClick::eventName, "event raised on a click");
}
void UIEventBindClick::OnCreate() {
  // The base call resolves the table; an override that leaves it out would have no signals to
  // raise.
  UIEventBind::OnCreate();
  // The selectable is optional here, unlike the widget of a value bind, so its absence is not an
  // error.
  selectable_ = GetSceneObject()->GetComponent<Selectable>();
}
void UIEventBindClick::OnPointerClick(PointerEventData&) {
  // The interactable flag is read at the moment of the click, so switching it at run time takes
  // effect at once.
  if (!Blocked(selectable_)) Fire(clickSignal_, eventName, NoArgs());
}

void UIEventBindPressDown::Describe(Fields<UIEventBindPressDown>& f) {
  f.Add("eventName", &UIEventBindPressDown::eventName, "event raised when pressed");
}
void UIEventBindPressDown::OnCreate() {
  UIEventBind::OnCreate();
  selectable_ = GetSceneObject()->GetComponent<Selectable>();
}
void UIEventBindPressDown::OnPointerDown(PointerEventData&) {
  // Press and release are checked separately: a selectable switched off between the two lets the
  // press event through and holds back the release event.
  if (!Blocked(selectable_)) Fire(clickSignal_, eventName, NoArgs());
}

void UIEventBindPressUp::Describe(Fields<UIEventBindPressUp>& f) {
  f.Add("eventName", &UIEventBindPressUp::eventName, "event raised when released");
}
void UIEventBindPressUp::OnCreate() {
  UIEventBind::OnCreate();
  selectable_ = GetSceneObject()->GetComponent<Selectable>();
}
void UIEventBindPressUp::OnPointerUp(PointerEventData&) {
  if (!Blocked(selectable_)) Fire(clickSignal_, eventName, NoArgs());
}

void UIEventBindTouch::Describe(Fields<UIEventBindTouch>& f) {
  f.Add("downEventName", &UIEventBindTouch::downEventName,
        "event raised when the pointer goes down")
      .Add("upEventName", &UIEventBindTouch::upEventName, "event raised when the pointer goes up");
}
// No selectable is consulted here, so both touch events are raised even when a selectable on the
// object is not interactable. The base OnCreate is enough for this bind.
void UIEventBindTouch::OnPointerDown(PointerEventData&) {
  Fire(pointerDownSignal_, downEventName, NoArgs());
}
void UIEventBindTouch::OnPointerUp(PointerEventData&) {
  Fire(pointerUpSignal_, upEventName, NoArgs());
}

void UIEventBindToggle::Describe(Fields<UIEventBindToggle>& f) {
  f.Add("eventName", &UIEventBindToggle::eventName, "event raised with the toggle's new state");
}
void UIEventBindToggle::OnCreate() {
  UIEventBind::OnCreate();
  Handle<Toggle> toggle = Required<Toggle>(this);
  auto listener = ToggleEvent::Listener::Bind<&UIEventBindToggle::Changed>(this);
  // The same listener value is copied into the destroy callback below, because RemoveListener has
  // to be given what was added.
  toggle->onValueChanged.AddListener(listener);
  // The listener ends with the bind.
  AtDestroy([toggle, listener] {
    // The widget may be destroyed before the bind, so it is reached through a handle and skipped
    // once gone.
    if (Toggle* t = toggle.TryGet()) t->onValueChanged.RemoveListener(listener);
  });
}
void UIEventBindToggle::Changed(bool on) {
  // The listener stays registered while the bind is disabled, so the enabled test has to be made
  // here for each change.
  if (IsActiveAndEnabled()) Fire(valueChangedSignal_, eventName, {tolk::Variant(on)});
}

void UIEventBindSlider::Describe(Fields<UIEventBindSlider>& f) {
  f.Add("eventName", &UIEventBindSlider::eventName, "event raised with the slider's new value");
}
void UIEventBindSlider::OnCreate() {
  UIEventBind::OnCreate();
  Handle<Slider> slider = Required<Slider>(this);
  auto listener = SliderEvent::Listener::Bind<&UIEventBindSlider::Changed>(this);
  slider->onValueChanged.AddListener(listener);
  // The handle and the listener are captured by value, as both locals are gone by the time this
  // runs.
  AtDestroy([slider, listener] {
    if (Slider* s = slider.TryGet()) s->onValueChanged.RemoveListener(listener);
  });
}
void UIEventBindSlider::Changed(float v) {
  if (IsActiveAndEnabled()) Fire(valueChangedSignal_, eventName, {tolk::Variant(v)});
}

void UIEventBindDropdown::Describe(Fields<UIEventBindDropdown>& f) {
  f.Add("valueChangedEventName", &UIEventBindDropdown::valueChangedEventName,
        "event raised with the chosen index");
}
void UIEventBindDropdown::OnCreate() {
  UIEventBind::OnCreate();
  Handle<Dropdown> dropdown = Required<Dropdown>(this);
  auto listener = DropdownEvent::Listener::Bind<&UIEventBindDropdown::Changed>(this);
  dropdown->onValueChanged.AddListener(listener);
  AtDestroy([dropdown, listener] {
    if (Dropdown* d = dropdown.TryGet()) d->onValueChanged.RemoveListener(listener);
  });
}
void UIEventBindDropdown::Changed(int index) {
  // The index is sent as a double, so choosing entry 2 reaches listeners as the number 2.0.
  if (IsActiveAndEnabled())
    Fire(valueChangedSignal_, valueChangedEventName, {tolk::Variant(static_cast<double>(index))});
}

void UIEventBindInputField::Describe(Fields<UIEventBindInputField>& f) {
  f.Add("valueChangedEventName", &UIEventBindInputField::valueChangedEventName,
        "event raised with the text on every change")
      .Add("endEditEventName", &UIEventBindInputField::endEditEventName,
           "event raised with the text when editing ends");
}
void UIEventBindInputField::OnCreate() {
  UIEventBind::OnCreate();
  Handle<InputField> field = Required<InputField>(this);
  auto changed = InputFieldEvent::Listener::Bind<&UIEventBindInputField::Changed>(this);
  auto ended = InputFieldEvent::Listener::Bind<&UIEventBindInputField::Ended>(this);
  field->onValueChanged.AddListener(changed);
  field->onEndEdit.AddListener(ended);
  // One destroy callback takes off both listeners; a further listener added above must be removed
  // here too.
  AtDestroy([field, changed, ended] {
    if (InputField* f = field.TryGet()) {
      f->onValueChanged.RemoveListener(changed);
      f->onEndEdit.RemoveListener(ended);
    }
  });
}
void UIEventBindInputField::Changed(std::string text) {
  if (IsActiveAndEnabled())
    Fire(valueChangedSignal_, valueChangedEventName, {tolk::Variant(std::move(text))});
}
// Uses its own cache and event name, so either of the two events can be left out without affecting
// the other.
void UIEventBindInputField::Ended(std::string text) {
  if (IsActiveAndEnabled())
    Fire(endEditSignal_, endEditEventName, {tolk::Variant(std::move(text))});
}

void UIEventBindInputFieldKey::FocusKeyEvent::Describe(Fields<FocusKeyEvent>& f) {
  f.Add("eventName", &FocusKeyEvent::eventName,
        "event raised when the key is pressed while editing")
      .Add("keyCode", &FocusKeyEvent::keyValue, "the key, by its number");
}
void UIEventBindInputFieldKey::Describe(Fields<UIEventBindInputFieldKey>& f) {
  f.Add("keyEvents", &UIEventBindInputFieldKey::keyEvents,
        "keys that raise events while the field is focused");
}
void UIEventBindInputFieldKey::OnCreate() {
  UIEventBind::OnCreate();
  inputField_ = Required<InputField>(this);
  for (FocusKeyEvent& e : keyEvents) {
    // The authored number wins when it is set; zero leaves keyCode at whatever it already holds,
    // None by default.
    if (e.keyValue != 0) e.keyCode = static_cast<KeyCode>(e.keyValue);
    e.eventSignal = FindEvent(e.eventName);
    // Resolved once: a mis-authored entry is reported here and never fires.
    if (!e.eventSignal) Log::Warning("Can not find event: {}", e.eventName);
  }
}
void UIEventBindInputFieldKey::OnUpdate() {
  InputField* f = inputField_.TryGet();
  // Focus is tested once per update, so a handler that takes the focus away does not stop later
  // entries in the same pass.
  if (!f || !f->IsFocused()) return;
  // Several entries may name the same key, and each raises its own event. The loop goes by index
  // and reads the size afresh, and the entry is not touched after Invoke, so a handler may add
  // entries.
  for (size_t i = 0; i < keyEvents.size(); ++i) {
    FocusKeyEvent& e = keyEvents[i];
    // The signal pointer was taken in OnCreate and belongs to the table, so the table must still
    // be alive before it is used.
    if (e.eventSignal && EventTable() && Input::GetKeyUp(e.keyCode))
      e.eventSignal->Invoke(NoArgs());
  }
}

// ---- variables -----------------------------------------------------------------------------

void UIVariable::Describe(Fields<UIVariable>& f) {
  f.Add("name", &UIVariable::name, "the name the variable is found by")
      .Add("type", &UIVariable::type, kInertField)
      .Add("booleanValue", &UIVariable::booleanValue, kInertField)
      .Add("integerValue", &UIVariable::integerValue, kInertField)
      .Add("floatValue", &UIVariable::floatValue, kInertField)
      .Add("stringValue", &UIVariable::stringValue, kInertField)
      .Add("assetValue", &UIVariable::assetValue, kInertField);
}

void UIVariableTable::Describe(Fields<UIVariableTable>& f) {
  f.Add("variables", &UIVariableTable::variables_,
        "named values; kept for content, nothing binds them");
}

UIVariable* UIVariableTable::FindVariable(const std::string& name) {
  if (!lookup_) {
    // Positions are stored rather than pointers, so the map does not refer to memory that the
    // vector may move.
    lookup_ = std::make_unique<std::map<std::string, size_t, std::less<>>>();
    for (size_t i = 0; i < variables_.size(); ++i)
      if (!lookup_->emplace(variables_[i].name, i).second)
        throw ArgumentException("An item with the same key has already been added. Key: " +
                                variables_[i].name);
  }
  auto it = lookup_->find(name);
  // The range test covers a list that has become shorter since the lookup was built: a name stored
  // at index 3 gives null once only 2 variables are left. The returned pointer goes straight into
  // the vector and lasts only until that moves its elements.
  return it == lookup_->end() || it->second >= variables_.size() ? nullptr
                                                                 : &variables_[it->second];
}

}  // namespace Corvath
