// KestoEngine: the scene graph tables (components, transforms, behaviours, script components,
// scene objects).
#include <fmt/format.h>

#include "core/ComponentExtensions.h"
#include "core/TransformExtensions.h"
#include "kesto/physics/Primitives.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/tween/TransformTweens.h"
#include "script/registry/TweenArgs.h"
#include "script/registry/Wraps.h"
#include "tolk/Collections.h"
#include "tolk/binding/Binder.h"
#include "tolk/state/LuaRef.h"
#include "tolk/state/LuaState.h"
#include "tolk/values/Records.h"
#include "tolk/values/Values.h"
#include "tolk/values/Variant.h"

// Scripts get the world space only; a translation without a space is in the object's own.
KESTO_ENUM_NAMES(KestoEngine::Space, {"World", 0})
// Scripts see two of the six shapes by name; IntToEnum reaches the others.
KESTO_ENUM_NAMES(KestoEngine::PrimitiveType, {"Cube", 3}, {"Plane", 4})
KESTO_ENUM_NAMES(KestoEngine::LoadSceneMode, {"Single", 0}, {"Additive", 1})

namespace Corvath {

// A method named by a string: the function that `obj:Name()` would call on the object the
// wrapper was called on (stack slot 1).
struct NamedMethod {
  // Counted reference, so the Lua function stays referenced after the binding call returns; CallOf
  // moves it into the repeating callback.
  KestoEngine::Ref<tolk::LuaRef> function;
};

}  // namespace Corvath

// Lets a bound function take a NamedMethod parameter. The script passes a string, and the binder
// hands over the function found under that name, so the bound code never sees the string itself.
template <>
struct tolk::bind::Arg<Corvath::NamedMethod> {
  // Reads two stack slots: the name from slot i and the object from slot 1. It therefore works
  // only for functions called as methods, where slot 1 holds self; in a static function slot 1
  // would be the first ordinary argument.
  static Corvath::NamedMethod Check(lua_State* L, int i) {
    const std::string name = CheckStdString(L, i);
    // A missing method fails here, at the call that names it, and not later when the callback
    // first runs. The message uses the object's type name, for example "Door has no method
    // 'Tick'", or "the object" when slot 1 converts to no object.
    if (!PushMethodOf(L, 1, name.c_str())) {
      KestoEngine::Object* self = ToObject(L, 1);
      throw KestoEngine::ArgumentException(std::string(self ? self->Type().name : "the object") +
                                           " has no method '" + name + "'");
    }
    // PushMethodOf leaves the function on top of the stack. The reference is taken from there
    // first and the value popped after, so the stack ends at the height it started with.
    Corvath::NamedMethod m{LuaRef::FromStack(L, -1)};
    lua_pop(L, 1);
    return m;
  }
  // Looks only at whether the argument is a string. Whether the object has such a method is left
  // to Check, so an unknown name gives the error about the missing method and not a failed match
  // of the arguments.
  static bool Is(lua_State* L, int i) { return IsStringArg(L, i); }
  static const char* Name() { return "string"; }
};

