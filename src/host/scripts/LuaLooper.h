// Drives the scripts' beats: the game root's frame update calls LuaUpdate (the update beat,
// a collect step, then "GameUpdate"); late in the frame it runs the late beat and a
// step-collect; each fixed step the fixed beat. It sits on the game root's own object.
#pragma once

#include "kesto/scene/Component.h"
#include "tolk/state/LuaRef.h"
#include "tolk/state/LuaState.h"

namespace Corvath {

class LuaLooper final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(LuaLooper, KestoEngine::ScriptComponent)

 public:
  LuaLooper() = default;

  void SetLuaState(tolk::LuaState* state) { luaState = state; }
  // Throws LuaException on a Lua error in the beat or in "GameUpdate".
  void LuaUpdate();
  bool HasBeats() const noexcept { return static_cast<bool>(UpdateEvent); }

  // Fetches the beat tables and "GameUpdate"; a missing table ends the looper.
  void OnFirstFrame() override;
  void OnLateUpdate() override;
  void OnFixedStep() override;
  void OnDestroy() override;

 private:
  bool Running() const noexcept { return luaState && luaState->IsOpen(); }

  KestoEngine::Ref<tolk::LuaRef> luaUpdate;
  KestoEngine::Ref<tolk::LuaRef> UpdateEvent, LateUpdateEvent, FixedUpdateEvent;
  tolk::LuaState* luaState = nullptr;
};

}  // namespace Corvath
