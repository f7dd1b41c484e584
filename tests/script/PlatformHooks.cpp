// Globals for the platform's test scripts: the Java double behind the JNI back end, the desktop
// back end, the platform settings, and simulated mini-game and publisher hosts that record
// what they are asked and answer as their real counterparts would.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "ScriptTestRunner.h"
#include "core/scheduler/Scheduler.h"
#include "kesto/java/DesktopJava.h"
#include "kesto/java/Java.h"
#include "kesto/scene/Application.h"
#include "platform/java/SdkScheduler.h"
#include "platform/sdk/KQSDKManagerHandler.h"
#include "platform/sdk/LocalPage.h"
#include "platform/sdk/PublisherHost.h"
#include "platform/web/MiniGameSdk.h"
#include "platform/web/WebGLChannelAgent.h"
#include "platform/web/WebGLDevice.h"
#include "platform/web/WebGLWXTouch.h"
#include "support/JavaDouble.h"
#include "tolk/state/LuaState.h"

namespace script_test {
namespace {

using RazEngine::WebGL::MiniGameSdk;
using RazEngine::WebGL::WxTouchEvent;

// One log for the whole process, built on first use. It outlives the simulated host that writes to
// it, so wx_sdk empties it for each new host.
std::string& WxLog() {
  static std::string log;
  return log;
}

std::string& PublisherLog() {
  static std::string log;
  return log;
}

// Joins lines with a newline between them and none at the end, so two calls read as
// "OnShow\nHideKeyboard" and a script can compare the whole text.
void Note(std::string& log, const std::string& line) { log += (log.empty() ? "" : "\n") + line; }

// Stands in for the mini-game SDK: calls worth checking go to WxLog, touch handlers are kept so
// that wx_touch can fire them, and storage lives in memory for as long as this object does.
class SimulatedMiniGame final : public MiniGameSdk {
 public:
  RazEngine::WebGL::WxSystemInfo info;
  RazEngine::WebGL::WxLaunchOptions launch;
  std::map<std::string, std::string> storage;
  // One slot for each kind of touch; registering a second handler replaces the first, and null
  // means nobody listens.
  TouchHandler start = nullptr, move = nullptr, end = nullptr;

  RazEngine::WebGL::WxSystemInfo GetSystemInfoSync() override {
    Note(WxLog(), "GetSystemInfoSync");
    return info;
  }
  RazEngine::WebGL::WxLaunchOptions GetLaunchOptionsSync() override { return launch; }
  void SetPreferredFramesPerSecond(int32_t fps) override {
    Note(WxLog(), "SetPreferredFramesPerSecond " + std::to_string(fps));
  }
  // Refuses every request, and does so before returning, so the caller's failure path runs in each
  // test that gets here.
  void SetKeepScreenOn(bool on, std::function<void(std::string)> fail) override {
    Note(WxLog(), std::string("SetKeepScreenOn ") + (on ? "true" : "false"));
    fail("keep-screen-on refused by the simulated host");
  }
  void OnShow(ShowHandler) override { Note(WxLog(), "OnShow"); }
  void OnTouchStart(TouchHandler h) override { start = h; }
  void OnTouchMove(TouchHandler h) override { move = h; }
  void OnTouchEnd(TouchHandler h) override { end = h; }
  // Clears the slot only when it holds this very handler; removing another one leaves the current
  // registration in place.
  void OffTouchStart(TouchHandler h) override { start = start == h ? nullptr : start; }
  void OffTouchMove(TouchHandler h) override { move = move == h ? nullptr : move; }
  void OffTouchEnd(TouchHandler h) override { end = end == h ? nullptr : end; }
  void ShowKeyboard(const std::string& text, int32_t max, const std::string& confirm) override {
    Note(WxLog(), "ShowKeyboard " + text + " " + std::to_string(max) + " " + confirm);
  }
  void HideKeyboard() override { Note(WxLog(), "HideKeyboard"); }
  void OnKeyboardConfirm(const void*, KeyboardHandler) override {}
  void OnKeyboardComplete(const void*, KeyboardHandler) override {}
  void OffKeyboardInput(const void*) override {}
  void OffKeyboardConfirm(const void*) override {}
  void OffKeyboardComplete(const void*) override {}
  // Every value is stored as text in a single map, whatever its type. Floats pass through
  // std::to_string and keep six decimals, so 0.1 is logged and stored as "0.100000". The numeric
  // getters parse that text and throw if it does not start with a number; the default is used only
  // when the key is absent.
  void StorageSetIntSync(const std::string& k, int32_t v) override { Set(k, std::to_string(v)); }
  int32_t StorageGetIntSync(const std::string& k, int32_t d) override {
    return storage.count(k) ? std::stoi(storage[k]) : d;
  }
  void StorageSetStringSync(const std::string& k, const std::string& v) override { Set(k, v); }
  std::string StorageGetStringSync(const std::string& k, const std::string& d) override {
    return storage.count(k) ? storage[k] : d;
  }
  void StorageSetFloatSync(const std::string& k, float v) override { Set(k, std::to_string(v)); }
  float StorageGetFloatSync(const std::string& k, float d) override {
    return storage.count(k) ? std::stof(storage[k]) : d;
  }
  void StorageDeleteAllSync() override { storage.clear(); }
  void StorageDeleteKeySync(const std::string& k) override { storage.erase(k); }
  bool StorageHasKeySync(const std::string& k) override { return storage.count(k) > 0; }

