/*
 * Stands in for the Java side of an Android app on a desktop, so that calls by class and method
 * name get an answer. The constructor fills a table of handlers keyed "class#method"; Call and
 * CallStatic go through Invoke, which finds the handler, runs it and checks the kind of its
 * result. Handlers do real work where the desktop can, as for the clipboard, web addresses and
 * package files, and elsewhere report failure. Answers meant for a listener do not come from
 * within the call: Answer runs them on threads of their own, which Settle joins. Listeners are
 * kept in shared state behind a mutex, since calls and answers may be on different threads.
 */
#include "kesto/java/DesktopJava.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "kesto/base/Log.h"
#include "kesto/base/StoredSettings.h"
#include "kesto/scene/Application.h"

// POSIX leaves this variable for the program to declare. It hands the opener started by OpenUrl
// the same environment as the game.
extern char** environ;

namespace KestoEngine {

// A desktop Java object: its class name, its public float fields, and for byte arrays, streams
// and the like, the state behind it.
class DesktopJava::Object : public JavaObject {
 public:
  explicit Object(std::string cls) : className(std::move(cls)) {}
  std::string className;
  // A field exists only if it was put here by whoever made the object; GetField and SetField throw
  // for other names rather than add them.
  std::map<std::string, float> floatFields;
  std::vector<uint8_t> bytes;  // a byte[], or the unread rest of an input stream
  // Set on what FindClass returns, where className names the class itself and not the type of an
  // instance.
  bool isClass = false;
};

namespace {

using Obj = DesktopJava::Object;
using Args = std::span<const JavaValue>;

// Ends in a dot because short class names are appended to it directly, while kChannel is already a
// whole class name.
constexpr const char* kAndroid = "com.corvath.android.";
constexpr const char* kChannel = "com.corvath.channel.ChannelAgent";
constexpr const char* kUnavailable = "not available on this device";

// Has no lock, unlike the notch text below, so it must be set before any thread opens an address.
std::string& UrlOpener() {
  static std::string program = "xdg-open";
  return program;
}

// Set by the program before the game starts; read on the bridge's callers' threads.
std::mutex& NotchLock() {
  static std::mutex m;
  return m;
}
std::string& NotchInfo() {
  static std::string info;
  return info;
}

Ref<Obj> New(const std::string& cls) { return MakeRef<Obj>(cls); }

// Handlers call this before they index their arguments, because a span does not check its bounds.
// A wrong count throws in the caller, before any answer is posted to a listener.
void Expect(Args args, size_t n, const std::string& what) {
  if (args.size() != n)
    throw JavaException(what + ": expected " + std::to_string(n) + " arguments, got " +
                        std::to_string(args.size()));
}

// Checks the index itself, so a handler that takes just a listener needs no Expect before it;
// further arguments are then ignored.
Ref<JavaProxy> ProxyArg(Args args, size_t i, const std::string& what) {
  if (i >= args.size()) throw JavaException(what + ": missing listener");
  if (auto* p = std::get_if<Ref<JavaProxy>>(&args[i].v)) return *p;
  throw JavaException(what + ": expected a listener, got " + std::string(args[i].KindName()));
}

// Hex of two FNV-1a hashes of the machine's id, keyed for this engine: lasting for the machine,
// without handing out the id itself.
std::string HashedId(const std::string& machineId) {
  // FNV-1a over 64 bits: xor the byte in, then multiply by the prime. The two runs differ only in
  // their starting value, the second being the first with its 32-bit halves swapped. Each prints
  // as 16 hex digits, which makes 32 and the closing zero of the buffer. Changing the prefix or a
  // starting value gives every machine a new id.
  auto fnv = [&](uint64_t h) {
    for (unsigned char c : "kesto-device:" + machineId) h = (h ^ c) * 0x100000001b3ULL;
    return h;
  };
  char out[33];
  std::snprintf(out, sizeof out, "%016llx%016llx",
                static_cast<unsigned long long>(fnv(0xcbf29ce484222325ULL)),
                static_cast<unsigned long long>(fnv(0x84222325cbf29ce4ULL)));
  return out;
}

std::string DeviceId() {
  // The paths are tried in order, and a missing or empty file falls through to the next. Reading
  // with >> takes the first word alone, so a newline at the end of the file does not change the
  // hash.
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(path);
    std::string id;
    if (in >> id && !id.empty()) return HashedId(id);
  }
  // No machine id: one drawn once and kept in the stored settings. Unique to this installation,
  // so not from the engine's generator, whose seed may be fixed.
  constexpr const char* kKey = "kesto.deviceId";
  if (!StoredSettings::HasKey(kKey)) {
    std::random_device device;
    char drawn[33];
    // Four draws of 8 hex digits give 32, the same length as HashedId returns, so callers see one
    // format whichever way the id came about.
    std::snprintf(drawn, sizeof drawn, "%08x%08x%08x%08x", device(), device(), device(), device());
    StoredSettings::SetString(kKey, drawn);
  }
  return StoredSettings::GetString(kKey);
}

void OpenUrl(const JavaText& url) {
  const std::string u = url.value_or("");
  if (u.rfind("http://", 0) != 0 && u.rfind("https://", 0) != 0)
    throw JavaException("GameWebView.open: only http and https addresses open, not \"" + u + "\"");
  // A local copy, because argv needs a writable char pointer. No shell is involved, so characters
  // such as & in the address reach the opener unchanged.
  std::string program = UrlOpener();
  char* argv[] = {program.data(), const_cast<char*>(u.c_str()), nullptr};
  pid_t pid;
  // posix_spawnp returns the error number itself instead of setting errno, hence strerror(err)
  // below.
  const int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0)
    throw JavaException("GameWebView.open: cannot start " + program + ": " + std::strerror(err));
  int status = 0;
  // Waits for the opener to exit, which blocks the calling thread, both to collect the child
  // process and to turn a failing exit status into an exception.
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw JavaException("GameWebView.open: " + program + " failed for " + u);
}

