#include "tolk/state/LuaState.h"

#include "tolk/Collections.h"
#include "tolk/binding/ApiReference.h"

#include <unordered_map>

#include "kesto/base/Log.h"
#include "tolk/state/LuaException.h"
#include "tolk/state/ScriptFileReader.h"
#include "tolk/state/StateData.h"

namespace tolk {
namespace {

// Every thread of a state shares its allocator argument, which luaL_newstate makes per state:
// the key from any lua_State* to the runtime's data.
std::unordered_map<void*, StateData*>& StatesByAllocator() {
  static std::unordered_map<void*, StateData*> states;
  return states;
}
thread_local void* lastKey = nullptr;
thread_local StateData* lastData = nullptr;

void* AllocatorKey(lua_State* L) {
  void* ud = nullptr;
  lua_getallocf(L, &ud);
  return ud;
}

// The message handler of every protected call the runtime makes: message plus traceback.
int Traceback(lua_State* L) {
  const char* msg = lua_tostring(L, 1);
  if (!msg) {
    if (luaL_callmeta(L, 1, "__tostring") && lua_isstring(L, -1))
      msg = lua_tostring(L, -1);
    else
      msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
  }
  luaL_traceback(L, L, msg, 1);
  return 1;
}

// Splits "message\nstack traceback:..." into its two parts.
LuaException MakeLuaException(lua_State* L, int index) {
  size_t len = 0;
  const char* s = lua_tolstring(L, index, &len);
  std::string text = s ? std::string(s, len) : std::string("(error object is not a string)");
  const auto cut = text.find("\nstack traceback:");
  if (cut == std::string::npos) return LuaException(text, "");
  return LuaException(text.substr(0, cut), text.substr(cut + 1));
}

// Loads `name` through the current reader onto the stack; false with the missing text pushed.
bool LoadThroughReader(lua_State* L, const std::string& name, std::string& missing) {
  ScriptFileReader& reader = ScriptFileReader::Current();
  size_t length = 0;
  const char* bytes = reader.ReadFile(name, length);
  if (!bytes) {
    missing = reader.FindFileError(name);
    return false;
  }
  const std::string chunkName = "@" + name;
  const int status = luaL_loadbuffer(L, bytes, length, chunkName.c_str());
  if (status != 0) lua_error(L);  // the compiler's message; no unload on failure
  ScriptFileReader::Current().UnloadTextAssets();
  return true;
}

// The require loader: "a.b" reads "a/b" from the current reader.
int ReaderLoader(lua_State* L) {
  std::string name = luaL_checkstring(L, 1);
  for (char& c : name)
    if (c == '.') c = '/';
  std::string missing;
  if (!LoadThroughReader(L, name, missing)) {
    lua_pushlstring(L, missing.data(), missing.size());
    return 1;
  }
  return 1;
}

// Scripts are found by the preload table and the reader only: the file and native-library
// searchers would let a module name load whatever lies on the disk, native code included.
void InstallLoader(lua_State* L) {
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "loaders");
  const int n = static_cast<int>(lua_objlen(L, -1));
  for (int i = n; i >= 2; --i) {
    lua_pushnil(L);
    lua_rawseti(L, -2, i);
  }
  lua_pushcfunction(L, ReaderLoader);
  lua_rawseti(L, -2, 2);
  lua_pop(L, 2);
}

// Pushes a dotted global path's value (nil when any step is missing).
void PushGlobalPath(lua_State* L, const std::string& path) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  size_t start = 0;
  while (true) {
    const size_t dot = path.find('.', start);
    const std::string part = path.substr(start, dot == std::string::npos ? dot : dot - start);
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      lua_pushnil(L);
      return;
    }
    lua_getfield(L, -1, part.c_str());
    lua_remove(L, -2);
    if (dot == std::string::npos) return;
    start = dot + 1;
  }
}

// The coroutine library's resume and wrap, as the library has them, keeping the state's
// running thread (StateLink::running) while the resumed coroutine runs. Upvalue: the library's
// own resume. The state's link comes from the state, never from an upvalue: a script can
// rewrite upvalues through the debug library.
struct RunningScope {
  StateLink* link;
  lua_State* outer;
  RunningScope(StateLink* l, lua_State* co) : link(l), outer(l ? l->running : nullptr) {
    if (!link) return;
    link->running = co;
    ++link->resumes;
  }
  ~RunningScope() {
    if (!link) return;
    link->running = outer;
    --link->resumes;
  }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;
};

