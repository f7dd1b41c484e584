// The tween library's tables: the library, tweens, sequences, tweeners, their enumerations and
// the typed tweeners, with the constructors of their callback types.
#include <algorithm>
#include <cstdint>
#include <string>

#include "kesto/animation/AnimationClip.h"
#include "kesto/base/ArgumentRange.h"
#include "kesto/base/NumberFormat.h"
#include "kesto/base/maths/Curve.h"
#include "kesto/tween/TransformTweens.h"
#include "kesto/tween/TweenerCore.h"
#include "kesto/tween/Tweens.h"
#include "script/registry/LuaBinder.h"
#include "script/registry/TweenArgs.h"
#include "tolk/binding/Binder.h"
#include "tolk/values/Records.h"
#include "tolk/values/Variant.h"

using namespace KestoEngine;

// Publishes the tween library to Lua and translates between script values and the library's types.
// RegisterTweenTables drives it: it opens the module, registers the library's functions, then the
// tween classes from base to derived, the enumerations and the typed tweeners. Script values for
// curves pass through Arg<Curve>, while ids and targets pass through KeyOf on the way in and
// VariantOf on the way out, so a tween tagged from script can be found again by the same value.
// Setters that chain are written once in ChainSetters and stamped onto both the sequence and the
// tweener tables. Time scales set from script pass through TweenTimeScale before they are stored.
KESTO_ENUM_NAMES(KestoEngine::LoopType, {"Restart", 0}, {"Yoyo", 1})
KESTO_ENUM_NAMES(KestoEngine::PathMode, {"Ignore", 0}, {"Full3D", 1}, {"TopDown2D", 2},
                 {"Sidescroller2D", 3})
KESTO_ENUM_NAMES(KestoEngine::PathType, {"Linear", 0})
KESTO_ENUM_NAMES(KestoEngine::RotateMode, {"Fast", 0}, {"FastBeyond360", 1}, {"WorldAxisAdd", 2})
KESTO_ENUM_NAMES(KestoEngine::Ease, {"Linear", 1}, {"OutSine", 3}, {"InOutSine", 4}, {"InQuad", 5},
                 {"OutQuad", 6}, {"InOutQuad", 7}, {"InCubic", 8}, {"OutCubic", 9},
                 {"InOutCubic", 10}, {"InQuart", 11}, {"OutQuart", 12}, {"InOutQuart", 13},
                 {"OutQuint", 15}, {"InOutQuint", 16}, {"InExpo", 17}, {"OutExpo", 18},
                 {"InCirc", 20}, {"OutCirc", 21}, {"InOutCirc", 22}, {"InElastic", 23},
                 {"OutElastic", 24}, {"InOutElastic", 25}, {"InBack", 26}, {"OutBack", 27},
                 {"InOutBack", 28}, {"OutBounce", 30})

// An animation curve reaches the host as a record: {keys = {key, ...}, preWrapMode = a wrap
// mode, postWrapMode = a wrap mode}, each key {time = t, value = v, inTangent = a, outTangent = b}
// or {t, v [, a, b]}. Loop and ping-pong repeat the keys' range; the other wrap modes hold the
// end values.
template <>
struct tolk::bind::Arg<KestoEngine::Curve> {
  static KestoEngine::Curve Check(lua_State* L, int i) {
    // Reads the record at stack index i, leaving the Lua stack as it found it on success. A curve
    // without keys is accepted and comes out empty.
    tolk::RecordReader r(L, i, "AnimationCurve", {"keys", "preWrapMode", "postWrapMode"});
    KestoEngine::Curve curve;
    r.Push("keys");
    // The absolute index is kept because the loop pushes further values, which would shift an
    // index counted from the top.
    const int keys = lua_gettop(L);
    // Nil passes, meaning no keys were given; anything else that is not a table is an error rather
    // than an empty curve.
    if (!lua_isnil(L, keys) && !lua_istable(L, keys)) r.Fail("keys", "an array of keys expected");
    const int n = lua_istable(L, keys) ? static_cast<int>(lua_objlen(L, keys)) : 0;
    // Lua arrays start at 1, so three keys are read at 1, 2 and 3. Keys are added in the order the
    // script lists them.
    for (int k = 1; k <= n; ++k) {
      lua_rawgeti(L, keys, k);
      // Key pushes and pops values of its own, so it is handed an absolute index and not -1.
      curve.AddKey(Key(L, lua_gettop(L), r));
      lua_pop(L, 1);
    }
    // Takes off the value that Push left, after the last use of `keys`.
    lua_pop(L, 1);
    curve.preWrap = Wrap(r, "preWrapMode");
    curve.postWrap = Wrap(r, "postWrapMode");
    return curve;
  }
  // Tests the shape only, without looking at the fields; a record that does not describe a curve
  // is turned down later, in Check.
  static bool Is(lua_State* L, int i) { return tolk::IsRecord(L, i); }
  static const char* Name() { return "table"; }  // an AnimationCurve record

