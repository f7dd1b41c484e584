/*
 * Turns a JSON array into a time-ordered list of input events, waits and pauses, and plays it as
 * if a device had sent it. Parse checks each item and may expand it into several timed entries;
 * Play hands the list to the one shared player. Feed then runs each frame ahead of Input's own
 * work and pushes whatever has fallen due. Its clock is the unscaled game time since Play, plus
 * the seconds reported through Idle, minus the time spent on waits.
 */
#include "kesto/input/InputScript.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/scene/Application.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace KestoEngine {

namespace {

using Json = nlohmann::json;

// Entries before next are done; those from next on are pending, in order of time.
struct Player {
  std::vector<InputScript::Timed> items;
  size_t next = 0;
  // Unscaled time at which the script's clock read 0; moved later by each wait.
  double start = 0;
  double idle = 0;    // seconds of past pauses that no game clock counts
  double paused = 0;  // seconds of the pause going on
  int work = -1;
};

Player& P() {
  static Player p;
  return p;
}

// Does not return, so code after a failed check may rely on the value being valid. The index
// counts from 0.
[[noreturn]] void Bad(const std::string& name, size_t index, const std::string& why) {
  throw ArgumentException(name + ": input item " + std::to_string(index) + ": " + why);
}

Vector2 Point(const Json& j, const char* key, const std::string& name, size_t index) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
      !(*it)[1].is_number())
    Bad(name, index, std::string("\"") + key + "\" must be [x, y]");
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

Vector2 Xy(const Json& j, const std::string& name, size_t index) {
  if (!j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number())
    Bad(name, index, "needs numbers \"x\" and \"y\"");
  return {j["x"].get<float>(), j["y"].get<float>()};
}

// The empty wait name and pause are what mark the entry as a plain event for Feed.
void Add(std::vector<InputScript::Timed>& out, double at, InputEvent e) {
  out.push_back({at, std::move(e), {}, {}});
}

// The first key found in the order tested here decides the kind, so an item with both "touch" and
// "key" is read as a touch. Entries are appended to out, several for a click, a drag or a key
// press.
void ParseItem(const Json& j, size_t index, const std::string& name,
               std::vector<InputScript::Timed>& out) {
  if (!j.is_object()) Bad(name, index, "must be an object");
  if (!j.contains("at") || !j["at"].is_number() || j["at"].get<double>() < 0)
    Bad(name, index, "needs \"at\", seconds from the start (0 or more)");
  const double at = j["at"].get<double>();
  const int32_t finger = j.value("finger", 0);
  InputEvent e;
  e.finger = finger;
  if (j.contains("touch")) {
    const std::string what = j["touch"].is_string() ? j["touch"].get<std::string>() : "";
    if (what == "down")
      e.kind = InputEvent::Kind::TouchDown;
    else if (what == "move")
      e.kind = InputEvent::Kind::TouchMove;
    else if (what == "up")
      e.kind = InputEvent::Kind::TouchUp;
    else if (what == "cancel")
      e.kind = InputEvent::Kind::TouchCancel;
    else
      Bad(name, index, "\"touch\" is down, move, up or cancel");
    // An up or cancel may leave the position out, and the touch then ends where it was. Giving "x"
    // makes "y" required too.
    e.hasPosition = j.contains("x");
    if (e.hasPosition || e.kind == InputEvent::Kind::TouchDown ||
        e.kind == InputEvent::Kind::TouchMove)
      e.position = Xy(j, name, index);
    Add(out, at, e);
  } else if (j.contains("mouse")) {
    const std::string what = j["mouse"].is_string() ? j["mouse"].get<std::string>() : "";
    e.position = Xy(j, name, index);
    if (what == "move") {
      e.kind = InputEvent::Kind::MouseMove;
    } else if (what == "down" || what == "up") {
      e.kind = InputEvent::Kind::MouseButton;
      e.button = j.value("button", 0);
      e.down = what == "down";
    } else {
      Bad(name, index, "\"mouse\" is move, down or up");
    }
    Add(out, at, e);
  } else if (j.contains("click")) {
    e.kind = InputEvent::Kind::TouchDown;
    e.position = Point(j, "click", name, index);
    Add(out, at, e);
    // The release carries the same time as the press; Input holds it back a frame, so the click is
    // seen as a touch that begins and then ends.
    e.kind = InputEvent::Kind::TouchUp;
    Add(out, at, e);
  } else if (j.contains("drag")) {
    const Vector2 from = Point(j, "from", name, index);
    const Vector2 to = Point(j, "to", name, index);
    // A value that is not a number becomes -1 and fails the same test as a zero or negative
    // length.
    const double seconds = j["drag"].is_number() ? j["drag"].get<double>() : -1;
    if (seconds <= 0) Bad(name, index, "\"drag\" is the drag's length in seconds (above 0)");
    constexpr int kSteps = 10;
    e.kind = InputEvent::Kind::TouchDown;
    e.position = from;
    Add(out, at, e);
    // A 2 second drag at 1 from (0, 0) to (100, 0) moves to (10, 0) at 1.2, to (20, 0) at 1.4 and
    // so on, reaching (100, 0) at 3, when the finger also lifts.
    for (int s = 1; s <= kSteps; ++s) {
      const float f = float(s) / kSteps;
      e.kind = InputEvent::Kind::TouchMove;
      e.position = from + (to - from) * f;
      Add(out, at + seconds * f, e);
    }
    e.kind = InputEvent::Kind::TouchUp;
    Add(out, at + seconds, e);
  } else if (j.contains("key")) {
    const auto key = j["key"].is_string() ? KeyFromName(j["key"].get<std::string>()) : std::nullopt;
    if (!key) Bad(name, index, "\"key\" is not a key name");
    e.kind = InputEvent::Kind::Key;
    e.key = *key;
    // With "down" a single change is sent, so a key can stay held between two items.
    if (j.contains("down")) {
      e.down = j["down"].is_boolean() && j["down"].get<bool>();
      Add(out, at, e);
    } else {  // a press: down, then up
      e.down = true;
      Add(out, at, e);
      e.down = false;
      Add(out, at, e);
    }
  } else if (j.contains("text")) {
    if (!j["text"].is_string()) Bad(name, index, "\"text\" must be a string");
    e.kind = InputEvent::Kind::Text;
    e.text = j["text"].get<std::string>();
    Add(out, at, e);
  } else if (j.contains("wait")) {
    if (!j["wait"].is_string() || j["wait"].get<std::string>().empty())
      Bad(name, index, "\"wait\" is the name or path of an object");
    out.push_back({at, e, j["wait"].get<std::string>(), {}});
  } else if (j.contains("pause")) {
    if (!j["pause"].is_boolean())
      Bad(name, index, "\"pause\" is true (to the background) or false (back)");
    // The entry has a pause value even when it is false, which tells a return from the background
    // apart from no pause at all.
    out.push_back({at, e, {}, j["pause"].get<bool>()});
  } else if (j.contains("scroll")) {
    if (!j["scroll"].is_number()) Bad(name, index, "\"scroll\" must be a number");
    e.kind = InputEvent::Kind::Scroll;
    e.scroll = {0, j["scroll"].get<float>()};
    Add(out, at, e);
  } else {
    Bad(name, index, "needs one of touch, mouse, click, drag, key, text, scroll, wait, pause");
  }
}

