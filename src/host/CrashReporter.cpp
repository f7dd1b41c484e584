#include "host/CrashReporter.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "kesto/scene/Application.h"

namespace Corvath {

namespace {

std::unique_ptr<CrashReporter>& Current() {
  static std::unique_ptr<CrashReporter> reporter = std::make_unique<FileCrashReporter>();
  return reporter;
}

void OnTerminate() {
  std::string what = "unknown exception";
  if (auto e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      what = ex.what();
    } catch (...) {
    }
  }
  std::FILE* f = std::fopen(FileCrashReporter::Path().c_str(), "a");
  if (f) {
    std::fprintf(f, "crash: %s\n", what.c_str());
    std::fclose(f);
  }
  std::abort();
}

}  // namespace

CrashReporter& CrashReporter::Get() { return *Current(); }

void CrashReporter::Set(std::unique_ptr<CrashReporter> reporter) {
  if (reporter) Current() = std::move(reporter);
}

std::string FileCrashReporter::Path() {
  const std::string& dir = KestoEngine::Application::PersistentDataPath();
  return (std::filesystem::path(dir.empty() ? "." : dir) / "crash_report.txt").string();
}

void FileCrashReporter::Write(const std::string& line) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(Path()).parent_path(), ec);
  if (std::FILE* f = std::fopen(Path().c_str(), "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

void FileCrashReporter::Configure(const std::string& channelId, const std::string& version,
                                  const std::string& user, int delay) {
  Write(fmt::format("configure: channel={} version={} user={} delay={}", channelId, version, user,
                    delay));
}

void FileCrashReporter::Initialize(const std::string& appId) {
  Write(fmt::format("initialize: app={}", appId));
}

void FileCrashReporter::EnableExceptionHandler() {
  std::set_terminate(OnTerminate);
  Write("exception handler on");
}

void FileCrashReporter::SetUserId(const std::string& userId) {
  Write(fmt::format("user: {}", userId));
}

void FileCrashReporter::SetSceneId(int sceneId) { Write(fmt::format("scene: {}", sceneId)); }

}  // namespace Corvath
