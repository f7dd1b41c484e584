// The input of one frame: keys, mouse buttons and position, scrolling, text and touches.
// Devices (the window, an input script) push events at any time; they take effect together at
// the start of the next frame, in the order pushed, so every reader in a frame sees the same
// state. A touch that begins and ends between two frames is still seen: it begins in one
// frame and ends in the next. Positions are in screen pixels, from the bottom left.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/base/maths/Vector.h"
#include "kesto/input/KeyCode.h"

namespace KestoEngine {

enum class TouchPhase : int32_t { Began, Moved, Stationary, Ended, Canceled };

struct TouchPoint {
  int32_t fingerId = 0;
  Vector2 position{0};
  Vector2 deltaPosition{0};  // since the last frame
  float deltaTime = 0;       // seconds since the touch last changed
  int32_t tapCount = 1;      // quick taps in one place count up
  TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
  enum class Kind : uint8_t {
    TouchDown,    // finger, position
    TouchMove,    // finger, position
    TouchUp,      // finger (position when known)
    TouchCancel,  // finger
    MouseMove,    // position
    MouseButton,  // button (0 left, 1 right, 2 middle), down, position
    Scroll,       // scroll (lines; y up)
    Key,          // key, down
    Text,         // text (UTF-8)
  };
  Kind kind = Kind::MouseMove;
  int32_t finger = 0;
  int32_t button = 0;
  bool down = false;
  bool hasPosition = true;
  Vector2 position{0};
  Vector2 scroll{0};
  KeyCode key = KeyCode::None;
  std::string text;
};

// A pointer as the UI sees it: a touch, or the mouse as finger 0 while no touch is 0.
struct Pointer {
  int32_t id = 0;
  Vector2 position{0};
  Vector2 delta{0};
  TouchPhase phase = TouchPhase::Began;
  bool isMouse = false;
  int32_t button = 0;
};

class Input {
 public:
  // Joins the frame loop (devices call this when they open; pushing does it too).
  static void Start();
  static void Push(InputEvent event);
  // Applies the pushed events (the frame loop's input phase runs this first).
  static void BeginFrame();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // By name; an unknown name throws ArgumentException("Input Key named: NAME is unknown").
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);

  // Buttons 0 (left) to 2 (middle); others are never pressed.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 MousePosition();

  // "Horizontal" and "Vertical" (arrow keys and WASD: -1, 0 or 1), "Mouse X" and "Mouse Y"
  // (the mouse's movement this frame, a tenth of a unit a pixel), "Mouse ScrollWheel".
  // An unknown axis throws ArgumentException("Input Axis NAME is not setup.").
  static float GetAxis(std::string_view name);

  static int TouchCount();
  // Throws ArgumentOutOfRangeException for an index outside [0, TouchCount()).
  static TouchPoint GetTouch(int index);
  static std::span<const TouchPoint> Touches();
  // Touches, then the mouse as pointer 0 while a button is held or was let go this frame (and
  // no touch is finger 0).
  static std::span<const Pointer> Pointers();
  // Text typed since the last frame.
  static const std::string& InputString();

  // Forgets everything (engine shutdown).
  static void Reset();
};

}  // namespace KestoEngine
