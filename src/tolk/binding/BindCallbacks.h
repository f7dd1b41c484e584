// Host callback types as the binder and the callback bridge see them: one description per
// Callback<Tag, R(Args...)> made by templates (the runtime's CallbackType), the two operations a
// script-backed callback is bound to (shared by every type of one signature, so a cached
// delegate fits any of them), the creator, argument conversion, callback constructors and
// event variables. A type joins the callback table with TOLK_CALLBACK_ROW; nothing else is
// written per type.
#pragma once

#include <new>
#include <span>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "kesto/base/Callback.h"
#include "tolk/binding/BindVariables.h"
#include "tolk/binding/Callbacks.h"
#include "tolk/state/LuaException.h"
#include "tolk/values/Variant.h"

namespace tolk::bind {

using KestoEngine::RefCounted;

// Reads a callback's result by the result rule; the frame is still open.
template <class R>
R ReadResult(LuaRef& fn) {
  if constexpr (std::is_same_v<R, bool>)
    return fn.ReadBoolean();
  else if constexpr (std::is_same_v<R, int32_t>)
    return ToInt32(fn.ReadNumber());
  else if constexpr (std::is_same_v<R, uint32_t>)
    return ToUInt32(fn.ReadNumber());
  else if constexpr (std::is_same_v<R, char16_t>)
    return ToChar16(fn.ReadNumber());
  else if constexpr (std::is_same_v<R, float>)
    return ToFloat(fn.ReadNumber());
  else if constexpr (std::is_same_v<R, double>)
    return fn.ReadNumber();
  else if constexpr (std::is_same_v<R, int64_t>)
    return fn.ReadInt64();
  else if constexpr (std::is_same_v<R, uint64_t>)
    return fn.ReadUInt64();
  else if constexpr (std::is_same_v<R, std::string>)
    return fn.ReadString();
  else if constexpr (std::is_pointer_v<R> && HostObject<std::remove_pointer_t<R>>)
    return KestoEngine::Cast<std::remove_pointer_t<R>>(
        fn.ReadObject(KestoEngine::TypeOf<std::remove_pointer_t<R>>()));
  else {
    const int pos = fn.NextResult();
    // A value-type result is a value object of its type: nil is a null value and anything else
    // the type error, both raised as host exceptions with the frame ended, never as Lua errors.
    if constexpr (ScriptValue<R>) {
      lua_State* L = fn.L();
      if (!L || pos > lua_gettop(L) || lua_isnil(L, pos)) {
        fn.EndCall();
        throw KestoEngine::NullReferenceException(std::string("[tolk] bad result (") +
                                                  Arg<R>::Name() + " expected, got nil)");
      }
      if (!Arg<R>::Is(L, pos)) fn.FailResult(pos, Arg<R>::Name());
    }
    return Arg<R>::Check(fn.L(), pos);
  }
}

// Room on the stack for a callback's arguments; a script that ran the stack out fails cleanly.
void EnsureStack(lua_State* L, int extra);
// A C++ type's readable name, for a callback type the table does not name.
std::string DisplayName(const char* mangled);

// One callback argument onto the stack. A list of variants (a signal's arguments) is spread:
// each element becomes an argument of its own.
template <class A>
void PushArgument(lua_State* L, const A& a) {
  if constexpr (std::is_same_v<A, std::vector<Variant>>) {
    EnsureStack(L, static_cast<int>(a.size()));
    for (const Variant& v : a) PushVariant(L, v);
  } else {
    Arg<A>::Push(L, a);
  }
}

// One argument for the length of a call. A span of floats is a buffer the script fills: it goes
// over as an array of that length, and the array's numbers come back into the span once the
// script returns (anything else reads as 0).
template <class A>
struct CallArgument {
  void Push(lua_State* L, const A& a) { PushArgument<A>(L, a); }
  void Return() {}
};
template <>
struct CallArgument<std::span<float>> {
  void Push(lua_State* L, std::span<float> a);
  void Return();
  Ref<Object> array;
  std::span<float> target;
};

template <class R, class... A>
struct Thunks {
  static const void* Signature() {
    static const char tag = 0;
    return &tag;
  }
  static R Call(RefCounted* target, A... a) { return Run(target, false, a...); }
  static R CallWithSelf(RefCounted* target, A... a) { return Run(target, true, a...); }

 private:
  static R Run(RefCounted* target, bool withSelf, A... a) {
    auto* d = static_cast<ScriptDelegate*>(target);
    LuaRef& fn = *d->Func();
    CallFrame frame(fn);
    lua_State* L = frame.L();
    // The frame has room for one more value; more arguments (or a self table) ask for room.
    if (sizeof...(A) + (withSelf ? 1 : 0) > 1) EnsureStack(L, static_cast<int>(sizeof...(A)) + 1);
    if (withSelf) {
      if (d->Self())
        d->Self()->Push(L);
      else
        lua_pushnil(L);
    }
    std::tuple<CallArgument<std::remove_cvref_t<A>>...> args;
    [&]<size_t... I>(std::index_sequence<I...>) { (std::get<I>(args).Push(L, a), ...); }
    (std::index_sequence_for<A...>{});
    // Results past the first are never read, so none are kept.
    fn.PCall(std::is_void_v<R> ? 0 : 1);
    std::apply([](auto&... arg) { (arg.Return(), ...); }, args);
    if constexpr (!std::is_void_v<R>) return ReadResult<std::remove_cvref_t<R>>(fn);
  }
};

template <class C>
struct CallbackInfo;

template <class Tag, class R, class... A>
struct CallbackInfo<KestoEngine::Callback<Tag, R(A...)>> {
  using C = KestoEngine::Callback<Tag, R(A...)>;
  using T = Thunks<R, A...>;

