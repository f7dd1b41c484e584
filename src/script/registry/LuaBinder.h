// The script API: everything a script may reach, registered into a new Lua state once, before
// the first script runs. Each group of tables has its own Register function, called by Bind in
// the fixed order of the namespace tree.
#pragma once

namespace tolk {
class Binder;
class LuaState;
}  // namespace tolk

namespace Corvath {

class LuaBinder {
 public:
  // Registers the whole API into `state` and logs how long it took.
  static void Bind(tolk::LuaState& state);
};

// The groups, in the order Bind calls them.
void RegisterHostTables(tolk::Binder& binder);         // global module: the system's own
void RegisterEngineSceneTables(tolk::Binder& binder);  // KestoEngine: scene graph
void RegisterEngineAssetTables(tolk::Binder& binder);  // KestoEngine: application, time, assets
void RegisterNetTables(tolk::Binder& binder);          // global module: the game-message client
void RegisterCallbackConstructors(tolk::Binder& binder);

}  // namespace Corvath
