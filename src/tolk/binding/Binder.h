// The binder: how a host class becomes a Lua API table. A member is declared once, in one line;
// templates make its wrapper and the same declaration feeds the API reference:
//
//   void UINameTableWrap::Register(tolk::Binder& binder) {
//     binder.Class<UINameTable, ScriptComponent>("UINameTable")
//         .Function<&UINameTable::Find>("Find", {"key"})
//         .Variable<&UINameTable::Lookup>("Lookup");
//   }
//
// Function takes one or more shapes (member functions, static functions, or captureless
// lambdas whose first parameter is the object), tried in the order given. Variable takes a
// field, a static, or a getter and a setter (either may be nullptr). The table closes when the
// chain's statement ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "tolk/binding/ApiReference.h"
#include "tolk/binding/BindCallbacks.h"
#include "tolk/state/LuaState.h"

namespace tolk {

using ArgNames = std::initializer_list<const char*>;

namespace bind {

template <class M>
struct MemberOf;
template <class C, class V>
struct MemberOf<V C::*> {
  using Class = C;
  using Value = V;
};

// The object a field of table T is read on: T itself when the field is declared in a base of T
// (a plain settings record T inherits, say), so the checked cast is to the table's own class.
template <class T, class C>
using FieldSelf = std::conditional_t<std::is_base_of_v<C, T>, T, C>;

template <class T>
const KestoEngine::TypeInfo* HostTypeOf() {
  if constexpr (std::is_void_v<T>)
    return nullptr;
  else if constexpr (ScriptValue<T>)
    return &ValueTypeOf<T>();
  else
    return &KestoEngine::TypeOf<T>();
}

// "Find(string key) -> SceneObject", for the reference. A kind that starts with kOutPrefix is an
// out-parameter: the script passes a placeholder and gets the value back after the result, so
// it is also listed after the arrow: "GetPoint(int i, out int x) -> int x".
inline constexpr const char* kOutPrefix = "out ";
std::string ShapeText(const char* name, const std::vector<const char*>& kinds, ArgNames names,
                      const char* result, bool instance);

template <class V>
const char* KindName() {
  if constexpr (requires { Arg<V>::Name(); })
    return Arg<V>::Name();
  else if constexpr (HostObject<V>)
    return KestoEngine::TypeOf<V>().name;
  else
    return "value";
}

// A parameter's kind for the reference; an out-parameter's reads "out int" (see ShapeText).
template <class P>
const char* ParamKindName() {
  using V = std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<P>>>;
  if constexpr (Param<P>::out) {
    static const std::string text = std::string(kOutPrefix) + KindName<V>();
    return text.c_str();
  } else {
    return KindName<V>();
  }
}

template <class Class, auto F, class Params = typename Shape<Class, F>::Params>
struct ShapeKinds;
template <class Class, auto F, class... P>
struct ShapeKinds<Class, F, TypeList<P...>> {
  static std::vector<const char*> Params() { return {ParamKindName<P>()...}; }
  static const char* Result() {
    using R = std::remove_cvref_t<typename Shape<Class, F>::Result>;
    if constexpr (std::is_void_v<R>)
      return nullptr;
    else
      return KindName<std::remove_cvref_t<std::remove_pointer_t<R>>>();
  }
};

}  // namespace bind

class Binder;

// The members of one open table; closes it when destroyed.
template <class T>
class ClassBinder {
 public:
  ClassBinder(Binder& binder, ApiTable& api, std::string hostName, bool isStatic)
      : binder_(binder), api_(api), hostName_(std::move(hostName)), static_(isStatic) {}
  ClassBinder(const ClassBinder&) = delete;
  ~ClassBinder();

