// Constant buffers: bytes on the GPU that shaders read as a named uniform block
// ("layout(std140) uniform Name { ... };"). A buffer bound as a global block stays bound for
// every later draw whose shader declares that block, until it is bound again or cleared.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "kesto/base/objects/Ref.h"

namespace KestoEngine {

class ConstantBuffer : public RefCounted {
 public:
  // OpenGL ES promises blocks of 16 KiB; the GPU storage is never smaller, so a shader may
  // declare a block of that size whatever the data's length.
  static constexpr int kMinStorageBytes = 16384;

  // `count` elements of `stride` bytes; throws ArgumentOutOfRangeException for sizes under 1.
  ConstantBuffer(int count, int stride);
  ~ConstantBuffer() override;
  ConstantBuffer(const ConstantBuffer&) = delete;
  ConstantBuffer& operator=(const ConstantBuffer&) = delete;

  int Count() const noexcept { return count_; }
  int Stride() const noexcept { return stride_; }
  int SizeInBytes() const noexcept { return count_ * stride_; }
  // Copies bytes in from the start; throws ArgumentException past the buffer's size.
  void SetData(std::span<const uint8_t> bytes);
  template <typename T>
  void SetData(std::span<const T> values) {
    SetData(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(values.data()),
                                     values.size_bytes()));
  }
  // The GL name, made and filled first when needed.
  uint32_t NativeName();

  // Binds `size` bytes from `offset` as the global block of that property id.
  static void SetGlobal(int32_t blockId, Ref<ConstantBuffer> buffer, int offset, int size);
  static void ClearGlobals();
  // Binds the global block `blockId` at a binding point; false when none is set.
  static bool BindGlobal(int32_t blockId, uint32_t binding);

 private:
  int count_, stride_;
  std::vector<uint8_t> bytes_;
  uint32_t name_ = 0, generation_ = 0;
  bool dirty_ = true;
};

}  // namespace KestoEngine
