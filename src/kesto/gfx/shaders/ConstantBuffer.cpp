/*
 * Keeps the bytes of each uniform block in CPU memory and copies them to a GL buffer only when
 * NativeName is asked for its name. SetData just marks the bytes as changed, and a new graphics
 * generation makes NativeName build and fill a fresh buffer from the kept copy. A shared map ties
 * block ids to buffers: SetGlobal fills it, holding a reference to each buffer, and BindGlobal
 * looks a block up and binds it.
 */
#include "kesto/gfx/shaders/ConstantBuffer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"
#include "kesto/gfx/device/GpuObjects.h"
#include "kesto/gfx/device/GraphicsDevice.h"

namespace KestoEngine {

namespace {
struct GlobalBlock {
  Ref<ConstantBuffer> buffer;
  int offset = 0, size = 0;
};
std::unordered_map<int32_t, GlobalBlock>& Globals() {
  static auto* globals = [] {
    static std::unordered_map<int32_t, GlobalBlock> map;
    Shutdown::Register([] { ConstantBuffer::ClearGlobals(); });
    return &map;
  }();
  return *globals;
}
}  // namespace

ConstantBuffer::ConstantBuffer(int count, int stride) : count_(count), stride_(stride) {
  if (count < 1 || stride < 1)
    throw ArgumentOutOfRangeException("a constant buffer needs a count and stride of 1 or more");
  bytes_.assign(std::max<size_t>(static_cast<size_t>(count) * stride, kMinStorageBytes), 0);
}

ConstantBuffer::~ConstantBuffer() {
  // A name from an earlier generation is left alone, since the same number may mean another object
  // in the current one.
  if (generation_ == Graphics::Generation()) GpuObjects::Free(GpuObjectKind::Buffer, name_);
}

void ConstantBuffer::SetData(std::span<const uint8_t> bytes) {
  if (bytes.size() > static_cast<size_t>(SizeInBytes()))
    throw ArgumentException("SetData: " + std::to_string(bytes.size()) +
                            " bytes for a constant buffer of " + std::to_string(SizeInBytes()));
  // A shorter span leaves the bytes after it as they were.
  std::memcpy(bytes_.data(), bytes.data(), bytes.size());
  dirty_ = true;
}

uint32_t ConstantBuffer::NativeName() {
  if (!name_ || generation_ != Graphics::Generation()) {
    Graphics::Device();
    name_ = GpuObjects::MakeBuffer();
    generation_ = Graphics::Generation();
    dirty_ = true;
  }
  if (dirty_) {
    glBindBuffer(GL_UNIFORM_BUFFER, name_);
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(bytes_.size()), bytes_.data(),
                 GL_STATIC_DRAW);
    dirty_ = false;
  }
  return name_;
}

void ConstantBuffer::SetGlobal(int32_t blockId, Ref<ConstantBuffer> buffer, int offset, int size) {
  if (!buffer) {
    Globals().erase(blockId);
    return;
  }
  if (offset < 0 || size < 1 || offset + size > buffer->SizeInBytes())
    throw ArgumentOutOfRangeException("a constant buffer range past its end");
  Globals()[blockId] = {std::move(buffer), offset, size};
}

void ConstantBuffer::ClearGlobals() { Globals().clear(); }

bool ConstantBuffer::BindGlobal(int32_t blockId, uint32_t binding) {
  auto it = Globals().find(blockId);
  if (it == Globals().end()) return false;
  GlobalBlock& b = it->second;
  // The block is backed whole (the storage is at least 16 KiB), whatever range was named.
  const int storage = static_cast<int>(b.buffer->bytes_.size());
  // With 1024 bytes of data and an offset of 256 this binds 16384 - 256 = 16128 bytes; those past
  // the data are zeros.
  glBindBufferRange(GL_UNIFORM_BUFFER, binding, b.buffer->NativeName(), b.offset,
                    storage - b.offset);
  return true;
}

}  // namespace KestoEngine
