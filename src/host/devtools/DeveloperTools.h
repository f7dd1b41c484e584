// Developer conveniences that reach into the running game from the editor's windows: a GM
// command line with a stored history, a hot update and a quick restart that hand changed Lua
// files to the scripts, stored quick-login values, and the route editor of scene work. Nothing
// in the running game calls them; tests drive them. Beside them, the player's side of editor-only
// services: the editor asset loader (which finds nothing here), a gizmo component that removes
// itself, and an empty test component.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "kesto/base/color/Color.h"
#include "kesto/base/maths/Vector.h"
#include "kesto/input/KeyCode.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/Scene.h"

namespace KestoEngine {
class AsyncOperation;
class SceneObject;
}  // namespace KestoEngine

namespace Corvath {

class DeveloperGm final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(DeveloperGm, KestoEngine::ScriptComponent)

 public:
  static constexpr int kKeep = 21;  // entries the history holds at most
  static int32_t history_index;
  static std::vector<std::string> historyList;
  static bool is_reloaded;
  static std::string GmContent;

  // The released key of the command line's input event: up and down browse the history,
  // return runs the command. True when the key was used.
  static bool OnKeyUp(KestoEngine::KeyCode key);
  // Records the command (not twice in a row), stores the whole history and runs it through the
  // game root's "ExecuteGm". The stored history is read first.
  static void ExecuteGm();
  static std::string GetLastGm();
  static void ReloadHistory();
};

class DeveloperHotupdate final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(DeveloperHotupdate, KestoEngine::ScriptComponent)

 public:
  // The data path + "/Game/Lua", fixed on first use.
  static const std::string& LuaDir();
  static std::unordered_map<std::string, int64_t> fileModifyTimeDic;

  // Sends each changed module to the scripts' "ExecuteHotUpdate".
  static void StartHotupdate();
  // Module names ("ui/init") of the Lua files new or written since the last scan.
  static void GetNeedUpdateList(std::vector<std::string>& list);
  static void GetAllLuaFiles(const std::string& directory, std::vector<std::string>& list);
  static void CacheAllFileModifyTime();
};

class DeveloperQuickRestart final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(DeveloperQuickRestart, KestoEngine::ScriptComponent)

 public:
  // Sends the changed modules, as "a.b|c|", to the scripts' "ExecuteQuickRestart".
  static void Restart();
};

class DeveloperQuickLogin final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(DeveloperQuickLogin, KestoEngine::ScriptComponent)

 public:
  static std::string UserName();
  static void SetUserName(const std::string& v);
  static std::string ServerId();  // "1" when missing or empty
  static void SetServerId(const std::string& v);
  static std::string Path();
  static void SetPath(const std::string& v);
};

// The editor's direct asset loader. The running game has no editor assets: every load finds
// nothing, and the bookkeeping does nothing.
class EditorResourceMgr {
 public:
  static bool IsExistsAsset(const std::string&, const std::string&) { return false; }
  static KestoEngine::SceneObject* LoadGameObject(const std::string&, const std::string&) {
    return nullptr;
  }
  static KestoEngine::Object* LoadObject(const std::string&, const std::string&,
                                         const KestoEngine::TypeInfo*) {
    return nullptr;
  }
  static bool LoadLevelSync(const std::string&, const std::string&, KestoEngine::LoadSceneMode) {
    return false;
  }
  static KestoEngine::AsyncOperation* LoadLevelAsync(const std::string&, const std::string&,
                                                     KestoEngine::LoadSceneMode) {
    return nullptr;
  }
  static void CacheOrginalInstanceMapping(KestoEngine::SceneObject*, KestoEngine::SceneObject*) {}
  static void SweepOriginalInstanceIdMap() {}
  static bool IsCanLoadAssetInGameObj(KestoEngine::SceneObject*, const std::string&,
                                      const std::string&) {
    return true;
  }
};

// An editor gizmo: in the game it removes itself when created.
class DrawColorBoxColider final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(DrawColorBoxColider, KestoEngine::ScriptComponent)

 public:
  static void Describe(KestoEngine::Fields<DrawColorBoxColider>& fields);
  int32_t _layer = 0;
  KestoEngine::Color Color{0, 0, 0, 1};
  void OnCreate() override;
};

class TestCase final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(TestCase, KestoEngine::ScriptComponent)
};

// ---- the route editor ---------------------------------------------------------------------------

struct SceneWayNode {
  int32_t wayIndex = 0;
  int32_t nodeIndex = 0;
  KestoEngine::Vector3 pos{0};
};

struct SceneWayList {
  int32_t index = 0;
  std::map<int32_t, SceneWayNode> dic;
};

// Numbered routes of numbered nodes, edited by index or by position; every outcome is a line
// of the engine log at error level.
class SceneWayCache final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(SceneWayCache, KestoEngine::ScriptComponent)

 public:
  std::map<int32_t, SceneWayList> dic;
  int32_t curOperaWayIndex = 1;
  int32_t curOperaNodeIndex = 1;

  void AddPoint(int32_t wayIndex, int32_t nodeIndex, float x, float y, float z);
  void RemoveNode(int32_t wayIndex, int32_t nodeIndex);
  int32_t RemoveNodeByPos(int32_t wayIndex, float x, float y, float z);
  // Numbers the route's nodes 1, 2, ... in ascending order, without `nodeIndex`.
  void SortWay(int32_t wayIndex, int32_t nodeIndex);
  void RemoveAll();
  void AddOperaPoint(float x, float y, float z, bool isAdd);

  void OnCreate() override;
};

}  // namespace Corvath