StateLink* LinkOf(lua_State* L) {
  StateData* d = DataOf(L);
  return d ? d->link.get() : nullptr;
}

// Each resume nests the resumed coroutine's C frames on the C stack of the resuming one; a
// chain of coroutines each resuming the next would run the process's stack out.
constexpr int kMaxResumeDepth = 200;
constexpr const char* kTooDeep = "C stack overflow";

bool TooDeep(const StateLink* link) { return link && link->resumes >= kMaxResumeDepth; }

int CoroutineResume(lua_State* L) {
  lua_State* co = lua_tothread(L, 1);
  luaL_argcheck(L, co, 1, "coroutine expected");
  StateLink* link = LinkOf(L);
  if (TooDeep(link)) {
    lua_pushboolean(L, 0);
    lua_pushstring(L, kTooDeep);
    return 2;
  }
  RunningScope scope(link, co);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// Upvalues: the coroutine, the library's resume.
int WrappedStep(lua_State* L) {
  lua_State* co = lua_tothread(L, lua_upvalueindex(1));
  StateLink* link = co ? LinkOf(L) : nullptr;
  if (TooDeep(link)) return luaL_error(L, "%s", kTooDeep);
  {
    RunningScope scope(link, co);
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_insert(L, 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 2);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  }
  if (lua_toboolean(L, 1)) {
    lua_remove(L, 1);
    return lua_gettop(L);
  }
  // The coroutine's error goes on, a text one with where its caller stands.
  lua_settop(L, 2);
  if (lua_isstring(L, 2)) {
    luaL_where(L, 1);
    lua_insert(L, 2);
    lua_concat(L, 2);
  }
  return lua_error(L);
}

int CoroutineWrap(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  lua_State* co = lua_newthread(L);
  lua_pushvalue(L, 1);
  lua_xmove(L, co, 1);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushcclosure(L, WrappedStep, 2);
  return 1;
}

void TrackCoroutines(lua_State* L) {
  lua_getglobal(L, "coroutine");
  lua_getfield(L, -1, "resume");
  lua_pushvalue(L, -1);
  lua_pushcclosure(L, CoroutineResume, 1);
  lua_setfield(L, -3, "resume");
  lua_pushcclosure(L, CoroutineWrap, 1);
  lua_setfield(L, -2, "wrap");
  lua_pop(L, 1);
}

int Nothing(lua_State*) { return 0; }

// Enters `running` with a call of nothing, after the host has called into its state on another
// thread: the JIT resumes compiled code on the thread entered last.
void ReturnToRunning(lua_State* running) {
  lua_pushcfunction(running, Nothing);
  lua_call(running, 0, 0);
}

// After a call into the VM on another thread (the main one, or a resumed coroutine): the
// running thread is entered again so that the JIT knows it runs.
void Reenter(const StateLink& link) {
  if (link.running) ReturnToRunning(link.running);
}

}  // namespace

int Resume(lua_State* co, int nargs) {
  StateData* d = DataOf(co);
  if (!d) return lua_resume(co, nargs);
  StateLink& link = *d->link;
  if (TooDeep(&link)) {
    lua_pushstring(co, kTooDeep);
    return LUA_ERRRUN;
  }
  int status = 0;
  {
    RunningScope scope(&link, co);
    status = lua_resume(co, nargs);
  }
  ReturnToRunning(link.CallThread());
  return status;
}

StateData* DataOf(lua_State* L) noexcept {
  void* key = AllocatorKey(L);
  if (key == lastKey && lastData) return lastData;
  auto& states = StatesByAllocator();
  auto it = states.find(key);
  if (it == states.end()) return nullptr;
  lastKey = key;
  lastData = it->second;
  return lastData;
}

namespace {
LuaState::HostGuard hostGuard = nullptr;
}  // namespace

void LuaState::SetHostGuard(HostGuard guard) noexcept { hostGuard = guard; }
LuaState::HostGuard LuaState::GetHostGuard() noexcept { return hostGuard; }

LuaState* LuaState::From(lua_State* L) noexcept {
  StateData* d = L ? DataOf(L) : nullptr;
  return d ? d->owner : nullptr;
}

