// The scripts' timed routines: a Lua function run as a coroutine whose waits are routines of the
// host component (the game root), so they end when it goes. Six globals:
//
//   local co = StartCoroutine(function(a) ... end, a)   runs it at once, up to its first wait
//   WaitForSeconds(s)      game-time seconds          WaitForFixedUpdate()   the next fixed step
//   WaitForEndOfFrame()    after the frame            Yield(v)  the next frame, or until v (a
//   StopCoroutine(co)      ends it at its next wait             download or operation) is done
//
// A plain coroutine.yield() inside one waits a frame. An error ends the routine and is logged.
#pragma once

#include <lua.hpp>

#include "kesto/scene/Component.h"

namespace Corvath {

class LuaRoutines {
 public:
  // Sets the six globals on L; their routines run on `host`.
  static void Register(lua_State* L, KestoEngine::Component* host);
  // The host routine of a script routine's thread while it runs; null once it has ended, or
  // for any other thread.
  static KestoEngine::RoutineHandle HandleOf(lua_State* thread);
};

}  // namespace Corvath
