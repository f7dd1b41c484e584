// The enabled components of one kind that a frame phase steps: joined on enable and left on
// disable in constant time (each keeps its place in `slot`), in no particular order. The phase
// work is added with the first join and forgotten when the engine shuts down (the frame loop
// drops its work then).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "kesto/base/Shutdown.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace KestoEngine {

template <class T>
class PhaseList {
 public:
  PhaseList(FramePhase phase, int order, std::function<void()> step)
      : phase_(phase), order_(order), step_(std::move(step)) {
    Shutdown::Register([this] { work_ = -1; });
  }

  // `slot` lives in the item and holds its place while it is listed.
  void Join(T* item, int32_t& slot) {
    slot = static_cast<int32_t>(items_.size());
    items_.push_back(item);
    slots_.push_back(&slot);
    if (work_ < 0) work_ = FrameLoop::AddWork(phase_, order_, step_);
  }

  void Leave(T* item, int32_t& slot) {
    if (slot >= 0 && static_cast<size_t>(slot) < items_.size() && items_[slot] == item) {
      items_[slot] = items_.back();
      slots_[slot] = slots_.back();
      *slots_[slot] = slot;
      items_.pop_back();
      slots_.pop_back();
    }
    slot = -1;
  }

  const std::vector<T*>& Items() const noexcept { return items_; }

  // Calls f for every item that is still alive and enabled when its turn comes, so f may
  // disable, destroy or enable any of them. An exception from one item (a script's error reached
  // through it) is logged, and the others still have their turn.
  template <class F>
  void ForEachLive(F&& f) {
    walk_.clear();
    for (T* item : items_) walk_.emplace_back(item);
    for (Handle<T>& h : walk_)
      if (T* item = h.TryGet(); item && item->IsActiveAndEnabled())
        Lifecycle::Guard([&] { f(item); });
  }

 private:
  FramePhase phase_;
  int order_;
  std::function<void()> step_;
  std::vector<T*> items_;
  std::vector<int32_t*> slots_;
  std::vector<Handle<T>> walk_;
  int work_ = -1;
};

}  // namespace KestoEngine