namespace Corvath {
namespace {

using namespace KestoEngine;
using Type = const TypeInfo*;

// A script's reparenting passes the host's guard first: the host keeps its own objects where
// they are.
void SetParentFromScript(Transform& t, Transform* parent, bool worldPositionStays = true) {
  // The guard is optional and runs before the change. Its result is not read, so the way for it to
  // refuse is to throw, which leaves the parent as it was.
  if (auto guard = tolk::LuaState::GetHostGuard()) guard(&t, tolk::LuaState::HostChange::Reparent);
  t.SetParent(parent, worldPositionStays);
}

// The scene's root objects still alive, in their order.
std::vector<SceneObject*> RootsOf(const Scene& s) {
  // Plain pointers that own nothing: the scene's own list holds the references. Use the result at
  // once and don't keep it across calls that may destroy objects.
  std::vector<SceneObject*> roots;
  for (const Ref<SceneObject>& o : s.Roots())
    if (Alive(o.get())) roots.push_back(o.get());
  return roots;
}

// Turns a nil from a script into an ArgumentNullException and passes any other pointer through
// unchanged, so it can wrap an argument in the middle of an expression, as in *Required(t).
template <class P>
P* Required(P* p) {
  if (!p) throw ArgumentNullException("argument");
  return p;
}

// Shapes shared by the component and scene object tables, on the object's scene object.
template <class Self>
SceneObject* ObjectOf(Self& self) {
  // The test is made at compile time and the branch not taken is discarded, so SceneObject needs
  // no GetSceneObject() and Component is never returned as a SceneObject.
  if constexpr (std::is_same_v<Self, SceneObject>)
    return &self;
  else
    return self.GetSceneObject();
}

// What New() gives for the component classes that content never adds as such: a component of
// exactly that class, on no scene object (see Component::Exists).
struct AloneComponent final : Component {};
// A class of its own is needed because AloneComponent derives from Component directly and so could
// not be returned as a Ref<Behaviour>.
struct AloneBehaviour final : Behaviour {};

// A new object with components of the given types, added in order.
Ref<SceneObject> WithComponents(std::string name, std::initializer_list<Type> types) {
  // The types are checked one by one while the object is being built. With {a, null}, a has
  // already been added when Required throws, and the caller gets no object back.
  Ref<SceneObject> o = SceneObject::Create(std::move(name));
  for (Type t : types) o->AddComponent(*Required(t));
  return o;
}

// The lookup functions as static members, so that WithLookups can name them as template arguments.
// Self is the class whose table is being filled; ObjectOf brings both cases to a scene object.
// Most lookups come as a short form and a long one with the inactive flag, and the short form
// means false.
template <class Self>
struct Lookups {
  // A null type throws, while a type that is merely absent from the object gives null. GetNamed
  // differs: it has no null type to reject, and an unknown name also gives null.
  static Component* Get(Self& s, Type t) { return ObjectOf(s)->GetComponent(*Required(t)); }
  // A name that is no registered class names no component on the object: nil.
  static Component* GetNamed(Self& s, std::string_view name) {
    const TypeInfo* t = TypeRegistry::Find(name);
    return t ? ObjectOf(s)->GetComponent(*t) : nullptr;
  }
  // Same result as InChildrenAll with false. The short form exists so that scripts may leave the
  // flag out.
  static Component* InChildren(Self& s, Type t) {
    return ObjectOf(s)->GetComponentInChildren(*Required(t), false);
  }
  static Component* InChildrenAll(Self& s, Type t, bool inactive) {
    return ObjectOf(s)->GetComponentInChildren(*Required(t), inactive);
  }
  static Component* InParent(Self& s, Type t) {
    return ObjectOf(s)->GetComponentInParent(*Required(t), false);
  }
  static Component* InParentAll(Self& s, Type t, bool inactive) {
    return ObjectOf(s)->GetComponentInParent(*Required(t), inactive);
  }
  // The list forms give an empty vector when nothing matches, where the single forms give null.
  static std::vector<Component*> AllInChildren(Self& s, Type t) {
    return AllInChildrenOf(s, t, false);
  }
  static std::vector<Component*> AllInChildrenOf(Self& s, Type t, bool inactive) {
    std::vector<Component*> out;
    ObjectOf(s)->GetComponentsInChildren(*Required(t), inactive, out);
    return out;
  }
  static std::vector<Component*> AllInParent(Self& s, Type t) { return AllInParentOf(s, t, false); }
  // Collects from the object itself and then from each ancestor, so the nearest components come
  // first. The walk is written out here, unlike the children form, which hands the whole job to
  // GetComponentsInChildren.
  static std::vector<Component*> AllInParentOf(Self& s, Type t, bool inactive) {
    std::vector<Component*> out;
    // The flag is tested for each object on the way up. One that fails is skipped but does not end
    // the walk: with an inactive object in the middle, an active ancestor above it still
    // contributes. The same vector goes to every GetComponents call, which is how the results add
    // up.
    for (SceneObject* o = ObjectOf(s); o; o = o->GetParent())
      if (inactive || o->IsActiveInHierarchy()) o->GetComponents(*Required(t), out);
    return out;
  }
  // Returns the existing component of the type if there is one, so calling it twice gives the same
  // component. AddComponent in the scene object table makes no such check first.
  static Component* GetOrAdd(Self& s, Type t) {
    SceneObject* o = ObjectOf(s);
    // Required throws here on a null type, which is why the plain *t on the next line needs no
    // check of its own.
    if (Component* c = o->GetComponent(*Required(t))) return c;
    return o->AddComponent(*t);
  }
};

// The component lookups that the component and scene object tables share.
template <class Self>
tolk::ClassBinder<Self>& WithLookups(tolk::ClassBinder<Self>& table) {
  using L = Lookups<Self>;
  // Functions listed together share one script name, and the binder chooses between them by the
  // arguments: GetComponent takes either a type or a class name, the others an optional flag. The
  // names in braces cover the longest form. The same binder is returned, so the caller can go on
  // chaining its own entries.
  return table.template Function<&L::Get, &L::GetNamed>("GetComponent", {"type"})
      .template Function<&L::InChildren, &L::InChildrenAll>("GetComponentInChildren",
                                                            {"type", "includeInactive"})
      .template Function<&L::InParent, &L::InParentAll>("GetComponentInParent",
                                                        {"type", "includeInactive"})
      .template Function<&L::AllInChildren, &L::AllInChildrenOf>("GetComponentsInChildren",
                                                                 {"type", "includeInactive"})
      .template Function<&L::AllInParent, &L::AllInParentOf>("GetComponentsInParent",
                                                             {"type", "includeInactive"});
}

}  // namespace

// Fills the Component table: first the shared lookups, then the entries of its own. The tag
// belongs to the scene object, and both accessors go through to it, so all components on one
// object read and write the same tag. The tween controls here take any component, while the
// Transform table binds its own versions for transforms.
void KestoEngine_ComponentWrap::Register(tolk::Binder& b) {
  using L = Lookups<Component>;
  // The binder gets a name because WithLookups takes it by non-const reference, which a temporary
  // could not bind to.
  auto table = b.Class<Component, EngineObject>("Component", "KestoEngine.Component");
  WithLookups(table)
      .Function<&L::GetOrAdd>("GetOrAddComponent", {"type"})
      .Function<[](Component& c) { return TransformTweens::PlayForward(c); }>("DOPlayForward")
      .Function<[](Component& c) { return TransformTweens::PlayBackwards(c); }>("DOPlayBackwards")
      .Function<[](Component& c) { return TransformTweens::Kill(c); },
                [](Component& c, bool complete) { return TransformTweens::Kill(c, complete); }>(
          "DOKill", {"complete"})
      .Constructor<[]() -> Ref<Component> { return MakeRef<AloneComponent>(); }>()
      .Equality()
      .Variable<&Component::GetTransform>("transform")
      .Variable<&Component::GetSceneObject>("sceneObject")
      .Variable<[](Component& c) { return c.GetSceneObject()->GetTag(); },
                [](Component& c, std::string tag) { c.GetSceneObject()->SetTag(std::move(tag)); }>(
          "tag");
}

// Fills the Transform table. An optional argument is given as one lambda for each argument count,
// and the shorter ones leave the C++ function's own defaults in force, so a default is changed
// there and not here. In the axis tweens 0, 1 and 2 stand for X, Y and Z, and the flag before the
// end value is true for the local ones: DOLocalMoveZ calls MoveAxis(t, 2, true, e, d).
void KestoEngine_TransformWrap::Register(tolk::Binder& b) {
  using T = Transform;
  using X = TransformExtensions;
  namespace TT = TransformTweens;
  // Both ways a script can change the parent, SetParent and the parent property, go through
  // SetParentFromScript, so the host's guard sees them. Bind any further reparenting function the
  // same way. The property has no room for a flag and takes the default, keeping the world
  // position.
  b.Class<T, Component>("Transform", "KestoEngine.Transform")
      .Function<[](T& t, T* parent) { SetParentFromScript(t, parent); },
                [](T& t, T* parent, bool stays) { SetParentFromScript(t, parent, stays); }>(
          "SetParent", {"parent", "worldPositionStays"})
      .Function<&T::SetPositionAndRotation>("SetPositionAndRotation", {"position", "rotation"})
      .Function<[](T& t, Vector3 v) { t.Translate(v); },
                [](T& t, Vector3 v, Space s) { t.Translate(v, s); },
                [](T& t, Vector3 v, T* relativeTo) { t.Translate(v, relativeTo); },
                [](T& t, float x, float y, float z) {
                  // Three loose numbers are packed into a vector, so this behaves exactly as the
                  // Vector3 form. The same holds for the longer forms below, for Rotate and for
                  // the point conversions.
                  t.Translate({x, y, z});
                },
                [](T& t, float x, float y, float z, Space s) {
                  t.Translate({x, y, z}, s);
                },
                [](T& t, float x, float y, float z, T* rel) {
                  // Has as many arguments as the form above; the type of the last one, a Space or
                  // a Transform, decides which of the two runs.
                  t.Translate({x, y, z}, rel);
                }>("Translate")
      .Function<[](T& t, Vector3 e) { t.Rotate(e); },
                [](T& t, Vector3 e, Space s) { t.Rotate(e, s); },
                [](T& t, Vector3 axis, float angle) { t.Rotate(axis, angle); },
                [](T& t, float x, float y, float z) { t.Rotate(Vector3(x, y, z)); },
                [](T& t, Vector3 axis, float angle, Space s) { t.Rotate(axis, angle, s); },
                [](T& t, float x, float y, float z, Space s) { t.Rotate(Vector3(x, y, z), s); }>(
          "Rotate")
      .Function<[](T& t, T* target) { t.LookAt(Required(target)->Position()); },
                [](T& t, Vector3 target) { t.LookAt(target); },
                [](T& t, T* target, Vector3 up) { t.LookAt(Required(target)->Position(), up); },
                [](T& t, Vector3 target, Vector3 up) { t.LookAt(target, up); }>("LookAt")
      .Function<[](T& t, Vector3 p) { return t.TransformPoint(p); },
                [](T& t, float x, float y, float z) {
                  return t.TransformPoint({x, y, z});
                }>("TransformPoint")
      .Function<[](T& t, Vector3 p) { return t.InverseTransformPoint(p); },
                [](T& t, float x, float y, float z) {
                  return t.InverseTransformPoint({x, y, z});
                }>("InverseTransformPoint")
      .Function<&T::SetAsFirstSibling>("SetAsFirstSibling")
      .Function<&T::SetAsLastSibling>("SetAsLastSibling")
      .Function<&T::SetSiblingIndex>("SetSiblingIndex", {"index"})
      .Function<&T::GetSiblingIndex>("GetSiblingIndex")
      .Function<[](T& t, std::string_view path) { return t.Find(path); }>("Find", {"path"})
      .Function<&T::GetChild>("GetChild", {"index"})
      .Function<[](T& t) {
        // The children are copied into a list before the loop starts. A script may therefore
        // reparent or destroy children inside the loop without shifting the positions still to be
        // visited; a child added meanwhile is not visited.
        auto children = MakeRef<tolk::ScriptList>();
        // Index order, so the loop yields the children in the order GetChild numbers them,
        // starting at 0.
        for (int i = 0; i < t.ChildCount(); ++i) children->Add(tolk::Variant(t.GetChild(i)));
        return MakeRef<tolk::ScriptIterator>(children, tolk::ScriptIterator::What::Items);
      }>("GetEnumerator")
      .Function<[](T& t, std::string_view a) { return X::FindByName(&t, a); },
                [](T& t, std::string_view a, std::string_view b2) {
                  // Named b2 because b is already the binder in this function.
                  return X::FindByName(&t, a, b2);
                },
                [](T& t, std::string_view a, std::string_view b2, std::string_view c) {
                  return X::FindByName(&t, a, b2, c);
                }>("FindByName", {"name", "name2", "name3"})
      .Function<[](T& t, std::string_view path) { return X::FindHard(&t, path); }>("FindHard",
                                                                                   {"path"})
      .Function<[](T& t, float x, float y, float z) { X::SetLocalScale(&t, x, y, z); }>(
          "SetLocalScale", {"x", "y", "z"})
      .Function<[](T& t, float x, float y, float z) { X::SetLocalPosition(&t, x, y, z); }>(
          "SetLocalPosition", {"x", "y", "z"})
      .Function<[](T& t, float x, float y, float z) { X::SetPosition(&t, x, y, z); }>(
          "SetPosition", {"x", "y", "z"})
      .Function<[](T& t) { return TT::PlayForward(t); }>("DOPlayForward")
      .Function<[](T& t) { return TT::PlayBackwards(t); }>("DOPlayBackwards")
      .Function<[](T& t) { return TT::Kill(t); },
                [](T& t, bool complete) { return TT::Kill(t, complete); }>("DOKill", {"complete"})
      .Function<[](T& t, TweenPath p, float d) { return TT::Path(t, p.points, d, false); },
                [](T& t, TweenPath p, float d, PathType type) {
                  // The false marks a world path. DOLocalPath below passes true in the same place
                  // and is otherwise identical, so a change to one set of forms belongs in the
                  // other too.
                  return TT::Path(t, p.points, d, false, type);
                },
                [](T& t, TweenPath p, float d, PathType type, PathMode mode) {
                  return TT::Path(t, p.points, d, false, type, mode);
                },
                [](T& t, TweenPath p, float d, PathType type, PathMode mode, int32_t res) {
                  return TT::Path(t, p.points, d, false, type, mode, res);
                }>("DOPath", {"path", "duration", "pathType", "pathMode", "resolution"})
      .Function<[](T& t, TweenPath p, float d) { return TT::Path(t, p.points, d, true); },
                [](T& t, TweenPath p, float d, PathType type) {
                  // The local counterpart of DOPath: the points are read in the parent's space.
                  return TT::Path(t, p.points, d, true, type);
                },
                [](T& t, TweenPath p, float d, PathType type, PathMode mode) {
                  return TT::Path(t, p.points, d, true, type, mode);
                },
                [](T& t, TweenPath p, float d, PathType type, PathMode mode, int32_t res) {
                  return TT::Path(t, p.points, d, true, type, mode, res);
                }>("DOLocalPath", {"path", "duration", "pathType", "pathMode", "resolution"})
      .Function<[](T& t, Vector3 e, float power, int32_t n, float d) {
        return TT::Jump(t, e, power, n, d, false);
      },
                [](T& t, Vector3 e, float power, int32_t n, float d, bool snap) {
                  // Two flags stand side by side here. The first is fixed by the table entry,
                  // false for DOJump and true for DOLocalJump; the second is the script's snapping
                  // argument. Swapping them would still compile.
                  return TT::Jump(t, e, power, n, d, false, snap);
                }>("DOJump", {"endValue", "jumpPower", "numJumps", "duration", "snapping"})
      .Function<[](T& t, Vector3 e, float power, int32_t n, float d) {
        return TT::Jump(t, e, power, n, d, true);
      },
                [](T& t, Vector3 e, float power, int32_t n, float d, bool snap) {
                  return TT::Jump(t, e, power, n, d, true, snap);
                }>("DOLocalJump", {"endValue", "jumpPower", "numJumps", "duration", "snapping"})
      .Function<[](T& t, float d) { return TT::ShakeScale(t, d, Vector3(1)); },
                [](T& t, float d, float s) { return TT::ShakeScale(t, d, Vector3(s)); },
                [](T& t, float d, Vector3 s) { return TT::ShakeScale(t, d, s); },
                [](T& t, float d, float s, int32_t v) {
                  // A single number is spread over the three axes, so a strength of 0.5 shakes as
                  // (0.5, 0.5, 0.5), and leaving it out means 1 on each axis. For this reason each
                  // argument count from two upward comes as a pair, one taking a number and one a
                  // vector.
                  return TT::ShakeScale(t, d, Vector3(s), v);
                },
                [](T& t, float d, Vector3 s, int32_t v) { return TT::ShakeScale(t, d, s, v); },
                [](T& t, float d, float s, int32_t v, float r) {
                  return TT::ShakeScale(t, d, Vector3(s), v, r);
                },
                [](T& t, float d, Vector3 s, int32_t v, float r) {
                  return TT::ShakeScale(t, d, s, v, r);
                },
                [](T& t, float d, float s, int32_t v, float r, bool fade) {
                  // The one flag here is fadeOut. DOShakePosition has snapping in this position.
                  return TT::ShakeScale(t, d, Vector3(s), v, r, fade);
                },
                [](T& t, float d, Vector3 s, int32_t v, float r, bool fade) {
                  return TT::ShakeScale(t, d, s, v, r, fade);
                }>("DOShakeScale", {"duration", "strength", "vibrato", "randomness", "fadeOut"})
      .Function<[](T& t, float d) { return TT::ShakePosition(t, d, Vector3(1)); },
                [](T& t, float d, float s) { return TT::ShakePosition(t, d, Vector3(s)); },
                [](T& t, float d, Vector3 s) { return TT::ShakePosition(t, d, s); },
                [](T& t, float d, float s, int32_t v) {
                  return TT::ShakePosition(t, d, Vector3(s), v);
                },
                [](T& t, float d, Vector3 s, int32_t v) { return TT::ShakePosition(t, d, s, v); },
                [](T& t, float d, float s, int32_t v, float r) {
                  return TT::ShakePosition(t, d, Vector3(s), v, r);
                },
                [](T& t, float d, Vector3 s, int32_t v, float r) {
                  return TT::ShakePosition(t, d, s, v, r);
                },
                [](T& t, float d, float s, int32_t v, float r, bool snap) {
                  // The first flag is snapping, not fadeOut as in DOShakeScale, so the same five
                  // arguments mean different things to the two functions.
                  return TT::ShakePosition(t, d, Vector3(s), v, r, snap);
                },
                [](T& t, float d, Vector3 s, int32_t v, float r, bool snap) {
                  return TT::ShakePosition(t, d, s, v, r, snap);
                },
                [](T& t, float d, float s, int32_t v, float r, bool snap, bool fade) {
                  // fadeOut comes last, so a script that wants to set it has to give snapping as
                  // well.
                  return TT::ShakePosition(t, d, Vector3(s), v, r, snap, fade);
                },
                [](T& t, float d, Vector3 s, int32_t v, float r, bool snap, bool fade) {
                  return TT::ShakePosition(t, d, s, v, r, snap, fade);
                }>("DOShakePosition",
                   {"duration", "strength", "vibrato", "randomness", "snapping", "fadeOut"})
      .Function<[](T& t, Vector3 p, float d) { return TT::PunchScale(t, p, d); },
                [](T& t, Vector3 p, float d, int32_t v) { return TT::PunchScale(t, p, d, v); },
                [](T& t, Vector3 p, float d, int32_t v, float e) {
                  return TT::PunchScale(t, p, d, v, e);
                }>("DOPunchScale", {"punch", "duration", "vibrato", "elasticity"})
      .Function<[](T& t, Vector3 to, float d) { return TT::LookAt(t, to, d); },
                [](T& t, Vector3 to, float d, int32_t c) {
                  // The constraint arrives as a plain number and is cast as it is, so a script
                  // passes the numeric value of the AxisConstraint it wants. Without the argument,
                  // the default of TransformTweens::LookAt applies.
                  return TT::LookAt(t, to, d, static_cast<AxisConstraint>(c));
                }>("DOLookAt", {"towards", "duration", "axisConstraint"})
      .Function<[](T& t, float e, float d) { return TT::Scale(t, Vector3(e), d); },
                [](T& t, Vector3 e, float d) { return TT::Scale(t, e, d); }>(
          "DOScale", {"endValue", "duration"})
      .Function<[](T& t, float e, float d) { return TT::ScaleAxis(t, 0, e, d); }>(
          "DOScaleX", {"endValue", "duration"})
      .Function<[](T& t, float e, float d) { return TT::ScaleAxis(t, 1, e, d); }>(
          "DOScaleY", {"endValue", "duration"})
      .Function<[](T& t, Vector3 e, float d) { return TT::Rotate(t, e, d); },
                [](T& t, Vector3 e, float d, RotateMode m) { return TT::Rotate(t, e, d, m); }>(
          "DORotate", {"endValue", "duration", "mode"})
      .Function<[](T& t, Vector3 e, float d) { return TT::LocalRotate(t, e, d); },
                [](T& t, Vector3 e, float d, RotateMode m) { return TT::LocalRotate(t, e, d, m); }>(
          "DOLocalRotate", {"endValue", "duration", "mode"})
      .Function<[](T& t, Vector3 e, float d) { return TT::Move(t, e, d); },
                [](T& t, Vector3 e, float d, bool snap) { return TT::Move(t, e, d, snap); }>(
          "DOMove", {"endValue", "duration", "snapping"})
      .Function<[](T& t, Vector3 e, float d) { return TT::LocalMove(t, e, d); },
                [](T& t, Vector3 e, float d, bool snap) { return TT::LocalMove(t, e, d, snap); }>(
          "DOLocalMove", {"endValue", "duration", "snapping"})
      .Function<[](T& t, float e, float d) { return TT::MoveAxis(t, 0, false, e, d); },
                [](T& t, float e, float d, bool s) { return TT::MoveAxis(t, 0, false, e, d, s); }>(
          "DOMoveX", {"endValue", "duration", "snapping"})
      .Function<[](T& t, float e, float d) { return TT::MoveAxis(t, 1, false, e, d); },
                [](T& t, float e, float d, bool s) { return TT::MoveAxis(t, 1, false, e, d, s); }>(
          "DOMoveY", {"endValue", "duration", "snapping"})
      .Function<[](T& t, float e, float d) { return TT::MoveAxis(t, 0, true, e, d); },
                [](T& t, float e, float d, bool s) { return TT::MoveAxis(t, 0, true, e, d, s); }>(
          "DOLocalMoveX", {"endValue", "duration", "snapping"})
      .Function<[](T& t, float e, float d) { return TT::MoveAxis(t, 1, true, e, d); },
                [](T& t, float e, float d, bool s) { return TT::MoveAxis(t, 1, true, e, d, s); }>(
          "DOLocalMoveY", {"endValue", "duration", "snapping"})
      .Function<[](T& t, float e, float d) { return TT::MoveAxis(t, 2, true, e, d); },
                [](T& t, float e, float d, bool s) { return TT::MoveAxis(t, 2, true, e, d, s); }>(
          "DOLocalMoveZ", {"endValue", "duration", "snapping"})
      .Equality()
      .Variable<&T::Position, &T::SetPosition>("position")
      .Variable<&T::LocalPosition, &T::SetLocalPosition>("localPosition")
      .Variable<&T::EulerAngles, &T::SetEulerAngles>("eulerAngles")
      .Variable<&T::LocalEulerAngles, &T::SetLocalEulerAngles>("localEulerAngles")
      .Variable<&T::Right,
                [](T& t, Vector3 v) {
                  // Sets the whole rotation anew, measured from the world X axis, and does not
                  // turn on from the current one. Assigning (0, 1, 0) gives a quarter turn about
                  // Z; assigning (1, 0, 0) gives no rotation at all, so any earlier twist about
                  // that axis is lost.
                  t.SetRotation(Rotation::FromToRotation(Vector3(1, 0, 0), v));
                }>("right")
      .Variable<&T::Up,
                [](T& t, Vector3 v) {
                  // Works like right, from the world Y axis: assigning (0, 1, 0) stands the object
                  // upright and also clears its heading. forward goes through LookRotation instead
                  // of FromToRotation.
                  t.SetRotation(Rotation::FromToRotation(Vector3(0, 1, 0), v));
                }>("up")
      .Variable<&T::Forward, [](T& t, Vector3 v) { t.SetRotation(Rotation::LookRotation(v)); }>(
          "forward")
      .Variable<&T::WorldRotation, &T::SetRotation>("rotation")
      .Variable<&T::LocalRotation, &T::SetLocalRotation>("localRotation")
      .Variable<&T::LocalScale, &T::SetLocalScale>("localScale")
      .Variable<&T::GetParent, [](T& t, T* parent) { SetParentFromScript(t, parent); }>("parent")
      .Variable<&T::Root>("root")
      .Variable<&T::ChildCount>("childCount")
      .Variable<&T::LossyScale>("lossyScale")
      .Variable<&T::hasChanged, &T::SetHasChanged>("hasChanged");
}

// Fills the Behaviour table. Component is named as the base class, so only what Behaviour adds is
// bound here. enabled can be written, while isActiveAndEnabled has a getter alone, since it is
// worked out from other state.
void KestoEngine_BehaviourWrap::Register(tolk::Binder& b) {
  b.Class<Behaviour, Component>("Behaviour", "KestoEngine.Behaviour")
      .Constructor<[]() -> Ref<Behaviour> { return MakeRef<AloneBehaviour>(); }>()
      .Equality()
      .Variable<&Behaviour::IsEnabled, &Behaviour::SetEnabled>("enabled")
      .Variable<&Behaviour::IsActiveAndEnabled>("isActiveAndEnabled");
}

// A value's text as the log shows it.
std::string TextOf(const tolk::Variant& v) {
  using K = tolk::Variant::Kind;
  // The kind decides which field of the variant is read, so each case must touch only the field
  // that belongs to its kind.
  switch (v.kind) {
    case K::Nil:
      // The same word that an Object variant holding no object gives below, so the log shows both
      // kinds of nothing alike.
      return "Null";
    case K::Boolean:
      return v.boolean ? "True" : "False";
    case K::Number:
      // fmt writes the shortest digits that read back as the same value, so 0.1 is shown as 0.1
      // and not with a long tail.
      return fmt::format("{}", v.number);
    case K::String:
      return v.text;
    case K::Int64:
    case K::UInt64:
      return std::to_string(v.integer);
    case K::Object:
      // The name followed by the type in brackets: a SceneObject called Lamp gives "Lamp
      // (SceneObject)". The pointer is tested first because an Object variant can be empty.
      return v.object ? v.object->GetName() + " (" + v.object->Type().name + ")" : "Null";
    case K::Vector2:
    case K::Vector3:
    case K::Vector4:
    case K::Quaternion:
    case K::Color:
      // The five kinds share the vec field and one layout, so all four components are printed
      // whichever kind it is.
      return fmt::format("({}, {}, {}, {})", v.vec.x, v.vec.y, v.vec.z, v.vec.w);
    default:
      // Reached by every kind without a case of its own. The contents are not listed, only this
      // one word.
      return "table";
  }
}

namespace {

// Calls the method on the component with the component as self, while both are there; false
// once the component or the Lua state is gone, which ends the calls.
std::function<bool()> CallOf(ScriptComponent& c, NamedMethod m) {
  // A handle and not a pointer or a counted reference: the callback can outlive the component, and
  // the handle can be asked at each call whether it is still there.
  Handle<ScriptComponent> self(&c);
  // The closure takes over the reference to the Lua function, so the function stays available for
  // as long as the callback exists.
  return [self, fn = std::move(m.function)] {
    ScriptComponent* target = self.TryGet();
    // Both checks must come before the call frame, which is built from the function's Lua state.
    // False is the answer that tells the caller to stop repeating.
    if (!target || !fn->IsAlive()) return false;
    // Keep this order: the frame first, then self, then the call. The component is the only value
    // pushed, so the script's method receives self and no further arguments, just as with
    // `obj:Name()`.
    tolk::CallFrame frame(*fn);
    tolk::PushObject(frame.L(), target);
    fn->PCall(0);
    // What the method returns is not looked at, so a script cannot end the repetition by returning
    // false.
    return true;
  };
}

}  // namespace

// Fills the ScriptComponent table. No constructor is bound here, unlike for Component and
// Behaviour. print takes any value, turns it into text with TextOf and passes that as an argument
// to a fixed "{}" format, so braces inside a script's message are printed as they stand.
void KestoEngine_ScriptComponentWrap::Register(tolk::Binder& b) {
  using S = ScriptComponent;
  b.Class<S, Behaviour>("ScriptComponent", "KestoEngine.ScriptComponent")
      .Function<[](S& c, NamedMethod method, float time, float repeatRate) {
        // The name was turned into a function when the arguments were read. A script that later
        // assigns another function to the same name doesn't change what is called; it has to call
        // InvokeRepeating again.
        c.InvokeRepeating(CallOf(c, std::move(method)), time, repeatRate);
      }>("InvokeRepeating", {"methodName", "time", "repeatRate"})
      .Function<[](tolk::Variant message) { Log::Info("{}", TextOf(message)); }>("print",
                                                                                 {"message"})
      .Equality();
}

// The names scripts see come from the KESTO_ENUM_NAMES entry at the top, so a new name is added
// there and not here. The same goes for PrimitiveType and LoadSceneMode.
void KestoEngine_SpaceWrap::Register(tolk::Binder& b) { b.Enum<Space>("Space"); }

void KestoEngine_PrimitiveTypeWrap::Register(tolk::Binder& b) {
  b.Enum<PrimitiveType>("PrimitiveType");
}

// Fills the SceneObject table. CreatePrimitive and Find take no object, so they are called on the
// class. activeSelf has only a getter; a script changes it through SetActive. The sceneObject
// property returns the object itself, so a script can write x.sceneObject without knowing whether
// x is a component or a scene object.
void KestoEngine_SceneObjectWrap::Register(tolk::Binder& b) {
  using O = SceneObject;
  using L = Lookups<SceneObject>;
  auto table = b.Class<O, EngineObject>("SceneObject", "KestoEngine.SceneObject");
  WithLookups(table)
      .Function<&Primitives::Create>("CreatePrimitive", {"type"})
      .Function<&O::SetActive>("SetActive", {"value"})
      .Function<[](std::string_view name) { return O::Find(name); }>("Find", {"name"})
      .Function<[](O& o, Type t) { return o.AddComponent(*Required(t)); }>("AddComponent", {"type"})
      .Function<&GameObjectExtensions::SetLayerRecursively>("SetLayerRecursively", {"layer"})
      .Function<&L::GetOrAdd>("GetOrAddComponent", {"type"})
      .Constructor<[] { return O::Create(); }, [](std::string name) { return O::Create(name); },
                   [](std::string name, Type a) { return WithComponents(name, {a}); },
                   [](std::string name, Type a, Type b2) {
                     return WithComponents(name, {a, b2});
                   },
                   [](std::string name, Type a, Type b2, Type c) {
                     // Three component types is the most that New() accepts. A fourth needs
                     // another lambda here; WithComponents itself takes a list of any length.
                     return WithComponents(name, {a, b2, c});
                   }>({"name", "components"})
      .Equality()
      .Variable<&O::GetTransform>("transform")
      .Variable<&O::GetLayer, &O::SetLayer>("layer")
      .Variable<&O::IsActiveSelf>("activeSelf")
      .Variable<&O::IsActiveInHierarchy>("activeInHierarchy")
      .Variable<&O::GetTag, [](O& o, std::string tag) { o.SetTag(std::move(tag)); }>("tag")
      .Variable<&O::GetScene>("scene")
      .Variable<[](O& o) { return &o; }>("sceneObject");
}

// The scene manager's table; its objects carry nothing, its functions are static.
class SceneManagerTable final : public Object {
  KESTO_TYPE(SceneManagerTable, Object)
};
// Goes with the KESTO_TYPE line in the class: one declares the type information, the other defines
// it, so the two must name the same class.
KESTO_DEFINE_TYPE(SceneManagerTable)

// The engine's load parameters: the load mode, and whether the loaded scene gets a physics
// world of its own (0 none, 1 a 2D one, 2 a 3D one). The physics here is one world, which every
// loaded scene's colliders join, so only the mode changes what a load does.
struct LoadParameters {
  // Single is also what Arg<LoadParameters>::Check gives for a record without loadSceneMode, so
  // the two defaults have to change together.
  LoadSceneMode mode = LoadSceneMode::Single;
};

}  // namespace Corvath

