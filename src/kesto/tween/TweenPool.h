// Storage for the tweens of one kind: tweens made one after another lie one after another, so
// that the library's walk over the running tweens reads memory in order, and a tween that dies
// gives its room to the next one made (the last room given back first, so tweens made after
// others died may lie in another order). Blocks are aligned to cache lines. A kind keeps the
// most rooms it ever needed for the life of the process. Sanitized builds allocate each tween
// on its own instead (TweenPool.cpp).
#pragma once

#include <cstddef>
#include <vector>

namespace KestoEngine::tween {

class TweenPool {
 public:
  // `size`: bytes of one tween, a multiple of the cache line.
  explicit TweenPool(size_t size) noexcept : size_(size) {}
  TweenPool(const TweenPool&) = delete;
  TweenPool& operator=(const TweenPool&) = delete;

  void* Take();
  void Give(void* block) noexcept;

  // The pool of one typed tween's kind. It is never destroyed, so that a tween released late in
  // the process's exit still has somewhere to go.
  template <size_t Size>
  static TweenPool& Of() {
    static TweenPool* pool = new TweenPool(Size);
    return *pool;
  }

 private:
  static constexpr size_t kPerChunk = 64;  // tweens a chunk holds
  struct Free {
    Free* next;
  };
  size_t size_;
  Free* free_ = nullptr;       // blocks given back, the last one first
  char* next_ = nullptr;       // the newest chunk's first unused block
  char* end_ = nullptr;        // past the newest chunk
  std::vector<void*> chunks_;  // every chunk, kept for the life of the process
};

}  // namespace KestoEngine::tween
