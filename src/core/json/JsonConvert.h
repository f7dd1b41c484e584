// Reads one JSON document into a tree, in the system's own small dialect: strings keep their
// escapes as written and may not hold a line break, numbers have no sign and no exponent, a
// comma may end an array, and the text after the document is not examined.
#pragma once

#include <string_view>

#include "core/json/JsonAnalysisException.h"
#include "core/json/JsonArray.h"
#include "core/json/JsonObject.h"

namespace Json::Analysis {

class JsonConvert {
 public:
  // Arrays and objects nested deeper than this fail with the reader's depth error.
  static constexpr int kMaxDepth = 256;

  // A JsonArray when the first non-blank character is '[', else a JsonObject whose opening
  // character is that one. A fault throws JsonAnalysisException; a text that ends before the
  // document is complete throws KestoEngine::IndexOutOfRangeException instead.
  static ElementRef AnalysisJson(std::string_view text);
};

}  // namespace Json::Analysis
