// The crash reporter the game root configures: channel, version, user and delay; the
// application id; the exception handler; a user id and a scene id on request. The platform's
// reporter is installed with Set; the default one writes what it is given to
// "crash_report.txt" in the persistent data directory.
#pragma once

#include <memory>
#include <string>

namespace Corvath {

class CrashReporter {
 public:
  virtual ~CrashReporter() = default;
  virtual void Configure(const std::string& channelId, const std::string& version,
                         const std::string& user, int delay) = 0;
  virtual void Initialize(const std::string& appId) = 0;
  virtual void EnableExceptionHandler() = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetSceneId(int sceneId) = 0;

  // The reporter in use; the file reporter until Set replaces it.
  static CrashReporter& Get();
  static void Set(std::unique_ptr<CrashReporter> reporter);
};

// Appends one line for each call to the report file; its exception handler writes the
// uncaught exception's message, or a fatal signal and the stack it came on, there before the
// process ends (a signal's report also goes to standard error).
class FileCrashReporter final : public CrashReporter {
 public:
  void Configure(const std::string& channelId, const std::string& version, const std::string& user,
                 int delay) override;
  void Initialize(const std::string& appId) override;
  void EnableExceptionHandler() override;
  void SetUserId(const std::string& userId) override;
  void SetSceneId(int sceneId) override;

  static std::string Path();

 private:
  static void Write(const std::string& line);
};

}  // namespace Corvath
