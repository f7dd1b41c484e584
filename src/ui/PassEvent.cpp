#include "ui/PassEvent.h"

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
    if (!o || o == current) continue;
    deliver(o);
    return;
  }
}

void PassPointerClickEvent::OnPointerClick(PointerEventData& data) {
  Pass(data, [&](SceneObject* o) {
    ExecuteEvents::Execute<ISubmitHandler>(
        o, data, [](ISubmitHandler& h, PointerEventData& d) { h.OnSubmit(d); });
  });
  Pass(data, [&](SceneObject* o) {
    ExecuteEvents::Execute<IPointerClickHandler>(
        o, data, [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
  });
}

void PenetratEvent::OnPointerClick(PointerEventData& data) {
  Pass(data, [&](SceneObject* o) {
    ExecuteEvents::Execute<ISubmitHandler>(
        o, data, [](ISubmitHandler& h, PointerEventData& d) { h.OnSubmit(d); });
  });
  Pass(data, [&](SceneObject* o) {
    ExecuteEvents::Execute<IPointerClickHandler>(
        o, data, [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
  });
}

void PassPointerDownEvent::OnPointerDown(PointerEventData& data) {
  Pass(data, [&](SceneObject* o) {
    ExecuteEvents::Execute<IPointerDownHandler>(
        o, data, [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); });
  });
}

void PassPointerUpEvent::OnPointerUp(PointerEventData& data) {
  Pass(data, [&](SceneObject* o) {
    ExecuteEvents::Execute<IPointerUpHandler>(
        o, data, [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
  });
}

void PassDragEvent::OnInitializePotentialDrag(PointerEventData& data) {
  Pass(data, [&](SceneObject* o) {
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        o, data, [](IInitializePotentialDragHandler& h, PointerEventData& d) {
          h.OnInitializePotentialDrag(d);
        });
  });
}
void PassDragEvent::OnBeginDrag(PointerEventData& data) {
  Pass(data, [&](SceneObject* o) {
    ExecuteEvents::Execute<IBeginDragHandler>(
        o, data, [](IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
  });
}
void PassDragEvent::OnDrag(PointerEventData& data) {
  Pass(data, [&](SceneObject* o) {
    ExecuteEvents::Execute<IDragHandler>(o, data,
                                         [](IDragHandler& h, PointerEventData& d) { h.OnDrag(d); });
  });
}
void PassDragEvent::OnEndDrag(PointerEventData& data) {
  Pass(data, [&](SceneObject* o) {
    ExecuteEvents::Execute<IEndDragHandler>(
        o, data, [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
  });
}

}  // namespace Corvath
