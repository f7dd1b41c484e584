/*
 * Runs Lua functions as coroutines whose waits are carried out by a host component. A wait
 * function yields a tag and perhaps a value; Resume turns these into a Request, and Drive awaits
 * the matching engine wait before it resumes the thread. StartCoroutine makes the first resume
 * itself and hands the routine to the host if it has yielded. Stopping goes through a registry
 * table that Drive reads after each wait, so Register must have run on the state first.
 */
#include "host/scripts/LuaRoutines.h"

#include <map>
#include <string>

#include "kesto/base/Log.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/scene/routines/AsyncOperation.h"
#include "kesto/scene/routines/WaitObject.h"
#include "kesto/web/WebDownload.h"
#include "tolk/state/LuaException.h"
#include "tolk/state/LuaRef.h"
#include "tolk/state/LuaState.h"
#include "tolk/values/Values.h"

namespace Corvath {

using KestoEngine::Ref;
using KestoEngine::Routine;
namespace Wait = KestoEngine::Wait;

namespace {

// The host of each state's routines, by the state's main thread.
std::map<lua_State*, KestoEngine::Handle<KestoEngine::Component>>& Hosts() {
  static std::map<lua_State*, KestoEngine::Handle<KestoEngine::Component>> hosts;
  return hosts;
}

// The host routine of each running script routine, by its thread. An entry goes when its
// routine ends or is stopped, before its thread can be collected.
std::map<lua_State*, KestoEngine::RoutineHandle>& Running() {
  static std::map<lua_State*, KestoEngine::RoutineHandle> running;
  return running;
}

struct ForgetWhenDone {
  lua_State* thread;
  // As a destructor this runs on each way out of Drive, also when its frame is destroyed in the
  // middle of a wait.
  ~ForgetWhenDone() { Running().erase(thread); }
};

// What a routine waits for after a resume.
struct Request {
  enum Kind { Done, NextFrame, Seconds, FixedStep, EndOfFrame, Object } kind = Done;
  double seconds = 0;
  Ref<KestoEngine::Object> object;
};

// The thread of a routine, or null when its state has closed.
lua_State* ThreadOf(const Ref<tolk::LuaRef>& ref) {
  if (!ref || !ref->IsAlive() || !ref->L()) return nullptr;
  lua_State* L = ref->L();
  ref->Push(L);
  lua_State* co = lua_tothread(L, -1);
  lua_pop(L, 1);
  return co;
}

Request Resume(lua_State* co, int nargs) {
  const int status = tolk::Resume(co, nargs);
  if (status == 0) return {};
  if (status != LUA_YIELD) {
    const char* msg = lua_tostring(co, -1);
    // An error value that is neither a string nor a number gives a null message, hence the fixed
    // text. The Done request returned next ends the routine.
    KestoEngine::Log::Exception(tolk::LuaException(msg ? msg : "error in a routine", ""));
    return {};
  }
  Request r;
  // The default for a yield without a known tag, which makes a plain coroutine.yield() wait one
  // frame.
  r.kind = Request::NextFrame;
  const int n = lua_gettop(co);
  if (n >= 1 && lua_type(co, 1) == LUA_TSTRING) {
    const std::string kind = lua_tostring(co, 1);
    if (kind == "__seconds") {
      r.kind = Request::Seconds;
      r.seconds = lua_tonumber(co, 2);
    } else if (kind == "__fixed") {
      r.kind = Request::FixedStep;
    } else if (kind == "__endofframe") {
      r.kind = Request::EndOfFrame;
    } else if (kind == "__value" && n >= 2) {
      // When ToObject gives null the kind stays NextFrame, so yielding such a value waits one
      // frame.
      if (KestoEngine::Object* o = tolk::ToObject(co, 2)) {
        r.kind = Request::Object;
        r.object = Ref<KestoEngine::Object>(o);
      }
    }
  }
  // Clears the yielded values once the request has been copied out; the object is held by r from
  // here on, not by the thread's stack.
  lua_settop(co, 0);
  return r;
}

bool ObjectDone(KestoEngine::Object* o) {
  if (auto* d = KestoEngine::As<KestoEngine::WebDownload>(o)) return d->IsDone();
  if (auto* op = KestoEngine::As<KestoEngine::AsyncOperation>(o)) return op->IsDone();
  if (auto* w = KestoEngine::As<KestoEngine::WaitObject>(o)) return !w->KeepWaiting();
  // An object of none of these kinds counts as done, so it cannot hold a routine up.
  return true;
}

Routine Drive(Ref<tolk::LuaRef> thread, Request first) {
  // Takes the thread pointer now: ThreadOf gives null once the state has closed, and the entry
  // must still be found by its key then.
  const ForgetWhenDone forget{ThreadOf(thread)};
  for (Request r = first; r.kind != Request::Done;) {
    switch (r.kind) {
      case Request::Seconds:
        co_await Wait::Seconds(static_cast<float>(r.seconds));
        break;
      case Request::FixedStep:
        co_await Wait::FixedStep();
        break;
      case Request::EndOfFrame:
        co_await Wait::EndOfFrame();
        break;
      case Request::Object: {
        // r holds the object through the wait. No counted local here: this compiler destroys
        // a local of an inner block that lives across a suspension twice.
        KestoEngine::Object* waited = r.object.get();
        co_await Wait::Until([waited] { return ObjectDone(waited); });
        break;
      }
      default:
        co_await Wait::NextFrame();
    }
    // The state may have closed during the wait, so the thread is fetched anew before it is
    // touched.
    lua_State* co = ThreadOf(thread);
    if (!co) co_return;
    lua_getfield(co, LUA_REGISTRYINDEX, "__stopped_routines");
    lua_pushthread(co);
    lua_rawget(co, -2);
    const bool stopped = lua_toboolean(co, -1);
    lua_settop(co, 0);
    // The mark is read between the wait and the resume, so a stopped routine runs no further Lua
    // code.
    if (stopped) co_return;
    r = Resume(co, 0);
  }
}

int YieldWith(lua_State* L, const char* kind, int extra) {
  lua_pushstring(L, kind);
  // Puts the tag below the value, as Resume expects the tag in slot 1 and the value in slot 2.
  if (extra) lua_insert(L, 1);
  return lua_yield(L, 1 + extra);
}

int StartCoroutine(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  // A call from inside a coroutine arrives with that coroutine's own L, so the host is looked up
  // by the main thread, the key Register used.
  auto it = Hosts().find(tolk::LuaState::From(L) ? tolk::LuaState::From(L)->MainState() : L);
  KestoEngine::Component* host = it == Hosts().end() ? nullptr : it->second.TryGet();
  if (!host) return luaL_error(L, "StartCoroutine: no host for routines");
  const int nargs = lua_gettop(L) - 1;
  lua_State* co = lua_newthread(L);
  Ref<tolk::LuaRef> ref = tolk::LuaRef::FromStack(L, -1);
  lua_insert(L, 1);  // the thread below the function and its arguments
  // For StartCoroutine(f, a, b) the stack was f, a, b, thread and is now thread, f, a, b. With
  // nargs 2, three values move to the new thread and the thread itself stays behind as the result.
  lua_xmove(L, co, nargs + 1);
  const Request first = Resume(co, nargs);
  // A function that ends or fails before its first wait gets no host routine and no entry here.
  if (first.kind != Request::Done) Running()[co] = host->StartRoutine(Drive(ref, first));
  lua_settop(L, 1);
  return 1;  // the thread, for StopCoroutine
}

// Sets a mark and leaves the wait itself alone: a routine stopped 3 seconds into
// WaitForSeconds(10) stays in Running until the 10 seconds are over.
int StopCoroutine(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTHREAD);
  lua_getfield(L, LUA_REGISTRYINDEX, "__stopped_routines");
  lua_pushvalue(L, 1);
  lua_pushboolean(L, 1);
  lua_rawset(L, -3);
  return 0;
}

int WaitForSeconds(lua_State* L) {
  const double s = luaL_checknumber(L, 1);
  lua_settop(L, 0);
  lua_pushstring(L, "__seconds");
  lua_pushnumber(L, s);
  return lua_yield(L, 2);
}

int WaitForFixedUpdate(lua_State* L) {
  lua_settop(L, 0);
  return YieldWith(L, "__fixed", 0);
}

int WaitForEndOfFrame(lua_State* L) {
  lua_settop(L, 0);
  return YieldWith(L, "__endofframe", 0);
}

int Yield(lua_State* L) {
  // Trims or pads to one value, so Yield() without an argument passes nil.
  lua_settop(L, 1);
  return YieldWith(L, "__value", 1);
}

}  // namespace