void Feed() {
  auto& p = P();
  // With unscaled time 12, start 10, 1 second of idle and 0.5 of the current pause, the script is
  // at 3.5.
  double now = Time::UnscaledTime() + p.idle + p.paused - p.start;
  for (; p.next < p.items.size() && p.items[p.next].at <= now; ++p.next) {
    const InputScript::Timed& item = p.items[p.next];
    // Tests that a value is present, not that it is true.
    if (item.pause) {
      Application::SetPaused(*item.pause);
      continue;
    }
    if (item.waitFor.empty()) {
      Input::Push(item.event);
      continue;
    }
    // Returning without advancing next holds back every later entry too, and the same wait is
    // tried again at the next call.
    if (!SceneObject::Find(item.waitFor)) return;  // held until it shows
    // What follows keeps its distance from the wait: the clock goes back to the wait's time.
    p.start += now - item.at;
    // If a wait at 2 is met at 5, start moves by 3 and now returns to 2, so an entry at 2.5 comes
    // half a second later. Without this line it would run in the same pass.
    now = item.at;
  }
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, const std::string& name) {
  // Parsing with exceptions turned off yields a discarded value for bad text, which is reported
  // below under the script's name.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) throw ArgumentException(name + ": not JSON");
  if (!j.is_array()) throw ArgumentException(name + ": an input script is a JSON array");
  InputScript script;
  for (size_t i = 0; i < j.size(); ++i) ParseItem(j[i], i, name, script.items_);
  // The sort must be stable: a click's press and release share one time, as do a drag's last move
  // and its release, and they have to keep their order.
  std::stable_sort(script.items_.begin(), script.items_.end(),
                   [](const Timed& a, const Timed& b) { return a.at < b.at; });
  return script;
}

InputScript InputScript::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ArgumentException(path + ": cannot read the input script");
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

// Replaces any script still playing and restarts the clock, so "at" counts from this call.
void InputScript::Play(InputScript script) {
  auto& p = P();
  static bool registered = false;
  if (!registered) {
    registered = true;
    Shutdown::Register([] {
      Stop();
      P().work = -1;
    });
  }
  Input::Start();
  p.items = std::move(script.items_);
  p.next = 0;
  p.idle = p.paused = 0;
  p.start = Time::UnscaledTime();
  // Before Input applies the frame's events, so that items are seen in the frame they fall due.
  if (p.work < 0) p.work = FrameLoop::AddWork(FramePhase::Input, -2000, Feed);
}

// Takes the seconds since the previous call, not a running total. Feeding here lets the added time
// alone bring entries due, such as the "pause": false that ends the pause.
void InputScript::Idle(double seconds) {
  P().paused += seconds;
  Feed();
}

// After a 3 second pause, false keeps those 3 seconds in idle, so the script's clock does not jump
// back. True drops them, for when the unscaled time takes in the pause itself and they would count
// twice.
void InputScript::EndIdle(bool realTime) {
  auto& p = P();
  if (!realTime) p.idle += p.paused;
  p.paused = 0;
}

// Counts timed entries rather than JSON items: an unplayed click is 2 and a drag is 12.
size_t InputScript::Pending() { return P().items.size() - P().next; }

// The frame work stays in place and finds nothing to feed. Events already pushed to Input still
// take effect.
void InputScript::Stop() {
  auto& p = P();
  p.items.clear();
  p.next = 0;
}

}  // namespace KestoEngine
