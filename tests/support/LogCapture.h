// Collects log lines for the life of the object, so a test can assert what was logged.
#pragma once

#include <string>
#include <vector>

#include "kesto/base/Log.h"

namespace corvath_test {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<std::string>& Lines() const { return lines_; }
  // How many lines contain the text.
  int Count(const std::string& text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  KestoEngine::Log::Sink previous_;
};

}  // namespace corvath_test
