/*
 * Reports start-up steps as tab-separated lines, posted to an address taken from the query reply.
 * A loader step's name becomes a number, `Step` looks up the address, and `MakeLine` gathers the
 * ids and versions. The parsed reply, the device id provider and the generated id sit in one
 * process-wide state, so a reply that has parsed once serves every later lookup.
 */
#include "host/ReportMgr.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "core/json/JsonConvert.h"
#include "host/ChannelSettings.h"
#include "host/GameRoot.h"
#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/scene/Application.h"
#include "net/UtilK3d.h"

namespace Corvath {

using Json::Analysis::JsonElement;
using Json::Analysis::JsonObject;
using KestoEngine::Log;

namespace {

struct ReportState {
  KestoEngine::Ref<JsonObject> queryTab;
  std::function<std::string()> deviceId;
  std::string madeId;
};

// The state is never deleted: at shutdown the hook assigns an empty one, which drops the parsed
// reply and the provider while references to the state stay valid. The hook calls `S()` itself, so
// it must not run before this initialiser returns.
ReportState& S() {
  static ReportState* s = [] {
    KestoEngine::Shutdown::Register([] { S() = ReportState{}; });
    return new ReportState;
  }();
  return *s;
}

std::string Text(std::initializer_list<std::string_view> path) {
  JsonObject* tab = ReportMgr::QueryTab();
  const JsonElement* e = tab ? tab->GetValue(path) : nullptr;
  return e ? e->ToString() : "";
}

// An id for this installation, made once and kept with the persistent data.
std::string StoredDeviceId() {
  ReportState& s = S();
  if (!s.madeId.empty()) return s.madeId;
  const std::string& dir = KestoEngine::Application::PersistentDataPath();
  const auto path = std::filesystem::path(dir) / "device_id.txt";
  if (!dir.empty()) {
    std::ifstream in(path);
    std::getline(in, s.madeId);
    // Only a first line of exactly 32 characters counts as an id; with a missing or cut file a new
    // id is made and written.
    if (s.madeId.size() == 32) return s.madeId;
  }
  // Unique to this installation, so not from the engine's seeded generator.
  s.madeId.clear();
  std::random_device device;
  for (int i = 0; i < 32; ++i) s.madeId += "0123456789abcdef"[device() % 16];
  // Without a data folder the id lasts for the process: nothing is written where it runs.
  if (dir.empty()) return s.madeId;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream(path) << s.madeId << "\n";
  return s.madeId;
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
  if (const int id = StepIdOf(stepStr)) Step(id);
}

// Only success is kept. After a failed parse the next call reads the content again, and logs again
// if it still fails, so a reply that comes in later is picked up.
JsonObject* ReportMgr::QueryTab() {
  ReportState& s = S();
  if (s.queryTab) return s.queryTab.get();
  try {
    auto parsed = Json::Analysis::JsonConvert::AnalysisJson(GameRoot::GetQueryContent());
    auto* object = parsed ? parsed->As<JsonObject>() : nullptr;
    if (!object) throw KestoEngine::FormatException("the reply is not a JSON object");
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
  // The fallback is for a missing `report_url2`; one that is present but empty gives an empty
  // address, and `Step` then sends nothing.
  if (!e) e = tab->GetValue({"param_list", "report_url"});
  std::string url = e ? e->ToString() : "";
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

// Packs the first four bytes, lowest first: "AB" gives 65 + 66 * 256 = 16961, and an empty text
// gives 0. The cast to unsigned char keeps a byte above 127 from being sign-extended over the
// higher ones.
int32_t ReportMgr::StrToInt32(const std::string& text) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4 && i < text.size(); ++i)
    v |= static_cast<uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
  return static_cast<int32_t>(v);
}

// The line has sixteen columns. A value missing from the query reply becomes empty text between
// its tabs, so the later columns keep their place.
std::string ReportMgr::MakeLine(int stepId) {
  return fmt::format("12\tkt05\tcn\t{}\t-\t{}\t-\t-\t-\t-\t{}\t-\t-\t{}\t{}\t{}", GetAgentID(),
                     StrToInt32(ChannelSettings::Current().channelId), stepId, GetDeviceID(),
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

std::string ReportMgr::GetDeviceID() { return S().deviceId ? S().deviceId() : StoredDeviceId(); }

void ReportMgr::SetDeviceIdProvider(std::function<std::string()> provider) {
  S().deviceId = std::move(provider);
}

}  // namespace Corvath