// SDL's clipboard belongs to its video subsystem, so both clipboard handlers call this before they
// touch it; a run without a window gets an exception instead.
void NeedDisplay(const char* what) {
  if (!SDL_WasInit(SDL_INIT_VIDEO))
    throw JavaException(std::string(what) + ": the clipboard needs the window system");
}

// The text goes into the JSON unescaped, so pass plain words without quotes or backslashes.
// "payment" gives an error field reading "payment is not available on this device", with code -1.
std::string FailureJson(const std::string& what) {
  return "{\"code\": -1, \"error\": \"" + what + " is " + kUnavailable + "\"}";
}

}  // namespace

void DesktopJava::SetUrlOpener(std::string program) { UrlOpener() = std::move(program); }

void DesktopJava::SetNotchInfo(std::string info) {
  std::lock_guard lock(NotchLock());
  NotchInfo() = std::move(info);
}

// Looks for the first interface that is up and running, is not loopback and has an IPv4 or IPv6
// address. This tells that the machine is attached to a network, not that a given host answers. If
// none is found, or the list cannot be read, the result is false and interfaceName is left as it
// was.
bool DesktopJava::NetworkReachable(std::string* interfaceName) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // An entry may have no address at all, so the null test has to come before sa_family is read
    // below.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
    if (!(a->ifa_flags & IFF_RUNNING)) continue;
    const int family = a->ifa_addr->sa_family;
    // The same interface can be listed once per address family; link-level entries are passed
    // over, so a card without an IP address does not count.
    if (family != AF_INET && family != AF_INET6) continue;
    up = true;
    // Copied into the caller's string now, because ifa_name belongs to the list that freeifaddrs
    // releases.
    if (interfaceName) *interfaceName = a->ifa_name;
  }
  freeifaddrs(list);
  return up;
}

// Starts one thread per answer and keeps it for Settle to join. Answers posted one after another
// may therefore run at the same time or in another order. The function outlives the call that
// posted it, so it must own what it uses: handlers capture listeners by value and not the argument
// span, which is only borrowed.
void DesktopJava::Answer(std::function<void()> answer) {
  std::lock_guard lock(threadsLock_);
  threads_.emplace_back([answer = std::move(answer)] {
    try {
      answer();
    } catch (const std::exception& e) {
      // An exception leaving a thread's function would end the process, so one thrown by a
      // listener is logged here.
      Log::Exception(e);
    }
  });
}

void DesktopJava::Settle() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(threadsLock_);
    // The threads are taken out under the lock and joined after it is released. Joining while
    // holding it would deadlock with an answer that itself calls Answer. Do not call Settle from
    // an answer, whose thread would then be joining itself.
    threads.swap(threads_);
  }
  for (auto& t : threads) t.join();
}

