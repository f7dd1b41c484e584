// Game messages from a socket to a Lua function: 100,000 framed payloads of 64 bytes, sent by a
// loopback server as fast as it can. Ours: the message client, its socket pump and its dispatch
// budget, frames run back to back, the script's function called through the callback bridge.
// The baseline: a bare libwebsockets client that cuts the same frames as they arrive and calls
// the same Lua function with a plain protected call.
#include <benchmark/benchmark.h>
#include <libwebsockets.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/scheduler/Scheduler.h"
#include "host/scripts/TolkReRegister.h"
#include "kesto/base/Shutdown.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "script/callbacks/DelegateFactory.h"
#include "script/registry/LuaBinder.h"
#include "tolk/state/LuaState.h"
#include "tolk/state/ScriptFileReader.h"
#include "tolk/values/Values.h"

namespace {

// Both benchmarks start their own FloodServer, connect one client to it and then, in every timed
// iteration, send one short request and keep running their receiving loop until the Lua global
// count reaches a running target. The server writes from its own thread, while the loop that waits
// for the count runs on the benchmark's thread. The count is not reset between iterations, so the
// target grows with it: the third iteration ends at 300,000. Connecting and loading the scripts
// come before the timing.
constexpr int kMessages = 100000;
// Must stay below 256: the server puts this length in the first header byte and zeroes the other
// three, giving 64, 0, 0, 0.
constexpr int kPayload = 64;
constexpr const char* kReceiver = "function(msg, len) count = count + 1 end";

// On every message it receives, sends kMessages frames, one binary message each, as fast as the
// connection takes them.
class FloodServer {
 public:
  FloodServer() {
    protocols_[0] = lws_protocols{"flood", &Callback, 0, 0, 0, this, 0};
    // The empty entry ends the list. The array is a member because libwebsockets goes on using it
    // for as long as the context lives.
    protocols_[1] = lws_protocols{};
    lws_context_creation_info info{};
    info.port = 0;
    info.iface = "127.0.0.1";
    info.protocols = protocols_;
    info.gid = -1;
    info.uid = -1;
    info.user = this;
    lws_set_log_level(LLL_ERR, nullptr);
    context_ = lws_create_context(&info);
    port_ = lws_get_vhost_listen_port(lws_get_vhost_by_name(context_, "default"));
    // Started last, once the context and the port are set; from here on lws_service runs on this
    // thread.
    thread_ = std::thread([this] {
      while (!stop_) lws_service(context_, 0);
    });
  }
  ~FloodServer() {
    // The flag goes first: lws_cancel_service wakes a thread waiting in lws_service, which must
    // then find the flag set, or it would wait again and the join would hang. The context is
    // destroyed after the join, when nothing services it.
    stop_ = true;
    lws_cancel_service(context_);
    thread_.join();
    lws_context_destroy(context_);
  }
  int Port() const { return port_; }

 private:
  static int Callback(lws* wsi, lws_callback_reasons reason, void*, void*, size_t) {
    auto* self = static_cast<FloodServer*>(lws_context_user(lws_get_context(wsi)));
    if (reason == LWS_CALLBACK_RECEIVE) {
      // A message may arrive in pieces; counting at the last piece asks for one batch per message.
      if (lws_is_final_fragment(wsi)) {
        self->left_ += kMessages;
        lws_callback_on_writable(wsi);
      }
    } else if (reason == LWS_CALLBACK_SERVER_WRITEABLE) {
      // libwebsockets writes its own frame header into the LWS_PRE bytes before the data, so the
      // pointer passed to lws_write needs that room in front.
      unsigned char buf[LWS_PRE + 4 + kPayload];
      std::memset(buf, 'p', sizeof buf);
      buf[LWS_PRE] = kPayload;
      buf[LWS_PRE + 1] = buf[LWS_PRE + 2] = buf[LWS_PRE + 3] = 0;
      // Stops when the connection can take no more; the rest of the batch stays in left_ for the
      // writable callback requested below. A failed write returns -1, which closes the connection.
      while (self->left_ > 0 && !lws_send_pipe_choked(wsi)) {
        if (lws_write(wsi, buf + LWS_PRE, 4 + kPayload, LWS_WRITE_BINARY) < 4 + kPayload) return -1;
        --self->left_;
      }
      if (self->left_ > 0) lws_callback_on_writable(wsi);
    }
    return 0;
  }

