/*
 * Implements developer commands on top of the running game root and its Lua state. The GM history
 * lives in static members mirrored to the stored settings. Hot update and quick restart share one
 * table of file write times: a scan lists the Lua files whose time changed and records the new
 * times, so a change found by one is not found again by the other. The route editor keeps a map of
 * routes, each a map of nodes, and a current position that moves as points are added and removed.
 */
#include "host/devtools/DeveloperTools.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "host/GameRoot.h"
#include "host/scripts/LuaCall.h"
#include "kesto/base/Log.h"
#include "kesto/base/StoredSettings.h"
#include "kesto/scene/Application.h"
#include "kesto/scene/Lifecycle.h"

using namespace KestoEngine;
namespace fs = std::filesystem;

namespace Corvath {

KESTO_DEFINE_TYPE(DeveloperGm)
KESTO_DEFINE_TYPE(DeveloperHotupdate)
KESTO_DEFINE_TYPE(DeveloperQuickRestart)
KESTO_DEFINE_TYPE(DeveloperQuickLogin)
KESTO_DEFINE_TYPE(DrawColorBoxColider)
KESTO_DEFINE_TYPE(TestCase)
KESTO_DEFINE_TYPE(SceneWayCache)

namespace {
// Null without a game root or while its Lua state is not open. Callers test this before they scan,
// so changes made in the meantime stay pending.
tolk::LuaState* Scripts() {
  GameRoot* root = GameRoot::Instance();
  return root && root->IsLuaStateOpening() ? root->LuaState() : nullptr;
}
std::string Dotted(std::string module) {
  std::replace(module.begin(), module.end(), '/', '.');
  return module;
}
}  // namespace

// ---- GM command line ----------------------------------------------------------------------------

int32_t DeveloperGm::history_index = 0;
std::vector<std::string> DeveloperGm::historyList;
bool DeveloperGm::is_reloaded = false;
std::string DeveloperGm::GmContent;

void DeveloperGm::ReloadHistory() {
  is_reloaded = true;
  historyList.clear();
  const int32_t count = StoredSettings::GetInt("history_gm_count", 0);
  for (int32_t i = 0; i < count; ++i) {
    std::string entry = StoredSettings::GetString("history_gm_" + std::to_string(i));
    // Empty entries are skipped, so the list can be shorter than the stored count; the index
    // follows the real size and ends on the newest entry.
    if (!entry.empty()) historyList.push_back(std::move(entry));
    history_index = static_cast<int32_t>(historyList.size()) - 1;
  }
}

bool DeveloperGm::OnKeyUp(KeyCode key) {
  if (!is_reloaded) ReloadHistory();
  // Signed on purpose: an empty list gives -1, so the down key cannot step into it.
  const int32_t last = static_cast<int32_t>(historyList.size()) - 1;
  switch (key) {
    case KeyCode::UpArrow:
      // The index moves before the read. With three entries and the index at 2, the first press
      // shows entry 1. At either end of the list the text stays, yet the key still counts as used.
      if (history_index >= 1) GmContent = historyList[static_cast<size_t>(--history_index)];
      return true;
    case KeyCode::DownArrow:
      if (history_index < last) GmContent = historyList[static_cast<size_t>(++history_index)];
      return true;
    case KeyCode::Return:
      ExecuteGm();
      return true;
    default:
      return false;
  }
}

void DeveloperGm::ExecuteGm() {
  // The stored history comes first, so that storing the list below cannot lose it.
  if (!is_reloaded) ReloadHistory();
  if (historyList.empty() || historyList.back() != GmContent) {
    // The oldest entry goes before the new one is added, so a list of 21 stays at 21.
    if (historyList.size() >= kKeep) historyList.erase(historyList.begin());
    historyList.push_back(GmContent);
  }
  history_index = static_cast<int32_t>(historyList.size()) - 1;
  GameRoot* root = GameRoot::Instance();
  if (!root || GmContent.empty()) return;
  // The whole list, so that what is stored always matches what is shown.
  StoredSettings::SetInt("history_gm_count", static_cast<int32_t>(historyList.size()));
  // Dropping the oldest entry shifts the others down by one, so each numbered key has to be
  // written again. This happens before the command runs, so a command that throws is already in
  // the stored history.
  for (size_t i = 0; i < historyList.size(); ++i)
    StoredSettings::SetString("history_gm_" + std::to_string(i), historyList[i]);
  root->ExecuteGm(GmContent);
}

std::string DeveloperGm::GetLastGm() {
  if (!is_reloaded) ReloadHistory();
  return historyList.empty() ? std::string() : historyList.back();
}

// ---- hot update and quick restart ---------------------------------------------------------------

std::unordered_map<std::string, int64_t> DeveloperHotupdate::fileModifyTimeDic;

const std::string& DeveloperHotupdate::LuaDir() {
  static const std::string dir = Application::DataPath() + "/Game/Lua";
  return dir;
}

// Despite its name it appends only files that are new or whose write time differs from the
// recorded one, and records that time at once. With 100 recorded, a file at 100 is skipped, while
// 120 and 80 are both listed: putting back an older copy counts as a change too.
void DeveloperHotupdate::GetAllLuaFiles(const std::string& directory,
                                        std::vector<std::string>& list) {
  std::error_code ec;
  if (!fs::is_directory(directory, ec)) return;
  std::vector<fs::directory_entry> entries;
  for (const auto& e : fs::directory_iterator(directory, ec)) entries.push_back(e);
  // Directory iteration has no fixed order; sorting by path makes the modules reach the scripts in
  // the same order on each run.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path() < b.path(); });
  for (const auto& e : entries) {
    if (e.is_directory(ec)) {
      GetAllLuaFiles(e.path().string(), list);
      continue;
    }
    if (e.path().extension() != ".lua") continue;
    const int64_t time = e.last_write_time(ec).time_since_epoch().count();
    const std::string path = e.path().string();
    auto it = fileModifyTimeDic.find(path);
    if (it == fileModifyTimeDic.end() || it->second != time) {
      fileModifyTimeDic[path] = time;
      list.push_back(path);
    }
  }
}

void DeveloperHotupdate::GetNeedUpdateList(std::vector<std::string>& list) {
  std::vector<std::string> files;
  GetAllLuaFiles(LuaDir(), files);
  for (const std::string& file : files) {
    // The path below the Lua folder, with "/" between folders and the extension cut.
    fs::path relative = fs::path(file).lexically_relative(LuaDir());
    relative.replace_extension();
    list.push_back(relative.generic_string());
  }
}

// Scans only to fill the time table. Without this baseline the table starts empty, and the first
// hot update would send every Lua file below the folder.
void DeveloperHotupdate::CacheAllFileModifyTime() {
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> ignored;
  GetAllLuaFiles(LuaDir(), ignored);
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
          .count();
  Log::Info("[CacheAllFileModifyTime] cost time:{}", seconds);
}

void DeveloperHotupdate::StartHotupdate() {
  tolk::LuaState* L = Scripts();
  if (!L) return;
  Log::Info("Start Hotupdate");
  std::vector<std::string> modules;
  GetNeedUpdateList(modules);
  // With nothing changed the function is not even looked up, and the outcome is logged as a
  // failure, just like a missing function.
  Ref<tolk::LuaRef> fn = modules.empty() ? nullptr : L->GetFunction("ExecuteHotUpdate");
  if (!IsPresent(fn)) {
    Log::Info("Hotupdate Fail");
    return;
  }
  try {
    // One call per module. The first error ends the loop, so later modules are not sent, and the
    // exception goes on to the caller after the log line.
    for (const std::string& m : modules) CallLua(*fn, Dotted(m));
  } catch (...) {
    Log::Info("Hotupdate Error");
    throw;
  }
  Log::Info("Hotupdate Succ");
}

void DeveloperQuickRestart::Restart() {
  tolk::LuaState* L = Scripts();
  if (!L) return;
  Log::Info("Start Hotupdate");
  std::vector<std::string> modules;
  DeveloperHotupdate::GetNeedUpdateList(modules);
  Ref<tolk::LuaRef> fn = L->GetFunction("ExecuteQuickRestart");
  if (!IsPresent(fn)) {
    Log::Info("QuickRestart Fail");
    return;
  }
  std::string text;
  // All names travel in one string, each followed by a bar: "lib/a" and "ui/init" become
  // "lib.a|ui.init|". Unlike the hot update, the restart also runs when nothing changed, with an
  // empty string.
  for (const std::string& m : modules) text += Dotted(m) + "|";
  try {
    CallLua(*fn, text);
  } catch (...) {
    Log::Info("QuickRestart Error");
    throw;
  }
  Log::Info("QuickRestart Succ");
}

// ---- quick login --------------------------------------------------------------------------------

std::string DeveloperQuickLogin::UserName() {
  return StoredSettings::GetString("quick_login_user_name");
}
void DeveloperQuickLogin::SetUserName(const std::string& v) {
  StoredSettings::SetString("quick_login_user_name", v);
}
std::string DeveloperQuickLogin::ServerId() {
  std::string id = StoredSettings::GetString("quick_login_server_id");
  // The default is applied on reading and is not stored, so setting an empty id brings "1" back.
  return id.empty() ? "1" : id;
}
void DeveloperQuickLogin::SetServerId(const std::string& v) {
  StoredSettings::SetString("quick_login_server_id", v);
}
std::string DeveloperQuickLogin::Path() {
  return StoredSettings::GetString("quick_login_screen_shot_path");
}
void DeveloperQuickLogin::SetPath(const std::string& v) {
  StoredSettings::SetString("quick_login_screen_shot_path", v);
}

// ---- editor-only components ---------------------------------------------------------------------

void DrawColorBoxColider::Describe(Fields<DrawColorBoxColider>& fields) {
  fields.Add("_layer", &DrawColorBoxColider::_layer, kInertField)
      .Add("Color", &DrawColorBoxColider::Color, "colour the box collider is drawn in");
}

void DrawColorBoxColider::OnCreate() { Destroy(this); }

// ---- route editor -------------------------------------------------------------------------------

void SceneWayCache::OnCreate() { curOperaWayIndex = curOperaNodeIndex = 1; }

// Both indices start at 1. An existing node is replaced, and a missing route is created along with
// its first node. Gaps are allowed: node 5 may follow node 2 until `SortWay` renumbers the route.
void SceneWayCache::AddPoint(int32_t wayIndex, int32_t nodeIndex, float x, float y, float z) {
  if (wayIndex <= 0 || nodeIndex <= 0) {
    Log::Error("请输入正确的操作下标");
    return;
  }
  const SceneWayNode node{wayIndex, nodeIndex, {x, y, z}};
  auto way = dic.find(wayIndex);
  if (way == dic.end()) {
    SceneWayList list;
    list.index = wayIndex;
    list.dic[nodeIndex] = node;
    dic[wayIndex] = std::move(list);
  } else if (way->second.dic.contains(nodeIndex)) {
    way->second.dic[nodeIndex] = node;
    Log::Error("修改节点成功！     路线下标：{0}, 节点下标：{1}", wayIndex, nodeIndex);
    return;
  } else {
    way->second.dic[nodeIndex] = node;
  }
  Log::Error("新增节点成功！     路线下标：{0}, 节点下标：{1}", wayIndex, nodeIndex);
}

void SceneWayCache::SortWay(int32_t wayIndex, int32_t nodeIndex) {
  auto way = dic.find(wayIndex);
  if (way == dic.end()) return;
  // Built as a second map, because a node's number is also its key in the map being walked.
  // Removing 2 from 1, 2, 3, 4 turns 3 into 2 and 4 into 3. An index that is not in the route
  // removes nothing and only closes gaps.
  std::map<int32_t, SceneWayNode> renumbered;
  int32_t next = 1;
  // Every node but the removed one, in ascending order: none is dropped, whatever its number.
  for (auto& [key, node] : way->second.dic) {
    if (key == nodeIndex) continue;
    node.nodeIndex = next;
    renumbered[next++] = node;
  }
  way->second.dic = std::move(renumbered);
}

void SceneWayCache::RemoveNode(int32_t wayIndex, int32_t nodeIndex) {
  // Zero passes this test but ends in one of the "does not exist" messages below, since `AddPoint`
  // stores nothing under 0.
  if (wayIndex < 0 || nodeIndex < 0) {
    Log::Error("请输入正确的操作下标");
    return;
  }
  auto way = dic.find(wayIndex);
  if (way == dic.end()) {
    Log::Error("要删除的路线下标不存在！");
    return;
  }
  if (!way->second.dic.contains(nodeIndex)) {
    Log::Error("要删除的节点下标不存在！");
    return;
  }
  SortWay(wayIndex, nodeIndex);
  // The nodes have closed up, so the next free number drops too: with nodes 1 to 3 and the
  // position at 4, a removal leaves nodes 1 and 2 and the position at 3.
  --curOperaNodeIndex;
  Log::Error("删除节点成功！     路线下标：{0}, 节点下标：{1}", wayIndex, nodeIndex);
}

// Removes the lowest-numbered node at the given position and returns the number it had, or -1 when
// the route or a matching node is missing.
int32_t SceneWayCache::RemoveNodeByPos(int32_t wayIndex, float x, float y, float z) {
  auto way = dic.find(wayIndex);
  if (way == dic.end()) return -1;
  const Vector3 at(x, y, z);
  for (const auto& [key, node] : way->second.dic) {
    const Vector3 d = node.pos - at;
    // Compares squared lengths, which needs no square root: the limit is about 0.00001 squared, so
    // a node matches when it lies closer than about 0.00001 units.
    if (glm::dot(d, d) >= 9.9999994e-11f) continue;
    if (key <= 0) return key;
    // `key` refers into the map that `SortWay` replaces, so the number is copied first. The loop
    // must not go on after that call either, hence the return below.
    const int32_t k = key;
    SortWay(wayIndex, k);
    --curOperaNodeIndex;
    Log::Error("删除节点成功！     路线下标：{0}, 节点下标：{1}", wayIndex, k);
    return k;
  }
  return -1;
}

void SceneWayCache::RemoveAll() {
  dic.clear();
  curOperaWayIndex = curOperaNodeIndex = 1;
  Log::Error("清理所有路线！");
}

void SceneWayCache::AddOperaPoint(float x, float y, float z, bool isAdd) {
  if (curOperaWayIndex <= 0 || curOperaNodeIndex <= 0) return;
  if (isAdd) {
    AddPoint(curOperaWayIndex, curOperaNodeIndex, x, y, z);
    // Moving on after each point lets repeated calls build nodes 1, 2, 3 of the current route. On
    // removal, `RemoveNodeByPos` moves the position back itself, and only when a node matched.
    ++curOperaNodeIndex;
  } else {
    RemoveNodeByPos(curOperaWayIndex, x, y, z);
  }
}

}  // namespace Corvath
