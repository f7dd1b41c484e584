// Wrappers of variables (fields and properties, of objects or static), equality and
// enumerations.
#pragma once

#include "tolk/binding/BindWrappers.h"

namespace tolk::bind {

// The object of a variable: the plain reader, then a checked cast to the class. Nil throws
// (the reporter then uses the variable's nil-object message).
// A value type's object is the value held in the Lua value itself, so a setter changes it there.
template <class C>
C* VariableSelf(lua_State* L) {
  if constexpr (ScriptValue<C>) {
    return static_cast<C*>(CheckValue(L, 1, ValueTypeOf<C>()));
  } else {
    Object* o = ToObject(L, 1);
    if (!o) ThrowNullSelf();
    return KestoEngine::Cast<C>(o);
  }
}

template <lua_CFunction W>
int ReportVariable(lua_State* L, const std::exception& e) {
  ReportException(L, e, 1, WrapperText(W).c_str(), MemberName(W).c_str());
  return 0;
}

// ---- fields -----------------------------------------------------------------------------------

// S is the class the object is checked as: C, or a class derived from it.
template <class S, class C, class V, V C::*M>
struct FieldAccess {
  static int Get(lua_State* L) {
    try {
      if constexpr (ScriptValue<S>) {
        Arg<V>::Push(L, static_cast<S*>(CheckValue(L, 1, ValueTypeOf<S>()))->*M);
      } else {
        Arg<V>::Push(L, VariableSelf<S>(L)->*M);
      }
      return 1;
    } catch (const std::exception& e) {
      ReportVariable<&FieldAccess::Get>(L, e);
    }
    return RaiseReported(L);
  }
  static int Set(lua_State* L) {
    try {
      if constexpr (ScriptValue<S>) {
        S copy = *static_cast<S*>(CheckValue(L, 1, ValueTypeOf<S>()));
        copy.*M = Arg<V>::Check(L, 2);
        WriteBackValue(L, 1, ValueTypeOf<S>(), &copy);
      } else {
        S* self = VariableSelf<S>(L);
        self->*M = Arg<V>::Check(L, 2);
      }
      return 0;
    } catch (const std::exception& e) {
      ReportVariable<&FieldAccess::Set>(L, e);
    }
    return RaiseReported(L);
  }
};

template <class V, V* M>
struct StaticFieldAccess {
  static int Get(lua_State* L) {
    try {
      Arg<std::remove_cv_t<V>>::Push(L, *M);
      return 1;
    } catch (const std::exception& e) {
      ReportMember<&StaticFieldAccess::Get>(L, e);
    }
    return RaiseReported(L);
  }
  static int Set(lua_State* L) {
    try {
      *M = Arg<std::remove_cv_t<V>>::Check(L, 2);
      return 0;
    } catch (const std::exception& e) {
      ReportMember<&StaticFieldAccess::Set>(L, e);
    }
    return RaiseReported(L);
  }
};

// ---- properties -------------------------------------------------------------------------------

template <class Class, auto G>
struct PropertyGet {
  using S = Shape<Class, G>;
  using V = std::remove_cvref_t<typename S::Result>;
  static int Get(lua_State* L) {
    try {
      constexpr auto g = AsPointer(G);
      if constexpr (S::instance) {
        using Self = typename S::Self;
        Self* self = VariableSelf<Self>(L);
        if constexpr (S::member)
          Arg<V>::Push(L, (self->*g)());
        else if constexpr (std::is_invocable_v<decltype(g), Self*>)
          Arg<V>::Push(L, g(self));
        else
          Arg<V>::Push(L, g(*self));
      } else {
        Arg<V>::Push(L, g());
      }
      return 1;
    } catch (const std::exception& e) {
      if constexpr (S::instance)
        ReportVariable<&PropertyGet::Get>(L, e);
      else
        ReportMember<&PropertyGet::Get>(L, e);
    }
    return RaiseReported(L);
  }
};

template <class Class, auto Set>
struct PropertySet {
  using S = Shape<Class, Set>;
  using P = std::tuple_element_t<0, typename S::Params::Tuple>;
  using V = std::remove_cvref_t<P>;
  static int Run(lua_State* L) {
    try {
      constexpr auto s = AsPointer(Set);
      if constexpr (S::instance) {
        using Self = typename S::Self;
        Self* self = VariableSelf<Self>(L);
        V value = Arg<V>::Check(L, 2);
        if constexpr (S::member)
          (self->*s)(std::move(value));
        else if constexpr (std::is_invocable_v<decltype(s), Self*, V>)
          s(self, std::move(value));
        else
          s(*self, std::move(value));
      } else {
        s(Arg<V>::Check(L, 2));
      }
      return 0;
    } catch (const std::exception& e) {
      if constexpr (S::instance)
        ReportVariable<&PropertySet::Run>(L, e);
      else
        ReportMember<&PropertySet::Run>(L, e);
    }
    return RaiseReported(L);
  }
};

// ---- equality ---------------------------------------------------------------------------------

// "__eq": two gone engine objects (null, destroyed, or on no scene object) are equal; otherwise
// identity, or the value type's own ==, or the == of a host class that has one.
template <class C>
int Equal(lua_State* L) {
  try {
    CheckArgCount(L, 2);
    if constexpr (ScriptValue<C>) {
      const C* a = static_cast<const C*>(CheckValue(L, 1, ValueTypeOf<C>()));
      const C* b = static_cast<const C*>(CheckValue(L, 2, ValueTypeOf<C>()));
      lua_pushboolean(L, *a == *b);
    } else {
      C* a = KestoEngine::Cast<C>(ToObject(L, 1));
      C* b = KestoEngine::Cast<C>(ToObject(L, 2));
      const bool goneA = IsGone(a), goneB = IsGone(b);
      if constexpr (requires(const C& x, const C& y) { x == y; })
        lua_pushboolean(L, (goneA || goneB) ? (goneA && goneB) : (*a == *b));
      else
        lua_pushboolean(L, (goneA && goneB) || a == b);
    }
    return 1;
  } catch (const std::exception& e) {
    ReportException(L, e);
  }
  return RaiseReported(L);
}

// ---- enumerations -----------------------------------------------------------------------------

template <class E, int64_t V>
int EnumValue(lua_State* L) {
  PushEnum(L, EnumTypeOf<E>(), static_cast<int32_t>(V));
  return 1;
}

template <class E>
int IntToEnum(lua_State* L) {
  double d = lua_isnumber(L, 1) ? lua_tonumber(L, 1) : 0;
  PushEnum(L, EnumTypeOf<E>(), ToInt32(d));
  return 1;
}

}  // namespace tolk::bind