  // Named by the callback table's row; a type no row names takes the Lua path of its
  // constructor, and until then its C++ name.
  static KestoEngine::TypeInfo& Type() {
    static KestoEngine::TypeInfo type{CppName().c_str(), nullptr, nullptr, nullptr, 0, 0};
    return type;
  }
  static void NameAfterConstructor(const std::string& path) {
    static std::string named;
    if (Type().name != CppName().c_str() && Type().name != named.c_str()) return;  // a row's
    named = path;
    Type().name = named.c_str();
  }

  static const std::string& CppName() {
    static const std::string name = DisplayName(typeid(C).name());
    return name;
  }

  static const C& NoOp() {
    static const C noop([](A...) -> R {
      if constexpr (!std::is_void_v<R>) return R{};
    });
    return noop;
  }

  // The creator: the no-op default without a live function, else a new delegate bound to
  // Call (plain) or CallWithSelf (self-bound), its operation recorded.
  static void Create(Ref<LuaRef> func, Ref<LuaRef> self, bool withSelf, void* out) {
    if (!func || !func->IsAlive()) {
      new (out) C(NoOp());
      return;
    }
    auto d =
        KestoEngine::MakeRef<ScriptDelegate>(std::move(func), withSelf ? std::move(self) : nullptr);
    auto method = withSelf ? &T::CallWithSelf : &T::Call;
    d->Record(T::Signature(), reinterpret_cast<ScriptDelegate::Thunk>(method));
    new (out) C(Ref<RefCounted>(d), method);
  }

  static ScriptDelegate* DelegateOf(const C& c) {
    if (c.Count() == 0) return nullptr;
    auto& e = c.Entries().front();
    if (e.thunk != &T::Call && e.thunk != &T::CallWithSelf) return nullptr;
    return static_cast<ScriptDelegate*>(e.target.get());
  }

  // The factory's removal: the first entry over a live delegate equal to dg's is taken out and
  // its function and self table go to the delayed release; otherwise the host removal.
  static C Remove(const C& obj, const C& dg) {
    if (!dg) return obj;
    ScriptDelegate* d = DelegateOf(dg);
    if (!d || !d->IsLive()) return obj - dg;
    if (!obj) return obj;
    for (auto& e : obj.Entries()) {
      if (e.thunk != &T::Call && e.thunk != &T::CallWithSelf) continue;
      auto* other = static_cast<ScriptDelegate*>(e.target.get());
      if (!other->IsLive() || !other->Equals(*d)) continue;
      C result = obj - C(e.target, e.thunk);
      if (other->Func()) other->Func()->DelayedRelease();
      if (other->Self()) other->Self()->DelayedRelease();
      return result;
    }
    return obj;
  }

  static const ValueOps& Ops() { return OpsOf<C>(); }

  static const CallbackType& Kind() {
    static const CallbackType kind{
        &Type(),
        &Ops(),
        T::Signature(),
        [](const void* cb) { return !*static_cast<const C*>(cb); },
        [](void* out, const void* a, const void* b) {
          new (out) C(*static_cast<const C*>(a) + *static_cast<const C*>(b));
        },
        [](void* out, const void* a, const void* b) {
          new (out) C(*static_cast<const C*>(a) - *static_cast<const C*>(b));
        },
        [](const void* a, const void* b) {
          return *static_cast<const C*>(a) == *static_cast<const C*>(b);
        },
        [](void* out, ScriptDelegate* d) {
          if (d->Signature() != T::Signature()) return false;
          auto method = reinterpret_cast<R (*)(RefCounted*, A...)>(d->Method());
          new (out) C(Ref<RefCounted>(d), method);
          return true;
        },
        [](const void* cb) { return DelegateOf(*static_cast<const C*>(cb)); }};
    return kind;
  }

