/*
 * Collects input events from devices and turns them into one stable snapshot per frame. Push puts
 * events in a locked queue; BeginFrame, run by the frame loop, clears what lasted one frame, takes
 * the queue over, applies the events in order and then rebuilds the pointer list. When an event
 * has to wait for the next frame, it and everything behind it go back to the head of the queue.
 * The getters read the shared state without the lock, so they belong on the thread that runs
 * BeginFrame.
 */
#include "kesto/input/Input.h"

#include <algorithm>
#include <bitset>
#include <glm/geometric.hpp>
#include <mutex>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace KestoEngine {

namespace {

// Two taps count as one series when this close in time (seconds) and place (pixels).
constexpr double kTapSeconds = 0.5;
constexpr float kTapPixels = 40;

// The last touch of one finger id to end or be cancelled, kept so that Taps can tell whether the
// next touch continues its series.
struct FingerMemory {
  int32_t finger = 0;
  Vector2 position{0};
  double endedAt = -1e9;
  int32_t taps = 0;
};

struct State {
  std::mutex queueLock;  // devices may push from another thread
  std::vector<InputEvent> queue;
  // Swapped with the queue, so events are applied without holding the lock.
  std::vector<InputEvent> applying;
  // held lasts from frame to frame; down and up mark changes and are cleared by the next
  // BeginFrame. The mouse button arrays work the same way.
  std::bitset<kKeyCodeCount> held, down, up;
  bool buttons[3] = {}, buttonsDown[3] = {}, buttonsUp[3] = {};
  Vector2 mouse{0}, mouseBefore{0}, scroll{0};
  std::vector<TouchPoint> touches;
  // Runs parallel to touches: entry i belongs to touches[i], so both must grow and shrink
  // together.
  std::vector<double> touchChanged;  // real time each touch last changed
  std::vector<FingerMemory> memory;
  std::vector<Pointer> pointers;
  std::string text;
  // The frame loop's handle, or -1 while no work is added.
  int work = -1;
};

State& S() {
  static State state;
  return state;
}

// The registered flag outlives Reset while work goes back to -1, so a Start or Push after a
// shutdown joins the frame loop again without adding a second shutdown handler.
void EnsureWork() {
  auto& s = S();
  static bool registered = false;
  if (!registered) {
    registered = true;
    Shutdown::Register([] { Input::Reset(); });
  }
  if (s.work < 0)
    s.work = FrameLoop::AddWork(FramePhase::Input, -1000, [] { Input::BeginFrame(); });
}

// Gives -1 for zero and for codes past the table, so callers must test the sign before indexing
// the bitsets.
int KeyIndex(KeyCode key) {
  const int i = static_cast<int>(key);
  return i > 0 && i < kKeyCodeCount ? i : -1;
}

KeyCode Named(std::string_view name) {
  auto key = KeyFromName(name);
  if (!key) throw ArgumentException("Input Key named: " + std::string(name) + " is unknown");
  return *key;
}

// Also finds touches that ended in this frame, since they stay listed until the next BeginFrame;
// callers check the phase for that reason. The pointer is into the vector and does not outlive a
// push or erase.
TouchPoint* Find(int32_t finger) {
  for (TouchPoint& t : S().touches)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

// Both limits are inclusive. If a finger's first tap ended at 10.0 s at (100, 100), a touch at
// 10.3 s at (120, 100) is 0.3 s and 20 pixels away and returns 2; the same touch at 10.6 s returns
// 1.
int32_t Taps(int32_t finger, Vector2 at, double now) {
  for (FingerMemory& m : S().memory) {
    if (m.finger != finger) continue;
    const bool series =
        now - m.endedAt <= kTapSeconds && glm::length(at - m.position) <= kTapPixels;
    return series ? m.taps + 1 : 1;
  }
  return 1;
}

void Remember(const TouchPoint& t, double now) {
  auto& mem = S().memory;
  for (FingerMemory& m : mem) {
    if (m.finger == t.fingerId) {
      m = {t.fingerId, t.position, now, t.tapCount};
      return;
    }
  }
  mem.push_back({t.fingerId, t.position, now, t.tapCount});
}

// Applies one event; false when it must wait for the next frame (a touch that began in this
// frame cannot also end in it).
bool Apply(const InputEvent& e, double now) {
  auto& s = S();
  switch (e.kind) {
    case InputEvent::Kind::TouchDown: {
      if (TouchPoint* t = Find(e.finger)) {
        // The finger's old touch is still shown as ended this frame. Waiting until it is removed
        // keeps two entries with one finger id out of the list.
        if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
        return true;  // already down
      }
      TouchPoint t;
      t.fingerId = e.finger;
      t.position = e.position;
      t.tapCount = Taps(e.finger, e.position, now);
      t.phase = TouchPhase::Began;
      s.touches.push_back(t);
      s.touchChanged.push_back(now);
      return true;
    }
    case InputEvent::Kind::TouchMove: {
      TouchPoint* t = Find(e.finger);
      if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
      // Added up, because several moves may arrive in one frame: from x = 0 to 3 and then to 5
      // gives 3 + 2 = 5.
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      // A touch that moves in its first frame stays Began, or readers would miss its start.
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      return true;
    }
    case InputEvent::Kind::TouchUp:
    case InputEvent::Kind::TouchCancel: {
      TouchPoint* t = Find(e.finger);
      if (!t) return true;
      // By the retry, BeginFrame has turned Began into Stationary, so the release goes through
      // then.
      if (t->phase == TouchPhase::Began) return false;
      if (e.hasPosition && e.kind == InputEvent::Kind::TouchUp) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
      }
      t->phase = e.kind == InputEvent::Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      Remember(*t, now);
      return true;
    }
    case InputEvent::Kind::MouseMove:
      s.mouse = e.position;
      return true;
    case InputEvent::Kind::MouseButton: {
      if (e.hasPosition) s.mouse = e.position;
      if (e.button < 0 || e.button > 2) return true;
      const int b = e.button;
      // A press and its release in one frame: the release waits, so the press is seen.
      if (!e.down && s.buttonsDown[b]) return false;
      // Edges are raised on a change of state, so a repeated press of a held button does not count
      // as a new one.
      if (e.down && !s.buttons[b]) s.buttonsDown[b] = true;
      if (!e.down && s.buttons[b]) s.buttonsUp[b] = true;
      s.buttons[b] = e.down;
      return true;
    }
    case InputEvent::Kind::Scroll:
      s.scroll += e.scroll;
      return true;
    case InputEvent::Kind::Key: {
      const int i = KeyIndex(e.key);
      if (i < 0) return true;
      // Unlike mouse buttons, keys do not wait. A press and release in one frame set both down and
      // up and leave held false, so GetKeyDown and GetKeyUp report it while GetKey does not.
      if (e.down && !s.held[i]) s.down[i] = true;
      if (!e.down && s.held[i]) s.up[i] = true;
      s.held[i] = e.down;
      return true;
    }
    case InputEvent::Kind::Text:
      s.text += e.text;
      return true;
  }
  return true;
}

void BuildPointers() {
  auto& s = S();
  s.pointers.clear();
  bool touchZero = false;
  for (const TouchPoint& t : s.touches) {
    touchZero = touchZero || t.fingerId == 0;
    s.pointers.push_back({t.fingerId, t.position, t.deltaPosition, t.phase, false, 0});
  }
  // The mouse would also be pointer 0, so a touch with that id takes its place.
  if (touchZero) return;
  for (int b = 0; b < 3; ++b) {
    if (!s.buttons[b] && !s.buttonsUp[b]) continue;
    Pointer p;
    p.id = 0;
    p.position = s.mouse;
    p.delta = s.mouse - s.mouseBefore;
    p.isMouse = true;
    p.button = b;
    // The order decides: a press in this frame wins over a release, and both win over movement.
    p.phase = s.buttonsDown[b]        ? TouchPhase::Began
              : s.buttonsUp[b]        ? TouchPhase::Ended
              : p.delta != Vector2(0) ? TouchPhase::Moved
                                      : TouchPhase::Stationary;
    s.pointers.push_back(p);
    break;  // one mouse pointer: the lowest button held
  }
}

}  // namespace

