// Host callbacks: an immutable list of entries (a target and a bound operation) run in order.
// Combining appends, removal takes out the last occurrence of the removed entries (and gives an
// empty callback when nothing is left), and equality is entry by entry. `Tag` tells apart
// callback types that share a signature.
#pragma once

#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "kesto/base/Exceptions.h"
#include "kesto/base/objects/Ref.h"

namespace KestoEngine {

template <class Tag, class Sig>
class Callback;

template <class Tag, class R, class... Args>
class Callback<Tag, R(Args...)> {
 public:
  using Result = R;
  using TagType = Tag;
  // The bound operation; the target is passed back to it.
  using Thunk = R (*)(RefCounted* target, Args... args);

  struct Entry {
    Ref<RefCounted> target;
    Thunk thunk;
    friend bool operator==(const Entry& a, const Entry& b) {
      return a.target == b.target && a.thunk == b.thunk;
    }
  };

  Callback() noexcept = default;
  Callback(std::nullptr_t) noexcept {}

  // A callback of one entry.
  Callback(Ref<RefCounted> target, Thunk thunk)
      : list_(new List{{Entry{std::move(target), thunk}}}) {}

  // A callback that runs a function object. Two callbacks made from the same object are not
  // equal: each has its own target.
  template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F&, Args...> &&
                                              !std::is_same_v<std::decay_t<F>, Callback>>>
  Callback(F&& f)
      : Callback(Ref<RefCounted>(new Closure<std::decay_t<F>>(std::forward<F>(f))),
                 &Closure<std::decay_t<F>>::Invoke) {}

  // A callback that calls a member function of a counted object: equal to any other made from
  // the same object and member.
  template <auto Method, class T>
  static Callback Bind(T* target) {
    return Callback(Ref<RefCounted>(target), [](RefCounted* t, Args... args) -> R {
      return (static_cast<T*>(t)->*Method)(std::forward<Args>(args)...);
    });
  }

  explicit operator bool() const noexcept { return static_cast<bool>(list_); }
  size_t Count() const noexcept { return list_ ? list_->entries.size() : 0; }
  std::span<const Entry> Entries() const noexcept {
    return list_ ? std::span<const Entry>(list_->entries) : std::span<const Entry>();
  }

  // Runs every entry in order and returns the last result. The list stays alive until the call
  // returns, whatever the entries do to the variable that held it. Calling an empty callback is
  // a null reference.
  R operator()(Args... args) const {
    Ref<List> keep = list_;
    if (!keep) throw NullReferenceException();
    auto& e = keep->entries;
    const size_t last = e.size() - 1;
    for (size_t i = 0; i < last; ++i) e[i].thunk(e[i].target.get(), args...);
    return e[last].thunk(e[last].target.get(), std::forward<Args>(args)...);
  }

  friend Callback operator+(const Callback& a, const Callback& b) {
    if (!a) return b;
    if (!b) return a;
    auto* list = new List{a.list_->entries};
    list->entries.insert(list->entries.end(), b.list_->entries.begin(), b.list_->entries.end());
    return Callback(Ref<List>(list));
  }

  // Removes the last run of entries equal to b's entries; a is returned unchanged when there is
  // no such run, and an empty callback when nothing is left.
  friend Callback operator-(const Callback& a, const Callback& b) {
    if (!a || !b) return a;
    const auto& src = a.list_->entries;
    const auto& sub = b.list_->entries;
    if (sub.size() > src.size()) return a;
    for (size_t start = src.size() - sub.size() + 1; start-- > 0;) {
      if (!std::equal(sub.begin(), sub.end(), src.begin() + start)) continue;
      if (sub.size() == src.size()) return Callback();
      auto* list = new List;
      list->entries.reserve(src.size() - sub.size());
      list->entries.insert(list->entries.end(), src.begin(), src.begin() + start);
      list->entries.insert(list->entries.end(), src.begin() + start + sub.size(), src.end());
      return Callback(Ref<List>(list));
    }
    return a;
  }

  Callback& operator+=(const Callback& b) { return *this = *this + b; }
  Callback& operator-=(const Callback& b) { return *this = *this - b; }

  friend bool operator==(const Callback& a, const Callback& b) {
    if (a.list_ == b.list_) return true;
    if (!a || !b) return false;
    return a.list_->entries == b.list_->entries;
  }

 private:
  struct List final : RefCounted {
    explicit List(std::vector<Entry> e = {}) : entries(std::move(e)) {}
    std::vector<Entry> entries;
  };

  template <class F>
  struct Closure final : RefCounted {
    // Made once from the callable, never copied or moved: nothing is hidden.
    template <class G>
    explicit Closure(G&& g)  // NOLINT(bugprone-forwarding-reference-overload)
        : fn(std::forward<G>(g)) {}
    static R Invoke(RefCounted* self, Args... args) {
      return static_cast<Closure*>(self)->fn(std::forward<Args>(args)...);
    }
    F fn;
  };

  explicit Callback(Ref<List> list) : list_(std::move(list)) {}

  Ref<List> list_;
};

// The generic callback shapes: an action of any arguments, a function with its result type
// first here, a predicate and a comparison.
struct ActionTag {};
struct FuncTag {};
struct PredicateTag {};
struct ComparisonTag {};
template <class... A>
using ActionOf = Callback<ActionTag, void(A...)>;
template <class R, class... A>
using FuncOf = Callback<FuncTag, R(A...)>;
template <class T>
using Predicate = Callback<PredicateTag, bool(T)>;
template <class T>
using Comparison = Callback<ComparisonTag, int(T, T)>;
// The plain action of no arguments.
using Action = ActionOf<>;

}  // namespace KestoEngine
