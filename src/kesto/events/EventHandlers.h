// The events a UI component can take, one interface each, and their delivery: an event goes to
// the first object, from the target up through its parents, that has an enabled component
// taking it, and every enabled component of that object that takes it is called.
#pragma once

#include "kesto/events/EventData.h"

namespace KestoEngine {

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};

#define KESTO_EVENT_HANDLER(Name, Method, Data)     \
  class Name : public virtual IEventSystemHandler { \
   public:                                          \
    virtual void Method(Data& eventData) = 0;       \
  };

KESTO_EVENT_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData)
KESTO_EVENT_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData)
KESTO_EVENT_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData)
KESTO_EVENT_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData)
KESTO_EVENT_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData)
KESTO_EVENT_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
KESTO_EVENT_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData)
KESTO_EVENT_HANDLER(IDragHandler, OnDrag, PointerEventData)
KESTO_EVENT_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData)
KESTO_EVENT_HANDLER(IDropHandler, OnDrop, PointerEventData)
KESTO_EVENT_HANDLER(IScrollHandler, OnScroll, PointerEventData)
KESTO_EVENT_HANDLER(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData)
KESTO_EVENT_HANDLER(ISelectHandler, OnSelect, BaseEventData)
KESTO_EVENT_HANDLER(IDeselectHandler, OnDeselect, BaseEventData)
KESTO_EVENT_HANDLER(IMoveHandler, OnMove, AxisEventData)
KESTO_EVENT_HANDLER(ISubmitHandler, OnSubmit, BaseEventData)
KESTO_EVENT_HANDLER(ICancelHandler, OnCancel, BaseEventData)

#undef KESTO_EVENT_HANDLER

class ExecuteEvents {
 public:
  // Calls `call` on every enabled component of `target` that is a H; true when there was one.
  template <class H, class D, class F>
  static bool Execute(SceneObject* target, D& data, F&& call);
  // Execute on the target or the first parent that takes the event; that object, or null.
  template <class H, class D, class F>
  static SceneObject* ExecuteHierarchy(SceneObject* target, D& data, F&& call);
  // The object that would take the event: the target or its first parent with a H.
  template <class H>
  static SceneObject* GetEventHandler(SceneObject* target);
  template <class H>
  static bool CanHandle(SceneObject* target);
};

template <class H>
bool ExecuteEvents::CanHandle(SceneObject* target) {
  if (!target) return false;
  for (const Ref<Component>& c : target->Components())
    if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

template <class H>
SceneObject* ExecuteEvents::GetEventHandler(SceneObject* target) {
  for (SceneObject* o = target; o; o = o->GetParent())
    if (CanHandle<H>(o)) return o;
  return nullptr;
}

template <class H, class D, class F>
bool ExecuteEvents::Execute(SceneObject* target, D& data, F&& call) {
  if (!target || target->IsDestroyed()) return false;
  Ref<SceneObject> keep(target);
  bool any = false;
  // Index loop over held references: a handler may add, remove or destroy components.
  for (size_t i = 0; i < target->Components().size(); ++i) {
    Ref<Component> c = target->Components()[i];
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<H*>(c.get())) {
      any = true;
      call(*h, data);
    }
  }
  return any;
}

template <class H, class D, class F>
SceneObject* ExecuteEvents::ExecuteHierarchy(SceneObject* target, D& data, F&& call) {
  SceneObject* handler = GetEventHandler<H>(target);
  if (handler) Execute<H>(handler, data, call);
  return handler;
}

}  // namespace KestoEngine