void Input::Start() { EnsureWork(); }

void Input::Push(InputEvent event) {
  EnsureWork();
  auto& s = S();
  std::lock_guard lock(s.queueLock);
  s.queue.push_back(std::move(event));
}

void Input::BeginFrame() {
  auto& s = S();
  const double now = Time::RealtimeSinceStartup();
  // Last frame's ended touches go; the rest hold still until an event moves them.
  for (size_t i = s.touches.size(); i-- > 0;) {
    TouchPoint& t = s.touches[i];
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      // The loop runs backwards, so erasing shifts just the entries already visited.
      s.touches.erase(s.touches.begin() + static_cast<std::ptrdiff_t>(i));
      s.touchChanged.erase(s.touchChanged.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2(0);
  }
  s.down.reset();
  s.up.reset();
  for (int b = 0; b < 3; ++b) s.buttonsDown[b] = s.buttonsUp[b] = false;
  // Taken before the new events are applied, so mouse minus mouseBefore is the whole movement of
  // this frame.
  s.mouseBefore = s.mouse;
  s.scroll = Vector2(0);
  s.text.clear();
  {
    std::lock_guard lock(s.queueLock);
    s.applying.swap(s.queue);
  }
  size_t used = 0;
  while (used < s.applying.size() && Apply(s.applying[used], now)) ++used;
  if (used < s.applying.size()) {
    // What must wait goes back in front of anything pushed meanwhile.
    std::lock_guard lock(s.queueLock);
    // With A applied, B waiting, C behind it and D pushed meanwhile, the queue becomes B, C, D.
    s.queue.insert(s.queue.begin(),
                   std::make_move_iterator(s.applying.begin() + static_cast<std::ptrdiff_t>(used)),
                   std::make_move_iterator(s.applying.end()));
  }
  s.applying.clear();
  for (size_t i = 0; i < s.touches.size(); ++i) {
    if (s.touches[i].phase != TouchPhase::Stationary) {
      // A new touch gets 0, since its change time was set to now. A stationary one is skipped and
      // keeps its last value, and its time runs on until the next change.
      s.touches[i].deltaTime = static_cast<float>(now - s.touchChanged[i]);
      s.touchChanged[i] = now;
    }
  }
  // Must come last, as it copies the final phases and positions.
  BuildPointers();
}

bool Input::GetKey(KeyCode key) {
  const int i = KeyIndex(key);
  // Mouse codes are answered from the button state; the distance from Mouse0 is the button number.
  if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2)
    return GetMouseButton(static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0));
  return i >= 0 && S().held[i];
}

