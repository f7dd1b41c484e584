// Templates and other content JSON: any text reads or is a content error naming the file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kesto/assets/Content.h"
#include "kesto/base/Exceptions.h"

using namespace KestoEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    Content::ReadTemplate("fuzz.json", text);
  } catch (const ContentException& e) {
    if (std::string(e.what()).find("fuzz.json") == std::string::npos) std::abort();
  }
  return 0;
}
