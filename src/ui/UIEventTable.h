// The named events of a UI template, and the binds on its widgets that raise them: a screen
// script listens to "login_click" without knowing which button, toggle or field raises it.
// Each event name has one signal; binds naming the same event share it. The variable table
// beside them is an authored list of typed values by name, kept for content; nothing binds it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/AssetID.h"
#include "core/Signal.h"
#include "kesto/events/EventHandlers.h"
#include "kesto/input/KeyCode.h"
#include "kesto/scene/Component.h"

namespace KestoEngine {
class Selectable;
class Toggle;
class Slider;
class Dropdown;
class InputField;
}  // namespace KestoEngine

namespace Corvath {

class UIEventTable : public KestoEngine::ScriptComponent {
  KESTO_TYPE(UIEventTable, KestoEngine::ScriptComponent)

 public:
  UIEventTable() = default;
  static void Describe(KestoEngine::Fields<UIEventTable>& fields);

  // An empty handle (whose Dispose does nothing) when the table has no such event.
  KestoEngine::Ref<SignalHandle> ListenEvent(const std::string& eventName, SignalDelegate callback);
  void ClearEvent(const std::string& eventName);
  void ClearAllEvents();
  // Null for an empty name or one the table does not hold.
  Signal* GetEventSignal(const std::string& eventName);

 private:
  std::map<std::string, std::unique_ptr<Signal>, std::less<>>& Table();
  std::vector<std::string> events_;  // authored; released when the table is built
  std::unique_ptr<std::map<std::string, std::unique_ptr<Signal>, std::less<>>> table_;
  // The handles given out for each event: a clear ends them, so that disposing one later does
  // nothing.
  std::map<std::string, std::vector<KestoEngine::Ref<SignalHandle>>, std::less<>> handles_;
};

// The base of the binds: finds its table and the signals it raises.
class UIEventBind : public KestoEngine::ScriptComponent {
  KESTO_TYPE(UIEventBind, KestoEngine::ScriptComponent)

 public:
  static void Describe(KestoEngine::Fields<UIEventBind>& fields);
  UIEventTable* EventTable() const { return table_.TryGet(); }
  // Null without a table, else the table's signal of that name.
  Signal* FindEvent(const std::string& name);
  // The authored table, else the first one on this object or a parent, inactive ones too.
  void RefreshEventTable();
  void OnCreate() override;

 protected:
  UIEventBind() = default;
  // Raises the named event through the cached signal, resolving it (a miss is not cached).
  void Fire(Signal*& cache, const std::string& name, const SignalArgs& args);
  KestoEngine::Handle<UIEventTable> eventTable;

 private:
  KestoEngine::Handle<UIEventTable> table_;
};

// Click, press and release: nothing fires while a selectable on the object has its own
// interactable flag off.
class UIEventBindClick : public UIEventBind, public KestoEngine::IPointerClickHandler {
  KESTO_TYPE(UIEventBindClick, UIEventBind)
 public:
  static void Describe(KestoEngine::Fields<UIEventBindClick>& fields);
  std::string eventName;
  void OnCreate() override;
  void OnPointerClick(KestoEngine::PointerEventData& data) override;

 private:
  KestoEngine::Handle<KestoEngine::Selectable> selectable_;
  Signal* clickSignal_ = nullptr;
};

class UIEventBindPressDown : public UIEventBind, public KestoEngine::IPointerDownHandler {
  KESTO_TYPE(UIEventBindPressDown, UIEventBind)
 public:
  static void Describe(KestoEngine::Fields<UIEventBindPressDown>& fields);
  std::string eventName;
  void OnCreate() override;
  void OnPointerDown(KestoEngine::PointerEventData& data) override;

 private:
  KestoEngine::Handle<KestoEngine::Selectable> selectable_;
  Signal* clickSignal_ = nullptr;
};

class UIEventBindPressUp : public UIEventBind, public KestoEngine::IPointerUpHandler {
  KESTO_TYPE(UIEventBindPressUp, UIEventBind)
 public:
  static void Describe(KestoEngine::Fields<UIEventBindPressUp>& fields);
  std::string eventName;
  void OnCreate() override;
  void OnPointerUp(KestoEngine::PointerEventData& data) override;

