/*
 * Passes messages through the off switch and level filter, then to the installed sink or stderr.
 * Both settings are atomics, read without the lock; the mutex guards the sink and keeps writes
 * from overlapping. Exceptions are counted first, then take the same path.
 */
#include "kesto/base/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "kesto/base/Exceptions.h"

namespace KestoEngine {
namespace {

struct LogState {
  std::mutex mutex;  // the log may be written from pool threads
  Log::Sink sink;
  std::atomic<int> filter{static_cast<int>(LogLevel::Info)};
  std::atomic<bool> enabled{true};
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Error:
      return "E";
    case LogLevel::Warning:
      return "W";
    case LogLevel::Info:
      return "I";
  }
  return "?";
}

}  // namespace

bool Log::Passes(LogLevel level) {
  auto& s = State();
  return s.enabled.load(std::memory_order_relaxed) &&
         static_cast<int>(level) <= s.filter.load(std::memory_order_relaxed);
}

void Log::Write(LogLevel level, std::string_view message) {
  if (!Passes(level)) return;
  auto& s = State();
  // Held while the sink runs, so a sink must not log or call SetSink itself.
  std::lock_guard lock(s.mutex);
  if (s.sink) {
    s.sink(level, message);
  } else {
    // The view need not end in a null, so its length is passed along.
    std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(message.size()),
                 message.data());
  }
}

namespace {
std::atomic<int> exceptionCount{0};
}

void Log::Exception(const std::exception& e) {
  // Counted before the filter, so the count rises even while the log is off.
  exceptionCount.fetch_add(1, std::memory_order_relaxed);
  Write(LogLevel::Error, DescribeException(e));
}

int Log::ExceptionCount() noexcept { return exceptionCount.load(std::memory_order_relaxed); }

void Log::SetFilter(LogLevel level) { State().filter = static_cast<int>(level); }
LogLevel Log::Filter() { return static_cast<LogLevel>(State().filter.load()); }
void Log::SetEnabled(bool on) { State().enabled = on; }
bool Log::Enabled() { return State().enabled; }

Log::Sink Log::SetSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::swap(s.sink, sink);
  return sink;
}

}  // namespace KestoEngine