 private:
  // Reads one key in either of its two forms, and the presence of a `time` field decides which.
  // {time = 1, value = 2} becomes {1, 2, 0, 0}, and so does {1, 2}. The outer reader `curve` is
  // passed in so that errors are reported against the curve's `keys` field.
  static KestoEngine::Keyframe Key(lua_State* L, int at, const tolk::RecordReader& curve) {
    if (!tolk::IsRecord(L, at)) curve.Fail("keys", "each key is a table");
    lua_getfield(L, at, "time");
    const bool named = !lua_isnil(L, -1);
    // Popped before either form is read, since only the fact that the field exists matters here.
    lua_pop(L, 1);
    if (named) {
      tolk::RecordReader r(L, at, "Keyframe", {"time", "value", "inTangent", "outTangent"});
      // `time` needs no fallback because this branch is entered only when the field is present;
      // the other three become 0 when left out.
      return {static_cast<float>(*r.Number("time")),
              static_cast<float>(r.Number("value").value_or(0)),
              static_cast<float>(r.Number("inTangent").value_or(0)),
              static_cast<float>(r.Number("outTangent").value_or(0))};
    }
    // Tangents missing from a short key stay 0: {0.5, 1} has count 2, fills v[0] and v[1], and
    // leaves v[2] and v[3] alone.
    float v[4] = {0, 0, 0, 0};
    const int count = static_cast<int>(lua_objlen(L, at));
    // This bound also keeps the loop below inside v, which has room for four numbers.
    if (count < 2 || count > 4)
      curve.Fail("keys", "a key is {time, value [, inTangent, outTangent]}");
    for (int c = 0; c < count; ++c) {
      lua_rawgeti(L, at, c + 1);
      // lua_type is compared exactly because lua_isnumber would also accept strings such as "1"
      // that convert to a number.
      if (lua_type(L, -1) != LUA_TNUMBER) curve.Fail("keys", "a key's entries are numbers");
      v[c] = static_cast<float>(lua_tonumber(L, -1));
      lua_pop(L, 1);
    }
    return {v[0], v[1], v[2], v[3]};
  }
  // Narrows an animation wrap mode to the three behaviours a curve has: Loop and PingPong keep
  // their meaning, and Default, Once and ClampForever all become Clamp. A field that is absent is
  // treated as mode number 0.
  static KestoEngine::CurveWrap Wrap(const tolk::RecordReader& r, const char* key) {
    using W = KestoEngine::AnimationWrapMode;
    std::optional<int32_t> mode = r.Enum(key, EnumTypeOf<W>());
    // There is no default label on purpose of flow: a number that matches none of the cases leaves
    // the switch and reaches the error below.
    switch (static_cast<W>(mode.value_or(0))) {
      case W::Loop:
        return KestoEngine::CurveWrap::Loop;
      case W::PingPong:
        return KestoEngine::CurveWrap::PingPong;
      case W::Default:
      case W::Once:
      case W::ClampForever:
        return KestoEngine::CurveWrap::Clamp;
    }
    // Fail must not return, since the function has no value to give at this point.
    r.Fail(key, "no wrap mode numbered " + std::to_string(*mode));
  }
};