  template <auto... F>
  ClassBinder& Function(const char* name, ArgNames args = {}) {
    constexpr lua_CFunction w = &bind::Method<T, F...>;
    bind::SetWrapperText(w, hostName_ + "." + name);
    bind::SetMemberName(w, hostName_ + "." + name);
    Reg(name, w);
    ApiTable::Function f{name, {}};
    (f.shapes.push_back(bind::ShapeText(name, bind::ShapeKinds<T, F>::Params(), args,
                                        bind::ShapeKinds<T, F>::Result(),
                                        bind::Shape<T, F>::instance)),
     ...);
    AddFunction(std::move(f));
    return *this;
  }

  // Overloads whose parameters differ in meaning at one place take one name list each, in the
  // order of F: `{{"url", "timeout"}, {"url", "complete"}}`.
  template <auto... F>
  ClassBinder& Function(const char* name, std::initializer_list<ArgNames> argsPerShape) {
    static_assert(sizeof...(F) > 1, "one shape takes one name list");
    constexpr lua_CFunction w = &bind::Method<T, F...>;
    bind::SetWrapperText(w, hostName_ + "." + name);
    Reg(name, w);
    ApiTable::Function f{name, {}};
    auto args = argsPerShape.begin();
    (f.shapes.push_back(bind::ShapeText(
         name, bind::ShapeKinds<T, F>::Params(), args != argsPerShape.end() ? *args++ : ArgNames{},
         bind::ShapeKinds<T, F>::Result(), bind::Shape<T, F>::instance)),
     ...);
    AddFunction(std::move(f));
    return *this;
  }

  // "New": shapes are functions that return the new object, such as &bind::New<T, int>.
  // Registered after the functions, wherever it is declared (see FlushSpecial).
  template <auto... F>
  ClassBinder& Constructor(ArgNames args = {}) {
    constexpr lua_CFunction w = &bind::Constructor<T, F...>;
    bind::SetWrapperText(w, hostName_);
    bind::SetMemberName(w, hostName_ + ".New");
    newWrapper_ = w;
    newApi_ = ApiTable::Function{"New", {}};
    (newApi_.shapes.push_back(bind::ShapeText("New", bind::ShapeKinds<T, F>::Params(), args,
                                              bind::ShapeKinds<T, F>::Result(), false)),
     ...);
    return *this;
  }

  // "New" that takes any arguments and reads none: F() is the new value.
  template <auto F>
  ClassBinder& ConstructorIgnoringArguments() {
    newWrapper_ = &bind::NewIgnoringArguments<F>;
    newApi_ = ApiTable::Function{"New",
                                 {std::string(".New(...) -> ") + bind::ShapeKinds<T, F>::Result()}};
    return *this;
  }

  template <auto G, auto S = nullptr>
  ClassBinder& Variable(const char* name) {
    FlushSpecial();
    lua_CFunction get = Getter<G>();
    lua_CFunction set = Setter<G, S>();
    RegVariable(name, get, set, TypeNameOf<G, S>());
    return *this;
  }

  // An event: a Callback member (or static) that scripts add handlers to and remove them from.
  template <auto M>
  ClassBinder& Event(const char* name) {
    FlushSpecial();
    lua_CFunction set = &bind::EventAccess<T, M>::Set;
    bind::SetWrapperText(set, "The event '" + hostName_ + "." + name +
                                  "' can only appear on the left hand side of += or -= when "
                                  "used outside of the type '" +
                                  hostName_ + "'");
    RegRaw(name, &bind::EventAccess<T, M>::Get, set);
    using C = typename bind::EventMember<decltype(M)>::Callback;
    api_.variables.push_back({name, "rw",
                              std::string("event ") + bind::CallbackInfo<C>::Type().name,
                              &bind::CallbackInfo<C>::Type()});
    return *this;
  }

  // A callback constructor that lives in the class's own table (Class.Handler(fn [, self])).
  template <class C>
  ClassBinder& CallbackConstructor(const char* name) {
    FlushSpecial();
    if (!firstConstructor_) firstConstructor_ = api_.functions.size() + 1;
    Reg(name, &bind::Construct<C>);
    bind::CallbackInfo<C>::NameAfterConstructor(api_.path + "." + name);
    api_.functions.push_back({name,
                              {std::string(name) + "(function fn [, table self]) -> " +
                               bind::CallbackInfo<C>::Type().name}});
    return *this;
  }

