/*
 * Turns the frame's pointers and keys into calls on the handler interfaces of scene objects. One
 * piece of frame work, added by Install, runs Process on the current system; it serves the
 * selected object first, then takes each pointer through raycast, press, move, drag and release.
 * What must last between frames, such as the pressed, dragged and hovered objects, sits in one
 * PointerEventData per pointer id in pointers_. Handlers may change that state or destroy objects,
 * so several steps read the handles again after a call.
 */
#include "kesto/events/EventSystem.h"

#include <algorithm>

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/events/EventHandlers.h"
#include "kesto/events/GraphicRaycaster.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/input/Input.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(EventSystem)
KESTO_DEFINE_TYPE(AbstractEventData)
KESTO_DEFINE_TYPE(BaseEventData)
KESTO_DEFINE_TYPE(AxisEventData)
KESTO_DEFINE_TYPE(PointerEventData)

namespace {
// Enabled systems in the order they were enabled. Current reads the last one, so when that is
// disabled the one enabled before it takes over.
std::vector<EventSystem*>& Enabled() {
  static std::vector<EventSystem*> list;
  return list;
}
// Id of the frame work, or -1 while none is added. The first call also registers a shutdown step
// that removes the work, puts the id back to -1 so that Install can add it again, and clears both
// raycast switches.
int& WorkId() {
  static int id = [] {
    Shutdown::Register([] {
      if (WorkId() >= 0) FrameLoop::RemoveWork(WorkId());
      WorkId() = -1;
      EventSystem::s_raycastIsStop = false;
      EventSystem::s_raycastIsStopInFirstTouch = false;
    });
    return -1;
  }();
  return id;
}
constexpr float kDoubleClickTime = 0.3f;  // seconds between clicks that count up
}  // namespace

// Text with bold tags for display; a handle without an object prints as "Null".
std::string PointerEventData::ToString() const {
  auto name = [](const Handle<SceneObject>& h) { return h ? h->GetName() : std::string("Null"); };
  return "<b>Position</b>: (" + std::to_string(position.x) + ", " + std::to_string(position.y) +
         ")\n<b>delta</b>: (" + std::to_string(delta.x) + ", " + std::to_string(delta.y) +
         ")\n<b>eligibleForClick</b>: " + (eligibleForClick ? "True" : "False") +
         "\n<b>pointerEnter</b>: " + name(pointerEnter) +
         "\n<b>pointerPress</b>: " + name(pointerPress) +
         "\n<b>pointerDrag</b>: " + name(pointerDrag) +
         "\n<b>Use Drag Threshold</b>: " + (useDragThreshold ? "True" : "False");
}

void EventSystem::Describe(Fields<EventSystem>& fields) {
  fields
      .Add("pixelDragThreshold", &EventSystem::pixelDragThreshold,
           "pixels a pointer moves from its press before a drag begins")
      .Add("sendNavigationEvents", &EventSystem::sendNavigationEvents,
           "Enter and Escape send submit and cancel to the selected object");
}

EventSystem* EventSystem::Current() { return Enabled().empty() ? nullptr : Enabled().back(); }

void EventSystem::SetRaycastIsStop(bool stop) {
  Log::Error("[EventSystem] SetRaycastIsStop {}", stop ? "True" : "False");
  s_raycastIsStop = stop;
}

void EventSystem::SetRycastIsStopInFirstTouch(bool stop) { s_raycastIsStopInFirstTouch = stop; }

// Does nothing while the work is present, so each OnEnable can call it. All systems share the one
// work, which looks up Current anew each frame; enabling a second system therefore doesn't process
// the pointers twice.
void EventSystem::Install() {
  if (WorkId() >= 0) return;
  Input::Start();
  // After the input phase's own work (the frame's input state), before the updates.
  WorkId() = FrameLoop::AddWork(FramePhase::Input, 100, [] {
    if (EventSystem* es = Current()) es->Process();
  });
}

void EventSystem::OnEnable() {
  Enabled().push_back(this);
  Install();
}

