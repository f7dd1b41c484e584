// Compile-time facts about a bound member: whether it takes an object, its result and its
// parameters. Member functions, plain functions and captureless lambdas all qualify; a plain
// function or lambda whose first parameter is `T&` or `T*` of the bound class acts on an object.
#pragma once

#include <tuple>
#include <type_traits>

namespace tolk::bind {

template <class... A>
struct TypeList {
  static constexpr int size = sizeof...(A);
  using Tuple = std::tuple<A...>;
};

template <class S, class R, class... A>
struct Signature {
  using Self = S;  // void for a static member
  using Result = R;
  using Params = TypeList<A...>;
  static constexpr int arity = sizeof...(A);
};

template <class F>
struct FnTraits;

template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> : Signature<C, R, A...> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> : Signature<C, R, A...> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : Signature<C, R, A...> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : Signature<C, R, A...> {};
template <class R, class... A>
struct FnTraits<R (*)(A...)> : Signature<void, R, A...> {};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : Signature<void, R, A...> {};

// A captureless lambda: the traits of its call operator, without the closure as object.
template <class L>
requires requires { &L::operator(); }
struct FnTraits<L> {
  using Op = FnTraits<decltype(&L::operator())>;
  using Self = void;
  using Result = typename Op::Result;
  using Params = typename Op::Params;
  static constexpr int arity = Op::arity;
};

template <class F>
constexpr auto AsPointer(F f) {
  if constexpr (requires { +f; } && !std::is_member_function_pointer_v<F>)
    return +f;  // a lambda becomes a plain function pointer
  else
    return f;
}

// The bound class's object type for a function whose first parameter is T& or T* with T
// derived from (or equal to) Class; void otherwise.
template <class Class, class Params>
struct LeadingSelf {
  using type = void;
};
template <class Class, class First, class... Rest>
struct LeadingSelf<Class, TypeList<First, Rest...>> {
  using Bare = std::remove_cvref_t<std::remove_pointer_t<First>>;
  static constexpr bool selfLike = (std::is_lvalue_reference_v<First> ||
                                    std::is_pointer_v<First>)&&std::is_base_of_v<Bare, Class> &&
                                   !std::is_same_v<Bare, void>;
  using type = std::conditional_t<selfLike, Bare, void>;
};

template <class L>
struct DropFirst {
  using type = L;  // nothing to drop
};
template <class A0, class... A>
struct DropFirst<TypeList<A0, A...>> {
  using type = TypeList<A...>;
};

// What a shape means for the script: the object type (void for static), the result and the
// parameters the script passes (the object excluded).
template <class Class, auto F>
struct Shape {
  using Fn = decltype(AsPointer(F));
  using Traits = FnTraits<Fn>;
  static constexpr bool member = std::is_member_function_pointer_v<Fn>;
  using Lead = typename LeadingSelf<Class, typename Traits::Params>::type;
  using Self = std::conditional_t<member, typename Traits::Self, Lead>;
  static constexpr bool instance = !std::is_void_v<Self>;
  using Result = typename Traits::Result;
  using Params =
      std::conditional_t<!member && instance, typename DropFirst<typename Traits::Params>::type,
                         typename Traits::Params>;
  // Values on the Lua stack: the object, then one per parameter (out-parameters included).
  static constexpr int stackCount = Params::size + (instance ? 1 : 0);
};

}  // namespace tolk::bind