// Destroying a std::thread that is still joinable terminates the process, and handlers hold a
// reference to this object, so the answers are waited for first.
DesktopJava::~DesktopJava() { Settle(); }

DesktopJava::DesktopJava() {
  // Keys are the full class name, '#' and the method name. FindClass relies on this form too: a
  // class counts as present once a method of it is entered here.
  auto& m = methods_;
  const std::string device = std::string(kAndroid) + "DeviceTool#";
  m[device + "getDeviceID"] = [](DesktopJava&, Obj*, Args a) -> JavaValue {
    Expect(a, 0, "getDeviceID");
    return DeviceId();
  };
  m[device + "getNetworkAccessibility"] = [](DesktopJava&, Obj*, Args a) -> JavaValue {
    Expect(a, 0, "getNetworkAccessibility");
    return NetworkReachable();
  };
  m[device + "finish"] = [](DesktopJava&, Obj*, Args a) -> JavaValue {
    Expect(a, 0, "finish");
    Application::Quit();
    return {};
  };
  // A desktop is no emulator, and has no notch but the one the command line gives it; nor does
  // it update its own package.
  m[device + "isEmulator"] = [](DesktopJava&, Obj*, Args) -> JavaValue { return false; };
  m[device + "getNotchScreenInfo"] = [](DesktopJava&, Obj*, Args) -> JavaValue {
    std::lock_guard lock(NotchLock());
    // An empty setting is answered with a text that has no value, not with an empty string; both
    // are of the text kind that Invoke checks for.
    return NotchInfo().empty() ? JavaValue(JavaText()) : JavaValue(NotchInfo());
  };
  m[device + "UpdateApk"] = [](DesktopJava&, Obj*, Args a) -> JavaValue {
    Expect(a, 1, "UpdateApk");
    a[0].Text("UpdateApk data");
    return false;
  };

  const std::string clip = std::string(kAndroid) + "ClipboardTool#";
  m[clip + "copyTextToClipboard"] = [](DesktopJava&, Obj*, Args a) -> JavaValue {
    Expect(a, 1, "copyTextToClipboard");
    NeedDisplay("copyTextToClipboard");
    if (SDL_SetClipboardText(a[0].Text("text").value_or("").c_str()) != 0)
      throw JavaException(std::string("copyTextToClipboard: ") + SDL_GetError());
    return {};
  };
  m[clip + "getTextClipboard"] = [](DesktopJava&, Obj*, Args a) -> JavaValue {
    Expect(a, 0, "getTextClipboard");
    NeedDisplay("getTextClipboard");
    char* text = SDL_GetClipboardText();
    // SDL hands over a string that the caller must release with SDL_free, so it is copied before
    // that; a null pointer becomes an empty text.
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
  };

  m[std::string(kAndroid) + "NetWorkState#setListener"] = [](DesktopJava& d, Obj*,
                                                             Args a) -> JavaValue {
    Ref<JavaProxy> proxy = ProxyArg(a, 0, "NetWorkState.setListener");
    // The state as it is now, reported as a change would be: 1 connected, 0 not.
    d.Answer([proxy] {
      std::string name;
      const bool up = NetworkReachable(&name);
      const JavaValue args[] = {int32_t(up ? 1 : 0), std::string(up ? name : "none")};
      proxy->Invoke("onComplete", args);
    });
    return {};
  };
  // Playback has no device here, though the listener may be set.
  m[std::string(kAndroid) + "AudioPlayer#setListener"] = [](DesktopJava&, Obj*,
                                                            Args a) -> JavaValue {
    ProxyArg(a, 0, "AudioPlayer.setListener");
    return {};
  };
  m[std::string(kAndroid) + "GameWebView#open"] = [](DesktopJava&, Obj*, Args a) -> JavaValue {
    Expect(a, 1, "GameWebView.open");
    OpenUrl(a[0].Text("url"));
    return {};
  };

  // The channel agent: there is no channel here, so every answer is a failure.
  m[std::string(kChannel) + "#getInstance"] = [](DesktopJava&, Obj*, Args) -> JavaValue {
    return Ref<JavaObject>(New(kChannel));
  };
  auto channel = [&m](const std::string& name, Method f) {
    m[std::string(kChannel) + "#" + name] = std::move(f);
  };
  // A listener slot with its lock. The voice chat and recorder handlers below make their own
  // instances of it, so setting one listener does not replace another.
  struct ChannelState {
    std::mutex lock;
    Ref<JavaProxy> listener;
  };
  // Held by shared_ptr because the handlers that capture it live on in the table after the
  // constructor returns.
  auto state = std::make_shared<ChannelState>();
  auto post = [state](DesktopJava& d, std::string method, std::vector<JavaValue> args) {
    Ref<JavaProxy> listener;
    {
      std::lock_guard lock(state->lock);
      // The listener is copied under the lock and used outside it, so a slow callback does not
      // hold up setEventListener. An answer already posted keeps the listener it was posted for,
      // even if another is set meanwhile; with none set, the answer is dropped.
      listener = state->listener;
    }
    if (!listener) return;
    d.Answer([listener, method, args] { listener->Invoke(method, args); });
  };
  channel("setEventListener", [state](DesktopJava&, Obj*, Args a) -> JavaValue {
    Ref<JavaProxy> p = ProxyArg(a, 0, "ChannelAgent.setEventListener");
    std::lock_guard lock(state->lock);
    state->listener = p;
    return {};
  });
  for (const char* getter : {"getChannelID", "getAgentID", "getInitUrl", "getInitData"})
    channel(getter, [](DesktopJava&, Obj*, Args) -> JavaValue { return JavaText(); });
  channel("initialize", [post](DesktopJava& d, Obj*, Args) -> JavaValue {
    post(d, "onInitialized", {false});
    return {};
  });
  channel("login", [post](DesktopJava& d, Obj*, Args a) -> JavaValue {
    Expect(a, 1, "ChannelAgent.login");
    post(d, "onLogin", {FailureJson("channel login")});
    return {};
  });
  channel("reserve", [post](DesktopJava& d, Obj*, Args a) -> JavaValue {
    Expect(a, 1, "ChannelAgent.reserve");
    post(d, "onReserve", {FailureJson("reservation")});
    return {};
  });
  // Logging out of no account is done at once.
  channel("logout", [post](DesktopJava& d, Obj*, Args a) -> JavaValue {
    Expect(a, 1, "ChannelAgent.logout");
    post(d, "onLogout", {});
    return {};
  });
  channel("pay", [post](DesktopJava& d, Obj*, Args a) -> JavaValue {
    Expect(a, 4, "ChannelAgent.pay");
    post(d, "onPayCallback", {false, FailureJson("payment")});
    return {};
  });
  // Role reports have no channel to go to.
  for (const char* report : {"reportEnterZone", "reportCreateRole", "reportLoginRole",
                             "reportLogoutRole", "reportLevelUp"})
    channel(report, [report](DesktopJava&, Obj*, Args a) -> JavaValue {
      // The pointer is captured by value; the loop variable goes away, but the string literal it
      // points to lasts as long as the program.
      Expect(a, 1, report);
      return {};
    });

  // Voice chat, recording, pictures: failures through their listeners.
  const std::string gvoice = std::string(kAndroid) + "AudioGvoice#";
  auto gvoiceListener = std::make_shared<ChannelState>();
  auto gvoicePost = [gvoiceListener](DesktopJava& d, std::string method,
                                     std::vector<JavaValue> args) {
    Ref<JavaProxy> l;
    {
      std::lock_guard lock(gvoiceListener->lock);
      l = gvoiceListener->listener;
    }
    if (l) d.Answer([l, method, args] { l->Invoke(method, args); });
  };
  m[gvoice + "setListener"] = [gvoiceListener](DesktopJava&, Obj*, Args a) -> JavaValue {
    Ref<JavaProxy> p = ProxyArg(a, 0, "AudioGvoice.setListener");
    std::lock_guard lock(gvoiceListener->lock);
    gvoiceListener->listener = p;
    return {};
  };
  m[gvoice + "initGvoice"] = [gvoicePost](DesktopJava& d, Obj*, Args a) -> JavaValue {
    Expect(a, 5, "initGvoice");
    gvoicePost(d, "onInitCallback", {false, std::string("voice chat is ") + kUnavailable});
    return {};
  };
  for (const char* op : {"startRecorder", "stopRecorder"})
    m[gvoice + op] = [gvoicePost](DesktopJava& d, Obj*, Args) -> JavaValue {
      gvoicePost(d, "onErrorCallback", {"-1", std::string("voice recording is ") + kUnavailable});
      return {};
    };
  // This variant reports its failure through the returned value alone and does not call the
  // listener.
  m[gvoice + "startRecorder2"] = [](DesktopJava&, Obj*, Args) -> JavaValue { return false; };
  m[gvoice + "startPlay"] = [gvoicePost](DesktopJava& d, Obj*, Args a) -> JavaValue {
    Expect(a, 1, "startPlay");
    gvoicePost(d, "onErrorCallback", {"-1", std::string("voice playback is ") + kUnavailable});
    return {};
  };
  m[gvoice + "stopPlay"] = [](DesktopJava&, Obj*, Args) -> JavaValue { return {}; };

  const std::string recorder = std::string(kAndroid) + "AudioRecorder#";
  auto recorderListener = std::make_shared<ChannelState>();
  m[recorder + "setListener"] = [recorderListener](DesktopJava&, Obj*, Args a) -> JavaValue {
    Ref<JavaProxy> p = ProxyArg(a, 0, "AudioRecorder.setListener");
    std::lock_guard lock(recorderListener->lock);
    recorderListener->listener = p;
    return {};
  };
  for (const char* op : {"start", "startRecorder"})
    m[recorder + op] = [recorderListener](DesktopJava& d, Obj*, Args) -> JavaValue {
      Ref<JavaProxy> l;
      {
        std::lock_guard lock(recorderListener->lock);
        l = recorderListener->listener;
      }
      // The failure is told twice: the listener, if set, gets onComplete with false, -1 and a
      // message, and the call itself returns false whether or not there is a listener.
      if (l)
        d.Answer([l] {
          const JavaValue args[] = {false, int32_t(-1),
                                    std::string("recording is ") + kUnavailable};
          l->Invoke("onComplete", args);
        });
      return false;
    };
  m[recorder + "stop"] = [](DesktopJava&, Obj*, Args) -> JavaValue { return JavaText(); };
  m[recorder + "stopRecorder"] = [](DesktopJava&, Obj*, Args) -> JavaValue { return {}; };

  for (const char* op : {"pickFromCamera", "pickFromPhoto"})
    m[std::string(kAndroid) + "ImagePicker#" + op] = [op](DesktopJava& d, Obj*,
                                                          Args a) -> JavaValue {
      Expect(a, 3, op);
      a[0].Int("pickSize");
      a[1].Int("scaleSize");
      // The listener comes with the call and is kept just for this one answer, not stored as the
      // setListener handlers do.
      Ref<JavaProxy> p = ProxyArg(a, 2, op);
      // No picture was taken: the picker answers as when the user cancels.
      d.Answer([p] {
        const JavaValue args[] = {JavaText(), JavaText()};
        p->Invoke("onPick", args);
      });
      return {};
    };
  const std::string image = std::string(kAndroid) + "ImageTool#";
  m[image + "isPhotoPurview"] = [](DesktopJava&, Obj*, Args) -> JavaValue { return false; };
  m[image + "requestPhotoPurview"] = [](DesktopJava& d, Obj*, Args a) -> JavaValue {
    Ref<JavaProxy> p = ProxyArg(a, 0, "requestPhotoPurview");
    d.Answer([p] {
      const JavaValue args[] = {false, FailureJson("the photo library")};
      p->Invoke("onCallback", args);
    });
    return {};
  };
  m[image + "addToPhoto"] = [](DesktopJava& d, Obj*, Args a) -> JavaValue {
    Expect(a, 2, "addToPhoto");
    a[0].Text("filePath");
    Ref<JavaProxy> p = ProxyArg(a, 1, "addToPhoto");
    d.Answer([p] {
      const JavaValue args[] = {false, FailureJson("the photo library")};
      p->Invoke("onCallback", args);
    });
    return {};
  };

  // The engine's player activity: the package's files, and a window whose attributes hold but
  // do not reach a screen.
  activity_ = New("android.app.Activity");
  m["android.app.Activity#getAssets"] = [](DesktopJava&, Obj*, Args) -> JavaValue {
    return Ref<JavaObject>(New("android.content.res.AssetManager"));
  };
  m["android.app.Activity#getWindow"] = [](DesktopJava&, Obj*, Args) -> JavaValue {
    return Ref<JavaObject>(New("android.view.Window"));
  };
  m["android.app.Activity#runOnUiThread"] = [](DesktopJava& d, Obj*, Args a) -> JavaValue {
    Ref<JavaProxy> p = ProxyArg(a, 0, "runOnUiThread");
    // The runnable gets a thread of its own like any other answer, so it must not count on running
    // on the main thread or after an earlier runnable.
    d.Answer([p] { p->Invoke("run", {}); });
    return {};
  };
  m["android.view.Window#getAttributes"] = [](DesktopJava&, Obj*, Args) -> JavaValue {
    // Each call makes a fresh object holding -1, so a value set through SetField stays in that one
    // object and the next getAttributes does not show it.
    auto attrs = New("android.view.WindowManager$LayoutParams");
    attrs->floatFields["screenBrightness"] = -1.0f;
    return Ref<JavaObject>(attrs);
  };
  m["android.view.Window#setAttributes"] = [](DesktopJava&, Obj*, Args) -> JavaValue {
    throw JavaException(std::string("screen brightness is ") + kUnavailable);
  };
  m["android.content.res.AssetManager#open"] = [](DesktopJava&, Obj*, Args a) -> JavaValue {
    Expect(a, 1, "AssetManager.open");
    const std::string rel = a[0].Text("path").value_or("");
    // Paths are relative to the streaming assets folder. The test for ".." looks anywhere in the
    // text, so it also refuses a file name such as "a..b".
    if (rel.empty() || rel[0] == '/' || rel.find("..") != std::string::npos)
      throw JavaException("AssetManager.open: not a package path: \"" + rel + "\"");
    std::ifstream in(Application::StreamingAssetsPath() + "/" + rel, std::ios::binary);
    if (!in) throw JavaException("java.io.FileNotFoundException: " + rel);
    auto stream = New("java.io.InputStream");
    // The whole file is read into memory here, so available and read work on the vector and no
    // file handle stays open with the stream.
    stream->bytes.assign(std::istreambuf_iterator<char>(in), {});
    return Ref<JavaObject>(stream);
  };
  m["java.io.InputStream#available"] = [](DesktopJava&, Obj* self, Args) -> JavaValue {
    return static_cast<int32_t>(self->bytes.size());
  };
  m["java.io.InputStream#read"] = [](DesktopJava&, Obj* self, Args a) -> JavaValue {
    Expect(a, 1, "InputStream.read");
    auto* target = dynamic_cast<Obj*>(a[0].Object("buffer").get());
    if (!target || target->className != "[B") throw JavaException("InputStream.read: no byte[]");
    // As in Java, -1 marks the end of the stream, while a buffer of length 0 gives 0 as long as
    // bytes remain.
    if (self->bytes.empty()) return int32_t(-1);
    const size_t n = std::min(self->bytes.size(), target->bytes.size());
    std::copy_n(self->bytes.begin(), n, target->bytes.begin());
    // What was read is dropped from the front, so bytes stays the unread rest. A file of 10 bytes
    // read into a 4-byte array returns 4, 4, 2 and then -1.
    self->bytes.erase(self->bytes.begin(), self->bytes.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<int32_t>(n);
  };
  m["java.io.InputStream#close"] = [](DesktopJava&, Obj* self, Args) -> JavaValue {
    self->bytes.clear();
    return {};
  };
  m["java.lang.Object#toString"] = [](DesktopJava&, Obj* self, Args) -> JavaValue {
    return self->className;
  };
}

Ref<JavaObject> DesktopJava::FindClass(const std::string& name) {
  const std::string prefix = name + "#";
  // The table is sorted, so if any key starts with the prefix, lower_bound lands on one. The '#'
  // in the prefix keeps a name from matching a longer class name that begins the same way.
  auto it = methods_.lower_bound(prefix);
  // The library's classes are all there; what the desktop lacks fails when it is called.
  static const char* const library[] = {"AudioPlayer", "LocalNotification"};
  bool known = name == kPlayerClass || name == "android.app.Activity" ||
               (it != methods_.end() && it->first.rfind(prefix, 0) == 0);
  for (const char* c : library) known = known || name == std::string(kAndroid) + c;
  // Failing here separates an unknown class from a known one that lacks a method, which is
  // reported later by Invoke.
  if (!known) throw JavaException("java.lang.ClassNotFoundException: " + name);
  auto cls = New(name);
  cls->isClass = true;
  return cls;
}

JavaValue DesktopJava::Invoke(const std::string& cls, Object* self, const std::string& method,
                              std::span<const JavaValue> args, JavaResult result) {
  auto it = methods_.find(cls + "#" + method);
  // Only a call on an object falls back to the methods of java.lang.Object; a static call has no
  // self for toString to read.
  if (it == methods_.end() && self) it = methods_.find("java.lang.Object#" + method);
  if (it == methods_.end())
    throw JavaException("java.lang.NoSuchMethodError: " + cls + "." + method + " is " +
                        kUnavailable);
  JavaValue value = it->second(*this, self, args);
  // The kind is checked after the handler has run, so its effects stand even when this throws.
  // isEmulator holds a bool: asked for as Bool it passes, as Int it throws, and as None the value
  // is dropped. Numbers are not converted from one kind to another.
  const bool fits = [&] {
    switch (result) {
      case JavaResult::None:
        return true;  // a result nobody reads
      case JavaResult::Bool:
        return std::holds_alternative<bool>(value.v);
      case JavaResult::Int:
        return std::holds_alternative<int32_t>(value.v);
      case JavaResult::Long:
        return std::holds_alternative<int64_t>(value.v);
      case JavaResult::Float:
        return std::holds_alternative<float>(value.v);
      case JavaResult::Double:
        return std::holds_alternative<double>(value.v);
      case JavaResult::Text:
        return std::holds_alternative<JavaText>(value.v);
      case JavaResult::Object:
        return std::holds_alternative<Ref<JavaObject>>(value.v);
    }
    return false;
  }();
  if (!fits)
    throw JavaException("java.lang.NoSuchMethodError: " + cls + "." + method + " returns " +
                        value.KindName() + ", not " + JavaResultName(result));
  if (result == JavaResult::None) return {};
  return value;
}

JavaValue DesktopJava::CallStatic(JavaObject& cls, const std::string& method,
                                  std::span<const JavaValue> args, JavaResult result) {
  // The cast is unchecked: the object must be one that this bridge made.
  auto& c = static_cast<Object&>(cls);
  return Invoke(c.className, nullptr, method, args, result);
}

JavaValue DesktopJava::Call(JavaObject& object, const std::string& method,
                            std::span<const JavaValue> args, JavaResult result) {
  auto& o = static_cast<Object&>(object);
  return Invoke(o.className, &o, method, args, result);
}

JavaValue DesktopJava::GetStaticField(JavaObject& cls, const std::string& field, JavaResult kind) {
  auto& c = static_cast<Object&>(cls);
  if (c.className == kPlayerClass && field == "currentActivity" && kind == JavaResult::Object)
    return activity_;
  throw JavaException("java.lang.NoSuchFieldError: " + c.className + "." + field);
}

JavaValue DesktopJava::GetField(JavaObject& object, const std::string& field, JavaResult kind) {
  auto& o = static_cast<Object&>(object);
  auto it = o.floatFields.find(field);
  if (it == o.floatFields.end() || kind != JavaResult::Float)
    throw JavaException("java.lang.NoSuchFieldError: " + o.className + "." + field);
  return it->second;
}

void DesktopJava::SetField(JavaObject& object, const std::string& field, const JavaValue& value) {
  auto& o = static_cast<Object&>(object);
  auto it = o.floatFields.find(field);
  if (it == o.floatFields.end())
    throw JavaException("java.lang.NoSuchFieldError: " + o.className + "." + field);
  it->second = value.Float(o.className + "." + field);
}

// The length is settled here, with all bytes zero. InputStream.read fills the array from the start
// and does not resize it.
Ref<JavaObject> DesktopJava::NewByteArray(int32_t length) {
  auto array = New("[B");
  array->bytes.assign(static_cast<size_t>(length), 0);
  return array;
}

std::vector<uint8_t> DesktopJava::GetBytes(JavaObject& array) {
  auto& a = static_cast<Object&>(array);
  if (a.className != "[B") throw JavaException("not a byte[]: " + a.className);
  // Returns a copy of the whole array, not just the part last filled. After a short read the tail
  // keeps older bytes: in the 10-byte example, the last read changes 2 of the 4, so the caller
  // must go by the count that read returned.
  return a.bytes;
}

}  // namespace KestoEngine
