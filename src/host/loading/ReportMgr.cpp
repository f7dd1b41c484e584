/*
 * Turns start-up steps into report lines and posts them. A step string becomes a numeric id, Step
 * finds the URL in the init-query reply, and MakeLine gathers ids and versions, most of them from
 * that same reply. The reply is parsed on demand and shared by the getters through one
 * process-wide state. Without a URL nothing is posted.
 */
#include "host/loading/ReportMgr.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <map>

#include "core/json/JsonConvert.h"
#include "host/GameRoot.h"
#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/scene/Application.h"
#include "net/UtilK3d.h"
#include "platform/java/device/DeviceTool.h"
#include "platform/web/WebGLChannelAgent.h"

namespace Corvath {

using Json::Analysis::JsonElement;
using Json::Analysis::JsonObject;
using KestoEngine::Log;

namespace {

struct ReportState {
  KestoEngine::Ref<JsonObject> queryTab;
};

// The state is never freed. The shutdown hook, registered once on first use, only empties it,
// which drops the parsed reply while S() itself stays valid.
ReportState& S() {
  static ReportState* s = [] {
    KestoEngine::Shutdown::Register([] { S() = ReportState{}; });
    return new ReportState;
  }();
  return *s;
}

// A missing reply or path gives "", so a report line can still be built with that field empty.
std::string Text(std::initializer_list<std::string_view> path) {
  JsonObject* tab = ReportMgr::QueryTab();
  const JsonElement* e = tab ? tab->GetValue(path) : nullptr;
  return e ? e->ToString() : "";
}

}  // namespace

int ReportMgr::StepIdOf(const std::string& stepStr) {
  static const std::map<std::string, int> kIds = {
      {"query_suc", 9000},     {"minifest_start", 9002},   {"minifest_fail", 9003},
      {"minifest_suc", 9004},  {"md5_start", 9005},        {"md5_fail", 9006},
      {"md5_suc", 9007},       {"login_lua_start", 9008},  {"login_lua_fail", 9009},
      {"login_lua_suc", 9010}, {"upgrade_apk_suc", 10011}, {"upgrade_apk_fail", 10012}};
  auto it = kIds.find(stepStr);
  return it == kIds.end() ? 0 : it->second;
}

void ReportMgr::OnWebGLLoadStepCallback(const std::string& stepStr) {
  // 0 doubles as "nothing to send": "query_suc" posts 9000, while a string outside the table is
  // dropped silently.
  if (const int id = StepIdOf(stepStr)) Step(id);
}

// Only a successful parse is kept. A failure is logged and returns null, and the next call tries
// again, so asking before the reply has arrived does no lasting harm.
JsonObject* ReportMgr::QueryTab() {
  ReportState& s = S();
  if (s.queryTab) return s.queryTab.get();
  try {
    auto parsed = Json::Analysis::JsonConvert::AnalysisJson(GameRoot::GetQueryContent());
    auto* object = parsed ? parsed->As<JsonObject>() : nullptr;
    if (!object) throw KestoEngine::FormatException("the reply is not a JSON object");
    // The Ref keeps the object alive after parsed goes out of scope at the end of the try block.
    s.queryTab = KestoEngine::Ref<JsonObject>(object);
  } catch (const std::exception& e) {
    Log::Error("Query解析出错，{}", e.what());
  }
  return s.queryTab.get();
}

std::string ReportMgr::GetReportUrl() {
  JsonObject* tab = QueryTab();
  if (!tab) return "";
  const JsonElement* e = tab->GetValue({"param_list", "report_url2"});
  // The fallback is used only when report_url2 is absent. One that is present but empty is kept,
  // and Step then logs an error.
  if (!e) e = tab->GetValue({"param_list", "report_url"});
  std::string url = e ? e->ToString() : "";
  // Removes backslashes left over from escaped slashes: "a\/b" becomes "a/b".
  url.erase(std::remove(url.begin(), url.end(), '\\'), url.end());
  return url;
}

std::string ReportMgr::GetAgentID() { return Text({"param_list", "agent_id"}); }
std::string ReportMgr::GetPackageVersion() {
  return Text({"version_info", "package_info", "version"});
}
std::string ReportMgr::GetAssetVersion() {
  return Text({"version_info", "assets_info", "version"});
}

// "dev" has the bytes 0x64, 0x65 and 0x76 and gives 0x00766564, or 7759204. The cast to unsigned
// char stops bytes from 0x80 up from being sign-extended over the higher ones.
int32_t ReportMgr::StrToInt32(const std::string& text) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4 && i < text.size(); ++i)
    v |= static_cast<uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
  return static_cast<int32_t>(v);
}

std::string ReportMgr::MakeLine(int stepId) {
  // The position of a field is its meaning, so dashes hold the unused places. The step id is the
  // 11th field, and device, package version and asset version are the last three.
  return fmt::format("12\tkt05\tcn\t{}\t-\t{}\t-\t-\t-\t-\t{}\t-\t-\t{}\t{}\t{}", GetAgentID(),
                     StrToInt32(WebGLChannelAgent::GetChannelID()), stepId, GetDeviceID(),
                     GetPackageVersion(), GetAssetVersion());
}

void ReportMgr::Step(int stepId) {
  const std::string url = GetReportUrl();
  if (url.empty()) {
    Log::Error("[ReportMgr] url为空，请补上！！！");
    return;
  }
  UtilK3d::RequestPost(url, MakeLine(stepId), 60);
}

std::string ReportMgr::GetDeviceID() { return DeviceTool::GetDeviceID().value_or(""); }

}  // namespace Corvath
