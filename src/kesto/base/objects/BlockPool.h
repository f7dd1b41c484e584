// Storage for objects of one size that a frame walks in bulk (typed tweens, transforms): objects
// made one after another lie one after another, so that walks over them read memory in order and
// touch few pages, and an object that dies gives its room to the next one made (the last room
// given back first, so objects made after others died may lie in another order). Blocks are
// aligned to cache lines. A pool keeps the most rooms it ever needed for the life of the process.
// Sanitized builds allocate each object on its own instead (BlockPool.cpp).
#pragma once

#include <cstddef>
#include <vector>

namespace KestoEngine {

class BlockPool {
 public:
  // `size`: bytes of one object, a multiple of the cache line.
  explicit BlockPool(size_t size) noexcept : size_(size) {}
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  void* Take();
  void Give(void* block) noexcept;

  // The pool of one size, shared by every kind that names the same `Kind` (kinds of one size
  // that are walked together share it). It is never destroyed, so that an object released late
  // in the process's exit still has somewhere to go.
  template <size_t Size, class Kind = void>
  static BlockPool& Of() {
    static_assert(Size % 64 == 0);
    static BlockPool* pool = new BlockPool(Size);
    return *pool;
  }

 private:
  static constexpr size_t kPerChunk = 64;  // objects a chunk holds
  struct Free {
    Free* next;
  };
  size_t size_;
  Free* free_ = nullptr;       // blocks given back, the last one first
  char* next_ = nullptr;       // the newest chunk's first unused block
  char* end_ = nullptr;        // past the newest chunk
  std::vector<void*> chunks_;  // every chunk, kept for the life of the process
};

}  // namespace KestoEngine
