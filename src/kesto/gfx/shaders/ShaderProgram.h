// A linked GL program of one shader variant and what its uniforms read. Used by drawing code
// inside kesto/gfx only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KestoEngine {

enum class BuiltinUniform : uint8_t {
  None,
  ObjectToWorld,
  WorldToObject,
  MatrixV,
  MatrixP,
  MatrixVP,
};

// A uniform block and the binding point its global constant buffer is bound at.
struct ProgramBlock {
  int32_t propertyId = -1;
  uint32_t binding = 0;
};

struct ProgramUniform {
  int32_t location = -1;
  uint32_t type = 0;  // the GL type
  int32_t size = 1;   // array length
  int32_t propertyId = -1;
  BuiltinUniform builtin = BuiltinUniform::None;
  int32_t unit = -1;               // texture unit of a sampler
  mutable bool fromBlock = false;  // the value sent last came from a draw's property block
  // The bytes sent last: a value the program already holds is not sent again (draws of many
  // objects in one material often repeat their per-object values, such as the ambient light).
  mutable std::vector<uint8_t> sent;
};

struct ShaderProgram {
  uint32_t program = 0;
  uint32_t generation = 0;  // device generation of `program`
  bool failed = false;      // draws with the error program instead
  std::vector<ProgramUniform> uniforms;
  std::vector<ProgramBlock> blocks;
  // What the uniforms last received (a program keeps its uniform values), so that a draw like
  // the one before sends only what changed: the camera matrices by the camera stamp, the
  // material's values by its instance id and the versions of its values and of the globals.
  mutable uint64_t cameraStamp = 0;
  mutable int32_t lastMaterial = 0;
  mutable uint32_t lastMaterialVersion = 0, lastGlobalsVersion = 0;
};

// Compiles and links one program. On failure logs each compiler line as "file:line: message"
// and returns a program with `failed` set and no GL name.
ShaderProgram CompileProgram(std::string_view file, const std::string& vertex, int vertexLine,
                             const std::string& fragment, int fragmentLine,
                             const std::vector<std::string>& defines);
void FreeProgram(ShaderProgram& program);

}  // namespace KestoEngine
