/*
 * Swaps in a log sink that stores a copy of each line. The previous sink gets nothing meanwhile
 * and returns on destruction, so nested captures must end in reverse order.
 */
#include "support/LogCapture.h"

namespace corvath_test {

LogCapture::LogCapture() {
  previous_ = KestoEngine::Log::SetSink(
      [this](KestoEngine::LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { KestoEngine::Log::SetSink(std::move(previous_)); }

int LogCapture::Count(const std::string& text) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace corvath_test
