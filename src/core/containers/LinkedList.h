// A doubly linked list whose nodes are counted, so that a node stays a valid object after it has
// been unlinked, for as long as a walk or a handle holds it. An unlinked node has no successor
// and belongs to no list. Signals and the schedulers' frame listeners are built on it.
//
// A walk pins nodes without touching their counts: while one runs, the list keeps its own count
// of every node unlinked from it and drops those counts when the outermost walk ends.
#pragma once

#include <utility>

#include "kesto/base/Exceptions.h"
#include "kesto/base/objects/Ref.h"

namespace Corvath {

template <class T>
class LinkedList;

template <class T>
class LinkedListNode final : public KestoEngine::RefCounted {
 public:
  explicit LinkedListNode(T value) : value_(std::move(value)) {}

  const T& Value() const noexcept { return value_; }
  // The list holding the node; null once it has been removed or its list has gone.
  const LinkedList<T>* List() const noexcept { return list_; }
  // The next node, or null after the last one and for a removed node.
  LinkedListNode* Next() const noexcept { return next_; }

 private:
  friend class LinkedList<T>;
  T value_;
  LinkedList<T>* list_ = nullptr;
  LinkedListNode* prev_ = nullptr;
  LinkedListNode* next_ = nullptr;
  LinkedListNode* pendingNext_ = nullptr;  // chain of nodes unlinked during a walk
};

// Holds one count of every node it links. Main thread only.
template <class T>
class LinkedList final : public KestoEngine::RefCounted {
 public:
  using Node = LinkedListNode<T>;

  LinkedList() = default;
  LinkedList(const LinkedList&) = delete;
  LinkedList& operator=(const LinkedList&) = delete;
  ~LinkedList() override { Clear(); }

  Node* First() const noexcept { return head_; }
  int Count() const noexcept { return count_; }

  // Appends a new node holding the value and returns it.
  KestoEngine::Ref<Node> AddLast(T value) {
    KestoEngine::Ref<Node> node(new Node(std::move(value)));
    Link(node.get());
    return node;
  }

  // Unlinks the node. A null node is an argument error; a node that is not in this list
  // (removed before, dropped by Clear, or of another list) is an invalid operation. Either way
  // the list is unchanged.
  void Remove(Node* node) {
    if (!node) throw KestoEngine::ArgumentNullException("Value cannot be null. (Parameter 'node')");
    if (node->list_ != this)
      throw KestoEngine::InvalidOperationException(
          "The list node does not belong to the current list.");
    Unlink(node);
  }

  // Unlinks every node; the list itself stays usable.
  void Clear() noexcept {
    while (head_) Unlink(head_);
  }

  // Calls f with every node from the head, taking each node's successor before the call. A
  // node removed during a call therefore ends the walk after it, and a node appended during the
  // call of any node but the last one is reached in the same walk. Exceptions from f go to the
  // caller. Allocates nothing.
  template <class F>
  void ForEach(F&& f) {
    Walk walk(*this);
    for (Node* node = head_; node;) {
      Node* next = node->next_;
      f(*node);
      node = next;
    }
  }

 private:
  void Link(Node* node) noexcept {
    node->AddRef();
    node->list_ = this;
    node->prev_ = tail_;
    if (tail_)
      tail_->next_ = node;
    else
      head_ = node;
    tail_ = node;
    ++count_;
  }

  void Unlink(Node* node) noexcept {
    (node->prev_ ? node->prev_->next_ : head_) = node->next_;
    (node->next_ ? node->next_->prev_ : tail_) = node->prev_;
    node->prev_ = node->next_ = nullptr;
    node->list_ = nullptr;
    --count_;
    if (walks_ > 0) {
      node->pendingNext_ = pending_;
      pending_ = node;
    } else {
      node->Release();
    }
  }

  class Walk {
   public:
    explicit Walk(LinkedList& list) noexcept : list_(list) { ++list_.walks_; }
    ~Walk() {
      if (--list_.walks_ > 0) return;
      while (Node* node = list_.pending_) {
        list_.pending_ = node->pendingNext_;
        node->pendingNext_ = nullptr;
        node->Release();
      }
    }

   private:
    LinkedList& list_;
  };

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  int count_ = 0;
  int walks_ = 0;            // walks in progress, nested ones included
  Node* pending_ = nullptr;  // unlinked during a walk, still counted by the list
};

}  // namespace Corvath