 private:
  // The three setters meet here, so writes show up in the log as "Storage key=value", while reads
  // and deletions leave no trace there.
  void Set(const std::string& k, const std::string& v) {
    Note(WxLog(), "Storage " + k + "=" + v);
    storage[k] = v;
  }
};

// Borrowed pointer to the newest simulated host, which MiniGameSdk owns once installed. It is null
// until wx_sdk has run, so a script must call that before wx_touch.
SimulatedMiniGame* g_wx = nullptr;

// The host page: it answers a login or logout with a navigation message, one pass later, as a
// page delivers its messages to the named object.
class SimulatedPage final : public KQSDK::PublisherHost {
 public:
  void JS_KQ_SetNavigaCallBack(const std::string& id) override {
    Note(PublisherLog(), "SetNavigaCallBack " + id);
  }
  void JS_KQ_PostFunMessage(const std::string& type, const std::string& arg,
                            const std::string& id) override {
    Note(PublisherLog(), "PostFunMessage " + type + " " + arg + (id.empty() ? "" : " #" + id));
    // Anything but "call_login" is answered as a logout. With the argument "a", a login gives the
    // result ["LoginCallBack", "from page: a"].
    const char* name = type == "call_login" ? "LoginCallBack" : "logoutCallBack";
    const std::string res = std::string("[\"") + name + "\", \"from page: " + arg + "\"]";
    std::string quoted;
    // The result is JSON carried as a string inside the JSON message, so its quotes need a
    // backslash; bare ones would end the outer string early.
    for (char c : res) quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    const std::string msg =
        "{\"callbackId\": \"navigaCallBack\", \"type\": \"complete\", \"res\": \"" + quoted + "\"}";
    // The answer must not arrive while the caller is still inside its post. The message is
    // captured by value because this function's locals are gone when the scheduler runs the
    // callback.
    Corvath::Scheduler::Delay(
        [msg] { KQSDK::KQSDKManagerHandler::Instance()->GetKQCallbackResult(msg); });
  }
  std::string JS_KQ_GetSdkConfig() override { return config; }
  std::string config = R"({"pkg": 7, "channelid": "page", "data": {"appId": "wx-1"}})";
};

// Pushes by length, so zero bytes inside the text survive, and returns the count of Lua results so
// that a binding can return this call directly.
int Str(lua_State* L, const std::string& s) {
  lua_pushlstring(L, s.data(), s.size());
  return 1;
}

// The bindings capture nothing, which is what lets them convert to plain lua_CFunction pointers.
// What they share therefore lives in statics, and the L each one uses is the state calling it, not
// the one registered with.
void Add(lua_State* L) {
  auto reg = [L](const char* name, lua_CFunction f) {
    lua_pushcfunction(L, f);
    lua_setglobal(L, name);
  };
  // java_double(): true when the JNI back end over the Java double is in use.
  reg("java_double", [](lua_State* L) -> int {
    const bool on = test_support::UseJavaDouble();
    // The scheduler is looked at only when the double is in use; otherwise the script gets false
    // and can leave out its Java checks.
    if (on) Corvath::SdkScheduler::CheckInstance();
    lua_pushboolean(L, on);
    return 1;
  });
  reg("java_calls", [](lua_State* L) -> int { return Str(L, test_support::TakeJavaCalls()); });
  reg("java_emit", [](lua_State* L) -> int {
    // A C++ exception must not travel through Lua's own frames, so it becomes a Lua error that the
    // script can catch with pcall. The "%s" keeps percent signs in the message from being read as
    // formats.
    try {
      test_support::EmitJava(luaL_checkstring(L, 1), luaL_checkstring(L, 2),
                             luaL_optstring(L, 3, ""));
    } catch (const std::exception& e) {
      return luaL_error(L, "%s", e.what());
    }
    return 0;
  });
  // java_settle(): waits until the double's own answers have been handed to the bridge.
  reg("java_settle", [](lua_State*) -> int {
    auto calls = KestoEngine::Java::FindClass("com.corvath.testing.Calls");
    KestoEngine::Java::CallStatic(*calls, "settle", {});
    return 0;
  });
  reg("desktop_java", [](lua_State*) -> int {
    KestoEngine::Java::SetBackend(std::make_unique<KestoEngine::DesktopJava>());
    Corvath::SdkScheduler::CheckInstance();
    return 0;
  });
  reg("desktop_settle", [](lua_State*) -> int {
    // The cast is unchecked, so desktop_java must have installed this back end first.
    static_cast<KestoEngine::DesktopJava&>(KestoEngine::Java::Backend()).Settle();
    return 0;
  });
  // platform_setting(platType, needSDK, useDXT, preDownload, {names})
  reg("platform_setting", [](lua_State* L) -> int {
    auto s = KestoEngine::MakeRef<RazEngine::WebGL::WebGLPlatSetting>();
    s->platType = static_cast<RazEngine::WebGL::WebGLPlatType>(luaL_checkinteger(L, 1));
    s->needSDK = lua_toboolean(L, 2);
    s->useDXT = lua_toboolean(L, 3);
    s->isUsePreDownload = lua_toboolean(L, 4);
    // The list is optional; without a table in fifth place the setting keeps its initial list.
    // Popping each name keeps the Lua stack from growing with the list.
    if (lua_istable(L, 5))
      for (int i = 1; i <= static_cast<int>(lua_objlen(L, 5)); ++i) {
        lua_rawgeti(L, 5, i);
        s->preDownLoadAbList.emplace_back(lua_tostring(L, -1));
        lua_pop(L, 1);
      }
    Corvath::WebGLChannelAgent::UsePlatSetting(s);
    return 0;
  });
  reg("no_platform_setting",
      [](lua_State*) -> int { return Corvath::WebGLChannelAgent::UsePlatSetting(nullptr), 0; });
  // wx_sdk(platform, screenWidth, screenHeight, left, top, height, benchmark, {k, v, ...})
  reg("wx_sdk", [](lua_State* L) -> int {
    auto sdk = std::make_unique<SimulatedMiniGame>();
    sdk->info.platform = luaL_checkstring(L, 1);
    sdk->info.system = sdk->info.platform + " 1.0";
    sdk->info.screenWidth = luaL_checknumber(L, 2);
    sdk->info.screenHeight = luaL_checknumber(L, 3);
    sdk->info.safeArea = {luaL_checknumber(L, 4), luaL_checknumber(L, 5), luaL_checknumber(L, 6)};
    sdk->info.benchmarkLevel = luaL_optnumber(L, 7, 0);
    if (lua_istable(L, 8))
      for (int i = 1; i + 1 <= static_cast<int>(lua_objlen(L, 8)); i += 2) {
        lua_rawgeti(L, 8, i);
        lua_rawgeti(L, 8, i + 1);
        // The key was pushed first, so it lies at -2 and its value at -1.
        sdk->launch.query.emplace_back(lua_tostring(L, -2), lua_tostring(L, -1));
        lua_pop(L, 2);
      }
    // Taken before the move below, which leaves the unique_ptr empty. The log is cleared before
    // installing too, so anything the new host is asked from then on is kept.
    g_wx = sdk.get();
    WxLog().clear();
    MiniGameSdk::Install(std::move(sdk));
    return 0;
  });
  reg("wx_calls", [](lua_State* L) -> int {
    // Copies before clearing, so each call returns what was noted since the last one.
    std::string s = WxLog();
    WxLog().clear();
    return Str(L, s);
  });
  // wx_touch("start"|"move"|"end", id, x, y): one changed touch from the SDK.
  reg("wx_touch", [](lua_State* L) -> int {
    const std::string kind = luaL_checkstring(L, 1);
    WxTouchEvent e;
    e.changedTouches.push_back({static_cast<int32_t>(luaL_checkinteger(L, 2)),
                                luaL_optnumber(L, 3, 0), luaL_optnumber(L, 4, 0)});
    // Any kind other than "start" and "move" counts as an end. The script gets false when no
    // handler is registered, which is how it can tell that listening has stopped.
    auto h = kind == "start" ? g_wx->start : kind == "move" ? g_wx->move : g_wx->end;
    lua_pushboolean(L, h != nullptr);
    if (h) h(e);
    return 1;
  });
  // safe_area(): the device layer's safe area as x, y, width, height, screen width, height.
  reg("safe_area", [](lua_State* L) -> int {
    Corvath::ScreenRect r;
    int32_t w = 0, h = 0;
    try {
      Corvath::WebGLDevice::GetScreenSafeArea(r, w, h);
    } catch (const std::exception& e) {
      return luaL_error(L, "%s", e.what());
    }
    for (double v :
         {double(r.x), double(r.y), double(r.width), double(r.height), double(w), double(h)})
      lua_pushnumber(L, v);
    return 6;
  });
  reg("wx_touch_init", [](lua_State*) -> int { return Corvath::WebGLWXTouch::Initialize(), 0; });
  reg("wx_touch_dispose", [](lua_State*) -> int { return Corvath::WebGLWXTouch::Dispose(), 0; });
  // packaged_setting(json): the data folder's settings asset, as a build packs it.
  reg("packaged_setting", [](lua_State* L) -> int {
    const auto dir = std::filesystem::temp_directory_path() / "corvath-platform-data";
    std::filesystem::create_directories(dir / "settings");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // data path points to it. The folder is the same each time and a later call overwrites the
    // file.
    std::ofstream(dir / "settings" / "WebGLPlatSetting.json") << luaL_checkstring(L, 1);
    // Only the data folder changes; the other two paths are handed back as they are.
    KestoEngine::Application::SetPaths(dir.string(),
                                       KestoEngine::Application::StreamingAssetsPath(),
                                       KestoEngine::Application::PersistentDataPath());
    return 0;
  });
  reg("publisher_page", [](lua_State*) -> int {
    // Starts the new page with an empty log; local_page leaves the old entries for publisher_calls
    // to return.
    PublisherLog().clear();
    KQSDK::PublisherHost::Install(std::make_unique<SimulatedPage>());
    return 0;
  });
  reg("local_page", [](lua_State*) -> int {
    KQSDK::PublisherHost::Install(std::make_unique<KQSDK::LocalPage>());
    return 0;
  });
  // publisher_waiting(): how many callbacks wait in the bridge's table.
  reg("publisher_waiting", [](lua_State* L) -> int {
    const auto& table = KQSDK::KQSDKManagerHandler::Instance()->Table();
    // A table that does not exist counts as no callbacks waiting.
    lua_pushinteger(L, table ? static_cast<lua_Integer>(table->size()) : 0);
    return 1;
  });
  reg("publisher_calls", [](lua_State* L) -> int {
    std::string s = PublisherLog();
    PublisherLog().clear();
    return Str(L, s);
  });
  reg("publisher_result", [](lua_State* L) -> int {
    try {
      // Hands the message over at once, unlike the simulated page, which goes through the
      // scheduler, so an error in it reaches the calling script.
      KQSDK::KQSDKManagerHandler::Instance()->GetKQCallbackResult(luaL_checkstring(L, 1));
    } catch (const std::exception& e) {
      return luaL_error(L, "%s", e.what());
    }
    return 0;
  });
  // Touches reach the joystick, which is not a script; this stands in for it.
  reg("touch_log", [](lua_State* L) -> int {
    // Both are static because the subscriptions last beyond one call: adding them again would
    // write every touch twice. The first call subscribes and returns an empty string, so a script
    // makes it before sending touches. A start of touch 3 at (12.7, 40.2) then reads "start 3
    // 12,40", the fractions being cut off.
    static std::string log;
    static bool subscribed = false;
    if (!subscribed) {
      subscribed = true;
      Corvath::WebGLWXTouch::AddTouchStart([](int32_t id, glm::vec2 p) {
        Note(log, "start " + std::to_string(id) + " " + std::to_string(int(p.x)) + "," +
                      std::to_string(int(p.y)));
      });
      Corvath::WebGLWXTouch::AddTouchDown([](int32_t id, glm::vec2 p) {
        Note(log, "down " + std::to_string(id) + " " + std::to_string(int(p.x)) + "," +
                      std::to_string(int(p.y)));
      });
      Corvath::WebGLWXTouch::AddTouchUp([](int32_t id) { Note(log, "up " + std::to_string(id)); });
    }
    std::string s = log;
    log.clear();
    return Str(L, s);
  });
}

// Constructed during static initialisation, before main, so Add is handed over without any test
// having to name it.
GlobalsRegistration registration(&Add);

}  // namespace
}  // namespace script_test
