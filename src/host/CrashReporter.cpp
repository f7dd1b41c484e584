#include "host/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The sanitizers report fatal faults themselves, and better, so their builds keep their own
// handlers.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CORVATH_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CORVATH_SANITIZED 1
#endif
#endif
#ifndef CORVATH_SANITIZED
#define CORVATH_CATCHES_SIGNALS 1
#endif

#ifdef CORVATH_CATCHES_SIGNALS
// What the fatal-signal handler needs, fixed when the handler goes on: it may run on a corrupted
// heap, so it allocates nothing and calls only what is safe in a signal handler.
struct SignalReport {
  char path[4096] = {};
  char program[256] = {};      // the program's file name
  uintptr_t programStart = 0;  // where the program's own code is mapped, so that a frame in it
  uintptr_t programEnd = 0;    // is written as an offset that addr2line reads
  uintptr_t programBase = 0;
};
SignalReport signalReport;

void WriteText(int fd, const char* text) {
  for (size_t left = std::strlen(text); left > 0;) {
    const ssize_t n = ::write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

// Digits of `value` in `base` into `out` (at least 32 bytes), with no prefix.
const char* Digits(uintptr_t value, unsigned base, char* out) {
  char* p = out + 31;
  *p = '\0';
  do {
    *--p = "0123456789abcdef"[value % base];
    value /= base;
  } while (value);
  return p;
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGABRT:
      return "SIGABRT";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    default:
      return "signal";
  }
}

void WriteSignalReport(int fd, int signal, void* const* frames, int count) {
  char digits[32];
  WriteText(fd, "crash: signal ");
  WriteText(fd, Digits(static_cast<uintptr_t>(signal), 10, digits));
  WriteText(fd, " (");
  WriteText(fd, SignalName(signal));
  WriteText(fd, ")\n");
  for (int i = 0; i < count; ++i) {
    const auto at = reinterpret_cast<uintptr_t>(frames[i]);
    if (at >= signalReport.programStart && at < signalReport.programEnd) {
      WriteText(fd, "  at ");
      WriteText(fd, signalReport.program);
      WriteText(fd, "+0x");
      WriteText(fd, Digits(at - signalReport.programBase, 16, digits));
      WriteText(fd, "\n");
    } else {
      WriteText(fd, "  at ");
      backtrace_symbols_fd(&frames[i], 1, fd);
    }
  }
}

void OnFatalSignal(int signal) {
  void* frames[64];
  const int count = backtrace(frames, 64);
  const int fd = ::open(signalReport.path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) {
    WriteSignalReport(fd, signal, frames, count);
    ::close(fd);
  }
  WriteSignalReport(STDERR_FILENO, signal, frames, count);
  // The handler was reset on entry: the signal, raised again, ends the process as it would have.
  std::raise(signal);
}

int FindProgram(dl_phdr_info* info, size_t, void*) {
  // The first object listed is the program itself.
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
    signalReport.programBase = info->dlpi_addr;
    signalReport.programStart = info->dlpi_addr + ph.p_vaddr;
    signalReport.programEnd = signalReport.programStart + ph.p_memsz;
  }
  return 1;
}

#endif

// A fatal signal writes its number and the stack to the report file and to standard error.
void CatchFatalSignals() {
#ifdef CORVATH_CATCHES_SIGNALS
  const std::string path = FileCrashReporter::Path();
  if (path.size() >= sizeof signalReport.path) return;
  std::memcpy(signalReport.path, path.c_str(), path.size() + 1);
  std::strncpy(signalReport.program, program_invocation_short_name,
               sizeof signalReport.program - 1);
  dl_iterate_phdr(FindProgram, nullptr);
  void* warm[1];
  backtrace(warm, 1);  // loads the unwinder now, not on a broken heap
  static char altStack[64 * 1024];
  stack_t stack{};
  stack.ss_sp = altStack;
  stack.ss_size = sizeof altStack;
  sigaltstack(&stack, nullptr);  // the main thread's stack overflow still gets its report
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) sigaction(signal, &action, nullptr);
#endif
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
  CatchFatalSignals();
  Write("exception handler on");
}

void FileCrashReporter::SetUserId(const std::string& userId) {
  Write(fmt::format("user: {}", userId));
}

void FileCrashReporter::SetSceneId(int sceneId) { Write(fmt::format("scene: {}", sceneId)); }

}  // namespace Corvath
