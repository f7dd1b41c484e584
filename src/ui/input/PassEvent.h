// Pass-through relays: an overlay that takes an event hands it on to what lies beneath it, so it
// does not swallow it. The cast under the pointer is repeated and the event goes to the first hit
// that is not the overlay itself, and to that object only.
#pragma once

#include <vector>

#include "kesto/events/EventHandlers.h"
#include "kesto/scene/Component.h"

namespace Corvath {

class PassEvent : public KestoEngine::ScriptComponent {
  KESTO_TYPE(PassEvent, KestoEngine::ScriptComponent)

 protected:
  PassEvent() = default;
  // Casts again and delivers with `deliver` to the first other hit. A relay asked again from
  // inside its own delivery does nothing; the guard clears even when the delivery throws.
  template <class F>
  void Pass(KestoEngine::PointerEventData& data, F&& deliver);
  // Passes the event on to the handlers of one kind (`Method` of `Handler`).
  template <class Handler, auto Method>
  void PassAs(KestoEngine::PointerEventData& data);
  // A click passed on as a submit, then (cast again) as a click.
  void PassClick(KestoEngine::PointerEventData& data);

 private:
  bool passing_ = false;
};

class PassPointerClickEvent : public PassEvent, public KestoEngine::IPointerClickHandler {
  KESTO_TYPE(PassPointerClickEvent, PassEvent)
 public:
  // Passes a submit, then (cast again) a click: a button below does both.
  void OnPointerClick(KestoEngine::PointerEventData& data) override;
};

class PassPointerDownEvent : public PassEvent, public KestoEngine::IPointerDownHandler {
  KESTO_TYPE(PassPointerDownEvent, PassEvent)
 public:
  void OnPointerDown(KestoEngine::PointerEventData& data) override;
};

class PassPointerUpEvent : public PassEvent, public KestoEngine::IPointerUpHandler {
  KESTO_TYPE(PassPointerUpEvent, PassEvent)
 public:
  void OnPointerUp(KestoEngine::PointerEventData& data) override;
};

class PassDragEvent : public PassEvent,
                      public KestoEngine::IInitializePotentialDragHandler,
                      public KestoEngine::IBeginDragHandler,
                      public KestoEngine::IDragHandler,
                      public KestoEngine::IEndDragHandler {
  KESTO_TYPE(PassDragEvent, PassEvent)
 public:
  void OnInitializePotentialDrag(KestoEngine::PointerEventData& data) override;
  void OnBeginDrag(KestoEngine::PointerEventData& data) override;
  void OnDrag(KestoEngine::PointerEventData& data) override;
  void OnEndDrag(KestoEngine::PointerEventData& data) override;
};

// A click passed on as a submit and a click, like PassPointerClickEvent, and guarded the same
// way: two stacked ones would otherwise hand the click to each other without end.
class PenetratEvent : public PassEvent, public KestoEngine::IPointerClickHandler {
  KESTO_TYPE(PenetratEvent, PassEvent)
 public:
  void OnPointerClick(KestoEngine::PointerEventData& data) override;
};

}  // namespace Corvath