  // "__eq": registered after the functions and "New", wherever it is declared.
  ClassBinder& Equality() {
    equality_ = &bind::Equal<T>;
    return *this;
  }

  ClassBinder& Constant(const char* name, double value);

 private:
  // A table's members go in the protocol's order: functions, "New", "__eq", the text form,
  // constants and variables, class-level constructors. "New" and "__eq" wait for the first
  // member after the functions (or the table's close), so a Register may declare them anywhere
  // among its functions.
  void FlushSpecial();
  // Lists a function among the functions, ahead of "New" and "__eq" once those are in.
  void AddFunction(ApiTable::Function f);
  void Reg(const char* name, lua_CFunction fn);
  void RegRaw(const char* name, lua_CFunction get, lua_CFunction set);
  void RegVariable(const char* name, lua_CFunction get, lua_CFunction set, std::string type);

  template <auto G>
  static lua_CFunction Getter() {
    using GT = decltype(G);
    if constexpr (std::is_null_pointer_v<GT>) {
      return nullptr;
    } else if constexpr (std::is_member_object_pointer_v<GT>) {
      using M = bind::MemberOf<GT>;
      using Self = bind::FieldSelf<T, typename M::Class>;
      return &bind::FieldAccess<Self, typename M::Class, typename M::Value, G>::Get;
    } else if constexpr (std::is_pointer_v<GT> && !std::is_function_v<std::remove_pointer_t<GT>>) {
      return &bind::StaticFieldAccess<std::remove_pointer_t<GT>, G>::Get;
    } else {
      return &bind::PropertyGet<T, G>::Get;
    }
  }

  template <auto G, auto S>
  static lua_CFunction Setter() {
    using GT = decltype(G);
    if constexpr (!std::is_null_pointer_v<decltype(S)>) {
      return &bind::PropertySet<T, S>::Run;
    } else if constexpr (std::is_member_object_pointer_v<GT>) {
      using M = bind::MemberOf<GT>;
      using Self = bind::FieldSelf<T, typename M::Class>;
      if constexpr (std::is_const_v<typename M::Value>)
        return nullptr;
      else
        return &bind::FieldAccess<Self, typename M::Class, typename M::Value, G>::Set;
    } else if constexpr (std::is_pointer_v<GT> && !std::is_function_v<std::remove_pointer_t<GT>>) {
      if constexpr (std::is_const_v<std::remove_pointer_t<GT>>)
        return nullptr;
      else
        return &bind::StaticFieldAccess<std::remove_pointer_t<GT>, G>::Set;
    } else {
      return nullptr;
    }
  }

  template <auto G, auto S>
  static std::string TypeNameOf() {
    using GT = decltype(G);
    if constexpr (std::is_member_object_pointer_v<GT>)
      return bind::KindName<std::remove_cv_t<typename bind::MemberOf<GT>::Value>>();
    else if constexpr (std::is_pointer_v<GT> && !std::is_function_v<std::remove_pointer_t<GT>>)
      return bind::KindName<std::remove_cv_t<std::remove_pointer_t<GT>>>();
    else if constexpr (!std::is_null_pointer_v<GT>)
      return bind::ShapeKinds<T, G>::Result();
    else
      return bind::KindName<typename bind::PropertySet<T, S>::V>();
  }

  Binder& binder_;
  ApiTable& api_;
  std::string hostName_;
  bool static_;
  size_t firstConstructor_ = 0;         // 1 + the index of the first class-level constructor, or 0
  lua_CFunction newWrapper_ = nullptr;  // "New" not yet registered
  ApiTable::Function newApi_;
  lua_CFunction equality_ = nullptr;  // "__eq" not yet registered
  size_t specialAt_ = SIZE_MAX;       // where "New" and "__eq" went in the list; SIZE_MAX before
};

class Binder {
 public:
  explicit Binder(LuaState& state) : state_(state) {}
  // A binder whose tables go into a module the state already has open (a preload's), for
  // their paths in the reference.
  Binder(LuaState& state, const char* openModule) : state_(state), modules_{openModule} {}
  // Names every base by its table's path, now that all tables are known.
  ~Binder();
  LuaState& State() noexcept { return state_; }

