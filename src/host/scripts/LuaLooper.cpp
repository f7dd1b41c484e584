/*
 * Passes the engine's frame and fixed-step callbacks on to the Lua state. The first frame fetches
 * the beat tables and the update function; the late and fixed callbacks do nothing while their
 * table is absent, and none runs without an open state.
 */
#include "host/scripts/LuaLooper.h"

#include <fmt/format.h>

#include "host/scripts/LuaCall.h"
#include "kesto/base/Time.h"
#include "kesto/scene/Lifecycle.h"
#include "tolk/state/LuaException.h"

namespace Corvath {

KESTO_DEFINE_TYPE(LuaLooper)

using KestoEngine::Time;

void LuaLooper::OnFirstFrame() {
  if (!Running()) return;
  try {
    for (auto [name, slot] :
         {std::pair{"UpdateBeat", &UpdateEvent}, std::pair{"LateUpdateBeat", &LateUpdateEvent},
          std::pair{"FixedUpdateBeat", &FixedUpdateEvent}}) {
      *slot = luaState->GetTable(name);
      if (!*slot) throw tolk::LuaException(fmt::format("Lua table {} not exists", name), "");
    }
    luaUpdate = luaState->GetFunction("GameUpdate");
  } catch (...) {
    // The state pointer is cleared before Destroy, so a callback that still arrives finds nothing
    // to run. The error then goes on to the caller.
    UpdateEvent = LateUpdateEvent = FixedUpdateEvent = nullptr;
    luaState = nullptr;
    KestoEngine::Destroy(this);
    throw;
  }
}

void LuaLooper::LuaUpdate() {
  if (!Running()) return;
  luaState->Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
  luaState->Collect();
  if (IsPresent(luaUpdate)) CallLua(*luaUpdate);
}

void LuaLooper::OnLateUpdate() {
  if (!Running() || !LateUpdateEvent) return;
  luaState->LateUpdate();
  luaState->StepCollect();
}

void LuaLooper::OnFixedStep() {
  if (!Running() || !FixedUpdateEvent) return;
  luaState->FixedUpdate(Time::FixedDeltaTime());
}

void LuaLooper::OnDestroy() {
  UpdateEvent = LateUpdateEvent = FixedUpdateEvent = nullptr;
  luaUpdate = nullptr;
  luaState = nullptr;
}

}  // namespace Corvath
