/*
 * Turns the stage sources of one shader variant into a linked GL program and a table of what that
 * program reads. CompileProgram wraps each body in shared GLSL text with Assemble, compiles both
 * stages, links them, then has ReadUniforms record the uniforms, texture units and uniform blocks.
 * A compile or link error is logged against the shader file's own lines and gives a result with
 * the failed flag set instead of an exception. FreeProgram later releases the GL name, but only
 * within the device generation that made it. All of it needs a current GL context.
 */
#include "kesto/gfx/shaders/ShaderProgram.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <sstream>

#include "kesto/base/Log.h"
#include "kesto/gfx/device/GpuObjects.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/shaders/ShaderProperties.h"

namespace KestoEngine {

namespace {

// The instance matrix is a mat4 input, which takes one location per column: 6 to 9, so the
// instance data starts at 10. The macro replaces the object matrix only in an instanced vertex
// stage; a fragment stage still reads the uniform. kesto_ShadeSH multiplies in no basis constants,
// so the coefficients must arrive already scaled. For the normal (0, 1, 0) it gives SH[0] + SH[1]
// - SH[6] - SH[8].
const char* kCommonPrelude = R"(precision highp float;
precision highp int;
precision highp sampler2D;
precision highp sampler2DShadow;
#if defined(INSTANCING_ON) && defined(KESTO_VERTEX)
layout(location = 6) in mat4 kesto_InstanceMatrix;
layout(location = 10) in vec4 kesto_InstanceData0;
layout(location = 11) in vec4 kesto_InstanceData1;
layout(location = 12) in vec4 kesto_InstanceData2;
#define kesto_ObjectToWorld kesto_InstanceMatrix
#else
uniform mat4 kesto_ObjectToWorld;
#endif
uniform mat4 kesto_WorldToObject;
uniform mat4 kesto_MatrixV;
uniform mat4 kesto_MatrixP;
uniform mat4 kesto_MatrixVP;
uniform vec4 kesto_SH[9];
uniform vec4 kesto_LightmapST;
vec4 kesto_ObjectToClip(vec3 p) { return kesto_MatrixVP * (kesto_ObjectToWorld * vec4(p, 1.0)); }
vec3 kesto_ShadeSH(vec3 n) {
  return (kesto_SH[0] + kesto_SH[1] * n.y + kesto_SH[2] * n.z + kesto_SH[3] * n.x +
          kesto_SH[4] * (n.x * n.y) + kesto_SH[5] * (n.y * n.z) +
          kesto_SH[6] * (3.0 * n.z * n.z - 1.0) + kesto_SH[7] * (n.x * n.z) +
          kesto_SH[8] * (n.x * n.x - n.y * n.y)).rgb;
}
)";

// A skinned draw reads the bind-pose streams and blends up to four bone matrices a vertex,
// kept as three texels each in the float texture kesto_BoneMatrices, which every skinned draw
// shares (SkinPoses lays it out): kesto_BoneRun.x is the first bone of this draw's matrices
// and .y how many it has (a bone outside them reads as zero rows); kesto_SkinBones is how many
// of a vertex's bones count (1, 2 or 4). The skin matrix is blended once a vertex, and the
// usual names then give the skinned values, so every shader skins without a change.
const char* kVertexPrelude = R"(invariant gl_Position;
#ifdef KESTO_SKINNED
layout(location = 0) in vec3 kesto_BindPosition;
layout(location = 1) in vec3 kesto_BindNormal;
layout(location = 2) in vec4 kesto_BindTangent;
layout(location = 6) in vec4 kesto_BoneWeights;
layout(location = 7) in vec4 kesto_BoneIndices;
uniform highp sampler2D kesto_BoneMatrices;
uniform vec2 kesto_BoneRun;
uniform float kesto_SkinBones;
mat4 kesto_Bone(float index) {
  int bone = int(index + 0.5);
  int bones = int(kesto_BoneRun.y);
  bool inRun = bone >= 0 && bone < bones;
  // 512 bones a row, three texels each: shifts and masks, which vectorise where a division
  // would not.
  int b = int(kesto_BoneRun.x) + clamp(bone, 0, max(bones - 1, 0));
  ivec2 at = ivec2((b & 511) * 3, b >> 9);
  // A bone past the renderer's pose leaves its share of the vertex at the bind pose, as the
  // baked mesh does.
  vec4 r0 = inRun ? texelFetch(kesto_BoneMatrices, at, 0) : vec4(1.0, 0.0, 0.0, 0.0);
  vec4 r1 = inRun ? texelFetch(kesto_BoneMatrices, at + ivec2(1, 0), 0) : vec4(0.0, 1.0, 0.0, 0.0);
  vec4 r2 = inRun ? texelFetch(kesto_BoneMatrices, at + ivec2(2, 0), 0) : vec4(0.0, 0.0, 1.0, 0.0);
  return transpose(mat4(r0, r1, r2, vec4(0.0, 0.0, 0.0, 1.0)));
}
mat4 kesto_SkinMatrix() {
  vec4 w = kesto_BoneWeights;
  if (kesto_SkinBones < 1.5) w = vec4(1.0, 0.0, 0.0, 0.0);
  else if (kesto_SkinBones < 2.5) w = vec4(w.xy / max(w.x + w.y, 1e-6), 0.0, 0.0);
  return kesto_Bone(kesto_BoneIndices.x) * w.x + kesto_Bone(kesto_BoneIndices.y) * w.y +
         kesto_Bone(kesto_BoneIndices.z) * w.z + kesto_Bone(kesto_BoneIndices.w) * w.w;
}
// Blended once a vertex, before the shader's own main runs (renamed below, called from ours).
mat4 kesto_Skin;
#define kesto_Position ((kesto_Skin * vec4(kesto_BindPosition, 1.0)).xyz)
#define kesto_Normal (mat3(kesto_Skin) * kesto_BindNormal)
#define kesto_Tangent vec4(mat3(kesto_Skin) * kesto_BindTangent.xyz, kesto_BindTangent.w)
#define main kesto_ShaderMain
#else
layout(location = 0) in vec3 kesto_Position;
layout(location = 1) in vec3 kesto_Normal;
layout(location = 2) in vec4 kesto_Tangent;
#endif
layout(location = 3) in vec2 kesto_UV0;
layout(location = 4) in vec2 kesto_UV1;
layout(location = 5) in vec4 kesto_Color;
)";