  // Opens a module of the open module (null: the globals); a dotted name opens each level.
  Binder& BeginModule(const char* name);
  Binder& EndModule();

  // A class table: host type T (an Object or a script value type), linked to Base's table.
  // hostName is the class's full name as error messages give it ("Corvath.Scheduler").
  template <class T, class Base = void>
  ClassBinder<T> Class(const char* luaName, const char* hostName = nullptr) {
    ApiTable& api = OpenTable(ApiTable::Kind::Class, luaName, BaseName(bind::HostTypeOf<Base>()),
                              bind::HostTypeOf<T>());
    api.baseType = bind::HostTypeOf<Base>();
    state_.BeginClass(bind::HostTypeOf<T>(), bind::HostTypeOf<Base>(), luaName);
    state_.RegFunction("__tostring", &ToStringOf);
    return ClassBinder<T>(*this, api, hostName ? hostName : luaName, false);
  }

  // A static library: the static members of C, without objects.
  template <class C>
  ClassBinder<C> Static(const char* luaName, const char* hostName = nullptr) {
    ApiTable& api = OpenTable(ApiTable::Kind::Static, luaName, "");
    state_.BeginStaticLib(luaName);
    return ClassBinder<C>(*this, api, hostName ? hostName : luaName, true);
  }

  // Lists a callback constructor registered at `path` in the reference.
  void RecordConstructor(const std::string& path);

  // A callback constructor in the open module, named after the callback type's row.
  template <class C>
  void CallbackConstructor(const char* luaName = nullptr) {
    const std::string name = luaName ? luaName : bind::CallbackInfo<C>::Type().name;
    state_.RegFunction(name.c_str(), &bind::Construct<C>);
    RecordConstructor(ModulePath() + name);
    bind::CallbackInfo<C>::NameAfterConstructor(ModulePath() + name);
  }

  // An enumeration table with the values of KESTO_ENUM_NAMES(E, ...), then "IntToEnum".
  template <class E>
  void Enum(const char* luaName = nullptr) {
    const auto& type = bind::EnumTypeOf<E>();
    const char* name = luaName ? luaName : ShortName(type.name);
    ApiTable& api = OpenTable(ApiTable::Kind::Enum, name, "", &type);
    state_.BeginEnum(&type, name);
    if constexpr (requires { KestoEngine::EnumNames<E>::Entries(); }) {
      for (auto& e : KestoEngine::EnumNames<E>::Entries())
        EnumValue(api, type, static_cast<int32_t>(e.value), e.name);
    }
    EndEnum<E>(api, name);
  }

  // An enumeration table that exports only the named values, in the order given; the others
  // stay reachable through "IntToEnum". An empty list exports none.
  template <class E>
  void Enum(const char* luaName, std::initializer_list<const char*> exported) {
    const auto& type = bind::EnumTypeOf<E>();
    const char* name = luaName ? luaName : ShortName(type.name);
    ApiTable& api = OpenTable(ApiTable::Kind::Enum, name, "", &type);
    state_.BeginEnum(&type, name);
    for (const char* value : exported) {
      bool found = false;
      for (auto& e : KestoEngine::EnumNames<E>::Entries()) {
        if (std::string_view(e.name) != value) continue;
        EnumValue(api, type, static_cast<int32_t>(e.value), e.name);
        found = true;
        break;
      }
      if (!found) UnknownEnumValue(name, value);
    }
    EndEnum<E>(api, name);
  }

