// Shader files of a bundle, drawing and compute: any text parses or is a content error naming
// the file. Their GLSL is compiled later, when drawn, and is not read here.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kesto/base/Exceptions.h"
#include "kesto/gfx/shaders/ComputeShader.h"
#include "kesto/gfx/shaders/Shader.h"

using namespace KestoEngine;

namespace {

void ExpectNamed(const ContentException& e) {
  if (std::string(e.what()).find("fuzz.shader") == std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    Ref<Shader> shader = Shader::Parse(text, "fuzz.shader");
    shader->PassCount();
  } catch (const ContentException& e) {
    ExpectNamed(e);
  }
  try {
    Ref<ComputeShader> compute = ComputeShader::Parse(text, "fuzz.shader");
    compute->KernelCount();
  } catch (const ContentException& e) {
    ExpectNamed(e);
  }
  return 0;
}
