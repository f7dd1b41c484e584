// glTF models, text or binary: any bytes load or are a content error naming the model.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kesto/base/Exceptions.h"
#include "kesto/gfx/mesh/GltfModel.h"

using namespace KestoEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A model that names another file finds nothing.
  auto noFiles = [](const std::string&, std::vector<uint8_t>&) { return false; };
  try {
    GltfModel::Load(std::span<const uint8_t>(data, size), "fuzz.gltf", noFiles);
  } catch (const ContentException& e) {
    if (std::string(e.what()).find("fuzz.gltf") == std::string::npos) std::abort();
  }
  return 0;
}
