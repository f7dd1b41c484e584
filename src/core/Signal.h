// A multicast event: handlers receive one argument array, in the order they were added, and a
// handler may dispose its own subscription, or another one, while the signal is being invoked.
#pragma once

#include <vector>

#include "core/containers/LinkedList.h"
#include "kesto/base/Callback.h"
#include "kesto/base/objects/Object.h"
#include "tolk/values/Variant.h"

namespace Corvath {

// The arguments of one firing: any host values, boxed. Every handler of a firing gets the very
// same array.
using SignalArgs = std::vector<tolk::Variant>;

struct SignalDelegateTag {};
using SignalDelegate = KestoEngine::Callback<SignalDelegateTag, void(const SignalArgs&)>;
using SignalList = LinkedList<SignalDelegate>;

// One subscription. Scripts hold it and end it with Dispose.
class SignalHandle final : public KestoEngine::Object {
  KESTO_TYPE(SignalHandle, KestoEngine::Object)

 public:
  SignalHandle(KestoEngine::Ref<SignalList> signalList,
               KestoEngine::Ref<LinkedListNode<SignalDelegate>> signalNode);

  // Removes the handler once; later calls do nothing. After the signal's Clear the handler is
  // no longer listed: that removal fails with the list's InvalidOperationException and the
  // handle keeps its fields.
  void Dispose();
  bool IsDisposed() const noexcept { return !signalNode; }

 private:
  KestoEngine::Ref<SignalList> signalList;
  KestoEngine::Ref<LinkedListNode<SignalDelegate>> signalNode;
};

class Signal {
 public:
  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  // Appends the handler (a null one fails when it is reached) and returns its subscription.
  KestoEngine::Ref<SignalHandle> Add(SignalDelegate callback);
  // Calls every handler with args. A handler's exception ends the walk and goes to the caller.
  void Invoke(const SignalArgs& args) const;
  // Drops every handler; the list object stays, so later handles refer to the same list.
  void Clear();

 private:
  KestoEngine::Ref<SignalList> signalDelegates;  // made on the first Add
};

}  // namespace Corvath
