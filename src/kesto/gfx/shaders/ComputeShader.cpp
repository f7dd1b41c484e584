/*
 * Parses compute files into kernels, compiles each kernel on first use and dispatches it with its
 * bound resources. Parsing needs no GPU; Dispatch compiles if needed, then resolves the stored
 * names against the linked program, binds buffers, textures and uniform values, and runs the work
 * groups. Buffers and textures are held per kernel, while plain values are shared by all kernels
 * of the shader. GPU names are stored with the device generation they were made in, and a name
 * from an earlier generation is made again rather than used.
 */
#include "kesto/gfx/shaders/ComputeShader.h"

#include <epoxy/gl.h>

#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <sstream>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"
#include "kesto/gfx/device/Capabilities.h"
#include "kesto/gfx/device/GpuDraw.h"
#include "kesto/gfx/device/GpuObjects.h"
#include "kesto/gfx/device/GraphicsDevice.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(ComputeShader)

// ---- ComputeBuffer ------------------------------------------------------------------------------

ComputeBuffer::ComputeBuffer(int count, int stride) : count_(count), stride_(stride) {
  if (count < 1 || stride < 1)
    throw ArgumentOutOfRangeException("a compute buffer needs a count and stride of 1 or more");
}

ComputeBuffer::~ComputeBuffer() {
  // A name from an earlier device generation is not freed, since the same number may belong to
  // another object by now.
  if (generation_ == Graphics::Generation()) GpuObjects::Free(GpuObjectKind::Buffer, name_);
}

// Makes the GL buffer on first need, and again after the device generation changes. The new buffer
// starts zeroed, so contents set under an earlier device are gone and must be set again. An
// existing buffer is returned without being bound, which is why SetData and GetData bind the name
// themselves.
uint32_t ComputeBuffer::NativeName() {
  if (name_ && generation_ == Graphics::Generation()) return name_;
  Graphics::Device();
  name_ = GpuObjects::MakeBuffer();
  generation_ = Graphics::Generation();
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, name_);
  // Widened before multiplying: 100000 elements of 32000 bytes are 3.2 billion bytes, which
  // overflows a 32-bit int.
  std::vector<uint8_t> zero(static_cast<size_t>(count_) * stride_, 0);
  glBufferData(GL_SHADER_STORAGE_BUFFER, static_cast<GLsizeiptr>(zero.size()), zero.data(),
               GL_DYNAMIC_DRAW);
  return name_;
}

void ComputeBuffer::SetData(std::span<const uint8_t> bytes) {
  size_t size = static_cast<size_t>(count_) * stride_;
  if (bytes.size() > size)
    throw ArgumentException("SetData: " + std::to_string(bytes.size()) + " bytes for a buffer of " +
                            std::to_string(size));
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, NativeName());
  // Writes from the start of the buffer; with fewer bytes than it holds, the rest keeps its
  // contents.
  glBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
}

std::vector<uint8_t> ComputeBuffer::GetData() {
  size_t size = static_cast<size_t>(count_) * stride_;
  std::vector<uint8_t> out(size);
  // Makes shader writes issued earlier visible to the mapping below.
  glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, NativeName());
  void* p =
      glMapBufferRange(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(size), GL_MAP_READ_BIT);
  if (!p) throw InvalidOperationException("the compute buffer cannot be read back");
  std::memcpy(out.data(), p, size);
  glUnmapBuffer(GL_SHADER_STORAGE_BUFFER);
  return out;
}

// ---- ComputeShader ------------------------------------------------------------------------------

struct ComputeShader::Kernel {
  std::string name, source;
  // File line of the first source line, handed to the compiler so that its messages count in file
  // lines.
  int line = 1;
  uint32_t program = 0, generation = 0;
  // Never cleared once set, so a broken kernel is compiled and logged a single time.
  bool failed = false;
  std::vector<std::pair<int32_t, Ref<ComputeBuffer>>> buffers;
  struct Bound {
    int32_t id;
    Ref<Texture> texture;
    // Used for image uniforms only; a sampler binding ignores it.
    int mip;
  };
  std::vector<Bound> textures;
};

ComputeShader::ComputeShader() = default;

ComputeShader::~ComputeShader() {
  for (auto& k : kernels_)
    if (k->generation == Graphics::Generation())
      GpuObjects::Free(GpuObjectKind::Program, k->program);
}