  // Moves a callback out of raw storage a runtime call filled.
  template <class Fill>
  static C Take(Fill&& fill) {
    alignas(C) unsigned char raw[sizeof(C)];
    fill(static_cast<void*>(raw));
    C* p = std::launder(reinterpret_cast<C*>(raw));
    C value = std::move(*p);
    p->~C();
    return value;
  }
};

template <class Tag, class Sig>
struct Arg<KestoEngine::Callback<Tag, Sig>> {
  using Info = CallbackInfo<KestoEngine::Callback<Tag, Sig>>;
  using C = typename Info::C;
  static C Check(lua_State* L, int i) {
    return Info::Take([&](void* out) { CheckCallback(L, i, Info::Kind(), out); });
  }
  static bool Is(lua_State* L, int i) { return IsCallbackOf(L, i, Info::Type()); }
  static void Push(lua_State* L, const C& c) { PushCallback(L, Info::Kind(), &c); }
  static const char* Name() { return Info::Type().name; }
};

// A callback constructor: (function) a plain callback, (function, table or nil) a self-bound
// one; arguments after the second are not read.
template <class C>
int Construct(lua_State* L) {
  using Info = CallbackInfo<C>;
  try {
    const int n = lua_gettop(L);
    if (lua_isnone(L, 1)) luaL_typerror(L, 1, "function");
    Ref<LuaRef> fn = CheckFunction(L, 1);
    Ref<LuaRef> self = n >= 2 ? CheckTable(L, 2) : nullptr;
    C made = Info::Take([&](void* out) {
      CreateCallback(L, Info::Kind(), std::move(fn), std::move(self), n >= 2, out);
    });
    PushCallback(L, Info::Kind(), &made);
    return 1;
  } catch (const std::exception& e) {
    ReportException(L, e);
  }
  return RaiseReported(L);
}

// ---- event variables --------------------------------------------------------------------------

template <class M>
struct EventMember;
template <class Cls, class C>
struct EventMember<C Cls::*> {
  using Class = Cls;
  using Callback = C;
};
template <class C>
struct EventMember<C*> {
  using Class = void;
  using Callback = C;
};

// Reading pushes a fresh event object; assigning takes `event + f` or `event - f`. `Table` is
// the class whose table holds the event: two tables that bind one inherited member each get a
// setter of their own, and with it their own refusal text.
template <class Table, auto M>
struct EventAccess {
  using Member = EventMember<decltype(M)>;
  using C = typename Member::Callback;
  using Info = CallbackInfo<C>;

  static int Get(lua_State* L) {
    PushEvent(L, Info::Kind());
    return 1;
  }

  static int Set(lua_State* L) {
    try {
      C* field;
      if constexpr (std::is_void_v<typename Member::Class>) {
        field = M;
      } else {
        using Cls = typename Member::Class;
        Cls* self = static_cast<Cls*>(CheckObject(L, 1, KestoEngine::TypeOf<Cls>()));
        CheckSelf(self);
        field = &(self->*M);
      }
      if (!lua_isuserdata(L, 2)) ThrowWithTraceback(L, WrapperText(&EventAccess::Set));
      EventOp op = EventOp::None;
      const void* handler = ToEvent(L, 2, Info::Type(), op);
      if (!handler)
        throw KestoEngine::InvalidCastException("the value is not an event of " +
                                                std::string(Info::Type().name));
      const C& h = *static_cast<const C*>(handler);
      if (op == EventOp::Add)
        *field = *field + h;
      else if (op == EventOp::Remove)
        *field = Info::Remove(*field, h);
      return 0;
    } catch (const std::exception& e) {
      ReportException(L, e);
    }
    return RaiseReported(L);
  }
};

}  // namespace tolk::bind

namespace tolk {

// One row of the callback table: its type and what the bridge installs for it.
struct CallbackRow {
  const CallbackType* kind;
  void (*create)(KestoEngine::Ref<LuaRef> func, KestoEngine::Ref<LuaRef> self, bool flag,
                 void* out);
  // The factory's removal for this type (see CallbackInfo::Remove).
  void (*remove)(void* out, const void* obj, const void* dg);
  // The script-side constructor and its Lua path ("System.Action_int").
  lua_CFunction construct;
  const char* luaPath;
};

// The rows in registration order (static initialisation appends them).
const std::vector<CallbackRow>& CallbackTable();
void AddCallbackRow(const CallbackRow& row);
// Installs every row's type, creator, type-check and push hooks and the factory's removal into
// the runtime, in table order; each call replaces the previous hooks.
void InstallCallbackRows();

}  // namespace tolk

// Gives a host callback type its row in the callback table (at namespace scope, in a .cpp),
// with the Lua path of its constructor:
//   TOLK_CALLBACK_ROW("System_Func_int_int", "System.Func_int_int", FuncOf<int32_t, int32_t>)
#define TOLK_CALLBACK_ROW(RowName, LuaPath, ...)                                         \
  static const bool TOLK_ROW_JOIN(tolk_callback_row_, __LINE__) = [] {                   \
    using Row = __VA_ARGS__;                                                             \
    using Info = ::tolk::bind::CallbackInfo<Row>;                                        \
    Info::Type().name = RowName;                                                         \
    ::tolk::AddCallbackRow({&Info::Kind(), &Info::Create,                                \
                            [](void* out, const void* obj, const void* dg) {             \
                              new (out) Row(Info::Remove(*static_cast<const Row*>(obj),  \
                                                         *static_cast<const Row*>(dg))); \
                            },                                                           \
                            &::tolk::bind::Construct<Row>, LuaPath});                    \
    return true;                                                                         \
  }();
#define TOLK_ROW_JOIN2(a, b) a##b
#define TOLK_ROW_JOIN(a, b) TOLK_ROW_JOIN2(a, b)
