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
void RegisterHostTables(tolk::Binder& binder);  // global module: the system's own

// KestoEngine's tables, one at a time, so that Bind can keep the namespace tree's order.
enum class SceneTable {
  Component,
  Transform,
  Behaviour,
  ScriptComponent,
  SceneObject,
  Space,
  SceneManagement
};
void RegisterSceneTables(tolk::Binder& binder, SceneTable which);
enum class AssetTable {
  LogType,
  RuntimePlatform,
  DataAsset,
  Debug,
  BundleCreateRequest,
  BundleRequest,
  AssetBundle,
  TextAsset,
  Application,
  ThreadPriority,
  Time,
  AsyncOperation,
  Resources,
  ResourceRequest
};
void RegisterAssetTables(tolk::Binder& binder, AssetTable which);

// The callback constructors whose Lua path begins with `root` ("KestoEngine", "Corvath",
// "System", ...), in table order.
void RegisterCallbackConstructors(tolk::Binder& binder, const char* root);

}  // namespace Corvath
