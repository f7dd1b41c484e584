/*
 * Keeps instance data in CPU vectors and packs it into one interleaved GL buffer when a draw needs
 * it. The setters only mark the data dirty; Attach calls Upload, which sends it again after a
 * change or a new graphics generation, and then points attributes 6 to 12 at it. Detach undoes
 * this on the same vertex array after the draw.
 */
#include "kesto/gfx/mesh/InstanceBuffer.h"

#include <epoxy/gl.h>

#include "kesto/base/Exceptions.h"
#include "kesto/gfx/device/GpuObjects.h"
#include "kesto/gfx/device/GraphicsDevice.h"

namespace KestoEngine {

namespace {
// The vertex stage's instance attributes: the matrix takes four locations, then the streams.
constexpr GLuint kMatrixLocation = 6;
constexpr GLuint kStreamLocation = 10;
}  // namespace

InstanceBuffer::~InstanceBuffer() {
  // A name made under another generation is left alone, since there the number may no longer mean
  // this buffer.
  if (generation_ == Graphics::Generation()) GpuObjects::Free(GpuObjectKind::Buffer, name_);
}

void InstanceBuffer::SetMatrices(std::span<const glm::mat4> matrices) {
  if (matrices.size() > static_cast<size_t>(kMaxInstances))
    throw ArgumentException("an instanced draw takes at most 1023 instances, not " +
                            std::to_string(matrices.size()));
  matrices_.assign(matrices.begin(), matrices.end());
  dirty_ = true;
}

void InstanceBuffer::SetStream(int index, std::span<const glm::vec4> values) {
  if (index < 0 || index >= kMaxStreams)
    throw ArgumentOutOfRangeException("instance stream " + std::to_string(index));
  streams_[index].assign(values.begin(), values.end());
  dirty_ = true;
}

void InstanceBuffer::Upload() {
  if (!dirty_ && name_ && generation_ == Graphics::Generation()) return;
  if (!name_ || generation_ != Graphics::Generation()) {
    name_ = GpuObjects::MakeBuffer();
    generation_ = Graphics::Generation();
  }
  // One record an instance: the matrix, then each stream's vector (zero past its end).
  constexpr size_t kFloats = 16 + 4 * kMaxStreams;
  // The matrix count sets the number of records, 28 floats each: stream 1 of instance 2 starts at
  // float 2 * 28 + 16 + 4 = 76. Stream entries past the last matrix are not sent.
  std::vector<float> data(matrices_.size() * kFloats, 0.0f);
  for (size_t i = 0; i < matrices_.size(); ++i) {
    float* r = data.data() + i * kFloats;
    const float* m = &matrices_[i][0][0];
    std::copy(m, m + 16, r);
    for (int s = 0; s < kMaxStreams; ++s)
      if (i < streams_[s].size()) {
        const float* v = &streams_[s][i][0];
        std::copy(v, v + 4, r + 16 + 4 * s);
      }
  }
  glBindBuffer(GL_ARRAY_BUFFER, name_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
               data.empty() ? nullptr : data.data(), GL_STATIC_DRAW);
  dirty_ = false;
  ++uploads_;
}

void InstanceBuffer::Attach() {
  Upload();
  // Upload may return early without binding, and glVertexAttribPointer records whichever buffer is
  // bound at that moment.
  glBindBuffer(GL_ARRAY_BUFFER, name_);
  constexpr GLsizei stride = (16 + 4 * kMaxStreams) * sizeof(float);
  for (GLuint i = 0; i < 4 + kMaxStreams; ++i) {
    GLuint location = i < 4 ? kMatrixLocation + i : kStreamLocation + (i - 4);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(size_t{i} * 4 * sizeof(float)));
    // Divisor 1 steps to the next record once an instance instead of once a vertex.
    glVertexAttribDivisor(location, 1);
  }
}

void InstanceBuffer::Detach() {
  for (GLuint i = 0; i < 4 + kMaxStreams; ++i) {
    GLuint location = i < 4 ? kMatrixLocation + i : kStreamLocation + (i - 4);
    glVertexAttribDivisor(location, 0);
    glDisableVertexAttribArray(location);
  }
}

}  // namespace KestoEngine