  lws_protocols protocols_[2];
  lws_context* context_ = nullptr;
  int port_ = 0;
  int left_ = 0;  // service thread only
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

double GlobalNumber(lua_State* L, const char* name) {
  lua_getglobal(L, name);
  const double v = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return v;
}

void MessagesToLua(benchmark::State& state) {
  FloodServer server;
  KestoEngine::SceneManager::Register(
      "bench", [] { return std::vector<KestoEngine::Ref<KestoEngine::SceneObject>>{}; });
  KestoEngine::SceneManager::LoadSceneNow("bench");
  Corvath::Scheduler::Instance();
  {
    // The runtime's own scripts, from the repository root the benchmarks run in.
    tolk::ScriptFileReader reader;
    reader.AddSearchPath(std::string(CORVATH_SOURCE_DIR) + "/content");
    tolk::ScriptFileReader::SetCurrent(&reader);
    tolk::LuaState lua;
    tolk::OpenNativeModules(lua.L());
    Corvath::TolkReRegister::Register(lua);
    lua.Start();
    Corvath::DelegateFactory::Init();
    Corvath::LuaBinder::Bind(lua);
    lua.DoString(
        "count, opened = 0, false\n"
        "client = WebSocketNetClient.New()\n"
        "client:ListenMessage(WebSocketNetClientExtensions.ReceiveMessageDelegate(" +
        std::string(kReceiver) +
        "))\n"
        "client:Connect('127.0.0.1', " +
        std::to_string(server.Port()) +
        ", false, RazEngine.WebGL.WebSocketNetClient.ConnectDelegate("
        "function() opened = true end))");
    KestoEngine::FrameClock clock;
    auto frame = [&] {
      clock.time += 1.0 / 60;
      clock.realTime = clock.unscaledTime = clock.time;
      KestoEngine::FrameLoop::RunFrame(clock);
    };
    lua_State* L = lua.L();
    // The comma expression pushes the global first and then gives -1 as its index. Each test so
    // leaves one value on the stack: the loop body pops it, and the pop after the loop takes the
    // last one.
    while (!lua_toboolean(L, (lua_getglobal(L, "opened"), -1))) {
      lua_pop(L, 1);
      frame();
    }
    lua_pop(L, 1);
    double target = 0;
    for (auto _ : state) {
      target += kMessages;
      lua.DoString("client:SendMsg('go')");
      while (GlobalNumber(L, "count") < target) frame();
    }
    lua.DoString("client:Clear()");
    lua.Close();
    // The reader is a local of this block, so the global pointer to it is cleared before it goes
    // out of scope.
    tolk::ScriptFileReader::SetCurrent(nullptr);
  }
  KestoEngine::Shutdown::Run();
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(MessagesToLua)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The bare client: frames cut from the received bytes as they come, each handed to the Lua
// function at once.
struct Bare {
  lua_State* L = nullptr;
  int fn = LUA_NOREF;
  std::vector<uint8_t> stream;
  size_t read = 0;
  bool open = false;
  bool failed = false;

  // Runs each whole frame in the stream and leaves a partial one for the next receive. With 100
  // bytes of 68-byte frames, the first is called and read becomes 68; the next header says 64 but
  // only 28 bytes follow it, so the loop stops. The buffer is emptied once read reaches its end.
  void Cut() {
    while (stream.size() - read >= 4) {
      uint32_t n = 0;
      std::memcpy(&n, stream.data() + read, 4);
      if (stream.size() - read - 4 < n) break;
      lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
      lua_pushlstring(L, reinterpret_cast<const char*>(stream.data() + read + 4), n);
      lua_pushinteger(L, n);
      if (lua_pcall(L, 2, 0, 0) != 0) lua_pop(L, 1);
      read += 4 + n;
    }
    if (read == stream.size()) stream.clear(), read = 0;
  }

  static int Callback(lws* wsi, lws_callback_reasons reason, void*, void* in, size_t len) {
    auto* self = static_cast<Bare*>(lws_context_user(lws_get_context(wsi)));
    switch (reason) {
      case LWS_CALLBACK_CLIENT_ESTABLISHED:
        self->open = true;
        break;
      case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
      case LWS_CALLBACK_CLIENT_CLOSED:
        self->failed = true;
        break;
      case LWS_CALLBACK_CLIENT_RECEIVE: {
        const auto* b = static_cast<const uint8_t*>(in);
        self->stream.insert(self->stream.end(), b, b + len);
        self->Cut();
        break;
      }
      case LWS_CALLBACK_CLIENT_WRITEABLE: {
        unsigned char go[LWS_PRE + 2] = {};
        std::memcpy(go + LWS_PRE, "go", 2);
        if (lws_write(wsi, go + LWS_PRE, 2, LWS_WRITE_BINARY) < 2) return -1;
        break;
      }
      default:
        break;
    }
    return 0;
  }
};

void MessagesToLua_baseline(benchmark::State& state) {
  FloodServer server;
  Bare bare;
  bare.L = luaL_newstate();
  luaL_openlibs(bare.L);
  luaL_dostring(bare.L, (std::string("count = 0\nreceive = ") + kReceiver).c_str());
  lua_getglobal(bare.L, "receive");
  bare.fn = luaL_ref(bare.L, LUA_REGISTRYINDEX);

  const lws_protocols protocols[] = {{"bare", &Bare::Callback, 0, 0, 0, nullptr, 0}, {}};
  lws_context_creation_info info{};
  info.port = CONTEXT_PORT_NO_LISTEN;
  info.protocols = protocols;
  info.gid = -1;
  info.uid = -1;
  info.user = &bare;
  lws_context* context = lws_create_context(&info);
  lws_client_connect_info cc{};
  cc.context = context;
  cc.address = "127.0.0.1";
  cc.port = server.Port();
  cc.path = "/";
  cc.host = cc.origin = "127.0.0.1";
  // Ties the connection to the "bare" entry, and so to Bare::Callback, without asking the server
  // for a subprotocol.
  cc.local_protocol_name = "bare";
  lws* wsi = lws_client_connect_via_info(&cc);
  while (!bare.open && !bare.failed) lws_service(context, 0);
  double target = 0;
  for (auto _ : state) {
    if (bare.failed) {
      state.SkipWithError("the connection failed");
      break;
    }
    target += kMessages;
    lws_callback_on_writable(wsi);
    while (GlobalNumber(bare.L, "count") < target && !bare.failed) lws_service(context, 0);
  }
  // Before lua_close: closing the connection can still call Bare::Callback, which uses bare and
  // its Lua state.
  lws_context_destroy(context);
  lua_close(bare.L);
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(MessagesToLua_baseline)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