 private:
  KestoEngine::Handle<KestoEngine::Selectable> selectable_;
  Signal* clickSignal_ = nullptr;
};

class UIEventBindTouch : public UIEventBind,
                         public KestoEngine::IPointerDownHandler,
                         public KestoEngine::IPointerUpHandler {
  KESTO_TYPE(UIEventBindTouch, UIEventBind)
 public:
  static void Describe(KestoEngine::Fields<UIEventBindTouch>& fields);
  std::string downEventName, upEventName;
  void OnPointerDown(KestoEngine::PointerEventData& data) override;
  void OnPointerUp(KestoEngine::PointerEventData& data) override;

 private:
  Signal* pointerDownSignal_ = nullptr;
  Signal* pointerUpSignal_ = nullptr;
};

// Value binds: each listens to its widget's event (a widget that must be there) and fires
// while enabled, with the new value.
class UIEventBindToggle : public UIEventBind {
  KESTO_TYPE(UIEventBindToggle, UIEventBind)
 public:
  static void Describe(KestoEngine::Fields<UIEventBindToggle>& fields);
  std::string eventName;
  void OnCreate() override;
  void Changed(bool on);

 private:
  Signal* valueChangedSignal_ = nullptr;
};

class UIEventBindSlider : public UIEventBind {
  KESTO_TYPE(UIEventBindSlider, UIEventBind)
 public:
  static void Describe(KestoEngine::Fields<UIEventBindSlider>& fields);
  std::string eventName;
  void OnCreate() override;
  void Changed(float v);

 private:
  Signal* valueChangedSignal_ = nullptr;
};

class UIEventBindDropdown : public UIEventBind {
  KESTO_TYPE(UIEventBindDropdown, UIEventBind)
 public:
  static void Describe(KestoEngine::Fields<UIEventBindDropdown>& fields);
  std::string valueChangedEventName;
  void OnCreate() override;
  void Changed(int index);

 private:
  Signal* valueChangedSignal_ = nullptr;
};

class UIEventBindInputField : public UIEventBind {
  KESTO_TYPE(UIEventBindInputField, UIEventBind)
 public:
  static void Describe(KestoEngine::Fields<UIEventBindInputField>& fields);
  std::string valueChangedEventName, endEditEventName;
  void OnCreate() override;
  void Changed(std::string text);
  void Ended(std::string text);

 private:
  Signal* valueChangedSignal_ = nullptr;
  Signal* endEditSignal_ = nullptr;
};

// Fires its entries' events for keys released in a frame while the field takes typing.
class UIEventBindInputFieldKey : public UIEventBind {
  KESTO_TYPE(UIEventBindInputFieldKey, UIEventBind)
 public:
  struct FocusKeyEvent {
    static constexpr const char* kRecordName = "FocusKeyEvent";
    std::string eventName;
    KestoEngine::KeyCode keyCode = KestoEngine::KeyCode::None;
    int32_t keyValue = 0;  // authored as the key's number
    Signal* eventSignal = nullptr;
    static void Describe(KestoEngine::Fields<FocusKeyEvent>& fields);
  };
  static void Describe(KestoEngine::Fields<UIEventBindInputFieldKey>& fields);
  std::vector<FocusKeyEvent> keyEvents;
  void OnCreate() override;
  void OnUpdate() override;

 private:
  KestoEngine::Handle<KestoEngine::InputField> inputField_;
};

enum class UIVariableType : int32_t { Boolean = 0, Integer = 1, Float = 2, String = 3, Asset = 4 };

struct UIVariable {
  static constexpr const char* kRecordName = "UIVariable";
  static void Describe(KestoEngine::Fields<UIVariable>& fields);
  std::string name;
  UIVariableType type = UIVariableType::Boolean;
  bool booleanValue = false;
  int64_t integerValue = 0;
  float floatValue = 0;
  std::string stringValue;
  AssetID assetValue;
};

class UIVariableTable : public KestoEngine::ScriptComponent {
  KESTO_TYPE(UIVariableTable, KestoEngine::ScriptComponent)

 public:
  UIVariableTable() = default;
  static void Describe(KestoEngine::Fields<UIVariableTable>& fields);
  // Null when the table has no such name. The first call builds the lookup; a name authored
  // twice throws ArgumentException then.
  UIVariable* FindVariable(const std::string& name);

 private:
  std::vector<UIVariable> variables_;
  std::unique_ptr<std::map<std::string, size_t, std::less<>>> lookup_;  // name -> index
};

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::UIVariableType, {"Boolean", 0}, {"Integer", 1}, {"Float", 2},
                 {"String", 3}, {"Asset", 4})
