// The Lua state of the binding runtime: owns the LuaJIT VM, its registrations (modules,
// classes, static libraries, enumerations, preloads), its start script, beats and collect step.
// Main thread only. Closing kills every reference into it.
#pragma once

#include <lua.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/base/objects/Object.h"
#include "kesto/base/objects/Ref.h"
#include "kesto/base/objects/Type.h"

namespace tolk {

class LuaRef;
struct StateData;

// lua_resume for the host's own coroutines (routines): keeps the state's running thread while
// `co` runs and enters the resuming thread again afterwards, so host calls that the coroutine
// makes go to it and the thread that resumed it goes on as itself.
int Resume(lua_State* co, int nargs);

class LuaState {
 public:
  // Makes the VM with the standard libraries, the runtime's base tables and the require loader
  // that goes through the current script file reader.
  LuaState();
  ~LuaState();
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;

  // Closes the VM; afterwards references test dead and every operation that would reach Lua
  // does nothing. Idempotent.
  void Close();
  bool IsOpen() const noexcept { return L_ != nullptr; }
  lua_State* L() const noexcept { return L_; }
  // The state that owns `L` (any of its threads); null when none does.
  static LuaState* From(lua_State* L) noexcept;
  // Called with every object a script asks Object.Destroy or Object.DestroyImmediate to end,
  // and every transform a script moves to another parent, before anything happens to it; it
  // throws to refuse (the host keeps the objects that run the scripts, and a moved object
  // would end with its new parent). Process-wide; null (the default) refuses nothing.
  enum class HostChange { Destroy, Reparent };
  using HostGuard = void (*)(KestoEngine::Object* object, HostChange change);
  static void SetHostGuard(HostGuard guard) noexcept;
  static HostGuard GetHostGuard() noexcept;

  // Logs "LuaState start", runs "tolk.lua" through the reader and takes the references its
  // value constructors need. Throws LuaException on a Lua error.
  void Start();

  // Runs a script by name through the reader ("cannot open ..." when it is missing). Throws
  // LuaException on a Lua error; the stack is as before.
  void DoFile(const std::string& name);
  // Compiles and runs a chunk; leaves its results on the stack and returns their count.
  int DoString(std::string_view chunk, const char* chunkName = "chunk");
  // `require name` through the Lua loader.
  void Require(const std::string& name);

  // A global (dotted path) function or table; null when missing (a function's absence logs
  // "Lua function {0} not exists").
  KestoEngine::Ref<LuaRef> GetFunction(const std::string& name);
  KestoEngine::Ref<LuaRef> GetTable(const std::string& name);

  // The three beats of tolk.lua. Throw LuaException on a Lua error; the stack stays balanced.
  void Update(float deltaTime, float unscaledDeltaTime);
  void LateUpdate();
  void FixedUpdate(float fixedDeltaTime);
  // Releases references dropped since the last step (delayed releases, collected userdata).
  void Collect();
  // Collect plus one incremental garbage-collection step.
  void StepCollect();

  // Registration. Modules, classes, enumerations and static libraries nest on the Lua stack
  // and must be closed in reverse order. Errors throw KestoEngine::InvalidOperationException.
  void BeginModule(const char* name);  // null: the globals
  void EndModule();
  // Opens the class table of `type` (null for Lua-only tables) linked to `base`'s metatable,
  // reserving it when `base` comes later. Returns the type's metatable reference.
  int BeginClass(const KestoEngine::TypeInfo* type, const KestoEngine::TypeInfo* base,
                 const char* luaName = nullptr);
  void EndClass();
  int BeginEnum(const KestoEngine::TypeInfo* type, const char* luaName = nullptr);
  void EndEnum();
  void BeginStaticLib(const char* name);
  void EndStaticLib();
  void RegFunction(const char* name, lua_CFunction fn);
  // Either accessor may be null: reading or assigning the name then raises the runtime's error.
  void RegVar(const char* name, lua_CFunction get, lua_CFunction set);
  void RegConstant(const char* name, double value);
  // Stores the value on top of the stack as a read-only member of the open table, and pops it.
  void RegValue(const char* name);
  void BeginPreload();
  void EndPreload();
  void AddPreload(const char* name, lua_CFunction opener, const KestoEngine::TypeInfo* type);
  // Inside a preload opener: opens `name` on the main state; the end leaves the metatable
  // `metaRef` on `requiring` (the thread that called require).
  void BeginPreloadModule(const char* name);
  void EndPreloadModule(lua_State* requiring, int metaRef);
  // The metatable reference kept for `type`, or LUA_NOREF when it has none.
  int MetaRef(const KestoEngine::TypeInfo* type) const;
  // The main thread of the VM.
  lua_State* MainState() const noexcept { return L_; }

  StateData& Data() const noexcept { return *data_; }

 private:
  void OpenBaseTables();
  // The runtime's own registrations are written to the API reference as they are made; the
  // binder writes its own, richer entries.
  void RecordModule(const char* name, bool open);
  void RecordTable(const KestoEngine::TypeInfo* type, const KestoEngine::TypeInfo* base,
                   const char* luaName);
  void RecordMember(const char* name, bool function, bool read, bool write);
  bool recordRaw_ = false;
  std::vector<std::string> recordModules_;
  struct ApiTable* recordTable_ = nullptr;
  void RunBeat(int ref, int nargs);
  lua_State* L_ = nullptr;
  std::unique_ptr<StateData> data_;
};

// Opens the runtime's native modules into the loaded-modules table of `L`: struct, bit,
// cjson, cjson.safe, and the preload "mime.core".
int OpenStruct(lua_State* L);
void OpenNativeModules(lua_State* L);
int OpenMimeCore(lua_State* L);

// Compiles a chunk without running it, in a VM of its own: "" when it compiles, else the
// compiler's message.
std::string CompileError(std::string_view chunk, const std::string& chunkName);

}  // namespace tolk
