// The generated wrapper functions: one lua_CFunction per bound member, made by templates from
// the member's own declaration. Each reads its arguments in order, calls the member, pushes the
// results and turns any host exception into a Lua error through the runtime's one reporter.
#pragma once

#include <string>
#include <tuple>
#include <utility>

#include "kesto/base/objects/EngineObject.h"
#include "tolk/binding/BindArgs.h"
#include "tolk/binding/BindTraits.h"
#include "tolk/state/Errors.h"

namespace tolk::bind {

// The text a wrapper's own errors need ("Corvath.Scheduler.Delay", or a variable's nil-object
// message), set when it is registered and read only on the error path.
void SetWrapperText(lua_CFunction wrapper, std::string text);
const std::string& WrapperText(lua_CFunction wrapper);
// The member a wrapper stands for ("Corvath.GridFindWay.FindWay", "KestoEngine.Time.timeScale",
// "KestoEngine.RectOffset.New"), which leads the errors it reports.
void SetMemberName(lua_CFunction wrapper, std::string name);
const std::string& MemberName(lua_CFunction wrapper);

template <lua_CFunction W>
void ReportMember(lua_State* L, const std::exception& e) {
  ReportException(L, e, 0, nullptr, MemberName(W).c_str());
}

[[noreturn]] void ThrowInvalidArguments(lua_State* L, const std::string& member);
[[noreturn]] void ThrowInvalidConstructor(lua_State* L, const std::string& className);
[[noreturn]] void ThrowNullSelf();
// Checks the object of a method: present and, for an engine object, not destroyed.
void CheckSelf(Object* self);

// ---- one parameter ----------------------------------------------------------------------------

// Holds what a parameter reads as, for the length of the call.
template <class P, class V = typename Param<P>::Value>
struct Slot {
  V value;
  static Slot Read(lua_State* L, int i) {
    if constexpr (Param<P>::out)
      return Slot{V{}};
    else
      return Slot{Arg<V>::Check(L, i)};
  }
  static bool Test(lua_State* L, int i) {
    if constexpr (Param<P>::out)
      return true;
    else
      return Arg<V>::Is(L, i);
  }
  P Get() {
    if constexpr (std::is_lvalue_reference_v<P>)
      return value;
    else
      return std::move(value);
  }
  void PushOut(lua_State* L) {
    if constexpr (Param<P>::out) Arg<V>::Push(L, value);
  }
};

// A reference to a host object: the object must be there.
template <class P, HostObject V>
struct Slot<P, V> {
  V* value;
  static Slot Read(lua_State* L, int i) { return Slot{Arg<V*>::Check(L, i)}; }
  static bool Test(lua_State* L, int i) { return Arg<V*>::Is(L, i); }
  P Get() {
    if (!value) ThrowNullSelf();
    return *value;
  }
  void PushOut(lua_State*) {}
};

template <class P>
constexpr int IsOut() {
  return Param<P>::out ? 1 : 0;
}

// ---- calling one shape ------------------------------------------------------------------------

template <class Class, auto F, class Params = typename Shape<Class, F>::Params>
struct Invoke;

template <class Class, auto F, class... P>
struct Invoke<Class, F, TypeList<P...>> {
  using S = Shape<Class, F>;
  using Self = typename S::Self;
  using R = typename S::Result;
  static constexpr int first = S::instance ? 2 : 1;

  // True when positions from `from` (1-based, the object counted) pass their type tests.
  static bool Test(lua_State* L, int from) {
    if constexpr (S::instance) {
      // The object, when the shapes differ there already.
      if (from <= 1) {
        if constexpr (ScriptValue<Self>) {
          if (!Arg<Self>::Is(L, 1)) return false;
        } else if (!Arg<Self*>::Is(L, 1)) {
          return false;
        }
      }
    }
    return TestEach(L, from, std::index_sequence_for<P...>{});
  }

  static int Run(lua_State* L) {
    if constexpr (S::instance) {
      if constexpr (ScriptValue<Self>) {
        Self copy = Arg<Self>::Check(L, 1);
        int n = Call(L, &copy, std::index_sequence_for<P...>{});
        WriteBackValue(L, 1, ValueTypeOf<Self>(), &copy);
        return n;
      } else {
        Self* self = Arg<Self*>::Check(L, 1);
        CheckSelf(self);
        return Call(L, self, std::index_sequence_for<P...>{});
      }
    } else {
      return Call(L, static_cast<void*>(nullptr), std::index_sequence_for<P...>{});
    }
  }

 private:
  template <size_t... I>
  static bool TestEach([[maybe_unused]] lua_State* L, int from, std::index_sequence<I...>) {
    return ((static_cast<int>(I) + first < from || Slot<P>::Test(L, static_cast<int>(I) + first)) &&
            ...);
  }

  template <class SelfPtr, size_t... I>
  static int Call(lua_State* L, SelfPtr self, std::index_sequence<I...>) {
    // Braced initialisation reads the arguments left to right.
    std::tuple<Slot<P>...> args{Slot<P>::Read(L, static_cast<int>(I) + first)...};
    int pushed = 0;
    if constexpr (std::is_void_v<R>) {
      Apply(self, std::get<I>(args).Get()...);
    } else {
      using Value = std::remove_cvref_t<R>;
      Arg<Value>::Push(L, Apply(self, std::get<I>(args).Get()...));
      pushed = 1;
    }
    (std::get<I>(args).PushOut(L), ...);
    return pushed + (IsOut<P>() + ... + 0);
  }

