// The host's own registrations, made while a Lua state is constructed, before the script API:
// the engine object's name through the name cache, and the profiling table.
#pragma once

namespace tolk {
class LuaState;
}

namespace Corvath {

// Scripts may make instances; its two operations do nothing.
class TolkProfile;

class TolkReRegister {
 public:
  static void Register(tolk::LuaState& state);
};

}  // namespace Corvath