// Splits the text line by line: a line whose first non-blank character is '@' is a directive, and
// other lines go to the latest kernel. Before the first kernel only blank lines and // comments
// are accepted. Errors carry the number of the line just read, so a file with no kernel reports
// its last line.
Ref<ComputeShader> ComputeShader::Parse(std::string_view source, std::string_view file) {
  Ref<ComputeShader> cs = MakeRef<ComputeShader>();
  cs->file_ = std::string(file);
  std::istringstream in{std::string(source)};
  std::string line;
  int n = 0;
  auto fail = [&](const std::string& what) {
    throw ContentException(std::string(file) + ":" + std::to_string(n) + ": " + what);
  };
  while (std::getline(in, line)) {
    ++n;
    size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] == '@') {
      std::istringstream words(line.substr(first + 1));
      std::string directive, name, extra;
      words >> directive >> name >> extra;
      // A trailing comment counts as an extra word, so "@kernel CopyDepth // note" is refused.
      if (name.empty() || !extra.empty()) fail("@" + directive + " takes one name");
      if (directive == "compute") {
        cs->SetName(name);
      } else if (directive == "kernel") {
        auto k = std::make_unique<Kernel>();
        k->name = name;
        k->line = n + 1;
        cs->kernels_.push_back(std::move(k));
      } else {
        fail("unknown @" + directive + " (@compute or @kernel)");
      }
      continue;
    }
    if (cs->kernels_.empty()) {
      if (first != std::string::npos && line.compare(first, 2, "//") != 0)
        fail("code before the first @kernel");
      continue;
    }
    // Blank and comment lines are kept as well, so that line numbers in the source stay in step
    // with the file.
    cs->kernels_.back()->source += line + "\n";
  }
  if (cs->kernels_.empty()) fail("the compute shader has no @kernel");
  return cs;
}

// With two kernels of the same name, the first in the file is found.
int ComputeShader::FindKernel(std::string_view name) const {
  for (size_t i = 0; i < kernels_.size(); ++i)
    if (kernels_[i]->name == name) return static_cast<int>(i);
  return -1;
}

ComputeShader::Kernel& ComputeShader::At(int kernel) {
  if (kernel < 0 || kernel >= KernelCount())
    throw ArgumentOutOfRangeException("compute shader " + GetName() + " has no kernel " +
                                      std::to_string(kernel));
  return *kernels_[static_cast<size_t>(kernel)];
}

// Returns true once the kernel has a program for the current device generation. Source errors are
// logged and give false, while a device without compute throws instead and leaves the kernel
// unmarked.
bool ComputeShader::Compile(Kernel& k) {
  if (k.failed) return false;
  if (k.program && k.generation == Graphics::Generation()) return true;
  if (!GpuCapabilities::Get().supportsCompute)
    throw NotSupportedException("this device has no compute shaders");
  // The version directive has to come first in the text, and #line then gives the kernel's first
  // source line its number in the file.
  std::string text =
      "#version 310 es\nprecision highp float;\nprecision highp int;\n"
      "precision highp image2D;\n#line " +
      std::to_string(k.line) + "\n" + k.source;
  uint32_t s = GpuObjects::MakeShader(GL_COMPUTE_SHADER);
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // A longer log is cut to fit the array, terminator included.
    char log[2048] = {0};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    std::istringstream lines(log);
    std::string l;
    while (std::getline(lines, l)) {
      size_t at = l.find("0:");
      int lineNo = at == std::string::npos ? 0 : std::atoi(l.c_str() + at + 2);
      Log::Error("{}:{}: kernel {}: {}", file_, lineNo, k.name, l);
    }
    GpuObjects::Free(GpuObjectKind::Shader, s);
    k.failed = true;
    return false;
  }
  k.program = GpuObjects::MakeProgram();
  k.generation = Graphics::Generation();
  glAttachShader(k.program, s);
  glLinkProgram(k.program);
  // Once the program is linked it no longer needs the shader object, whether or not the link
  // succeeded.
  GpuObjects::Free(GpuObjectKind::Shader, s);
  glGetProgramiv(k.program, GL_LINK_STATUS, &ok);
  if (!ok) {
    Log::Error("{}: kernel {} did not link", file_, k.name);
    GpuObjects::Free(GpuObjectKind::Program, k.program);
    k.failed = true;
    return false;
  }
  return true;
}

// May compile the kernel, so it needs a device with compute. When it returns false, x, y and z are
// left as they were.
bool ComputeShader::GetKernelThreadGroupSizes(int kernel, uint32_t& x, uint32_t& y, uint32_t& z) {
  Kernel& k = At(kernel);
  if (!Compile(k)) return false;
  GLint size[3] = {0, 0, 0};
  glGetProgramiv(k.program, GL_COMPUTE_WORK_GROUP_SIZE, size);
  x = static_cast<uint32_t>(size[0]);
  y = static_cast<uint32_t>(size[1]);
  z = static_cast<uint32_t>(size[2]);
  return true;
}

// Setting a name again replaces its buffer. The name is not checked against the kernel here;
// Dispatch skips names the program lacks, and null buffers.
void ComputeShader::SetBuffer(int kernel, std::string_view name, Ref<ComputeBuffer> buffer) {
  Kernel& k = At(kernel);
  int32_t id = PropertyIds::Get(name);
  for (auto& [bid, b] : k.buffers)
    if (bid == id) {
      b = std::move(buffer);
      return;
    }
  k.buffers.emplace_back(id, std::move(buffer));
}

void ComputeShader::SetTexture(int kernel, std::string_view name, Ref<Texture> texture,
                               int mipLevel) {
  Kernel& k = At(kernel);
  if (mipLevel < 0) throw ArgumentOutOfRangeException("the mip level must be 0 or more");
  int32_t id = PropertyIds::Get(name);
  for (Kernel::Bound& b : k.textures)
    if (b.id == id) {
      b.texture = std::move(texture);
      b.mip = mipLevel;
      return;
    }
  k.textures.push_back({id, std::move(texture), mipLevel});
}