namespace Corvath {

namespace {

// The library's table: its objects carry nothing, its functions are static.
class TweensTable final : public Object {
  KESTO_TYPE(TweensTable, Object)
};
KESTO_DEFINE_TYPE(TweensTable)

bool SameLuaValue(const RefCounted& a, const RefCounted& b) {
  // Both arguments must really be LuaRef objects, as the casts are unchecked. KeyOf keeps to this
  // by passing this function only along with a Variant's `lua` reference.
  const auto& x = static_cast<const tolk::LuaRef&>(a);
  const auto& y = static_cast<const tolk::LuaRef&>(b);
  lua_State* L = x.L();
  // Two values can be compared only on one stack, so references with no state, or with different
  // states, count as unequal.
  if (!L || L != y.L()) return false;
  x.Push(L);
  y.Push(L);
  // Raw equality skips any __eq metamethod, so tables and functions match by identity: a table
  // equals itself, but two separate empty tables differ.
  const bool same = lua_rawequal(L, -1, -2) != 0;
  // Removes both pushed values, so a comparison made in the middle of other work leaves the stack
  // height unchanged.
  lua_pop(L, 2);
  return same;
}

// Turns a script value into the key used for a tween's id or target and for looking tweens up.
// Both sides must go through here, or a value stored by SetId would not match the one given to
// Kill. Kinds without a case, nil among them, give the empty key.
TweenKey KeyOf(const tolk::Variant& v) {
  using K = tolk::Variant::Kind;
  switch (v.kind) {
    case K::Boolean:
      return TweenKey::Boolean(v.boolean);
    case K::Number:
      return TweenKey::Of(v.number);
    case K::Int64:
    case K::UInt64:
      // Integers share the number kind of key, so a 64-bit 7 and a plain Lua 7 make the same key.
      return TweenKey::Of(static_cast<double>(v.integer));
    case K::String:
      return TweenKey::Of(v.text);
    case K::Object:
      // Engine objects are keyed by the object itself, not by any name or content they hold.
      return TweenKey::Of(v.object.get());
    case K::LuaValue:
      // Tables, functions and other plain Lua values mean nothing to the library, so it holds the
      // reference as opaque and gets SameLuaValue to compare two of them.
      return TweenKey::Opaque(v.lua, &SameLuaValue);
    default:
      return TweenKey();
  }
}

// The reverse of KeyOf, for scripts that read `id` or `target` back. The kind may change on the
// way: an id set as a 64-bit 7 returns as the number 7. An empty key returns as an empty Variant.
tolk::Variant VariantOf(const TweenKey& k) {
  using K = TweenKey::Kind;
  switch (k.kind) {
    case K::Boolean:
      // A boolean key keeps its value in `number`, with zero for false.
      return tolk::Variant(k.number != 0);
    case K::Number:
      return tolk::Variant(k.number);
    case K::Text:
      return tolk::Variant(k.text);
    case K::Object:
      return tolk::Variant(k.object.get());
    case K::Opaque: {
      tolk::Variant v;
      v.kind = tolk::Variant::Kind::LuaValue;
      // The cast relies on KeyOf, which makes its opaque keys from LuaRef objects. An opaque key
      // built around another class would be misread here.
      v.lua = Ref<tolk::LuaRef>(static_cast<tolk::LuaRef*>(k.opaque.get()));
      return v;
    }
    case K::None:
      break;
  }
  return {};
}

template <class V>
using Get = TweenGetter<V>;
template <class V>
using Set = TweenSetter<V>;

// The setters tweeners and sequences share; each returns the tween, so calls chain.
template <class T, class B>
B& ChainSetters(B& b) {
  // T is the class being registered and B its table builder. Each lambda returns T*, not Tween*,
  // so a script that chains from a sequence still holds a sequence afterwards. The callback
  // setters assign, so a second OnComplete replaces the first.
  return b
      .template Function<[](T& t, float d) {
        t.SetDelay(d);
        return &t;
      }>("SetDelay", {"delay"})
      .template Function<[](T& t, TweenCallback c) {
        t.onComplete = c;
        return &t;
      }>("OnComplete", {"action"})
      .template Function<[](T& t, TweenCallback c) {
        t.onUpdate = c;
        return &t;
      }>("OnUpdate", {"action"})
      .template Function<[](T& t, TweenCallback c) {
        t.onRewind = c;
        return &t;
      }>("OnRewind", {"action"})
      .template Function<[](T& t, TweenCallback c) {
        t.onPlay = c;
        return &t;
      }>("OnPlay", {"action"})
      .template Function<[](T& t, TweenCallback c) {
        t.onStart = c;
        return &t;
      }>("OnStart", {"action"})
      .template Function<[](T& t, int32_t u) {
        // The number is clamped before the cast so that it always names one of the types 0 to 3:
        // -1 becomes 0 and 7 becomes 3. This form also passes false for independence, so it does
        // not keep an earlier true.
        t.SetUpdate(static_cast<UpdateType>(std::clamp(u, 0, 3)), false);
        return &t;
      },
                         [](T& t, int32_t u, bool independent) {
                           t.SetUpdate(static_cast<UpdateType>(std::clamp(u, 0, 3)), independent);
                           return &t;
                         },
                         [](T& t, bool independent) {
                           // With a boolean alone, the update type is left to the library's own
                           // overload.
                           t.SetUpdate(independent);
                           return &t;
                         }>("SetUpdate", {"updateType", "isIndependentUpdate"})
      .template Function<[](T& t, Ease e) {
        t.SetEase(e);
        return &t;
      },
                         [](T& t, Ease e, float overshoot) {
                           // The single extra number goes in as the overshoot, with a period of 0.
                           t.SetEase(e, overshoot, 0);
                           return &t;
                         },
                         [](T& t, Ease e, float amplitude, float period) {
                           t.SetEase(e, amplitude, period);
                           return &t;
                         },
                         [](T& t, EaseFunction f) {
                           t.SetEase(f);
                           return &t;
                         },
                         [](T& t, Curve curve) {
                           // The curve arrives by value from Arg<Curve>::Check, so it can be moved
                           // on instead of copied.
                           t.SetEase(std::move(curve));
                           return &t;
                         }>("SetEase", {"ease", "overshootOrAmplitude", "period"})
      .template Function<[](T& t, int32_t loops) {
        t.SetLoops(loops);
        return &t;
      },
                         [](T& t, int32_t loops, LoopType type) {
                           t.SetLoops(loops, type);
                           return &t;
                         }>("SetLoops", {"loops", "loopType"})
      .template Function<[](T& t, tolk::Variant target) {
        // Stored through KeyOf, so the same value can later be given as `targetOrId` to the
        // library's functions.
        t.target = KeyOf(target);
        return &t;
      }>("SetTarget", {"target"})
      .template Function<[](T& t, tolk::Variant id) {
        t.id = KeyOf(id);
        return &t;
      }>("SetId", {"id"})
      .template Function<[](T& t) {
        // Called without an argument, SetAutoKill means true; turning it off needs an explicit
        // false.
        t.SetAutoKill(true);
        return &t;
      },
                         [](T& t, bool autoKill) {
                           t.SetAutoKill(autoKill);
                           return &t;
                         }>("SetAutoKill", {"autoKillOnCompletion"});
}

// V is the type the getter and setter handle and S the type of the end value. Callers name V, and
// S is normally deduced from `end`, so the exact type of that argument decides which TweenerCore
// is built.
template <class V, class S = V>
Ref<TweenerCore<V, S>> To(Get<V> g, Set<V> s, S end, float d) {
  return TweenerCore<V, S>::To(std::move(g), std::move(s), std::move(end), d);
}

// `ignoreZAxis` keeps the shake in the x-y plane, as the library does unless told otherwise.
Ref<TweenerCore<Vector3, TweenPath>> Shake(Get<Vector3> g, Set<Vector3> s, float d,
                                           Vector3 strength, int32_t vibrato, float randomness,
                                           bool ignoreZAxis = true, bool fadeOut = true) {
  // Mind the order of the last two flags: ShakeOffsets takes fadeOut before ignoreZAxis, the
  // reverse of this function's own parameters. Both are bool, so swapping them would still
  // compile.
  std::vector<Vector3> offsets =
      TransformTweens::ShakeOffsets(d, strength, vibrato, randomness, fadeOut, ignoreZAxis);
  auto t = TweenerCore<Vector3, TweenPath>::To(std::move(g), std::move(s),
                                               TweenPath{std::move(offsets)}, d);
  // The path holds offsets and not positions, so it has to be applied relative to where the value
  // starts; as absolute points it would shake around the origin.
  t->SetRelative(true);
  // Set explicitly so that no other easing reshapes the timing of the offsets.
  t->SetEase(Ease::Linear);
  return t;
}

// A tween moves by the frame time times the library's scale and its own. NaN or an infinity
// there would leave its position, and what it drives, at NaN for good; within this range the
// product stays finite. A negative scale moves a tween back toward its start, where it stops.
float TweenTimeScale(double scale) {
  constexpr double kMaxScale = 1e6;
  // Written as a negated range test because every comparison with NaN is false, so NaN fails it
  // along with the infinities. The test runs on the double, before narrowing: 1e300 is refused
  // here instead of turning into an infinite float.
  if (!(scale >= -kMaxScale && scale <= kMaxScale))
    throw ArgumentRangeException("timeScale takes -1000000 to 1000000, not " +
                                 FormatNumber(scale, "G"));
  return static_cast<float>(scale);
}

// Registers the static functions. Where a C++ function has optional arguments, each argument count
// gets its own lambda that passes on only what the script gave, so the defaults stay in the
// library. Shake is the exception, with its defaults written out below.
void RegisterLibrary(tolk::Binder& b) {
  using T = TweensTable;
  b.Class<T, Object>("Tweens", "KestoTween.Tweens")
      .Constructor<&tolk::bind::New<T>>()
      .Function<[] { return Tweens::Init(); }, [](bool r) { return Tweens::Init(r); },
                [](bool r, bool safe) { return Tweens::Init(r, safe); },
                [](bool r, bool safe, int32_t log) { return Tweens::Init(r, safe, log); }>(
          "Init", {"recycleAllByDefault", "useSafeMode", "logBehaviour"})
      .Function<[] { Tweens::Clear(); }, [](bool destroy) { Tweens::Clear(destroy); }>("Clear",
                                                                                       {"destroy"})
      .Function<[](Set<float> s, float from, float to, float d) {
        // This form has no getter from the script, so a constant one is made: from 0 to 10 starts
        // at 0 whatever the target holds. `from` is captured by value because the getter outlives
        // this call.
        return To<float>(Get<float>([from] { return from; }), std::move(s), to, d);
      },
                [](Get<float> g, Set<float> s, float e, float d) { return To<float>(g, s, e, d); },
                [](Get<double> g, Set<double> s, double e, float d) {
                  return To<double>(g, s, e, d);
                },
                [](Get<int32_t> g, Set<int32_t> s, int32_t e, float d) {
                  return To<int32_t>(g, s, e, d);
                },
                [](Get<uint32_t> g, Set<uint32_t> s, uint32_t e, float d) {
                  return To<uint32_t>(g, s, e, d);
                },
                [](Get<int64_t> g, Set<int64_t> s, int64_t e, float d) {
                  return To<int64_t>(g, s, e, d);
                },
                [](Get<uint64_t> g, Set<uint64_t> s, uint64_t e, float d) {
                  return To<uint64_t>(g, s, e, d);
                },
                [](Get<std::string> g, Set<std::string> s, std::string e, float d) {
                  return To<std::string>(g, s, e, d);
                },
                [](Get<Vector2> g, Set<Vector2> s, Vector2 e, float d) {
                  return To<Vector2>(g, s, e, d);
                },
                [](Get<Vector3> g, Set<Vector3> s, Vector3 e, float d) {
                  return To<Vector3>(g, s, e, d);
                },
                [](Get<Vector4> g, Set<Vector4> s, Vector4 e, float d) {
                  return To<Vector4>(g, s, e, d);
                },
                [](Get<Rotation> g, Set<Rotation> s, Vector3 e, float d) {
                  // A rotation is driven toward an end given as a Vector3, so both template
                  // arguments are named. The result is the type registered below as
                  // TweenerCore_Rotation_Vector3.
                  return To<Rotation, Vector3>(g, s, e, d);
                },
                [](Get<Color> g, Set<Color> s, Color e, float d) { return To<Color>(g, s, e, d); },
                [](Get<Rect> g, Set<Rect> s, Rect e, float d) { return To<Rect>(g, s, e, d); },
                [](Get<Ref<RectOffset>> g, Set<Ref<RectOffset>> s, RectOffset* e, float d) {
                  // The pointer is wrapped first because S is deduced from this argument: a bare
                  // RectOffset* would select a different TweenerCore. The Ref also shares
                  // ownership of the end value.
                  return To<Ref<RectOffset>>(g, s, Ref<RectOffset>(e), d);
                }>("To", {"getter", "setter", "endValue", "duration"})
      .Function<[](Get<Color> g, Set<Color> s, float alpha, float d) {
        Color end;
        end.a = alpha;
        auto t = To<Color>(std::move(g), std::move(s), end, d);
        // Only the alpha of `end` was filled in, so the flag has to be set before the tween is
        // handed out; the colour channels in `end` are mere defaults.
        t->alphaOnly = true;
        return t;
      }>("ToAlpha", {"getter", "setter", "endValue", "duration"})
      .Function<[](Get<Vector3> g, Set<Vector3> s, float d) {
        // The shortest form uses strength 3, vibrato 10 and randomness 90; Shake's own defaults
        // then keep it in the x-y plane and fade it out. The longer forms repeat 10 and 90 until
        // the script supplies them, so a changed default must be changed in each. They come in
        // pairs, one taking the strength as a number and one as a Vector3.
        return Shake(g, s, d, Vector3(3), 10, 90);
      },
                [](Get<Vector3> g, Set<Vector3> s, float d, float strength) {
                  return Shake(g, s, d, Vector3(strength), 10, 90);
                },
                [](Get<Vector3> g, Set<Vector3> s, float d, Vector3 strength) {
                  return Shake(g, s, d, strength, 10, 90);
                },
                [](Get<Vector3> g, Set<Vector3> s, float d, float strength, int32_t vibrato) {
                  return Shake(g, s, d, Vector3(strength), vibrato, 90);
                },
                [](Get<Vector3> g, Set<Vector3> s, float d, Vector3 strength, int32_t vibrato) {
                  return Shake(g, s, d, strength, vibrato, 90);
                },
                [](Get<Vector3> g, Set<Vector3> s, float d, float strength, int32_t vibrato,
                   float randomness) {
                  return Shake(g, s, d, Vector3(strength), vibrato, randomness);
                },
                [](Get<Vector3> g, Set<Vector3> s, float d, Vector3 strength, int32_t vibrato,
                   float randomness) { return Shake(g, s, d, strength, vibrato, randomness); },
                [](Get<Vector3> g, Set<Vector3> s, float d, float strength, int32_t vibrato,
                   float randomness, bool ignoreZ) {
                  return Shake(g, s, d, Vector3(strength), vibrato, randomness, ignoreZ);
                },
                [](Get<Vector3> g, Set<Vector3> s, float d, Vector3 strength, int32_t vibrato,
                   float randomness,
                   bool ignoreZ) { return Shake(g, s, d, strength, vibrato, randomness, ignoreZ); },
                [](Get<Vector3> g, Set<Vector3> s, float d, float strength, int32_t vibrato,
                   float randomness, bool ignoreZ, bool fadeOut) {
                  return Shake(g, s, d, Vector3(strength), vibrato, randomness, ignoreZ, fadeOut);
                },
                [](Get<Vector3> g, Set<Vector3> s, float d, Vector3 strength, int32_t vibrato,
                   float randomness, bool ignoreZ, bool fadeOut) {
                  return Shake(g, s, d, strength, vibrato, randomness, ignoreZ, fadeOut);
                }>("Shake", {"getter", "setter", "duration", "strength", "vibrato", "randomness",
                             "ignoreZAxis", "fadeOut"})
      .Function<[] { return Tweens::NewSequence(); }>("Sequence")
      .Function<[](tolk::Variant k) { return Tweens::Complete(KeyOf(k)); },
                [](tolk::Variant k, bool withCallbacks) {
                  // The key may be a target or an id, and KeyOf converts it just as it did when
                  // the tween was tagged.
                  return Tweens::Complete(KeyOf(k), withCallbacks);
                }>("Complete", {"targetOrId", "withCallbacks"})
      .Function<[](tolk::Variant k, float to) { return Tweens::Goto(KeyOf(k), to); },
                [](tolk::Variant k, float to, bool andPlay) {
                  return Tweens::Goto(KeyOf(k), to, andPlay);
                }>("Goto", {"targetOrId", "to", "andPlay"})
      .Function<[](tolk::Variant k) { return Tweens::Kill(KeyOf(k)); },
                [](tolk::Variant k, bool complete) { return Tweens::Kill(KeyOf(k), complete); }>(
          "Kill", {"targetOrId", "complete"})
      .Function<[](tolk::Variant k) { return Tweens::Pause(KeyOf(k)); }>("Pause", {"targetOrId"})
      .Function<[] { return Tweens::PlayAll(); },
                [](tolk::Variant k) { return Tweens::Play(KeyOf(k)); }>("Play", {"targetOrId"})
      .Function<[] { return Tweens::PlayBackwardsAll(); },
                [](tolk::Variant k) { return Tweens::PlayBackwards(KeyOf(k)); }>("PlayBackwards",
                                                                                 {"targetOrId"})
      .Function<[] { return Tweens::PlayForwardAll(); },
                [](tolk::Variant k) { return Tweens::PlayForward(KeyOf(k)); }>("PlayForward",
                                                                               {"targetOrId"})
      .Function<[] { return Tweens::RestartAll(); },
                [](tolk::Variant k) { return Tweens::Restart(KeyOf(k)); },
                [](tolk::Variant k, bool includeDelay) {
                  return Tweens::Restart(KeyOf(k), includeDelay);
                },
                [](tolk::Variant k, bool includeDelay, float changeDelayTo) {
                  return Tweens::Restart(KeyOf(k), includeDelay, changeDelayTo);
                }>("Restart", {"targetOrId", "includeDelay", "changeDelayTo"})
      .Function<[](tolk::Variant k) { return Tweens::Rewind(KeyOf(k)); },
                [](tolk::Variant k, bool includeDelay) {
                  return Tweens::Rewind(KeyOf(k), includeDelay);
                }>("Rewind", {"targetOrId", "includeDelay"})
      .Variable<[] { return std::string(Tweens::kVersion); }>("Version")
      .Variable<[] { return Tweens::timeScale; },
                [](double scale) { Tweens::timeScale = TweenTimeScale(scale); }>("timeScale");
}

// Registers what all tweens share; sequences and tweeners name Tween as their base. The chaining
// setters are left out because they must return the derived type. The lambdas for Rewind, Restart,
// Kill, Goto and Complete return nothing, so such a call ends a chain. `id` and `target` convert
// through KeyOf and VariantOf, and assigning nil to either clears it to the empty key.
void RegisterTween(tolk::Binder& b) {
  using T = Tween;
  // Methods are bound by pointer where their signature suffices. A member pointer cannot carry
  // default arguments, so those with optional ones are wrapped in one lambda per form.
  b.Class<T, Object>("Tween", "KestoTween.Tween")
      .Function<&T::IsPlaying>("IsPlaying")
      .Function<&T::IsInitialized>("IsInitialized")
      .Function<&T::IsActive>("IsActive")
      .Function<[](T& t) { return t.Duration(); },
                [](T& t, bool loops) { return t.Duration(loops); }>("Duration", {"includeLoops"})
      .Function<&T::Delay>("Delay")
      .Function<[](T& t) { t.Rewind(); }, [](T& t, bool d) { t.Rewind(d); }>("Rewind",
                                                                             {"includeDelay"})
      .Function<[](T& t) { t.Restart(); }, [](T& t, bool d) { t.Restart(d); },
                [](T& t, bool d, float to) { t.Restart(d, to); }>("Restart",
                                                                  {"includeDelay", "changeDelayTo"})
      .Function<&T::PlayForward>("PlayForward")
      .Function<&T::PlayBackwards>("PlayBackwards")
      .Function<&T::Play>("Play")
      .Function<&T::Pause>("Pause")
      .Function<[](T& t) { t.Kill(); }, [](T& t, bool c) { t.Kill(c); }>("Kill", {"complete"})
      .Function<[](T& t, float to) { t.Goto(to); }, [](T& t, float to, bool p) { t.Goto(to, p); }>(
          "Goto", {"to", "andPlay"})
      .Function<[](T& t) { t.Complete(); }, [](T& t, bool c) { t.Complete(c); }>("Complete",
                                                                                 {"withCallbacks"})
      .Variable<[](T& t) { return t.timeScale; },
                [](T& t, double scale) { t.timeScale = TweenTimeScale(scale); }>("timeScale")
      .Variable<[](T& t) { return VariantOf(t.id); },
                [](T& t, tolk::Variant v) { t.id = KeyOf(v); }>("id")
      .Variable<[](T& t) { return VariantOf(t.target); },
                [](T& t, tolk::Variant v) { t.target = KeyOf(v); }>("target")
      .Variable<&T::onUpdate>("onUpdate");
}

void RegisterSequence(tolk::Binder& b) {
  using S = Sequence;
  // The builder is kept in a variable so that ChainSetters can go on adding to this same table
  // after the sequence's own methods.
  auto table = b.Class<S, Tween>("Sequence", "KestoTween.Sequence");
  table
      .Function<[](S& s, float at, TweenCallback c) {
        s.InsertCallback(at, c);
        return &s;
      }>("InsertCallback", {"atPosition", "callback"})
      .Function<[](S& s, TweenCallback c) {
        s.PrependCallback(c);
        return &s;
      }>("PrependCallback", {"callback"})
      .Function<[](S& s, TweenCallback c) {
        s.AppendCallback(c);
        return &s;
      }>("AppendCallback", {"callback"})
      .Function<[](S& s, float i) {
        s.PrependInterval(i);
        return &s;
      }>("PrependInterval", {"interval"})
      .Function<[](S& s, float i) {
        s.AppendInterval(i);
        return &s;
      }>("AppendInterval", {"interval"})
      .Function<[](S& s, float at, Tween* t) {
        s.Insert(at, t);
        return &s;
      }>("Insert", {"atPosition", "t"})
      .Function<[](S& s, Tween* t) {
        s.Join(t);
        return &s;
      }>("Join", {"t"})
      .Function<[](S& s, Tween* t) {
        s.Append(t);
        return &s;
      }>("Append", {"t"});
  // Instantiated for Sequence so calls can be mixed freely: after s:Append(t):SetDelay(1) the
  // result still has AppendInterval.
  ChainSetters<S>(table);
}

void RegisterTweener(tolk::Binder& b) {
  using T = Tweener;
  auto table = b.Class<T, Tween>("Tweener", "KestoTween.Tweener");
  // From exists for tweeners only; a sequence's table does not get it.
  table.Function<[](T& t) {
    t.From();
    return &t;
  },
                 [](T& t, bool relative) {
                   t.From(relative);
                   return &t;
                 }>("From", {"isRelative"});
  // A second instantiation, for Tweener, so that From and the shared setters chain in either
  // order.
  ChainSetters<T>(table);
}

template <class V, class S>
void RegisterTyped(tolk::Binder& b, const char* name, const char* host) {
  using C = TweenerCore<V, S>;
  // Exposes the typed members for reading and writing, and gets everything else from Tweener. V
  // and S must match the type To or Shake returns for the script to see these fields.
  b.Class<C, Tweener>(name, host)
      .template Variable<&C::startValue>("startValue")
      .template Variable<&C::endValue>("endValue")
      .template Variable<&C::getter>("getter")
      .template Variable<&C::setter>("setter");
}

}  // namespace

// Each class is registered after its base: Tween, then Sequence and Tweener, then the typed
// tweeners that extend Tweener. Begin and end calls must stay paired, as Core is nested inside
// KestoTween.
void RegisterTweenTables(tolk::Binder& b) {
  b.BeginModule("KestoTween");
  RegisterLibrary(b);
  RegisterTween(b);
  RegisterSequence(b);
  RegisterTweener(b);
  b.Enum<LoopType>("LoopType");
  b.Enum<PathMode>("PathMode");
  b.Enum<PathType>("PathType");
  b.Enum<RotateMode>("RotateMode");
  // The names carry explicit numbers because the sequence has gaps: 2, 14, 19 and 29 have no name,
  // so position in the list does not give the value.
  b.Enum<Ease>("Ease");
  // Called once for each module, here and again for Core, so the callback types can be constructed
  // under either name.
  RegisterCallbackConstructors(b, "KestoTween");
  b.BeginModule("Core");
  // The script name is flattened because angle brackets cannot appear in a Lua identifier, while
  // the host name keeps them.
  RegisterTyped<float, float>(b, "TweenerCore_float", "KestoTween.Core.TweenerCore<float>");
  RegisterTyped<Vector2, Vector2>(b, "TweenerCore_Vector2", "KestoTween.Core.TweenerCore<Vector2>");
  RegisterTyped<Vector3, Vector3>(b, "TweenerCore_Vector3", "KestoTween.Core.TweenerCore<Vector3>");
  // This is the type that Shake returns: the value is a Vector3 but the end is a whole path.
  RegisterTyped<Vector3, TweenPath>(b, "TweenerCore_Vector3_Path",
                                    "KestoTween.Core.TweenerCore<Vector3,Path>");
  RegisterTyped<Rotation, Vector3>(b, "TweenerCore_Rotation_Vector3",
                                   "KestoTween.Core.TweenerCore<Rotation,Vector3>");
  RegisterCallbackConstructors(b, "KestoTween.Core");
  b.EndModule();
  b.EndModule();
}

}  // namespace Corvath
