/*
 * Keeps one vertex list alive between mesh passes: Get moves it out, leaving the slot null, and
 * Release refills an empty slot.
 */
#include "ui/layering/effects/UIVertexListPool.h"

#include "kesto/base/Shutdown.h"

namespace Corvath {

namespace {
UIVertexListPool::List& Slot() {
  static auto* slot = [] {
    auto* s = new UIVertexListPool::List();
    // The slot itself is never deleted; the shutdown hook frees just the list.
    KestoEngine::Shutdown::Register([] { Slot().reset(); });
    return s;
  }();
  return *slot;
}
}  // namespace

UIVertexListPool::List UIVertexListPool::Get() {
  List& s = Slot();
  if (s) return std::move(s);
  return std::make_unique<std::vector<KestoEngine::UIVertex>>();
}

void UIVertexListPool::Release(List list) {
  List& s = Slot();
  if (!s) s = std::move(list);
}

const std::vector<KestoEngine::UIVertex>* UIVertexListPool::Held() { return Slot().get(); }

}  // namespace Corvath
