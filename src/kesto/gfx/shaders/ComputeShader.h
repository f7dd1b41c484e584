// Compute shaders (OpenGL ES 3.1, probed: GpuCapabilities().supportsCompute) and the buffers
// they read and write. A compute file holds kernels, each a GLSL ES compute stage:
//   @compute Kesto/DepthCopy     the name
//   @kernel CopyDepth            starts a kernel; its source follows
// Each kernel starts with "#version 310 es" and high precision. Buffers and images are bound by
// the binding their layout names; other uniforms are set by name.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/assets/Asset.h"
#include "kesto/gfx/shaders/ShaderProperties.h"
#include "kesto/gfx/textures/Texture.h"

namespace KestoEngine {

// A GPU buffer of `count` elements of `stride` bytes that compute kernels read and write.
class ComputeBuffer : public RefCounted {
 public:
  // Throws ArgumentOutOfRangeException for a count or stride under 1.
  ComputeBuffer(int count, int stride);
  ~ComputeBuffer() override;
  int Count() const noexcept { return count_; }
  int Stride() const noexcept { return stride_; }
  // Throws ArgumentException when the bytes are more than the buffer holds.
  void SetData(std::span<const uint8_t> bytes);
  // Read-back of the whole buffer (waits for the GPU).
  std::vector<uint8_t> GetData();
  uint32_t NativeName();

 private:
  int count_, stride_;
  uint32_t name_ = 0;
  uint32_t generation_ = 0;
};

class ComputeShader : public Asset {
  KESTO_TYPE(ComputeShader, Asset)

 public:
  ComputeShader();
  ~ComputeShader() override;
  // Throws ContentException naming the file and line for a malformed header.
  static Ref<ComputeShader> Parse(std::string_view source, std::string_view file);

  // -1 when there is no kernel of the name.
  int FindKernel(std::string_view name) const;
  int KernelCount() const noexcept { return static_cast<int>(kernels_.size()); }
  // Work-group size of a kernel from its source (compiled on first ask); false when it does not
  // compile (the errors are logged with file and line).
  bool GetKernelThreadGroupSizes(int kernel, uint32_t& x, uint32_t& y, uint32_t& z);

  void SetFloat(std::string_view name, float v) { values_.SetFloat(PropertyIds::Get(name), v); }
  void SetInt(std::string_view name, int32_t v) { values_.SetInt(PropertyIds::Get(name), v); }
  void SetVector(std::string_view name, const glm::vec4& v) {
    values_.SetVector(PropertyIds::Get(name), v);
  }
  void SetMatrix(std::string_view name, const glm::mat4& m) {
    values_.SetMatrix(PropertyIds::Get(name), m);
  }
  // A buffer for the kernel's storage block of that name.
  void SetBuffer(int kernel, std::string_view name, Ref<ComputeBuffer> buffer);
  // A texture for a sampler of that name, or one mip level of a render texture's colour for an
  // image of that name (read and written by the kernel).
  void SetTexture(int kernel, std::string_view name, Ref<Texture> texture, int mipLevel = 0);

  // Runs groupsX x groupsY x groupsZ work groups. Throws NotSupportedException without compute
  // and InvalidOperationException for a kernel that does not compile.
  void Dispatch(int kernel, int groupsX, int groupsY, int groupsZ);

  static void RegisterLoader();

 private:
  struct Kernel;
  Kernel& At(int kernel);
  bool Compile(Kernel& k);
  std::string file_;
  std::vector<std::unique_ptr<Kernel>> kernels_;
  PropertySheet values_;
};

}  // namespace KestoEngine
