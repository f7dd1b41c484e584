/*
 * Answers the mini-game interface with desktop means. A frame callback turns the engine's pointers
 * into touch events and its typed text into keyboard events, and a pause listener raises the show
 * event on resume. Handlers are called from copies of their lists, so they may subscribe or
 * unsubscribe while an event runs. Storage is a map in memory, read from its file at first use and
 * written back whole after each change.
 */
#include "platform/web/DesktopMiniGame.h"

#include <sys/utsname.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "kesto/base/Log.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/input/Input.h"
#include "kesto/scene/Application.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace RazEngine::WebGL {

using KestoEngine::Input;
using Json = nlohmann::json;

namespace {

// Kernel name and release joined by a space, in the form "Linux 6.1.0".
std::string SystemText() {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release;
}

// Takes away the last UTF-8 character of `text`.
void DropLastCharacter(std::string& text) {
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text.back());
    text.pop_back();
    // Continuation bytes have the form 10xxxxxx and are removed until the lead byte has gone too.
    // For the bytes C3 A9, A9 masks to 80 and the loop goes on; C3 masks to C0 and ends it.
    if ((c & 0xc0) != 0x80) return;
  }
}

// The first `n` UTF-16 units' worth of whole characters of `text`.
std::string Limit(const std::string& text, int32_t n) {
  // A limit of 0 or less means no limit.
  if (n <= 0) return text;
  size_t i = 0;
  int32_t units = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t len = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
    // A four-byte character takes a surrogate pair in UTF-16, so it counts as 2. With n = 3, one
    // ASCII letter and two such characters are cut to the letter and the first of them: 1 + 2 = 3
    // units, 5 bytes.
    const int32_t need = len == 4 ? 2 : 1;
    if (units + need > n) break;
    units += need;
    i += len;
  }
  return text.substr(0, i);
}

}  // namespace

DesktopMiniGame::DesktopMiniGame(Options options) : options_(std::move(options)) {
  // After the input phase has applied the frame's events (Input runs at -1000).
  work_ =
      KestoEngine::FrameLoop::AddWork(KestoEngine::FramePhase::Input, -900, [this] { Frame(); });
  // Only the return from a pause raises the event; going into one does nothing.
  pauseListener_ = KestoEngine::Application::AddPauseListener([this](bool paused) {
    if (paused) return;
    const WxShowResult shown{GetLaunchOptionsSync()};
    const auto handlers = show_;
    for (ShowHandler h : handlers) h(shown);
  });
}

// Both callbacks capture this, so they must be taken off before the object is gone.
DesktopMiniGame::~DesktopMiniGame() {
  KestoEngine::FrameLoop::RemoveWork(work_);
  KestoEngine::Application::RemovePauseListener(pauseListener_);
}

std::vector<std::pair<std::string, std::string>> DesktopMiniGame::ParseQuery(
    const std::string& text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('&', start);
    if (end == std::string::npos) end = text.size();
    const std::string pair = text.substr(start, end - start);
    if (!pair.empty()) {
      const size_t eq = pair.find('=');
      // Splits at the first "=" only, and nothing is percent-decoded: "a=1&&b=x=y&c" gives (a, 1),
      // (b, x=y) and (c, empty), the empty piece between the two "&" being skipped.
      pairs.emplace_back(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
    }
    start = end + 1;
  }
  return pairs;
}

// ---- device facts ------------------------------------------------------------------------------

WxSystemInfo DesktopMiniGame::GetSystemInfoSync() {
  WxSystemInfo info;
  info.platform = options_.platform;
  info.system = SystemText();
  const auto& screen = KestoEngine::Graphics::Device();
  info.screenWidth = screen.Width();
  info.screenHeight = screen.Height();
  // The host measures its safe area from the top left.
  if (options_.safeArea) {
    // The option counts y from the bottom. On a screen 1000 high, y = 20 and h = 900 give a top of
    // 1000 - 920 = 80.
    const auto [x, y, w, h] = *options_.safeArea;
    info.safeArea = {x, info.screenHeight - (y + h), h};
  } else {
    info.safeArea = {0, 0, info.screenHeight};
  }
  info.benchmarkLevel = -1;  // the host's value for a device it has not measured
  return info;
}

WxLaunchOptions DesktopMiniGame::GetLaunchOptionsSync() { return {options_.launchQuery}; }

void DesktopMiniGame::SetPreferredFramesPerSecond(int32_t fps) {
  // The host paces the game's frames; here that is the engine's own pacing.
  KestoEngine::Application::SetTargetFrameRate(fps);
}

void DesktopMiniGame::SetKeepScreenOn(bool keepScreenOn, std::function<void(std::string)> fail) {
  // Success is not reported; fail is called only when the device refuses and a callback was given.
  if (!KestoEngine::Graphics::Device().KeepScreenOn(keepScreenOn) && fail)
    fail("setKeepScreenOn:fail the display would not stay on");
}

void DesktopMiniGame::OnShow(ShowHandler handler) { show_.push_back(handler); }

// ---- touches
// -------------------------------------------------------------------------------------