// Has to follow the body: the vertex prelude renamed the shader's main to kesto_ShaderMain, and
// the macro must be undone before the real main can be defined. The real main fills kesto_Skin
// first, because the position, normal and tangent macros read it.
const char* kVertexEpilogue = R"(
#ifdef KESTO_SKINNED
#undef main
void main() {
  kesto_Skin = kesto_SkinMatrix();
  kesto_ShaderMain();
}
#endif
)";

// Builds the full text of one stage. The order matters: the defines come before the preludes,
// which test KESTO_VERTEX, INSTANCING_ON and KESTO_SKINNED, and the preludes come before the body
// that uses their names.
std::string Assemble(bool vertex, const std::string& body, int line,
                     const std::vector<std::string>& defines) {
  // GLSL ES requires the version directive ahead of everything but comments and white space, so
  // nothing may be put before it.
  std::string s = "#version 300 es\n";
  if (vertex) s += "#define KESTO_VERTEX 1\n";
  for (const std::string& d : defines) s += "#define " + d + " 1\n";
  s += kCommonPrelude;
  if (vertex) s += kVertexPrelude;
  // The next line of the source is line `line` of the file.
  s += "#line " + std::to_string(line) + "\n";
  s += body;
  if (vertex) s += kVertexEpilogue;
  return s;
}

// Compiler lines look like "0:12(5): error: ..." or "ERROR: 0:12: ...".
void LogCompilerLines(std::string_view file, const char* stage, const std::string& log) {
  std::istringstream in(log);
  std::string line;
  bool any = false;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    any = true;
    size_t at = line.find("0:");
    if (at != std::string::npos) {
      char* end = nullptr;
      long n = std::strtol(line.c_str() + at + 2, &end, 10);
      // strtol leaves end at its start when no digit follows, and the line is then logged whole
      // below.
      if (end != line.c_str() + at + 2) {
        size_t rest = line.find(": ", static_cast<size_t>(end - line.c_str()));
        std::string message = rest == std::string::npos ? line : line.substr(rest + 2);
        Log::Error("{}:{}: {} shader: {}", file, n, stage, message);
        continue;
      }
    }
    Log::Error("{}: {} shader: {}", file, stage, line);
  }
  // A driver may fail a compile with an empty log; this still leaves one error that names the file
  // and stage.
  if (!any) Log::Error("{}: the {} shader did not compile", file, stage);
}

uint32_t CompileStage(std::string_view file, GLenum stage, const std::string& source) {
  uint32_t s = GpuObjects::MakeShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in the length and reports 0 when there is no log, so the
    // buffer has at least one byte. Passing c_str() on then cuts the text at the terminator.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(s, length, nullptr, log.data());
    LogCompilerLines(file, stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log.c_str());
    GpuObjects::Free(GpuObjectKind::Shader, s);
  }
  return s;
}

// Picks out the matrices that have their own enum value. Other kesto_ names, such as kesto_SH or
// kesto_LightmapST, give None and so are looked up by property id like a shader's own uniforms.
BuiltinUniform BuiltinOf(std::string_view name) {
  if (name == "kesto_ObjectToWorld") return BuiltinUniform::ObjectToWorld;
  if (name == "kesto_WorldToObject") return BuiltinUniform::WorldToObject;
  if (name == "kesto_MatrixV") return BuiltinUniform::MatrixV;
  if (name == "kesto_MatrixP") return BuiltinUniform::MatrixP;
  if (name == "kesto_MatrixVP") return BuiltinUniform::MatrixVP;
  return BuiltinUniform::None;
}