  template <class SelfPtr, class... A>
  static decltype(auto) Apply(SelfPtr self, A&&... a) {
    constexpr auto fn = AsPointer(F);
    if constexpr (S::member)
      return (self->*fn)(std::forward<A>(a)...);
    else if constexpr (S::instance) {
      if constexpr (std::is_invocable_v<decltype(fn), Self*, A...>)
        return fn(self, std::forward<A>(a)...);
      else
        return fn(*self, std::forward<A>(a)...);
    } else {
      (void)self;
      return fn(std::forward<A>(a)...);
    }
  }
};

// ---- choosing among shapes --------------------------------------------------------------------

// The stack types of a shape: the object first (for instance shapes), then the parameters.
template <class S>
using StackTypes =
    std::conditional_t<S::instance,
                       decltype(std::tuple_cat(std::tuple<typename S::Self*>{},
                                               std::declval<typename S::Params::Tuple>())),
                       typename S::Params::Tuple>;

template <class A, class B>
constexpr int FirstDifference() {
  constexpr int n = std::tuple_size_v<A>;
  int at = n;
  [&]<size_t... I>(std::index_sequence<I...>) {
    (static_cast<void>(at == n &&
                       !std::is_same_v<std::remove_cvref_t<std::tuple_element_t<I, A>>,
                                       std::remove_cvref_t<std::tuple_element_t<I, B>>> &&
                       (at = static_cast<int>(I), true)),
     ...);
  }
  (std::make_index_sequence<n>{});
  return at;
}

// For shape I of a set: -1 when its count is its own, else the first position (0-based on the
// stack) where it differs from another shape of its count.
template <class Class, int I, auto... F>
constexpr int TestFrom() {
  using All = std::tuple<Shape<Class, F>...>;
  using Me = std::tuple_element_t<I, All>;
  int from = -1;
  [&]<size_t... J>(std::index_sequence<J...>) {
    (([&] {
       using Other = std::tuple_element_t<J, All>;
       if constexpr (static_cast<int>(J) != I && Other::stackCount == Me::stackCount) {
         constexpr int d = FirstDifference<StackTypes<Me>, StackTypes<Other>>();
         if (from < 0 || d < from) from = d;
       }
     }()),
     ...);
  }
  (std::make_index_sequence<sizeof...(F)>{});
  return from;
}

template <class Class, bool Ctor, auto... F>
struct Overloads {
  static int Choose(lua_State* L, const std::string& name) {
    const int n = lua_gettop(L);
    int result = -1;
    bool found = TryEach(L, n, result, std::make_index_sequence<sizeof...(F)>{});
    if (!found) {
      if constexpr (Ctor)
        ThrowInvalidConstructor(L, name);
      else
        ThrowInvalidArguments(L, name);
    }
    return result;
  }

 private:
  template <size_t... I>
  static bool TryEach(lua_State* L, int n, int& result, std::index_sequence<I...>) {
    return (TryOne<I>(L, n, result) || ...);
  }
  template <size_t I>
  static bool TryOne(lua_State* L, int n, int& result) {
    constexpr auto f = std::get<I>(std::make_tuple(F...));
    using S = Shape<Class, f>;
    if (S::stackCount != n) return false;
    constexpr int from = TestFrom<Class, static_cast<int>(I), F...>();
    if constexpr (from >= 0)
      if (!Invoke<Class, f>::Test(L, from + 1)) return false;
    result = Invoke<Class, f>::Run(L);
    return true;
  }
};

// ---- the lua_CFunctions -----------------------------------------------------------------------

template <class Class, auto... F>
int Method(lua_State* L) {
  try {
    if constexpr (sizeof...(F) == 1) {
      constexpr auto f = std::get<0>(std::make_tuple(F...));
      CheckArgCount(L, Shape<Class, f>::stackCount);
      return Invoke<Class, f>::Run(L);
    } else {
      return Overloads<Class, false, F...>::Choose(L, WrapperText(&Method<Class, F...>));
    }
  } catch (const std::exception& e) {
    ReportMember<&Method<Class, F...>>(L, e);
  }
  return RaiseReported(L);
}

template <class Class, auto... F>
int Constructor(lua_State* L) {
  try {
    return Overloads<Class, true, F...>::Choose(L, WrapperText(&Constructor<Class, F...>));
  } catch (const std::exception& e) {
    ReportMember<&Constructor<Class, F...>>(L, e);
  }
  return RaiseReported(L);
}

// A "New" that reads none of its arguments, however many there are, and pushes what F gives
// (a value type's all-zero value).
template <auto F>
int NewIgnoringArguments(lua_State* L) {
  try {
    using R = std::remove_cvref_t<decltype(AsPointer(F)())>;
    Arg<R>::Push(L, AsPointer(F)());
    return 1;
  } catch (const std::exception& e) {
    ReportException(L, e);
  }
  return RaiseReported(L);
}

// A new host object from the matching constructor of T: `&tolk::bind::New<Foo, int>`.
template <class T, class... A>
Ref<T> New(A... a) {
  return KestoEngine::MakeRef<T>(std::move(a)...);
}
// A value type's constructor: `&tolk::bind::Make<Pair, int, int>`.
template <class T, class... A>
T Make(A... a) {
  return T{std::move(a)...};
}

}  // namespace tolk::bind
