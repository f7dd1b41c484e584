// What an event carries to its handlers: the base (a used flag), pointer data (where a pointer
// is, what it pressed, what it drags and where it last hit the UI), and axis data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kesto/base/maths/Vector.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/base/objects/Object.h"
#include "kesto/base/objects/Ref.h"
#include "kesto/scene/SceneObject.h"

namespace KestoEngine {

class Camera;
class EventSystem;
class BaseRaycaster;

// One UI hit: the object, the raycaster and camera that found it, and the order they sort by.
struct RaycastResult {
  Handle<SceneObject> gameObject;
  BaseRaycaster* module = nullptr;  // valid during the cast's frame
  float distance = 0;
  int index = 0;
  int depth = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
  bool overlay = false;   // drawn over every camera
  float cameraDepth = 0;  // of the event camera; overlays sort above all
  Vector3 worldPosition{0};
  Vector2 screenPosition{0};
  bool IsValid() const { return static_cast<bool>(gameObject); }
  void Clear() { *this = RaycastResult(); }
};

// What every event's data has: whether a handler used the event up, so that no later handler
// acts on it.
class AbstractEventData : public Object {
  KESTO_TYPE(AbstractEventData, Object)

 public:
  void Reset() noexcept { used_ = false; }
  void Use() noexcept { used_ = true; }
  bool Used() const noexcept { return used_; }

 protected:
  AbstractEventData() = default;

 private:
  bool used_ = false;
};

class BaseEventData : public AbstractEventData {
  KESTO_TYPE(BaseEventData, AbstractEventData)

 public:
  explicit BaseEventData(EventSystem* system) : eventSystem_(system) {}
  EventSystem* GetEventSystem() const noexcept { return eventSystem_; }

 private:
  EventSystem* eventSystem_;
};

class AxisEventData : public BaseEventData {
  KESTO_TYPE(AxisEventData, BaseEventData)

 public:
  enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };
  using BaseEventData::BaseEventData;
  Vector2 moveVector{0};
  MoveDirection moveDir = MoveDirection::None;
};

class PointerEventData : public BaseEventData {
  KESTO_TYPE(PointerEventData, BaseEventData)

 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };
  using BaseEventData::BaseEventData;

  int32_t pointerId = 0;
  // The engine touch's finger id (the mouse is finger 0).
  int32_t fingerId = 0;
  Vector2 position{0};
  Vector2 delta{0};
  Vector2 pressPosition{0};
  Vector2 scrollDelta{0};
  InputButton button = InputButton::Left;
  int clickCount = 0;
  float clickTime = 0;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  bool dragging = false;

  Handle<SceneObject> pointerEnter;
  Handle<SceneObject> pointerPress;  // the object that took the press
  Handle<SceneObject> rawPointerPress;
  Handle<SceneObject> lastPress;
  Handle<SceneObject> pointerDrag;
  std::vector<Handle<SceneObject>> hovered;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Handle<Camera> enterEventCamera;
  Handle<Camera> pressEventCamera;

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
  std::string ToString() const override;
};

}  // namespace KestoEngine
