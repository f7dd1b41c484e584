// Per-instance vertex data of instanced draws, kept on the GPU: one object-to-world matrix an
// instance and up to three extra four-float streams. Made once, it is drawn from any number of
// times without being sent again; under INSTANCING_ON a vertex stage reads the matrix as
// kesto_ObjectToWorld and the streams as kesto_InstanceData0..2 (zero when not set).
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <span>
#include <vector>

#include "kesto/base/objects/Ref.h"

namespace KestoEngine {

class InstanceBuffer : public RefCounted {
 public:
  static constexpr int kMaxStreams = 3;
  // The most instances one draw takes.
  static constexpr int kMaxInstances = 1023;

  InstanceBuffer() = default;
  ~InstanceBuffer() override;
  InstanceBuffer(const InstanceBuffer&) = delete;
  InstanceBuffer& operator=(const InstanceBuffer&) = delete;

  // Throws ArgumentException past kMaxInstances.
  void SetMatrices(std::span<const glm::mat4> matrices);
  // Stream `index` (0..2): one vector an instance; shorter streams read zero past their end.
  void SetStream(int index, std::span<const glm::vec4> values);
  int Count() const noexcept { return static_cast<int>(matrices_.size()); }
  std::span<const glm::mat4> Matrices() const noexcept { return matrices_; }
  // Times the data went to the GPU, for tests of what is rebuilt.
  int UploadCount() const noexcept { return uploads_; }

  // With a vertex array bound: points the instance attributes at this buffer.
  void Attach();
  // Leaves the bound vertex array without instance attributes again.
  static void Detach();

 private:
  void Upload();
  std::vector<glm::mat4> matrices_;
  std::vector<glm::vec4> streams_[kMaxStreams];
  uint32_t name_ = 0, generation_ = 0;
  bool dirty_ = true;
  int uploads_ = 0;
};

}  // namespace KestoEngine