LuaState::LuaState() : data_(std::make_unique<StateData>()) {
  L_ = luaL_newstate();
  if (!L_) throw KestoEngine::InvalidOperationException("[tolk] cannot create a Lua state");
  data_->L = L_;
  data_->owner = this;
  data_->link = KestoEngine::MakeRef<StateLink>();
  data_->link->data = data_.get();
  data_->link->main = L_;
  StatesByAllocator()[AllocatorKey(L_)] = data_.get();
  lastKey = nullptr;
  luaL_openlibs(L_);
  TrackCoroutines(L_);
  lua_pushcfunction(L_, Traceback);
  data_->tracebackRef = luaL_ref(L_, LUA_REGISTRYINDEX);
  data_->link->tracebackRef = data_->tracebackRef;
  InstallLoader(L_);
  // A new state: the reference describes what is registered into it, the runtime's own
  // tables first.
  ApiReference::Clear();
  recordRaw_ = true;
  OpenBaseTables();
  recordRaw_ = false;
  lua_settop(L_, 0);
}

LuaState::~LuaState() { Close(); }

void LuaState::Close() {
  if (!L_) return;
  StateData& d = *data_;
  d.link->data = nullptr;  // from here on every reference tests dead
  d.pendingRelease.clear();
  d.pendingUnref.clear();
  lua_close(L_);  // runs __gc of the object boxes, which park their refs
  for (auto it = StatesByAllocator().begin(); it != StatesByAllocator().end(); ++it)
    if (it->second == &d) {
      StatesByAllocator().erase(it);
      break;
    }
  lastKey = nullptr;
  lastData = nullptr;
  L_ = nullptr;
  d.L = nullptr;
  d.identity.clear();
  d.collectedObjects.clear();
  LiveCollections::EmptyAll();  // breaks cycles through collections the scripts built
}

void LuaState::Start() {
  if (!L_ || data_->started) return;
  KestoEngine::Log::Info("[tolk] LuaState start");
  DoFile("tolk.lua");
  const int top = lua_gettop(L_);
  const char* beats[3] = {"tolk.Update", "tolk.LateUpdate", "tolk.FixedUpdate"};
  for (int i = 0; i < 3; ++i) {
    PushGlobalPath(L_, beats[i]);
    data_->beatRefs[i] = luaL_ref(L_, LUA_REGISTRYINDEX);
  }
  const char* kinds[9] = {"Vector2", "Vector3", "Vector4",    "Quaternion", "Color",
                          "Ray",     "Bounds",  "RaycastHit", "Touch"};
  for (int i = 0; i < 9; ++i) {
    PushGlobalPath(L_, kinds[i]);
    data_->valueMeta[i] = lua_istable(L_, -1) ? luaL_ref(L_, LUA_REGISTRYINDEX) : 0;
    if (!data_->valueMeta[i]) lua_pop(L_, 1);
  }
  const char* ctors[6] = {"Bounds.New", "Bounds.Get",     "Ray.New",
                          "Ray.Get",    "RaycastHit.New", "Touch.New"};
  for (int i = 0; i < 6; ++i) {
    PushGlobalPath(L_, ctors[i]);
    data_->valueCtor[i] = luaL_ref(L_, LUA_REGISTRYINDEX);
  }
  lua_settop(L_, top);
  data_->started = true;
}

void LuaState::DoFile(const std::string& name) {
  if (!L_) return;
  const int top = lua_gettop(L_);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, data_->tracebackRef);
  ScriptFileReader& reader = ScriptFileReader::Current();
  size_t length = 0;
  const char* bytes = reader.ReadFile(name, length);
  if (!bytes) {
    lua_settop(L_, top);
    throw LuaException(
        "cannot open " + name + ": No such file or directory" + reader.FindFileError(name), "");
  }
  const std::string chunkName = "@" + name;
  if (luaL_loadbuffer(L_, bytes, length, chunkName.c_str()) != 0 ||
      lua_pcall(L_, 0, 0, top + 1) != 0) {
    LuaException e = MakeLuaException(L_, -1);
    lua_settop(L_, top);
    Reenter(*data_->link);
    throw e;
  }
  lua_settop(L_, top);
  Reenter(*data_->link);
  ScriptFileReader::Current().UnloadTextAssets();
}

