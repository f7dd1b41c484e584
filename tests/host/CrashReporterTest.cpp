#include "host/CrashReporter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "kesto/scene/Application.h"
#include "support/Files.h"

namespace fs = std::filesystem;

namespace {

// A process that switched the handler on and then died of `signal` leaves the signal and its
// stack in the report, and still ends by that signal.
TEST(CrashReporter, AFatalSignalIsReportedWithItsStackAndStillEndsTheProcess) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers keep their own fatal-signal handlers";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "the sanitizers keep their own fatal-signal handlers";
#endif
#endif
  for (const auto& [signal, name] :
       {std::pair{SIGSEGV, "SIGSEGV"}, std::pair{SIGABRT, "SIGABRT"}}) {
    const fs::path dir = fs::temp_directory_path() / ("corvath-crash-" + std::to_string(getpid()) +
                                                      "-" + std::to_string(signal));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The report's copy on standard error would read as this test's own crash.
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      KestoEngine::Application::SetPaths("", "", dir.string());
      Corvath::CrashReporter::Get().EnableExceptionHandler();
      std::raise(signal);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << name;
    EXPECT_EQ(WTERMSIG(status), signal) << name;
    const std::string report = corvath_test::ReadFile(dir / "crash_report.txt");
    EXPECT_NE(report.find("exception handler on\ncrash: signal " + std::to_string(signal) + " (" +
                          name + ")\n  at "),
              std::string::npos)
        << report;
    fs::remove_all(dir);
  }
}

}  // namespace
