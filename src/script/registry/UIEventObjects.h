// The scripts' view of the widgets' events: an event object either belongs to a widget (and
// fails once the widget is gone) or stands alone (made with New). Adding and removing listeners
// acts on the run-time listeners only; those authored in content stay.
#pragma once

#include <memory>
#include <string>

#include "kesto/base/Exceptions.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/scene/Component.h"
#include "kesto/widgets/UIEvent.h"

namespace Corvath {

class UIEventBase : public KestoEngine::Object {
  KESTO_TYPE(UIEventBase, KestoEngine::Object)

 public:
  virtual void RemoveAllListeners() = 0;
  std::string ToString() const override { return Type().name; }

 protected:
  UIEventBase() = default;
};

// One kind of event, by its host type E.
template <class E>
class UIEventOf : public UIEventBase {
 public:
  using Listener = typename E::Listener;
  UIEventOf() : own_(std::make_shared<E>()), event_(own_.get()) {}
  UIEventOf(KestoEngine::Component* owner, E& event) : owner_(owner), event_(&event) {}

  E& Get() const {
    if (!own_ && !owner_)
      throw KestoEngine::DestroyedObjectException("the event's widget has been destroyed");
    return *event_;
  }
  void AddListener(Listener l) { Get().AddListener(std::move(l)); }
  void RemoveListener(const Listener& l) { Get().RemoveListener(l); }
  void RemoveAllListeners() override { Get().RemoveAllListeners(); }

 private:
  std::shared_ptr<E> own_;
  KestoEngine::Handle<KestoEngine::Component> owner_;
  E* event_;
};

#define CORVATH_UI_EVENT(Name, Base, E)                                   \
  class Name : public Base {                                              \
    KESTO_TYPE(Name, Base)                                                \
                                                                          \
   public:                                                                \
    Name() = default;                                                     \
    Name(KestoEngine::Component* owner, E& event) : Base(owner, event) {} \
  };

// The generic kinds, by the argument their listeners take.
CORVATH_UI_EVENT(UIEvent0, UIEventOf<KestoEngine::ButtonClickedEvent>,
                 KestoEngine::ButtonClickedEvent)
CORVATH_UI_EVENT(UIEventBool, UIEventOf<KestoEngine::ToggleEvent>, KestoEngine::ToggleEvent)
CORVATH_UI_EVENT(UIEventVector2, UIEventOf<KestoEngine::ScrollRectEvent>,
                 KestoEngine::ScrollRectEvent)
CORVATH_UI_EVENT(UIEventString, UIEventOf<KestoEngine::InputFieldEvent>,
                 KestoEngine::InputFieldEvent)
CORVATH_UI_EVENT(UIEventInt, UIEventOf<KestoEngine::DropdownEvent>, KestoEngine::DropdownEvent)
CORVATH_UI_EVENT(UIEventFloat, UIEventOf<KestoEngine::SliderEvent>, KestoEngine::SliderEvent)
// The widgets' own kinds.
CORVATH_UI_EVENT(ButtonClickedEventObject, UIEvent0, KestoEngine::ButtonClickedEvent)
CORVATH_UI_EVENT(ToggleEventObject, UIEventBool, KestoEngine::ToggleEvent)
CORVATH_UI_EVENT(ScrollRectEventObject, UIEventVector2, KestoEngine::ScrollRectEvent)
CORVATH_UI_EVENT(SubmitEventObject, UIEventString, KestoEngine::InputFieldEvent)
CORVATH_UI_EVENT(OnChangeEventObject, UIEventString, KestoEngine::InputFieldEvent)
CORVATH_UI_EVENT(SliderEventObject, UIEventFloat, KestoEngine::SliderEvent)
CORVATH_UI_EVENT(DropdownEventObject, UIEventInt, KestoEngine::DropdownEvent)

#undef CORVATH_UI_EVENT

}  // namespace Corvath