 private:
  template <class T>
  friend class ClassBinder;
  ApiTable& OpenTable(ApiTable::Kind kind, const char* luaName, std::string base,
                      const KestoEngine::TypeInfo* type = nullptr);
  // "Corvath.ListView." for the open modules, "" at the globals.
  std::string ModulePath() const;
  void EnumValue(ApiTable& api, const KestoEngine::TypeInfo& type, int32_t value, const char* name);
  [[noreturn]] static void UnknownEnumValue(const char* table, const char* value);
  template <class E>
  void EndEnum(ApiTable& api, const char* name) {
    state_.RegFunction("IntToEnum", &bind::IntToEnum<E>);
    api.functions.push_back({"IntToEnum", {"IntToEnum(int value) -> " + std::string(name)}});
    state_.EndEnum();
  }
  std::string BaseName(const KestoEngine::TypeInfo* base) const;
  static const char* ShortName(const char* qualified);

  LuaState& state_;
  std::vector<std::string> modules_;                                     // the open module path
  std::unordered_map<const KestoEngine::TypeInfo*, std::string> paths_;  // table of each type
};

template <class T>
void ClassBinder<T>::AddFunction(ApiTable::Function f) {
  if (specialAt_ == SIZE_MAX) {
    api_.functions.push_back(std::move(f));
    return;
  }
  api_.functions.insert(api_.functions.begin() + static_cast<ptrdiff_t>(specialAt_++),
                        std::move(f));
  if (firstConstructor_) ++firstConstructor_;
}

template <class T>
void ClassBinder<T>::FlushSpecial() {
  // Ahead of the class-level constructors, also when declared after them.
  size_t at = firstConstructor_ ? firstConstructor_ - 1 : api_.functions.size();
  if (specialAt_ == SIZE_MAX && (newWrapper_ || equality_)) specialAt_ = at;
  auto list = [&](ApiTable::Function f) {
    api_.functions.insert(api_.functions.begin() + static_cast<ptrdiff_t>(at++), std::move(f));
    if (firstConstructor_) ++firstConstructor_;
  };
  if (newWrapper_) {
    Reg("New", newWrapper_);
    list(std::move(newApi_));
    newWrapper_ = nullptr;
  }
  if (equality_) {
    Reg("__eq", equality_);
    list({"__eq", {"__eq(a, b) -> bool"}});
    equality_ = nullptr;
  }
}

template <class T>
ClassBinder<T>::~ClassBinder() {
  FlushSpecial();
  if (static_) {
    binder_.state_.EndStaticLib();
    return;
  }
  // The text form follows the functions, "New" and "__eq" in the reference, as it does in the
  // table's order.
  auto at =
      firstConstructor_ ? api_.functions.begin() + (firstConstructor_ - 1) : api_.functions.end();
  api_.functions.insert(at, ApiTable::Function{"__tostring", {"__tostring(obj) -> string"}});
  binder_.state_.EndClass();
}

template <class T>
void ClassBinder<T>::Reg(const char* name, lua_CFunction fn) {
  binder_.state_.RegFunction(name, fn);
}

template <class T>
void ClassBinder<T>::RegRaw(const char* name, lua_CFunction get, lua_CFunction set) {
  binder_.state_.RegVar(name, get, set);
}

template <class T>
void ClassBinder<T>::RegVariable(const char* name, lua_CFunction get, lua_CFunction set,
                                 std::string type) {
  if (get) bind::SetWrapperText(get, std::string("attempt to index ") + name + " on a nil value");
  if (set) bind::SetWrapperText(set, std::string("attempt to index ") + name + " on a nil value");
  if (get) bind::SetMemberName(get, hostName_ + "." + name);
  if (set) bind::SetMemberName(set, hostName_ + "." + name);
  binder_.state_.RegVar(name, get, set);
  api_.variables.push_back({name, get && set ? "rw" : get ? "r" : "w", std::move(type)});
}

template <class T>
ClassBinder<T>& ClassBinder<T>::Constant(const char* name, double value) {
  FlushSpecial();
  binder_.state_.RegConstant(name, value);
  api_.constants.push_back(name);
  return *this;
}

}  // namespace tolk