// Load parameters reach the host as a record {loadSceneMode = a load mode, localPhysicsMode =
// 0, 1 or 2}; both default to the first value.
template <>
struct tolk::bind::Arg<Corvath::LoadParameters> {
  // Both fields are optional: an empty record gives Single, {loadSceneMode = 1} gives Additive,
  // and {localPhysicsMode = 3} fails even though the physics mode is not passed on.
  static Corvath::LoadParameters Check(lua_State* L, int i) {
    using KestoEngine::LoadSceneMode;
    // The reader is told the two field names it deals with; a further field has to be added to
    // this list as well as read below.
    tolk::RecordReader r(L, i, "LoadSceneParameters", {"loadSceneMode", "localPhysicsMode"});
    const int32_t mode = r.Enum("loadSceneMode", EnumTypeOf<LoadSceneMode>()).value_or(0);
    // Checked before the cast at the end, so that the result is one of the two named modes.
    if (mode != 0 && mode != 1) r.Fail("loadSceneMode", "0 (single) or 1 (additive)");
    const int32_t physics = r.Int("localPhysicsMode").value_or(0);
    // Read only to be checked: a value outside 0 to 2 is reported to the script at once, and an
    // accepted one is then dropped.
    if (physics < 0 || physics > 2) r.Fail("localPhysicsMode", "0 (none), 1 (2D) or 2 (3D)");
    return {static_cast<LoadSceneMode>(mode)};
  }
  // Any record matches here, and its fields are examined in Check. This is enough to tell the
  // record forms of LoadScene from those that take a LoadSceneMode as the second argument.
  static bool Is(lua_State* L, int i) { return tolk::IsRecord(L, i); }
  static const char* Name() { return "table"; }  // a LoadSceneParameters record
};