// Compiles before it looks at the group counts, so a broken kernel throws even when a count is 0,
// while a good one then does nothing.
void ComputeShader::Dispatch(int kernel, int gx, int gy, int gz) {
  CheckAlive();
  Kernel& k = At(kernel);
  if (!GpuCapabilities::Get().supportsCompute)
    throw NotSupportedException("this device has no compute shaders");
  if (!Compile(k))
    throw InvalidOperationException("kernel " + k.name + " of " + file_ + " does not compile");
  if (gx < 1 || gy < 1 || gz < 1) return;
  glUseProgram(k.program);
  for (auto& [id, buffer] : k.buffers) {
    // The block's binding point is read back from the program, so the layout in the source decides
    // it and callers need only the name.
    GLuint index = glGetProgramResourceIndex(k.program, GL_SHADER_STORAGE_BLOCK,
                                             PropertyIds::Name(id).c_str());
    if (index == GL_INVALID_INDEX || !buffer) continue;
    GLenum prop = GL_BUFFER_BINDING;
    GLint binding = 0;
    glGetProgramResourceiv(k.program, GL_SHADER_STORAGE_BLOCK, index, 1, &prop, 1, nullptr,
                           &binding);
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, static_cast<GLuint>(binding), buffer->NativeName());
  }
  // Counts samplers only, as images have their own binding points: a sampler, an image and another
  // sampler give the samplers units 0 and 1.
  int unit = 0;
  for (Kernel::Bound& bound : k.textures) {
    int32_t id = bound.id;
    Ref<Texture>& texture = bound.texture;
    GLint loc = glGetUniformLocation(k.program, PropertyIds::Name(id).c_str());
    // A uniform the kernel declares but does not use may have no location, so a missing one is
    // skipped and not treated as an error.
    if (loc < 0 || !texture) continue;
    GLuint index = glGetProgramResourceIndex(k.program, GL_UNIFORM, PropertyIds::Name(id).c_str());
    GLenum prop = GL_TYPE;
    GLint type = 0;
    glGetProgramResourceiv(k.program, GL_UNIFORM, index, 1, &prop, 1, nullptr, &type);
    if (type == GL_IMAGE_2D) {
      GLint binding = 0;
      // For an image uniform this value is the image unit set by its layout.
      glGetUniformiv(k.program, loc, &binding);
      auto* rt =
          texture->Is<RenderTexture>() ? static_cast<RenderTexture*>(texture.get()) : nullptr;
      if (!rt) throw InvalidOperationException("an image of a kernel must be a render texture");
      // Levels count from 0, so a texture with 5 levels accepts 0 to 4.
      if (bound.mip >= rt->MipLevels())
        throw ArgumentOutOfRangeException("render texture " + rt->GetName() + " has no mip level " +
                                          std::to_string(bound.mip));
      glBindImageTexture(static_cast<GLuint>(binding), rt->ColorName(), bound.mip, GL_FALSE, 0,
                         GL_READ_WRITE, rt->ColorFormat());
    } else {
      // A depth-only render texture is read through its depth, as draws read it.
      auto* rt =
          texture->Is<RenderTexture>() ? static_cast<RenderTexture*>(texture.get()) : nullptr;
      if (rt && !rt->HasColor())
        rt->BindDepth(unit);
      else
        texture->Bind(unit);
      glUniform1i(loc, unit++);
    }
  }
  // Since the values are shared by all kernels, some may have no uniform in this one; those are
  // passed over.
  for (const PropertyValue& v : values_.All()) {
    GLint loc = glGetUniformLocation(k.program, PropertyIds::Name(v.id).c_str());
    if (loc < 0) continue;
    switch (v.type) {
      case PropertyType::Int:
        glUniform1i(loc, v.integer);
        break;
      case PropertyType::Float:
        glUniform1f(loc, v.vector.x);
        break;
      case PropertyType::Vector:
        glUniform4fv(loc, 1, glm::value_ptr(v.vector));
        break;
      case PropertyType::Matrix:
        // No transpose, as glm stores matrices by column, just as GL expects.
        glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(v.matrix));
        break;
      default:
        break;
    }
  }
  // The counts are work groups, not invocations: gx of 4 with a local size of 8 runs 32
  // invocations along x.
  glDispatchCompute(static_cast<GLuint>(gx), static_cast<GLuint>(gy), static_cast<GLuint>(gz));
  // Makes the kernel's writes visible to whatever follows, be it a draw, another dispatch or a
  // read-back.
  glMemoryBarrier(GL_ALL_BARRIER_BITS);
  GpuDraw::InvalidateState();  // the draw code's program and bindings are no longer current
}

void ComputeShader::RegisterLoader() {
  AssetLoaders::Register(".compute", [](const AssetSource& src) -> Ref<Asset> {
    std::string_view text(reinterpret_cast<const char*>(src.bytes.data()), src.bytes.size());
    // Only parses, so a GLSL error does not show at load but when the kernel is first compiled.
    return Parse(text, src.path).get();
  });
}

}  // namespace KestoEngine
