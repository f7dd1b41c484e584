/*
 * Hands out blocks of one size, the last one given back first, else the next of a 64-block chunk,
 * and keeps idle ones poisoned for AddressSanitizer.
 */
#include "kesto/tween/TweenPool.h"

#include <new>

#include <sanitizer/asan_interface.h>

namespace KestoEngine::tween {

namespace {
constexpr std::align_val_t kLine{64};
}

void* TweenPool::Take() {
  if (free_) {
    Free* block = free_;
    // Give poisoned the whole block, so it must be unpoisoned before its link is read.
    ASAN_UNPOISON_MEMORY_REGION(block, size_);
    free_ = block->next;
    return block;
  }
  if (next_ == end_) {
    const size_t bytes = size_ * kPerChunk;
    // Reserving first means push_back cannot throw after the allocation and leak the chunk.
    chunks_.reserve(chunks_.size() + 1);
    next_ = static_cast<char*>(::operator new(bytes, kLine));
    end_ = next_ + bytes;
    chunks_.push_back(next_);
    ASAN_POISON_MEMORY_REGION(next_, bytes);
  }
  void* block = next_;
  next_ += size_;
  ASAN_UNPOISON_MEMORY_REGION(block, size_);
  return block;
}

void TweenPool::Give(void* block) noexcept {
  if (!block) return;
  free_ = new (block) Free{free_};
  ASAN_POISON_MEMORY_REGION(block, size_);  // a use after the tween's end is caught
}

}  // namespace KestoEngine::tween
