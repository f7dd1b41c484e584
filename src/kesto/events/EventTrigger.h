// An event trigger: every UI event its object receives runs the authored entries of that event's
// kind. Classes that derive from it take the events themselves.
#pragma once

#include <vector>

#include "kesto/base/AuthoredEvent.h"
#include "kesto/canvas/UIBehaviour.h"
#include "kesto/events/EventHandlers.h"

namespace KestoEngine {

// The names table at the end of the file repeats these numbers by hand, so a new kind must be
// added in both places and needs a handler method that runs it.
enum class EventTriggerType {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Drop = 6,
  Scroll = 7,
  UpdateSelected = 8,
  Select = 9,
  Deselect = 10,
  Move = 11,
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
  Submit = 15,
  Cancel = 16
};

// Implements all the handler interfaces, so while enabled it counts as taking every event, even
// those without an entry. Events that look for a handler up the parents therefore stop here: a
// trigger with only a PointerClick entry, placed inside a scrolling list, becomes the drag target
// in place of the list. Enter and exit still reach the parents, as they are sent to each object on
// the chain.
class EventTrigger : public UIBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
  KESTO_TYPE(EventTrigger, UIBehaviour)

 public:
  // One authored pairing of an event kind with the listeners it calls; a new entry listens for
  // clicks until told otherwise.
  struct Entry {
    static constexpr const char* kRecordName = "EventTrigger.Entry";
    EventTriggerType eventID = EventTriggerType::PointerClick;
    AuthoredEvent callback;
    static void Describe(Fields<Entry>& fields);
  };

  EventTrigger() = default;
  static void Describe(Fields<EventTrigger>& fields);
  // Order matters: matching entries run from first to last.
  std::vector<Entry> triggers;

  // This and the methods below pass on only the kind; the event data isn't handed to the
  // callbacks. A derived class that needs the position or button overrides the method.
  void OnPointerEnter(PointerEventData&) override { Run(EventTriggerType::PointerEnter); }
  void OnPointerExit(PointerEventData&) override { Run(EventTriggerType::PointerExit); }
  void OnPointerDown(PointerEventData&) override { Run(EventTriggerType::PointerDown); }
  void OnPointerUp(PointerEventData&) override { Run(EventTriggerType::PointerUp); }
  void OnPointerClick(PointerEventData&) override { Run(EventTriggerType::PointerClick); }
  // Sent at the press, before it is known whether a drag will follow.
  void OnInitializePotentialDrag(PointerEventData&) override {
    Run(EventTriggerType::InitializePotentialDrag);
  }
  void OnBeginDrag(PointerEventData&) override { Run(EventTriggerType::BeginDrag); }
  void OnDrag(PointerEventData&) override { Run(EventTriggerType::Drag); }
  void OnEndDrag(PointerEventData&) override { Run(EventTriggerType::EndDrag); }
  void OnDrop(PointerEventData&) override { Run(EventTriggerType::Drop); }
  void OnScroll(PointerEventData&) override { Run(EventTriggerType::Scroll); }
  // Runs once a frame while the object is selected, so its callbacks should be cheap.
  void OnUpdateSelected(BaseEventData&) override { Run(EventTriggerType::UpdateSelected); }
  void OnSelect(BaseEventData&) override { Run(EventTriggerType::Select); }
  void OnDeselect(BaseEventData&) override { Run(EventTriggerType::Deselect); }
  void OnMove(AxisEventData&) override { Run(EventTriggerType::Move); }
  void OnSubmit(BaseEventData&) override { Run(EventTriggerType::Submit); }
  void OnCancel(BaseEventData&) override { Run(EventTriggerType::Cancel); }

 protected:
  // Open to derived classes: an override that still wants the authored entries to fire calls this
  // or the base method.
  void Run(EventTriggerType type);
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::EventTriggerType, {"PointerEnter", 0}, {"PointerExit", 1},
                 {"PointerDown", 2}, {"PointerUp", 3}, {"PointerClick", 4}, {"Drag", 5},
                 {"Drop", 6}, {"Scroll", 7}, {"UpdateSelected", 8}, {"Select", 9}, {"Deselect", 10},
                 {"Move", 11}, {"InitializePotentialDrag", 12}, {"BeginDrag", 13}, {"EndDrag", 14},
                 {"Submit", 15}, {"Cancel", 16})