// Decides which uniforms ReadUniforms gives a texture unit; a type not listed here keeps unit -1.
bool IsSampler(GLenum type) {
  return type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW || type == GL_SAMPLER_CUBE ||
         type == GL_SAMPLER_3D || type == GL_SAMPLER_2D_ARRAY || type == GL_INT_SAMPLER_2D ||
         type == GL_UNSIGNED_INT_SAMPLER_2D;
}

// Fills the uniform and block tables of a freshly linked program. Uniforms the GLSL compiler
// dropped as unused are not listed by GL, so they get no entry and no texture unit.
void ReadUniforms(ShaderProgram& p) {
  GLint count = 0;
  glGetProgramiv(p.program, GL_ACTIVE_UNIFORMS, &count);
  // glUniform1i below writes to the program in use, so this one must be bound first. It stays
  // bound on return.
  glUseProgram(p.program);
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[256];
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(p.program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
    std::string_view n(name, static_cast<size_t>(length));
    if (n.starts_with("gl_")) continue;
    // GL reports an array by its first element: "kesto_SH[0]" becomes "kesto_SH" here, so the id
    // matches the name that values are set under. The location is still asked for with the full
    // name.
    if (auto bracket = n.find('['); bracket != std::string_view::npos) n = n.substr(0, bracket);
    ProgramUniform u;
    u.location = glGetUniformLocation(p.program, name);
    if (u.location < 0) continue;  // a member of a uniform block
    u.type = type;
    u.size = size;
    u.builtin = BuiltinOf(n);
    if (u.builtin == BuiltinUniform::None) u.propertyId = PropertyIds::Get(n);
    if (IsSampler(type)) {
      // Units are handed out from 0 in the order GL lists the samplers. The number is sent once,
      // here, since a program keeps its uniform values; drawing has to bind each texture to the
      // recorded unit.
      u.unit = unit++;
      glUniform1i(u.location, u.unit);
    }
    p.uniforms.push_back(u);
  }
  // Uniform blocks read global constant buffers: block i at binding point i.
  GLint blocks = 0;
  glGetProgramiv(p.program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
  for (GLint i = 0; i < blocks; ++i) {
    char name[256];
    GLsizei length = 0;
    glGetActiveUniformBlockName(p.program, static_cast<GLuint>(i), sizeof name, &length, name);
    // The binding point is the block's index within this program, so the same block may sit at
    // point 0 in one program and 1 in another. The table entry is what ties the block's name to
    // its point.
    glUniformBlockBinding(p.program, static_cast<GLuint>(i), static_cast<GLuint>(i));
    p.blocks.push_back({PropertyIds::Get(std::string_view(name, static_cast<size_t>(length))),
                        static_cast<uint32_t>(i)});
  }
}

}  // namespace

ShaderProgram CompileProgram(std::string_view file, const std::string& vertex, int vertexLine,
                             const std::string& fragment, int fragmentLine,
                             const std::vector<std::string>& defines) {
  ShaderProgram p;
  // GL names mean something only on the device that made them, so the generation is stored for
  // FreeProgram to compare.
  p.generation = Graphics::Generation();
  uint32_t vs = CompileStage(file, GL_VERTEX_SHADER, Assemble(true, vertex, vertexLine, defines));
  uint32_t fs =
      CompileStage(file, GL_FRAGMENT_SHADER, Assemble(false, fragment, fragmentLine, defines));
  // Checked only after both stages were compiled, so one attempt logs the errors of both.
  if (!vs || !fs) {
    GpuObjects::Free(GpuObjectKind::Shader, vs);
    GpuObjects::Free(GpuObjectKind::Shader, fs);
    p.failed = true;
    return p;
  }
  p.program = GpuObjects::MakeProgram();
  glAttachShader(p.program, vs);
  glAttachShader(p.program, fs);
  glLinkProgram(p.program);
  // Once linking has been tried the program no longer needs its shader objects, whether it
  // succeeded or not.
  GpuObjects::Free(GpuObjectKind::Shader, vs);
  GpuObjects::Free(GpuObjectKind::Shader, fs);
  GLint ok = 0;
  glGetProgramiv(p.program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(p.program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(p.program, length, nullptr, log.data());
    Log::Error("{}: the shader did not link: {}", file, log.c_str());
    GpuObjects::Free(GpuObjectKind::Program, p.program);
    p.failed = true;
    return p;
  }
  // Must wait for a successful link, as uniform locations do not exist before it.
  ReadUniforms(p);
  return p;
}

// Empties the record in every case, but frees the GL name only if the device generation is
// unchanged. After a device change the same number could belong to an unrelated object.
void FreeProgram(ShaderProgram& program) {
  if (program.generation == Graphics::Generation())
    GpuObjects::Free(GpuObjectKind::Program, program.program);
  program.program = 0;
  program.uniforms.clear();
  program.blocks.clear();
}

}  // namespace KestoEngine