int LuaState::DoString(std::string_view chunk, const char* chunkName) {
  if (!L_) return 0;
  const int top = lua_gettop(L_);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, data_->tracebackRef);
  if (luaL_loadbuffer(L_, chunk.data(), chunk.size(), chunkName) != 0 ||
      lua_pcall(L_, 0, LUA_MULTRET, top + 1) != 0) {
    LuaException e = MakeLuaException(L_, -1);
    lua_settop(L_, top);
    Reenter(*data_->link);
    throw e;
  }
  Reenter(*data_->link);
  lua_remove(L_, top + 1);
  return lua_gettop(L_) - top;
}

void LuaState::Require(const std::string& name) {
  if (!L_) return;
  const int top = lua_gettop(L_);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, data_->tracebackRef);
  lua_getglobal(L_, "require");
  lua_pushlstring(L_, name.data(), name.size());
  if (lua_pcall(L_, 1, 0, top + 1) != 0) {
    LuaException e = MakeLuaException(L_, -1);
    lua_settop(L_, top);
    Reenter(*data_->link);
    throw e;
  }
  lua_settop(L_, top);
  Reenter(*data_->link);
}

KestoEngine::Ref<LuaRef> LuaState::GetFunction(const std::string& name) {
  if (!L_) return nullptr;
  PushGlobalPath(L_, name);
  if (!lua_isfunction(L_, -1)) {
    lua_pop(L_, 1);
    KestoEngine::Log::Info("Lua function {} not exists", name);
    return nullptr;
  }
  return data_->MakeRef(luaL_ref(L_, LUA_REGISTRYINDEX));
}

KestoEngine::Ref<LuaRef> LuaState::GetTable(const std::string& name) {
  if (!L_) return nullptr;
  PushGlobalPath(L_, name);
  if (!lua_istable(L_, -1)) {
    lua_pop(L_, 1);
    return nullptr;
  }
  return data_->MakeRef(luaL_ref(L_, LUA_REGISTRYINDEX));
}

void LuaState::RunBeat(int ref, int nargs) {
  const int base = lua_gettop(L_) - nargs;
  lua_rawgeti(L_, LUA_REGISTRYINDEX, data_->tracebackRef);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, ref);
  lua_insert(L_, base + 1);
  lua_insert(L_, base + 1);
  if (lua_pcall(L_, nargs, 0, base + 1) != 0) {
    LuaException e = MakeLuaException(L_, -1);
    lua_settop(L_, base);
    Reenter(*data_->link);
    throw e;
  }
  lua_settop(L_, base);
  Reenter(*data_->link);
}

void LuaState::Update(float deltaTime, float unscaledDeltaTime) {
  if (!L_ || !data_->started) return;
  lua_pushnumber(L_, deltaTime);
  lua_pushnumber(L_, unscaledDeltaTime);
  RunBeat(data_->beatRefs[0], 2);
}

void LuaState::LateUpdate() {
  if (!L_ || !data_->started) return;
  RunBeat(data_->beatRefs[1], 0);
}

void LuaState::FixedUpdate(float fixedDeltaTime) {
  if (!L_ || !data_->started) return;
  lua_pushnumber(L_, fixedDeltaTime);
  RunBeat(data_->beatRefs[2], 1);
}

void LuaState::Collect() {
  if (!L_) return;
  StateData& d = *data_;
  // Swap first: releasing a host object may drop further references.
  std::vector<KestoEngine::Ref<LuaRef>> refs;
  refs.swap(d.pendingRelease);
  for (auto& r : refs) r->DropHold(L_);
  std::vector<int> unrefs;
  unrefs.swap(d.pendingUnref);
  for (int ref : unrefs) luaL_unref(L_, LUA_REGISTRYINDEX, ref);
  std::vector<KestoEngine::Ref<KestoEngine::Object>> objects;
  objects.swap(d.collectedObjects);
  objects.clear();
}

void LuaState::StepCollect() {
  if (!L_) return;
  lua_gc(L_, LUA_GCSTEP, 1);
  Collect();
}

}  // namespace tolk

namespace tolk {

std::string CompileError(std::string_view chunk, const std::string& chunkName) {
  lua_State* L = luaL_newstate();
  if (!L) return "out of memory";
  std::string error;
  if (luaL_loadbuffer(L, chunk.data(), chunk.size(), ("@" + chunkName).c_str()) != 0)
    error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "unknown error";
  lua_close(L);
  return error;
}

}  // namespace tolk