void DesktopMiniGame::OnTouchStart(TouchHandler h) { touchStart_.push_back(h); }
void DesktopMiniGame::OnTouchMove(TouchHandler h) { touchMove_.push_back(h); }
void DesktopMiniGame::OnTouchEnd(TouchHandler h) { touchEnd_.push_back(h); }
// Removes each equal entry, so one Off call undoes several On calls with the same handler.
void DesktopMiniGame::OffTouchStart(TouchHandler h) { std::erase(touchStart_, h); }
void DesktopMiniGame::OffTouchMove(TouchHandler h) { std::erase(touchMove_, h); }
void DesktopMiniGame::OffTouchEnd(TouchHandler h) { std::erase(touchEnd_, h); }

// Touches go first, so a keyboard opened by a touch handler already takes the typing of the same
// frame.
void DesktopMiniGame::Frame() {
  Touches();
  Typing();
}

void DesktopMiniGame::Raise(std::vector<TouchHandler>& handlers, const WxTouchEvent& event) {
  // No event goes out without a touch, so a handler can count on at least one entry.
  if (event.changedTouches.empty()) return;
  const auto copy = handlers;  // a handler may unsubscribe
  for (TouchHandler h : copy) h(event);
}

// The pointers of the frame (touches, and the mouse as finger 0) as the host's touch events:
// positions in the host's client space, from the top left.
void DesktopMiniGame::Touches() {
  if (touchStart_.empty() && touchMove_.empty() && touchEnd_.empty()) return;
  const double height = KestoEngine::Graphics::Device().Height();
  WxTouchEvent start, move, end;
  for (const KestoEngine::Pointer& p : Input::Pointers()) {
    // Flips y to count from the top: at a height of 720, a pointer at y = 700 is reported at 20.
    const WxTouch t{p.id, p.position.x, height - p.position.y};
    switch (p.phase) {
      case KestoEngine::TouchPhase::Began:
        start.changedTouches.push_back(t);
        break;
      case KestoEngine::TouchPhase::Moved:
        move.changedTouches.push_back(t);
        break;
      case KestoEngine::TouchPhase::Ended:
      case KestoEngine::TouchPhase::Canceled:
        end.changedTouches.push_back(t);
        break;
      case KestoEngine::TouchPhase::Stationary:
        break;
    }
  }
  // Pointers in the same phase share one event, and starts are raised before moves and moves
  // before ends, whatever order the pointers came in.
  Raise(touchStart_, start);
  Raise(touchMove_, move);
  Raise(touchEnd_, end);
}

// ---- the keyboard ------------------------------------------------------------------------------

void DesktopMiniGame::ShowKeyboard(const std::string& defaultValue, int32_t maxLength,
                                   const std::string&) {
  keyboard_ = true;
  maxLength_ = maxLength;
  // The limit holds for the default text too, and showing the keyboard again replaces what was
  // typed before.
  typed_ = Limit(defaultValue, maxLength);
}

// Hiding raises neither confirm nor complete.
void DesktopMiniGame::HideKeyboard() { keyboard_ = false; }

// The owner is only a key for removal: it is compared, never dereferenced, and one Off call drops
// all the handlers registered under it.
void DesktopMiniGame::OnKeyboardConfirm(const void* owner, KeyboardHandler h) {
  confirm_.emplace_back(owner, std::move(h));
}
void DesktopMiniGame::OnKeyboardComplete(const void* owner, KeyboardHandler h) {
  complete_.emplace_back(owner, std::move(h));
}
void DesktopMiniGame::OffKeyboardInput(const void*) {}  // nothing here raises typing events
void DesktopMiniGame::OffKeyboardConfirm(const void* owner) {
  std::erase_if(confirm_, [owner](const auto& e) { return e.first == owner; });
}
void DesktopMiniGame::OffKeyboardComplete(const void* owner) {
  std::erase_if(complete_, [owner](const auto& e) { return e.first == owner; });
}

// While the keyboard shows, the window's typing edits its text; Return confirms it, and the
// keyboard then completes with the text and goes away.
void DesktopMiniGame::Typing() {
  if (!keyboard_) return;
  // Backspace acts before the new text is added, so a frame with both replaces the last old
  // character.
  if (Input::GetKeyDown(KestoEngine::KeyCode::Backspace)) DropLastCharacter(typed_);
  if (!Input::InputString().empty()) typed_ = Limit(typed_ + Input::InputString(), maxLength_);
  if (!Input::GetKeyDown(KestoEngine::KeyCode::Return) &&
      !Input::GetKeyDown(KestoEngine::KeyCode::KeypadEnter))
    return;
  // Cleared before the handlers run, so that one of them can show the keyboard again and it stays
  // open.
  keyboard_ = false;
  // A copy of the text, so a handler that calls ShowKeyboard does not change what the later ones
  // receive.
  const WxKeyboardResult result{typed_};
  for (const Owned* list : {&confirm_, &complete_}) {
    // Copied only when the list's turn comes: a complete handler removed by a confirm handler is
    // no longer called.
    const Owned copy = *list;
    for (const auto& [owner, handler] : copy) handler(result);
  }
}

// ---- storage ---------------------------------------------------------------------------------