// Expects that OnEnable has added this system, since the search result is erased unchecked. The
// pointer records go without exit, up or end-drag events; the selection is kept.
void EventSystem::OnDisable() {
  auto& l = Enabled();
  l.erase(std::find(l.begin(), l.end(), this));
  pointers_.clear();
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) {
  out.clear();
  // With a switch on, out stays empty and ProcessPointer carries on without a hit: hovered objects
  // get their exit, and a held press still gets its pointer up but no click.
  if (s_raycastIsStop) return;
  if (s_raycastIsStopInFirstTouch && data.fingerId == 0) return;
  const auto& casters = BaseRaycaster::All();
  for (size_t i = 0; i < casters.size(); ++i)
    if (casters[i]->IsActiveAndEnabled()) casters[i]->Raycast(data, out);
  // Numbered before the sort, so hits equal in all else stay in the order the raycasters gave
  // them.
  for (size_t i = 0; i < out.size(); ++i) out[i].index = static_cast<int>(i);
  // Overlay hits come first, then higher camera depth, sorting layer and sorting order. Graphic
  // depth counts only between hits of the same raycaster; after that the nearer hit wins. With the
  // rest equal, order 5 at depth 1 comes before order 2 at depth 40.
  std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
    if (a.overlay != b.overlay) return a.overlay;
    if (!a.overlay && a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.module == b.module && a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
  });
}

// Selecting the object already selected sends nothing. selected_ changes between the two events,
// so OnDeselect still sees the old object in CurrentSelected and OnSelect sees the new one.
void EventSystem::SetSelectedGameObject(SceneObject* selected, BaseEventData* data) {
  if (selecting_) return;  // a select handler selecting again
  if (selected == selected_.TryGet()) return;
  selecting_ = true;
  // Clears the flag on every way out, an exception included; left set, it would block all later
  // selections.
  struct Done {
    bool& f;
    ~Done() { f = false; }
  } done{selecting_};
  // Keeps event data made here alive until both handlers have run.
  Ref<BaseEventData> own;
  if (!data) {
    own = MakeRef<BaseEventData>(this);
    data = own.get();
  }
  if (SceneObject* old = selected_.TryGet())
    ExecuteEvents::Execute<IDeselectHandler>(
        old, *data, [](IDeselectHandler& h, BaseEventData& d) { h.OnDeselect(d); });
  selected_ = selected;
  if (selected)
    ExecuteEvents::Execute<ISelectHandler>(
        selected, *data, [](ISelectHandler& h, BaseEventData& d) { h.OnSelect(d); });
}

// A negative id asks about all pointers. The answer is the hover state left by the latest
// HandleEnterExit, not a new raycast.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  for (const auto& [id, data] : pointers_)
    if ((pointerId < 0 || id == pointerId) && data->pointerEnter) return true;
  return false;
}

void EventSystem::Process() {
  // A handler may drop the last other reference to this system while the loop still uses its
  // members.
  Ref<EventSystem> keep(this);
  if (SceneObject* s = selected_.TryGet()) {
    Ref<BaseEventData> data = MakeRef<BaseEventData>(this);
    ExecuteEvents::Execute<IUpdateSelectedHandler>(
        s, *data, [](IUpdateSelectedHandler& h, BaseEventData& d) { h.OnUpdateSelected(d); });
  }
  // Runs before the pointers, so Enter and Escape go to the object selected before this frame's
  // presses.
  ProcessKeys();
  seen_.clear();
  for (const Pointer& p : Input::Pointers()) {
    seen_.push_back(p.id);
    Ref<PointerEventData>& slot = pointers_[p.id];
    if (!slot) slot = MakeRef<PointerEventData>(this);
    // A reference of its own: a handler that disables this system clears pointers_, which would
    // otherwise free the data in use.
    Ref<PointerEventData> data = slot;
    data->Reset();
    data->pointerId = p.id;
    data->fingerId = p.id;
    // Clamped to the range 0 to 2 before the cast; a button number of 5 becomes 2.
    data->button = static_cast<PointerEventData::InputButton>(std::clamp(p.button, 0, 2));
    // Must come before the position is overwritten. From (100, 50) to (104, 47) the delta is (4,
    // -3); a pointer that has just begun has no earlier position to measure from, so it gets zero.
    data->delta = p.phase == TouchPhase::Began ? Vector2(0) : p.position - data->position;
    data->position = p.position;
    bool pressed = p.phase == TouchPhase::Began;
    bool released = p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled;
    ProcessPointer(*data, pressed, released);
    if (released) {
      // The record is erased next, so this is the last chance to send exits to what the pointer
      // was over. If the same id is reported again, a new record enters the objects afresh.
      HandleEnterExit(*data, nullptr);
      pointers_.erase(p.id);
    }
  }
  // Pointers that went away without an end (a mouse leaving): let go of what they held.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (std::find(seen_.begin(), seen_.end(), it->first) == seen_.end() &&
        it->second->pointerPress) {
      Ref<PointerEventData> data = it->second;
      // Without a hit, the pressed object gets its pointer up and a running drag its end, but
      // there is no click or drop.
      ProcessRelease(*data, nullptr);
      HandleEnterExit(*data, nullptr);
      it = pointers_.erase(it);
    } else {
      ++it;
    }
  }
}

