// The JSON reader: any text parses to a tree or throws the reader's own errors, and the tree it
// gives can be walked and printed.
#include <cstdint>
#include <string>

#include "core/json/JsonConvert.h"

using namespace Json::Analysis;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ElementRef tree;
  try {
    tree = JsonConvert::AnalysisJson(text);
  } catch (const KestoEngine::Exception&) {
    return 0;  // JsonAnalysisException, or the index error of a text that ends early
  }
  if (!tree) return 0;
  tree->ToString();
  return 0;
}