namespace Corvath {

namespace {

// An unknown name gives the manager's invalid scene and not nil, so a script can call IsValid() on
// the result without testing it first.
Ref<Scene> SceneByName(std::string_view name) {
  if (Scene* scene = SceneManager::GetSceneByName(name)) return Ref<Scene>(scene);
  return SceneManager::InvalidScene();
}

// Only a loaded scene can be unloaded; the persistent scene never is.
Scene* LoadedScene(Scene* scene) {
  // The null test has to come first, since IsLoaded is called on the pointer. Callers rely on it:
  // they pass the result of a failed lookup straight in and leave the error to this function.
  if (!scene || !scene->IsLoaded() || scene == SceneManager::Persistent())
    throw ArgumentException("the scene to unload is not a loaded scene");
  return scene;
}

// Finds the scene by build index among the scenes the manager lists at the moment, not by its
// position in that list.
Scene* LoadedScene(int index) {
  Scene* found = nullptr;
  // The loop does not stop at the first match, so the last one wins: if the scenes at positions 1
  // and 2 share a build index, the one at 2 is chosen.
  for (int i = 0; i < SceneManager::SceneCount(); ++i)
    if (SceneManager::GetSceneAt(i)->BuildIndex() == index) found = SceneManager::GetSceneAt(i);
  // With no match the pointer is still null, and the other overload throws the same error as for a
  // scene that is not loaded.
  return LoadedScene(found);
}

// The unload options: 0 none, 1 also the objects the scene's file brought. Scenes here are
// built by code, so their objects are all there is to unload either way.
Scene* WithUnloadOptions(Scene* scene, int32_t options) {
  // The options are checked before the scene, so a value of 2 is refused even when the scene could
  // be unloaded. Past this check the value has no further effect.
  if (options != 0 && options != 1)
    throw ArgumentOutOfRangeException("unload options are 0 (none) or 1 (embedded objects too)");
  return LoadedScene(scene);
}

}  // namespace

// Fills the SceneManagement module with the manager, the load mode and the scene class. The six
// forms of LoadScene and LoadSceneAsync pair a name or an index with no mode, a plain mode or a
// record; of a record only its mode is passed on.
void KestoEngine_SceneManagementWrap::Register(tolk::Binder& b) {
  using M = SceneManager;
  // Everything registered until EndModule goes under SceneManagement, so the classes and the enum
  // below must stay between the two calls.
  b.BeginModule("SceneManagement");
  b.Class<SceneManagerTable, Object>("SceneManager", "KestoEngine.SceneManagement.SceneManager")
      .Constructor<&tolk::bind::New<SceneManagerTable>>()
      .Function<&M::SetActiveScene>("SetActiveScene", {"scene"})
      .Function<&SceneByName>("GetSceneByName", {"name"})
      .Function<[](std::string_view name) { M::LoadScene(name); },
                [](int index) { M::LoadScene(index); },
                [](std::string_view name, LoadSceneMode mode) { M::LoadScene(name, mode); },
                [](int index, LoadSceneMode mode) { M::LoadScene(index, mode); },
                [](std::string_view name, LoadParameters p) { M::LoadScene(name, p.mode); },
                [](int index, LoadParameters p) { M::LoadScene(index, p.mode); }>("LoadScene",
                                                                                  {"scene", "mode"})
      .Function<
          [](std::string_view name) { return M::LoadSceneAsync(name); },
          [](int index) { return M::LoadSceneAsync(M::RegisteredName(index)); },
          [](std::string_view name, LoadSceneMode mode) { return M::LoadSceneAsync(name, mode); },
          [](int index, LoadSceneMode mode) {
            // The asynchronous load is called by name, so an index is first turned into the name
            // registered for it. The immediate LoadScene takes the index directly.
            return M::LoadSceneAsync(M::RegisteredName(index), mode);
          },
          [](std::string_view name, LoadParameters p) { return M::LoadSceneAsync(name, p.mode); },
          [](int index, LoadParameters p) {
            return M::LoadSceneAsync(M::RegisteredName(index), p.mode);
          }>("LoadSceneAsync", {"scene", "mode"})
      .Function<[](Scene* scene) { return M::UnloadSceneAsync(LoadedScene(scene)); },
                [](std::string_view name) {
                  // GetSceneByName gives null for an unknown name, which LoadedScene turns into an
                  // exception. SceneByName would not do here, as it returns the invalid scene
                  // instead of null.
                  return M::UnloadSceneAsync(LoadedScene(M::GetSceneByName(name)));
                },
                [](int index) { return M::UnloadSceneAsync(LoadedScene(index)); },
                [](Scene* scene, int32_t options) {
                  return M::UnloadSceneAsync(WithUnloadOptions(scene, options));
                },
                [](std::string_view name, int32_t options) {
                  return M::UnloadSceneAsync(WithUnloadOptions(M::GetSceneByName(name), options));
                },
                [](int index, int32_t options) {
                  // The index is looked up before WithUnloadOptions runs, so with a bad index and
                  // a bad option together the script hears about the index.
                  return M::UnloadSceneAsync(WithUnloadOptions(LoadedScene(index), options));
                }>("UnloadSceneAsync", {"scene", "options"});
  b.Enum<LoadSceneMode>("LoadSceneMode");
  // Several entries rest on the same few functions: IsValid is answered by IsLoaded, GetHashCode
  // and handle both give Handle(), and path and name both read Name(), though only name can be
  // set. New() ignores whatever arguments it gets and returns an empty scene.
  b.Class<Scene>("Scene", "KestoEngine.SceneManagement.Scene")
      .ConstructorIgnoringArguments<[] { return Scene::CreateEmpty(); }>()
      .Function<[](Scene& s) { return s.IsLoaded(); }>("IsValid")
      .Function<[](Scene& s) { return RootsOf(s); },
                [](Scene& s, tolk::ScriptList* list) {
                  // This form fills a list the script already has. A nil list throws here, before
                  // anything is cleared.
                  tolk::ScriptList& l = *Required(list);
                  // Emptied first, so the list ends up with this scene's roots alone and can be
                  // used again for another scene.
                  l.Items().clear();
                  for (SceneObject* o : RootsOf(s)) l.Add(tolk::Variant(o));
                }>("GetRootGameObjects", {"rootGameObjects"})
      .Function<[](Scene& s) { return s.Handle(); }>("GetHashCode")
      .Function<[](Scene& s, tolk::Variant other) {
        // Accepts any script value: a number or an object of another class gives no Scene, and the
        // answer is false. Two scenes are compared with Scene's own ==, not by address.
        const Scene* o = As<Scene>(other.object.get());
        return o && *o == s;
      }>("Equals", {"other"})
      .Equality()
      .Variable<[](Scene& s) { return s.Handle(); }>("handle")
      .Variable<[](Scene& s) { return s.Name(); }>("path")
      .Variable<&Scene::Name, &Scene::SetSceneName>("name");
  // Closes the module opened at the top of this function; without it, whatever is registered next
  // would also land in SceneManagement.
  b.EndModule();
}

}  // namespace Corvath