// Return and keypad Enter in the same frame give one submit. If Escape goes down too, cancel
// follows on the same object with the same data.
void EventSystem::ProcessKeys() {
  SceneObject* s = selected_.TryGet();
  if (!s || !sendNavigationEvents) return;
  Ref<BaseEventData> data = MakeRef<BaseEventData>(this);
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter))
    ExecuteEvents::Execute<ISubmitHandler>(
        s, *data, [](ISubmitHandler& h, BaseEventData& d) { h.OnSubmit(d); });
  if (Input::GetKeyDown(KeyCode::Escape))
    ExecuteEvents::Execute<ICancelHandler>(
        s, *data, [](ICancelHandler& h, BaseEventData& d) { h.OnCancel(d); });
}

// The order matters: the press sets the targets that the drag reads, and the release comes last so
// that the frame's final movement still reaches the drag.
void EventSystem::ProcessPointer(PointerEventData& data, bool pressed, bool released) {
  RaycastAll(data, hits_);
  data.pointerCurrentRaycast = hits_.empty() ? RaycastResult() : hits_.front();
  SceneObject* hit = data.pointerCurrentRaycast.gameObject.TryGet();
  if (pressed) ProcessPress(data, hit);
  ProcessMove(data, hit);
  ProcessDrag(data);
  if (released) ProcessRelease(data, hit);
}

void EventSystem::HandleEnterExit(PointerEventData& data, SceneObject* hit) {
  SceneObject* old = data.pointerEnter.TryGet();
  if (old == hit) return;
  // Exit what is left, up to the common parent; enter what is new below it.
  SceneObject* common = nullptr;
  // Finds the nearest object that is on both parent chains. Moving from a button's label to its
  // icon makes the button common, so only the label exits and only the icon enters. When either
  // side is null there is no common object and the whole other chain is told.
  for (SceneObject* a = old; a && !common; a = a->GetParent())
    for (SceneObject* b = hit; b; b = b->GetParent())
      if (a == b) {
        common = a;
        break;
      }
  // Exits run from the innermost object outwards.
  for (SceneObject* a = old; a && a != common; a = a->GetParent()) {
    ExecuteEvents::Execute<IPointerExitHandler>(
        a, data, [](IPointerExitHandler& h, PointerEventData& d) { h.OnPointerExit(d); });
    auto& hv = data.hovered;
    hv.erase(std::remove(hv.begin(), hv.end(), Handle<SceneObject>(a)), hv.end());
  }
  data.pointerEnter = hit;
  // Enters also start at the hit and go outwards, with pointerEnter already set to the new object.
  for (SceneObject* b = hit; b && b != common; b = b->GetParent()) {
    ExecuteEvents::Execute<IPointerEnterHandler>(
        b, data, [](IPointerEnterHandler& h, PointerEventData& d) { h.OnPointerEnter(d); });
    data.hovered.push_back(b);
  }
}

