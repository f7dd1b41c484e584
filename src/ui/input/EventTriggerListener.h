// The pointer-event relay that scripts fill: each of fourteen UI events of its widget calls the
// callbacks added for it, with the event's data. The entries authored on the event trigger it
// derives from are not run.
#pragma once

#include "kesto/base/Callback.h"
#include "kesto/events/EventTrigger.h"

namespace Corvath {

// Works as a set of pairs: an engine override on one side, a public callback field on the other,
// joined by Raise. None of the overrides calls the base class, and that is what keeps the authored
// entries from running; adding such a call would bring them back.
class EventTriggerListener : public KestoEngine::EventTrigger {
  KESTO_TYPE(EventTriggerListener, KestoEngine::EventTrigger)

 public:
  using PointerEventDelegate =
      KestoEngine::Callback<struct PointerEventDelegateTag, void(KestoEngine::PointerEventData*)>;
  using BaseEventDelegate =
      KestoEngine::Callback<struct BaseEventDelegateTag, void(KestoEngine::BaseEventData*)>;
  using AxisEventDelegate =
      KestoEngine::Callback<struct AxisEventDelegateTag, void(KestoEngine::AxisEventData*)>;

  EventTriggerListener() = default;

  // Scripts add to and remove from these fields directly. A field left empty makes its event do
  // nothing, as Raise tests it before calling.
  PointerEventDelegate BeginDragEvent;
  BaseEventDelegate CancelEvent;
  PointerEventDelegate DragEvent;
  PointerEventDelegate DropEvent;
  PointerEventDelegate EndDragEvent;
  PointerEventDelegate PointerClickEvent;
  PointerEventDelegate PointerDownEvent;
  PointerEventDelegate PointerEnterEvent;
  PointerEventDelegate PointerExitEvent;
  PointerEventDelegate PointerUpEvent;
  BaseEventDelegate SelectEvent;
  BaseEventDelegate DeselectEvent;
  BaseEventDelegate UpdateSelectedEvent;
  AxisEventDelegate MoveEvent;

  // The engine passes the data by reference and callbacks take a pointer, so a listener gets the
  // address of the caller's own object: it is not null, and what a listener changes in it the
  // caller sees.
  void OnBeginDrag(KestoEngine::PointerEventData& d) override { Raise(BeginDragEvent, &d); }
  void OnCancel(KestoEngine::BaseEventData& d) override { Raise(CancelEvent, &d); }
  void OnDrag(KestoEngine::PointerEventData& d) override { Raise(DragEvent, &d); }
  void OnDrop(KestoEngine::PointerEventData& d) override { Raise(DropEvent, &d); }
  void OnEndDrag(KestoEngine::PointerEventData& d) override { Raise(EndDragEvent, &d); }
  void OnPointerClick(KestoEngine::PointerEventData& d) override { Raise(PointerClickEvent, &d); }
  void OnPointerDown(KestoEngine::PointerEventData& d) override { Raise(PointerDownEvent, &d); }
  void OnPointerEnter(KestoEngine::PointerEventData& d) override { Raise(PointerEnterEvent, &d); }
  void OnPointerExit(KestoEngine::PointerEventData& d) override { Raise(PointerExitEvent, &d); }
  void OnPointerUp(KestoEngine::PointerEventData& d) override { Raise(PointerUpEvent, &d); }
  void OnSelect(KestoEngine::BaseEventData& d) override { Raise(SelectEvent, &d); }
  void OnDeselect(KestoEngine::BaseEventData& d) override { Raise(DeselectEvent, &d); }
  void OnUpdateSelected(KestoEngine::BaseEventData& d) override { Raise(UpdateSelectedEvent, &d); }
  void OnMove(KestoEngine::AxisEventData& d) override { Raise(MoveEvent, &d); }
  // The events the trigger does not relay do nothing here.
  void OnInitializePotentialDrag(KestoEngine::PointerEventData&) override {}
  void OnScroll(KestoEngine::PointerEventData&) override {}
  void OnSubmit(KestoEngine::BaseEventData&) override {}

  // Callbacks end with the component.
  void OnDestroy() override;

 private:
  // Calls a copy of the field, because a listener may change the field or destroy the component
  // while it runs, and OnDestroy empties the fields. Being static, it touches nothing of the
  // component once the copy is made. Both types are deduced, so one body serves pointer, base and
  // axis events.
  template <class C, class D>
  static void Raise(const C& field, D* data) {
    C keep = field;
    if (keep) keep(data);
  }
};

}  // namespace Corvath
