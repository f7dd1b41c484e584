// The root of every engine object: counted memory, a never-reused instance id, a name, a type,
// and a life that can end before the memory does.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "kesto/base/Exceptions.h"
#include "kesto/base/objects/Ref.h"
#include "kesto/base/objects/Type.h"

namespace KestoEngine {

class Object;

// Shared between an object and its handles. `target` is cleared when the object's life ends,
// so a handle can outlive both the life and the memory.
struct LifeToken final : RefCounted {
  Object* target = nullptr;
};

namespace detail {
template <class T>
Object* Create() {
  return new T();
}

// The factory of a type, or null when content may not make one.
template <class T>
constexpr Object* (*FactoryOf())() {
  if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>)
    return nullptr;
  else
    return &Create<T>;
}
}  // namespace detail

class Object : public RefCounted {
 public:
  static const TypeInfo& StaticType();
  virtual const TypeInfo& Type() const { return StaticType(); }

  // Unique for the whole process, never reused; positive.
  int32_t GetInstanceID() const noexcept { return id_; }
  const std::string& GetName() const noexcept { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The text form, what a script's tostring shows: the type's name, "name (Type)" for engine
  // objects, or a class's own.
  virtual std::string ToString() const;

  // True once the object's life has ended. Its plain fields stay readable.
  bool IsDestroyed() const noexcept { return destroyed_; }
  // Throws DestroyedObjectException naming the type when the life has ended.
  void CheckAlive() const {
    if (destroyed_) ThrowDestroyed();
  }
  [[noreturn]] void ThrowDestroyed() const;

  template <class T>
  bool Is() const noexcept {
    return Type().IsA(TypeOf<T>());
  }

  // Objects whose memory is held, alive or not: what a cycle of loading and unloading must
  // bring back to where it was.
  static int64_t LiveCount() noexcept;

  // The token that handles share; made on first use.
  LifeToken* Token() const;

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

 protected:
  Object();
  ~Object() override;
  // Ends the life: handles test false from now on. Idempotent.
  void EndLife() noexcept;

 private:
  std::string name_;
  mutable LifeToken* token_ = nullptr;  // one count held by the object
  int32_t id_;
  bool destroyed_ = false;
};

// Tests and casts that treat a destroyed object as absent.
inline bool Alive(const Object* o) noexcept { return o && !o->IsDestroyed(); }

// Checked down-cast: null for null, InvalidCastException for a wrong type.
template <class T>
T* Cast(Object* o) {
  if (!o) return nullptr;
  if (!o->Type().IsA(TypeOf<T>()))
    throw InvalidCastException(std::string("Specified cast is not valid: ") + o->Type().name +
                               " is not " + TypeOf<T>().name);
  return static_cast<T*>(o);
}
// Down-cast that answers null for a wrong type.
template <class T>
T* As(Object* o) noexcept {
  return o && o->Type().IsA(TypeOf<T>()) ? static_cast<T*>(o) : nullptr;
}

}  // namespace KestoEngine

// Inside a class derived from Object: declares its type description.
#define KESTO_TYPE(Class, Base)                                                 \
 public:                                                                        \
  using Super = Base;                                                           \
  static const ::KestoEngine::TypeInfo& StaticType();                           \
  const ::KestoEngine::TypeInfo& Type() const override { return StaticType(); } \
                                                                                \
 private:

// In the class's source file: defines and registers its type description.
#define KESTO_DEFINE_TYPE(Class)                                                                 \
  const ::KestoEngine::TypeInfo& Class::StaticType() {                                           \
    static const ::KestoEngine::TypeInfo& info = ::KestoEngine::detail::MakeType<Class>(#Class); \
    return info;                                                                                 \
  }                                                                                              \
  static const ::KestoEngine::TypeInfo& kesto_type_registration_##Class = Class::StaticType();

#include "kesto/base/objects/TypeMaker.h"