void EventSystem::ProcessPress(PointerEventData& data, SceneObject* hit) {
  data.eligibleForClick = true;
  data.delta = Vector2(0);
  data.dragging = false;
  // Set before OnInitializePotentialDrag is sent below, so that handler can turn it off and let
  // the drag begin at the first movement.
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  // Enter is sent before down; ProcessMove later in the frame then finds the hover unchanged.
  HandleEnterExit(data, hit);
  // Selection moves to what is pressed (or away, onto nothing).
  SceneObject* selectable = hit;
  // This step only drops the old selection; it doesn't select what was pressed. The selection
  // stays when the nearest ISelectHandler, from the hit up, is the selected object itself.
  if (SceneObject* s = selected_.TryGet();
      s && s != ExecuteEvents::GetEventHandler<ISelectHandler>(hit))
    SetSelectedGameObject(nullptr, &data);
  (void)selectable;
  SceneObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      hit, data, [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); });
  // An object that takes clicks but not pointer down must still become the press, or the release
  // would find nothing to click.
  if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  float now = static_cast<float>(Time::UnscaledTime());
  if (press && press == data.lastPress.TryGet() && now - data.clickTime < kDoubleClickTime)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;
  data.pointerPress = press;
  data.rawPointerPress = hit;
  data.pressEventCamera = data.pointerCurrentRaycast.module
                              ? data.pointerCurrentRaycast.module->EventCamera()
                              : nullptr;
  // Looked up apart from the press, so the two can differ: on a button inside a scrolling list,
  // the button is pressed and the list is the drag target.
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
  if (SceneObject* drag = data.pointerDrag.TryGet())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, data, [](IInitializePotentialDragHandler& h, PointerEventData& d) {
          h.OnInitializePotentialDrag(d);
        });
}

void EventSystem::ProcessMove(PointerEventData& data, SceneObject* hit) {
  HandleEnterExit(data, hit);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  SceneObject* drag = data.pointerDrag.TryGet();
  if (!drag || !data.IsPointerMoving()) return;
  if (!data.dragging) {
    Vector2 moved = data.position - data.pressPosition;
    float t = static_cast<float>(pixelDragThreshold);
    // Compares squares to avoid a root. With the default 10, a move of (6, 7) gives 85, below 100,
    // and waits; (6, 8) gives 100 and begins the drag.
    if (data.useDragThreshold && moved.x * moved.x + moved.y * moved.y < t * t) return;
    ExecuteEvents::Execute<IBeginDragHandler>(
        drag, data, [](IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
    data.dragging = true;
  }
  // A drag lets go of the press: the pointer up after it is no click.
  if (SceneObject* press = data.pointerPress.TryGet(); press && press != drag) {
    // Happens only when press and drag are different objects. An object that takes both keeps its
    // press and can still be clicked on release.
    ExecuteEvents::Execute<IPointerUpHandler>(
        press, data, [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  // Read again, because the handlers above may have ended the drag or destroyed its object.
  if (SceneObject* d = data.pointerDrag.TryGet())
    ExecuteEvents::Execute<IDragHandler>(d, data,
                                         [](IDragHandler& h, PointerEventData& e) { h.OnDrag(e); });
}

// Events go out in a fixed order: pointer up, then click or drop, then end drag, so a drop handler
// still finds pointerDrag set.
void EventSystem::ProcessRelease(PointerEventData& data, SceneObject* hit) {
  if (SceneObject* press = data.pointerPress.TryGet())
    ExecuteEvents::Execute<IPointerUpHandler>(
        press, data, [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
  SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  SceneObject* press = data.pointerPress.TryGet();
  // A click needs the release to resolve to the same object as the press; a drop is tried only
  // when there was no click.
  if (press && press == clickHandler && data.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(
        press, data, [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
  else if (data.dragging && hit)
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(
        hit, data, [](IDropHandler& h, PointerEventData& d) { h.OnDrop(d); });
  data.eligibleForClick = false;
  data.lastPress = data.pointerPress;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  // dragging is set only after OnBeginDrag was sent, so a press that never passed the threshold
  // gets no end event.
  if (SceneObject* drag = data.pointerDrag.TryGet(); drag && data.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(
        drag, data, [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
  data.dragging = false;
  data.pointerDrag = nullptr;
}

}  // namespace KestoEngine
