#include "kesto/base/objects/BlockPool.h"

#include <new>

namespace KestoEngine {

namespace {
constexpr std::align_val_t kLine{64};
}

// Under the address sanitizer every object is an allocation of its own, so that a leaked one
// (say, a tween its own callback keeps alive) is reported and a stale pointer to a dead one is
// caught even after its room would have gone to a new object.
#if defined(__SANITIZE_ADDRESS__)
#define KESTO_POOL_EACH_ON_ITS_OWN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTO_POOL_EACH_ON_ITS_OWN 1
#endif
#endif

#ifdef KESTO_POOL_EACH_ON_ITS_OWN
void* BlockPool::Take() { return ::operator new(size_, kLine); }
void BlockPool::Give(void* block) noexcept { ::operator delete(block, kLine); }
#else
void* BlockPool::Take() {
  if (free_) {
    Free* block = free_;
    free_ = block->next;
    return block;
  }
  if (next_ == end_) {
    const size_t bytes = size_ * kPerChunk;
    chunks_.reserve(chunks_.size() + 1);
    next_ = static_cast<char*>(::operator new(bytes, kLine));
    end_ = next_ + bytes;
    chunks_.push_back(next_);
  }
  void* block = next_;
  next_ += size_;
  return block;
}

void BlockPool::Give(void* block) noexcept {
  if (!block) return;
  free_ = new (block) Free{free_};
}
#endif

}  // namespace KestoEngine
