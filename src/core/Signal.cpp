/*
 * Keeps handlers in a counted linked list that the signal shares with the handles it gives out.
 * Add makes the list when needed and appends a node, Invoke walks the nodes, and a handle's
 * Dispose unlinks its own node, which works even after the signal itself is gone.
 */
#include "core/Signal.h"

#include <utility>

#include "core/PinnedCall.h"

namespace Corvath {

KESTO_DEFINE_TYPE(SignalHandle)

SignalHandle::SignalHandle(KestoEngine::Ref<SignalList> signalList,
                           KestoEngine::Ref<LinkedListNode<SignalDelegate>> signalNode)
    : signalList(std::move(signalList)), signalNode(std::move(signalNode)) {}

void SignalHandle::Dispose() {
  if (!signalList || !signalNode) return;
  signalList->Remove(signalNode.get());
  signalList.reset();
  signalNode.reset();
}

KestoEngine::Ref<SignalHandle> Signal::Add(SignalDelegate callback) {
  if (!signalDelegates) signalDelegates = KestoEngine::MakeRef<SignalList>();
  auto node = signalDelegates->AddLast(std::move(callback));
  return KestoEngine::MakeRef<SignalHandle>(signalDelegates, std::move(node));
}

void Signal::Invoke(const SignalArgs& args) const {
  if (!signalDelegates) return;
  // Held for the walk: a handler may drop the owner of this signal.
  KestoEngine::Ref<SignalList> list = signalDelegates;
  // CallPinned needs the callback to stay alive: a node unlinked by its own handler is still
  // counted by the list until this walk ends.
  list->ForEach(
      [&args](const LinkedListNode<SignalDelegate>& node) { CallPinned(node.Value(), args); });
}

void Signal::Clear() {
  if (signalDelegates) signalDelegates->Clear();
}

}  // namespace Corvath
