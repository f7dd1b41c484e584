// The event system: once a frame, before the updates, it turns the frame's pointers (touches,
// and the mouse as finger 0) into UI events on what they hit, and keys and typed text into
// events on the selected object. Raycasts ask every enabled raycaster and sort the hits, front
// first. Two process-wide switches stop raycasts: all of them, or those of finger 0.
#pragma once

#include <map>
#include <vector>

#include "kesto/canvas/UIBehaviour.h"
#include "kesto/events/EventData.h"

namespace KestoEngine {

class EventSystem : public UIBehaviour {
  KESTO_TYPE(EventSystem, UIBehaviour)

 public:
  EventSystem() = default;
  static void Describe(Fields<EventSystem>& fields);

  // The last enabled event system; null when none.
  static EventSystem* Current();

  // While set, RaycastAll finds nothing.
  static inline bool s_raycastIsStop = false;
  // While set, RaycastAll finds nothing for pointers of finger 0.
  static inline bool s_raycastIsStopInFirstTouch = false;
  // Logs "[EventSystem] SetRaycastIsStop {0}" at error level, then sets the switch.
  static void SetRaycastIsStop(bool stop);
  static void SetRycastIsStopInFirstTouch(bool stop);

  // Pixels a pointer moves from its press before a drag begins.
  int pixelDragThreshold = 10;
  // Enter and Escape send submit and cancel to the selected object.
  bool sendNavigationEvents = true;

  // Every hit under the pointer, front first; `out` is emptied first.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out);
  SceneObject* CurrentSelected() const { return selected_.TryGet(); }
  // Deselects the old object and selects the new one (null for none).
  void SetSelectedGameObject(SceneObject* selected, BaseEventData* data = nullptr);
  bool IsPointerOverGameObject(int pointerId = -1) const;

  // The frame's work; runs in the input phase.
  void Process();
  // Adds the event systems' processing to the frame (once).
  static void Install();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ProcessPointer(PointerEventData& data, bool pressed, bool released);
  void ProcessPress(PointerEventData& data, SceneObject* hit);
  void ProcessRelease(PointerEventData& data, SceneObject* hit);
  void ProcessMove(PointerEventData& data, SceneObject* hit);
  void ProcessDrag(PointerEventData& data);
  void HandleEnterExit(PointerEventData& data, SceneObject* hit);
  void ProcessKeys();

  std::map<int, Ref<PointerEventData>> pointers_;
  std::vector<RaycastResult> hits_;
  std::vector<int> seen_;
  Handle<SceneObject> selected_;
  bool selecting_ = false;
};

}  // namespace KestoEngine