std::string DesktopMiniGame::StorageFile() const {
  if (!options_.storageFile.empty()) return options_.storageFile;
  return (std::filesystem::path(KestoEngine::Application::PersistentDataPath()) /
          "minigame-storage.json")
      .string();
}

void DesktopMiniGame::Load() {
  if (loaded_) return;
  // Set before reading, so a missing or unreadable file is tried only once and the storage starts
  // empty.
  loaded_ = true;
  std::ifstream in(StorageFile());
  if (!in) return;
  // The last argument turns parse exceptions off; bad input gives a discarded value, which the
  // object test below catches.
  const Json j = Json::parse(in, nullptr, false);
  if (!j.is_object()) {
    KestoEngine::Log::Error("[minigame] {} is not a storage file; starting empty", StorageFile());
    return;
  }
  for (const auto& [key, v] : j.items()) {
    // An entry looks like "coins": ["int", "42"]. Entries of another shape are skipped, and an
    // unknown kind is read as text.
    if (!v.is_array() || v.size() != 2 || !v[0].is_string() || !v[1].is_string()) continue;
    const std::string kind = v[0].get<std::string>();
    const Stored::Kind k = kind == "int"     ? Stored::Kind::Int
                           : kind == "float" ? Stored::Kind::Float
                                             : Stored::Kind::Text;
    storage_[key] = {k, v[1].get<std::string>()};
  }
}

void DesktopMiniGame::Save() const {
  Json j = Json::object();
  for (const auto& [key, v] : storage_) {
    const char* kind = v.kind == Stored::Kind::Int     ? "int"
                       : v.kind == Stored::Kind::Float ? "float"
                                                       : "string";
    j[key] = Json::array({kind, v.text});
  }
  const std::string file = StorageFile();
  std::error_code ec;
  // The error code is not looked at here, since a folder that could not be made shows up as a
  // failed write below.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  // Writes beside the real file and renames at the end, so a failed write leaves the previous
  // storage in place.
  std::ofstream out(file + ".part", std::ios::binary | std::ios::trunc);
  out << j.dump(1);
  // Closing flushes the buffer, so the test that follows also sees errors from the last bytes.
  out.close();
  if (!out) {
    KestoEngine::Log::Error("[minigame] storage: cannot write {}", file);
    return;
  }
  std::filesystem::rename(file + ".part", file, ec);
  if (ec) KestoEngine::Log::Error("[minigame] storage: cannot write {}: {}", file, ec.message());
}

void DesktopMiniGame::Store(const std::string& key, Stored value) {
  // Needed before the change: Save writes the whole map, and without the load the other keys in
  // the file would be lost.
  Load();
  storage_[key] = std::move(value);
  Save();
}

const DesktopMiniGame::Stored* DesktopMiniGame::Find(const std::string& key, Stored::Kind kind) {
  Load();
  auto it = storage_.find(key);
  // A value of another kind counts as absent, so a key stored as an int gives the default when
  // read as a string. The pointer is into the map and holds only until that entry is erased.
  return it != storage_.end() && it->second.kind == kind ? &it->second : nullptr;
}

void DesktopMiniGame::StorageSetIntSync(const std::string& key, int32_t value) {
  Store(key, {Stored::Kind::Int, std::to_string(value)});
}
int32_t DesktopMiniGame::StorageGetIntSync(const std::string& key, int32_t defaultValue) {
  const Stored* s = Find(key, Stored::Kind::Int);
  int32_t value = defaultValue;
  // On text that is not a number from_chars leaves value alone, so the default survives.
  if (s) std::from_chars(s->text.data(), s->text.data() + s->text.size(), value);
  return value;
}
void DesktopMiniGame::StorageSetStringSync(const std::string& key, const std::string& value) {
  Store(key, {Stored::Kind::Text, value});
}
std::string DesktopMiniGame::StorageGetStringSync(const std::string& key,
                                                  const std::string& defaultValue) {
  const Stored* s = Find(key, Stored::Kind::Text);
  return s ? s->text : defaultValue;
}
void DesktopMiniGame::StorageSetFloatSync(const std::string& key, float value) {
  // The float is written with a double's digits, 0.1f as 0.10000000149011612, and reads back as
  // the same float.
  Store(key, {Stored::Kind::Float, Json(value).dump()});
}
float DesktopMiniGame::StorageGetFloatSync(const std::string& key, float defaultValue) {
  const Stored* s = Find(key, Stored::Kind::Float);
  float value = defaultValue;
  if (s) std::from_chars(s->text.data(), s->text.data() + s->text.size(), value);
  return value;
}
void DesktopMiniGame::StorageDeleteAllSync() {
  Load();
  storage_.clear();
  Save();
}
void DesktopMiniGame::StorageDeleteKeySync(const std::string& key) {
  Load();
  // An unknown key changes nothing, so the file is not rewritten.
  if (storage_.erase(key)) Save();
}
bool DesktopMiniGame::StorageHasKeySync(const std::string& key) {
  Load();
  // Looks at the key alone, so it can be true while a getter of another kind still returns its
  // default.
  return storage_.count(key) > 0;
}

}  // namespace RazEngine::WebGL
