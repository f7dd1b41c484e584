/*
 * Repeats the pointer's raycast and hands the event to the first live hit other than the object
 * the pointer is currently on. An override names a handler interface and method, PassAs wraps them
 * into a delivery, and Pass finds the target and runs it. The hit list is shared by all relays,
 * while the re-entry guard belongs to each component.
 */
#include "ui/input/PassEvent.h"

#include "kesto/events/EventSystem.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(PassEvent)
KESTO_DEFINE_TYPE(PassPointerClickEvent)
KESTO_DEFINE_TYPE(PassPointerDownEvent)
KESTO_DEFINE_TYPE(PassPointerUpEvent)
KESTO_DEFINE_TYPE(PassDragEvent)
KESTO_DEFINE_TYPE(PenetratEvent)

namespace {
// One list for every relay, made once.
std::vector<RaycastResult>& Results() {
  static std::vector<RaycastResult> results;
  return results;
}
}  // namespace

template <class F>
void PassEvent::Pass(PointerEventData& data, F&& deliver) {
  if (passing_) return;
  EventSystem* es = EventSystem::Current();
  if (!es) return;
  std::vector<RaycastResult>& results = Results();
  es->RaycastAll(data, results);
  passing_ = true;
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{passing_};
  SceneObject* current = data.pointerCurrentRaycast.gameObject.TryGet();
  for (const RaycastResult& r : results) {
    SceneObject* o = r.gameObject.TryGet();
    // A hit whose object is gone is skipped. The object to leave out comes from the event data;
    // when that is null, the first live hit is taken.
    if (!o || o == current) continue;
    deliver(o);
    // Leaving straight after the delivery is needed: it may reach another relay, whose own Pass
    // refills the shared list this loop is walking.
    return;
  }
}

template <class Handler, auto Method>
void PassEvent::PassAs(PointerEventData& data) {
  Pass(data, [&](SceneObject* o) {
    ExecuteEvents::Execute<Handler>(o, data,
                                    [](Handler& h, PointerEventData& d) { (h.*Method)(d); });
  });
}

void PassEvent::PassClick(PointerEventData& data) {
  // The first pass has ended and cleared its guard before the second starts. As each casts for
  // itself, a submit that hides its target sends the click to whatever is first by then.
  PassAs<ISubmitHandler, &ISubmitHandler::OnSubmit>(data);
  PassAs<IPointerClickHandler, &IPointerClickHandler::OnPointerClick>(data);
}

void PassPointerClickEvent::OnPointerClick(PointerEventData& data) { PassClick(data); }
void PenetratEvent::OnPointerClick(PointerEventData& data) { PassClick(data); }

void PassPointerDownEvent::OnPointerDown(PointerEventData& data) {
  PassAs<IPointerDownHandler, &IPointerDownHandler::OnPointerDown>(data);
}
void PassPointerUpEvent::OnPointerUp(PointerEventData& data) {
  PassAs<IPointerUpHandler, &IPointerUpHandler::OnPointerUp>(data);
}
void PassDragEvent::OnInitializePotentialDrag(PointerEventData& data) {
  PassAs<IInitializePotentialDragHandler,
         &IInitializePotentialDragHandler::OnInitializePotentialDrag>(data);
}
void PassDragEvent::OnBeginDrag(PointerEventData& data) {
  PassAs<IBeginDragHandler, &IBeginDragHandler::OnBeginDrag>(data);
}
void PassDragEvent::OnDrag(PointerEventData& data) {
  PassAs<IDragHandler, &IDragHandler::OnDrag>(data);
}
void PassDragEvent::OnEndDrag(PointerEventData& data) {
  PassAs<IEndDragHandler, &IEndDragHandler::OnEndDrag>(data);
}

}  // namespace Corvath
