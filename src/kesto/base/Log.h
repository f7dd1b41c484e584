// The engine log: three levels, a level filter and a separate off switch. Goes to stderr unless
// a sink is installed (tests capture it that way).
#pragma once

#include <fmt/format.h>

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace KestoEngine {

// Lower is more severe. A message passes when its level <= the filter.
enum class LogLevel { Error = 0, Warning = 1, Info = 2 };
// The kinds of log message as scripts and log listeners name them.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view message);

  template <class... A>
  static void Info(fmt::format_string<A...> f, A&&... a) {
    if (Passes(LogLevel::Info)) Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Warning(fmt::format_string<A...> f, A&&... a) {
    if (Passes(LogLevel::Warning)) Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Error(fmt::format_string<A...> f, A&&... a) {
    if (Passes(LogLevel::Error)) Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
  }
  // Logs the exception's full text at error level.
  static void Exception(const std::exception& e);
  // Exceptions logged through Exception since the process started (guards report this way).
  static int ExceptionCount() noexcept;

  static bool Passes(LogLevel level);
  static void SetFilter(LogLevel level);
  static LogLevel Filter();
  // The off switch: while off nothing is written, whatever the filter.
  static void SetEnabled(bool on);
  static bool Enabled();
  // Replaces the sink; an empty one restores stderr. Returns the previous sink.
  static Sink SetSink(Sink sink);
};

}  // namespace KestoEngine