bool Input::GetKeyDown(KeyCode key) {
  if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2)
    return GetMouseButtonDown(static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0));
  const int i = KeyIndex(key);
  return i >= 0 && S().down[i];
}

bool Input::GetKeyUp(KeyCode key) {
  if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2)
    return GetMouseButtonUp(static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0));
  const int i = KeyIndex(key);
  return i >= 0 && S().up[i];
}

bool Input::GetKey(std::string_view name) { return GetKey(Named(name)); }
bool Input::GetKeyDown(std::string_view name) { return GetKeyDown(Named(name)); }
bool Input::GetKeyUp(std::string_view name) { return GetKeyUp(Named(name)); }

bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().buttons[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().buttonsDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().buttonsUp[b]; }
Vector3 Input::MousePosition() { return Vector3(S().mouse, 0); }

float Input::GetAxis(std::string_view name) {
  auto& s = S();
  // Opposite directions held together cancel out to 0, and two keys for the same direction still
  // give 1.
  const auto pair = [](KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    const bool neg = GetKey(neg1) || GetKey(neg2);
    const bool pos = GetKey(pos1) || GetKey(pos2);
    return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
  };
  if (name == "Horizontal")
    return pair(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
  if (name == "Vertical") return pair(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
  // Fifty pixels to the right in this frame give 5.
  if (name == "Mouse X") return (s.mouse.x - s.mouseBefore.x) * 0.1f;
  if (name == "Mouse Y") return (s.mouse.y - s.mouseBefore.y) * 0.1f;
  if (name == "Mouse ScrollWheel") return s.scroll.y * 0.1f;
  throw ArgumentException("Input Axis " + std::string(name) + " is not setup.");
}

// Includes touches that ended or were cancelled in this frame.
int Input::TouchCount() { return static_cast<int>(S().touches.size()); }

TouchPoint Input::GetTouch(int index) {
  auto& t = S().touches;
  if (index < 0 || index >= static_cast<int>(t.size()))
    throw ArgumentOutOfRangeException("Index out of bounds.");
  return t[static_cast<size_t>(index)];
}

// This span and the one from Pointers view the live vectors, so they must not be kept past the
// next BeginFrame or Reset.
std::span<const TouchPoint> Input::Touches() { return S().touches; }
std::span<const Pointer> Input::Pointers() { return S().pointers; }
const std::string& Input::InputString() { return S().text; }

// Drops queued events as well as the current state, so a release still waiting is not delivered
// later.
void Input::Reset() {
  auto& s = S();
  {
    std::lock_guard lock(s.queueLock);
    s.queue.clear();
  }
  s.applying.clear();
  s.held.reset();
  s.down.reset();
  s.up.reset();
  for (int b = 0; b < 3; ++b) s.buttons[b] = s.buttonsDown[b] = s.buttonsUp[b] = false;
  s.mouse = s.mouseBefore = s.scroll = Vector2(0);
  s.touches.clear();
  s.touchChanged.clear();
  s.memory.clear();
  s.pointers.clear();
  s.text.clear();
  s.work = -1;  // the frame loop forgets its work at shutdown
}

}  // namespace KestoEngine
