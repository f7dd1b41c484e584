// The error of the JSON reader: a fixed message and the position where the fault was found.
#pragma once

#include <cstdint>
#include <string>

#include "kesto/base/Exceptions.h"

namespace Json::Analysis {

class JsonAnalysisException final : public KestoEngine::Exception {
 public:
  JsonAnalysisException(const std::string& message, int32_t index)
      : KestoEngine::Exception(message), index_(index) {}
  const char* TypeName() const noexcept override { return "JsonAnalysisException"; }
  // Position in the text, in UTF-16 units from 0.
  int32_t Index() const noexcept { return index_; }

 private:
  int32_t index_;
};

}  // namespace Json::Analysis
