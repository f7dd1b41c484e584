/*
 * Hands out runs of bones in a shared float texture and writes matrices into them. Reserve takes
 * from the free list or grows end_, Free gives a run back, and Write fills a run the caller has
 * reserved. Free runs stay sorted by first bone, and none touches another or end_.
 */
#include "kesto/animation/SkinPoses.h"

#include <algorithm>
#include <glm/matrix.hpp>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"

namespace KestoEngine {

Ref<SkinPoses> SkinPoses::Shared() {
  static Ref<SkinPoses>* shared = [] {
    static Ref<SkinPoses> store;
    Shutdown::Register([] { store = nullptr; });
    return &store;
  }();
  if (!*shared) *shared = MakeRef<SkinPoses>();
  return *shared;
}

SkinPoses::SkinPoses() : texture_(MakeRef<FloatTexture>(kRowBones * 3)) {}

int SkinPoses::Reserve(int bones) {
  if (bones < 1) throw ArgumentOutOfRangeException("a run of bone matrices needs a bone or more");
  // The first free run that is long enough; else the end.
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    if (it->second < bones) continue;
    const int first = it->first;
    // Taken from the front, so the list stays sorted: asking (10, 6) for 4 bones returns 10 and
    // leaves (14, 2).
    it->first += bones;
    it->second -= bones;
    if (it->second == 0) free_.erase(it);
    return first;
  }
  const int first = end_;
  end_ += bones;
  return first;
}

// With end_ at 12 and free runs (0, 4) and (10, 2), freeing (4, 6) merges all three into (0, 12),
// which then lowers end_ to 0.
void SkinPoses::Free(int first, int bones) {
  auto at = std::lower_bound(free_.begin(), free_.end(), std::pair{first, 0});
  at = free_.insert(at, {first, bones});
  // Joined to the free runs beside it; a free run at the end shortens the store.
  if (auto next = at + 1; next != free_.end() && at->first + at->second == next->first) {
    at->second += next->second;
    free_.erase(next);
  }
  if (at != free_.begin()) {
    auto before = at - 1;
    if (before->first + before->second == at->first) {
      before->second += at->second;
      at = free_.erase(at) - 1;
    }
  }
  if (at->first + at->second == end_) {
    end_ = at->first;
    free_.erase(at);
  }
}

void SkinPoses::Write(int first, std::span<const glm::mat4> matrices) {
  texels_.resize(matrices.size() * 3);
  for (size_t i = 0; i < matrices.size(); ++i) {
    // glm stores columns, so the transpose gives the rows; the fourth, (0, 0, 0, 1) in an affine
    // matrix, is dropped.
    const glm::mat4 t = glm::transpose(matrices[i]);
    texels_[i * 3] = t[0];
    texels_[i * 3 + 1] = t[1];
    texels_[i * 3 + 2] = t[2];
  }
  texture_->Write(static_cast<size_t>(first) * 3, texels_);
}

}  // namespace KestoEngine
