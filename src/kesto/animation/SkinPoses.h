// The bone matrices of every skinned renderer, in one float texture that all their draws bind.
// Each renderer holds a run of it (three texels a bone: the rows of an affine matrix) from its
// first draw until it is disabled or its mesh changes its bone count, and a draw names its run.
// One texture for every skinned draw spares the driver a texture change between them, and with
// it the revalidation of every sampler a draw reads; what changed is sent once, at the next bind.
#pragma once

#include <glm/mat4x4.hpp>
#include <span>
#include <utility>
#include <vector>

#include "kesto/base/objects/Ref.h"
#include "kesto/gfx/textures/Texture.h"

namespace KestoEngine {

class SkinPoses : public RefCounted {
 public:
  // Bones a row of the texture holds; the skinned shaders' prelude finds bone b at texel
  // ((b & 511) * 3, b >> 9).
  static constexpr int kRowBones = 512;

  // The store of the running engine, made at first use. Shutting the engine down lets go of it;
  // a renderer that still holds a run keeps the store it came from.
  static Ref<SkinPoses> Shared();

  SkinPoses();
  // The first bone of a free run of `bones` (at least 1).
  int Reserve(int bones);
  // Gives back a run that Reserve handed out.
  void Free(int first, int bones);
  // Sets the matrices of the run that starts at bone `first`.
  void Write(int first, std::span<const glm::mat4> matrices);

  FloatTexture& Texture() const noexcept { return *texture_; }
  const Ref<FloatTexture>& TextureRef() const noexcept { return texture_; }
  // Bones handed out or free below the highest run: what the texture holds.
  int Extent() const noexcept { return end_; }

 private:
  Ref<FloatTexture> texture_;
  std::vector<std::pair<int, int>> free_;  // (first bone, bones), by first bone
  int end_ = 0;
  std::vector<glm::vec4> texels_;  // the rows of one run, reused
};

}  // namespace KestoEngine