KestoEngine::RoutineHandle LuaRoutines::HandleOf(lua_State* thread) {
  auto it = Running().find(thread);
  if (it == Running().end()) return nullptr;
  if (it->second->IsDone()) {
    Running().erase(it);
    return nullptr;
  }
  return it->second;
}

void LuaRoutines::Register(lua_State* L, KestoEngine::Component* host) {
  tolk::LuaState* state = tolk::LuaState::From(L);
  // Calling this again for the same state replaces its host, and the new table below drops earlier
  // stop marks.
  Hosts()[state ? state->MainState() : L] = host;
  // Stopped routines, by thread; weak keys, so a finished thread can go.
  lua_newtable(L);
  lua_newtable(L);
  lua_pushstring(L, "k");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  lua_setfield(L, LUA_REGISTRYINDEX, "__stopped_routines");
  const luaL_Reg fns[] = {
      {"StartCoroutine", StartCoroutine},       {"StopCoroutine", StopCoroutine},
      {"WaitForSeconds", WaitForSeconds},       {"WaitForFixedUpdate", WaitForFixedUpdate},
      {"WaitForEndOfFrame", WaitForEndOfFrame}, {"Yield", Yield}};
  for (const auto& f : fns) {
    lua_pushcfunction(L, f.func);
    lua_setglobal(L, f.name);
  }
}

}  // namespace Corvath
