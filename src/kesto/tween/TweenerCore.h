// Typed tweeners: TweenerCore<T> tweens a value of kind T through a getter and a setter.
// Numbers, the 64-bit integers (in exact integer arithmetic), texts (revealed from the left),
// vectors, colours, rotations (by Euler angles, by shortest path or by adding about world axes),
// rectangles and rectangle offsets; TweenerCore<Vector3, Path> moves along straight segments.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/common.hpp>

#include "kesto/base/color/Color.h"
#include "kesto/base/geometry/Rect.h"
#include "kesto/base/geometry/RectOffset.h"
#include "kesto/base/maths/Rotation.h"
#include "kesto/base/maths/Vector.h"
#include "kesto/base/objects/BlockPool.h"
#include "kesto/tween/Tween.h"
#include "kesto/tween/Tweens.h"

namespace KestoEngine {

template <class T>
struct TweenGetterTag;
template <class T>
struct TweenSetterTag;
template <class T>
using TweenGetter = Callback<TweenGetterTag<T>, T()>;
template <class T>
using TweenSetter = Callback<TweenSetterTag<T>, void(T)>;

// The way points of a path tween; the first is where the tween starts.
struct TweenPath {
  std::vector<Vector3> points;
};
enum class PathType : int32_t { Linear, CatmullRom };
enum class PathMode : int32_t { Ignore, Full3D, TopDown2D, Sidescroller2D };
enum class RotateMode : int32_t { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };

namespace tween {

// How a value kind blends; V is what is stored, T what the getter and setter carry.
template <class T>
struct Blend {
  static T Add(const T& a, const T& b) { return a + b; }
  static T Sub(const T& a, const T& b) { return a - b; }
  static T At(const T& start, const T& change, float e) { return start + change * e; }
  static T Snap(const T& v) { return v; }
};

template <>
struct Blend<float> {
  static float Add(float a, float b) { return a + b; }
  static float Sub(float a, float b) { return a - b; }
  static float At(float s, float c, float e) { return s + c * e; }
  static float Snap(float v) { return std::round(v); }
};
template <>
struct Blend<double> {
  static double Add(double a, double b) { return a + b; }
  static double Sub(double a, double b) { return a - b; }
  static double At(double s, double c, float e) { return s + c * double(e); }
  static double Snap(double v) { return std::round(v); }
};

// Integers blend in integer arithmetic, so that 64-bit values keep every bit. The change is
// held as the signed difference in 128 bits. Sums and differences wrap around, so a change that
// leaves the type's range (from the smallest to the largest value) still comes back to the end
// exactly; a blended value beyond the ends (an ease that overshoots) stops at them.
template <class I>
struct IntegerBlend {
  using U = std::make_unsigned_t<I>;
  static I Add(I a, I b) { return static_cast<I>(static_cast<U>(a) + static_cast<U>(b)); }
  static I Sub(I a, I b) { return static_cast<I>(static_cast<U>(a) - static_cast<U>(b)); }
  static I At(I start, I end, float e) {
    const __int128 change = static_cast<__int128>(end) - static_cast<__int128>(start);
    long double step = std::round(static_cast<long double>(change) * e);
    if (step != step) return start;         // an ease that gave NaN
    constexpr long double kWide = 0x1p70L;  // past any change of 64-bit values
    step = std::clamp(step, -kWide, kWide);
    const __int128 v = static_cast<__int128>(start) + static_cast<__int128>(step);
    constexpr __int128 lo = std::numeric_limits<I>::min(), hi = std::numeric_limits<I>::max();
    return static_cast<I>(v < lo ? lo : v > hi ? hi : v);
  }
  static I Snap(I v) { return v; }
};
template <>
struct Blend<int32_t> : IntegerBlend<int32_t> {};
template <>
struct Blend<uint32_t> : IntegerBlend<uint32_t> {};
template <>
struct Blend<int64_t> : IntegerBlend<int64_t> {};
template <>
struct Blend<uint64_t> : IntegerBlend<uint64_t> {};

template <>
struct Blend<std::string> {
  static std::string Add(const std::string& a, const std::string& b) { return a + b; }
  static std::string Sub(const std::string& a, const std::string&) { return a; }
  // Reveals the end text from the left, over the start text's remainder.
  static std::string At(const std::string& start, const std::string& end, float e);
  static std::string Snap(const std::string& v) { return v; }
};

template <glm::length_t N>
struct Blend<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static V Add(const V& a, const V& b) { return a + b; }
  static V Sub(const V& a, const V& b) { return a - b; }
  static V At(const V& s, const V& c, float e) { return s + c * e; }
  static V Snap(const V& v) { return glm::round(v); }
};

template <>
struct Blend<Color> {
  static Color Add(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
  }
  static Color Sub(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
  }
  static Color At(const Color& s, const Color& c, float e) {
    return {s.r + c.r * e, s.g + c.g * e, s.b + c.b * e, s.a + c.a * e};
  }
  static Color Snap(const Color& v) { return v; }
};

template <>
struct Blend<Rect> {
  static Rect Add(const Rect& a, const Rect& b) {
    return {a.x + b.x, a.y + b.y, a.width + b.width, a.height + b.height};
  }
  static Rect Sub(const Rect& a, const Rect& b) {
    return {a.x - b.x, a.y - b.y, a.width - b.width, a.height - b.height};
  }
  static Rect At(const Rect& s, const Rect& c, float e) {
    return {s.x + c.x * e, s.y + c.y * e, s.width + c.width * e, s.height + c.height * e};
  }
  static Rect Snap(const Rect& v) {
    return {std::round(v.x), std::round(v.y), std::round(v.width), std::round(v.height)};
  }
};

template <>
struct Blend<Ref<RectOffset>> {
  using R = Ref<RectOffset>;
  static R Add(const R& a, const R& b);
  static R Sub(const R& a, const R& b);
  static R At(const R& start, const R& change, float e);
  static R Snap(const R& v) { return v; }
};

// A setter's lone entry called straight, without holding its list: counts such calls on the
// stack, over all tweens, in one place that stays in the cache (a count in each tween was one
// more line for every step to write). A target replaced while the count is above zero may still
// be running further up the stack: it is held until the outermost straight call returns.
class StraightCall {
 public:
  [[gnu::always_inline]] StraightCall() noexcept { ++depth_; }
  [[gnu::always_inline]] ~StraightCall() {
    if (--depth_ == 0 && !retired_.empty()) [[unlikely]]
      Release();
  }
  StraightCall(const StraightCall&) = delete;
  StraightCall& operator=(const StraightCall&) = delete;

  // Keeps `target` alive while any straight call runs; nothing when none does.
  static void Retire(RefCounted* target) {
    if (depth_ > 0) retired_.emplace_back(target);
  }

 private:
  static void Release();
  static inline int depth_ = 0;
  static inline std::vector<Ref<RefCounted>> retired_;
};

// Integers and texts blend from start to end; the rest from start by a change.
template <class T>
inline constexpr bool kBlendsToEnd = std::is_integral_v<T> || std::is_same_v<T, std::string>;

}  // namespace tween

// The name of each typed tweener's table; specialised beside the kinds that have one.
template <class T, class V>
struct TweenerName {
  static constexpr const char* kName = "TweenerCore";
};

template <>
struct TweenerName<float, float> {
  static constexpr const char* kName = "TweenerCore_float";
};
template <>
struct TweenerName<Vector2, Vector2> {
  static constexpr const char* kName = "TweenerCore_Vector2";
};
template <>
struct TweenerName<Vector3, Vector3> {
  static constexpr const char* kName = "TweenerCore_Vector3";
};
template <>
struct TweenerName<Vector3, TweenPath> {
  static constexpr const char* kName = "TweenerCore_Vector3_Path";
};
template <>
struct TweenerName<Rotation, Vector3> {
  static constexpr const char* kName = "TweenerCore_Rotation_Vector3";
};

template <>
struct TweenerName<double, double> {
  static constexpr const char* kName = "TweenerCore_double";
};
template <>
struct TweenerName<int32_t, int32_t> {
  static constexpr const char* kName = "TweenerCore_int";
};
template <>
struct TweenerName<uint32_t, uint32_t> {
  static constexpr const char* kName = "TweenerCore_uint";
};
template <>
struct TweenerName<int64_t, int64_t> {
  static constexpr const char* kName = "TweenerCore_long";
};
template <>
struct TweenerName<uint64_t, uint64_t> {
  static constexpr const char* kName = "TweenerCore_ulong";
};
template <>
struct TweenerName<std::string, std::string> {
  static constexpr const char* kName = "TweenerCore_string";
};
template <>
struct TweenerName<Vector4, Vector4> {
  static constexpr const char* kName = "TweenerCore_Vector4";
};
template <>
struct TweenerName<Color, Color> {
  static constexpr const char* kName = "TweenerCore_Color";
};
template <>
struct TweenerName<Rect, Rect> {
  static constexpr const char* kName = "TweenerCore_Rect";
};
template <>
struct TweenerName<Ref<RectOffset>, Ref<RectOffset>> {
  static constexpr const char* kName = "TweenerCore_RectOffset";
};
template <class T, class V = T>
class TweenerCore final : public Tweener {
 public:
  using Super = Tweener;
  using Getter = TweenGetter<T>;
  using Setter = TweenSetter<T>;

 private:
  // The setter's lone entry (with setTarget_), called every step; beside the values, ahead of
  // the rest. It stays valid while heldSetter_ holds the list it came from (below).
  typename Setter::Thunk setThunk_ = nullptr;

 public:
  static const TypeInfo& StaticType() {
    static const TypeInfo& info = detail::MakeType<TweenerCore>(TweenerName<T, V>::kName);
    return info;
  }
  const TypeInfo& Type() const override { return StaticType(); }

  // Typed tweens come from a pool of their size, in the order they are made.
  static void* operator new(size_t size, std::align_val_t align) {
    static_assert(sizeof(TweenerCore) % 64 == 0);
    if (size != sizeof(TweenerCore)) return ::operator new(size, align);
    return BlockPool::Of<sizeof(TweenerCore)>().Take();
  }
  static void operator delete(void* block, size_t size, std::align_val_t align) noexcept {
    if (size != sizeof(TweenerCore)) return ::operator delete(block, align);
    BlockPool::Of<sizeof(TweenerCore)>().Give(block);
  }

  // A running tween from the getter's value at start-up to `end` over `duration` seconds.
  static Ref<TweenerCore> To(Getter getter, Setter setter, V end, float duration) {
    if (!getter) throw ArgumentNullException("getter");
    if (!setter) throw ArgumentNullException("setter");
    Ref<TweenerCore> t(new TweenerCore());
    t->getter = std::move(getter);
    t->setter = std::move(setter);
    t->TakeSetter();
    t->endValue = std::move(end);
    t->duration_ = std::max(0.0f, duration);
    Tweens::Add(t.get());
    return t;
  }

  void From(bool relative) override {
    if (StartupDone() || IsSequenced()) return;
    if constexpr (std::is_same_v<V, TweenPath>) {
      return;  // a path has no end to start from
    } else if constexpr (std::is_same_v<T, Rotation>) {
      const Vector3 current = getter().EulerAngles();
      startValue = relative ? current + endValue : endValue;
      endValue = current;
      Begin();
      Set(Rotation::Euler(startValue));
    } else {
      const T current = getter();
      startValue = relative ? tween::Blend<T>::Add(current, endValue) : endValue;
      endValue = current;
      Begin();
      Write(startValue);
    }
  }

  V startValue{};
  V endValue{};
  V changeValue{};
  // Scripts may assign either at any time, from inside the setter too.
  Setter setter;

 private:
  Setter heldSetter_;  // the list setThunk_ came from; beside `setter`, which a step tests

 public:
  Getter getter;
  RotateMode rotateMode = RotateMode::Fast;
  bool alphaOnly = false;  // colour tweens that change only alpha
  PathType pathType = PathType::Linear;
  PathMode pathMode = PathMode::Full3D;
  int pathResolution = 10;

 protected:
  void Startup() override {
    if (from_) return;
    if constexpr (std::is_same_v<V, TweenPath>) {
      // Relative paths (shakes, punches) hold offsets from where the tween starts.
      const Vector3 here = getter();
      startValue.points.assign(1, here);
      for (const Vector3& p : endValue.points)
        startValue.points.push_back(relative_ ? here + p : p);
    } else if constexpr (std::is_same_v<T, Rotation>) {
      startValue = getter().EulerAngles();
    } else {
      startValue = getter();
      if (relative_) endValue = tween::Blend<V>::Add(startValue, endValue);
    }
    Prepare();
  }

  void Apply(float position, int loop, double, double, bool) override {
    WriteAt(EaseAt(position, duration_), loop);
  }

 private:
  friend class Tweens;
  TweenerCore() { step_ = &Step<Ease::OutQuad>; }

  // The step follows the ease: a polynomial curve has a step of its own, with the curve inline;
  // any other goes through the ease's curve or function.
  void EaseSet() override { step_ = StepFor(GetEase(), ease::Polynomials{}); }
  template <Ease... Ks>
  static StepFn StepFor(Ease ease, ease::EaseList<Ks...>) noexcept {
    StepFn step = &Step<Ease::Unset>;
    (void)((ease == Ks && (step = &Step<Ks>, true)) || ...);
    return step;
  }

  // A walk's step of its `i`th tween, this one, eased by K (Unset: whatever the tween's ease
  // is), and of the tweens after it that share this step.
  template <Ease K>
  static size_t Step(const TweenWalk& walk, size_t i) {
    do {
      StepOne<K>(*static_cast<TweenerCore*>(walk.Fetch(i)), walk);
    } while (++i < walk.End() && StepsWith(*walk.At(i), &Step<K>));
    return i;
  }
  // One tween's step. The steady case (SteadyIn, then StepForwardInLoop) is written here,
  // without the general move's whole-timeline positions, which a single value does not read,
  // and with the setter called straight under the walk's count; the rest goes to Walk.
  template <Ease K>
  [[gnu::always_inline]] static void StepOne(TweenerCore& t, const TweenWalk& walk) {
    if (!t.SteadyIn(walk) || t.target.IsDeadObject() ||
        !t.StepForwardInLoop(double(t.StepOf(walk, Tweens::timeScale)) * t.timeScale)) [[unlikely]]
      return Walk(t, walk);
    try {
      t.template WriteAt<true>(t.template SteadyEase<K>(), t.CompletedLoops());
    } catch (const std::exception& e) {
      t.Failed(e);
      return;
    }
    t.Updated();
  }

  // Writes the value at progress `e` of loop `loop` (0-based); `InWalk`: from a walk's step,
  // which holds the straight calls' count for all its steps.
  template <bool InWalk = false>
  [[gnu::always_inline]] void WriteAt(float e, int loop) {
    if constexpr (std::is_same_v<V, TweenPath>) {
      Set<InWalk>(PathAt(e));
    } else if constexpr (std::is_same_v<T, Rotation>) {
      Set<InWalk>(RotationAt(e));
    } else {
      V start = startValue;
      if (loop > 0 && loopTypeIncremental()) {
        for (int i = 0; i < loop && i < 1000000; ++i) start = tween::Blend<V>::Add(start, Change());
      }
      Write<InWalk>(At(start, e));
    }
  }

  bool loopTypeIncremental() const { return GetLoopType() == LoopType::Incremental; }
  void Begin() {
    SkipStartup();
    from_ = true;
    Prepare();
  }

  void Prepare() {
    if constexpr (std::is_same_v<V, TweenPath>) {
      lengths_.clear();
      total_ = 0;
      for (size_t i = 1; i < startValue.points.size(); ++i) {
        total_ += glm::length(startValue.points[i] - startValue.points[i - 1]);
        lengths_.push_back(total_);
      }
    } else if constexpr (std::is_same_v<T, Rotation>) {
      changeValue = endValue - startValue;
      if (rotateMode == RotateMode::Fast) {
        for (int i = 0; i < 3; ++i) {
          float c = std::fmod(changeValue[i], 360.0f);
          if (c > 180) c -= 360;
          if (c < -180) c += 360;
          changeValue[i] = c;
        }
      }
      startRotation_ = getter();
    } else if constexpr (!tween::kBlendsToEnd<V>) {
      changeValue = tween::Blend<V>::Sub(endValue, startValue);
    }
  }

  V Change() const {
    if constexpr (tween::kBlendsToEnd<V>)
      return tween::Blend<V>::Sub(endValue, startValue);
    else
      return changeValue;
  }

  V At(const V& start, float e) const {
    if constexpr (tween::kBlendsToEnd<V>) {
      const V end = tween::Blend<V>::Add(start, tween::Blend<V>::Sub(endValue, startValue));
      if constexpr (std::is_same_v<V, std::string>)
        return tween::Blend<V>::At(start, endValue, e);
      else
        return tween::Blend<V>::At(start, end, e);
    } else {
      V v = tween::Blend<V>::At(start, changeValue, e);
      if constexpr (std::is_same_v<V, Color>) {
        if (alphaOnly) {
          Color c = getter();
          c.a = v.a;
          v = c;
        }
      }
      return v;
    }
  }

  // A lone entry is called straight, without holding its list for each call: the list is
  // held here instead, so the entry lives on when a script replaces `setter`, even while the
  // entry runs. A replaced setter is taken again at the next step. A setter that re-enters the
  // tween (Goto, Complete) after replacing itself takes the new one while the old entry may
  // still be running further up the stack: its target waits among the straight calls' retired
  // targets until the outermost straight call of any tween has returned.
  void TakeSetter() {
    if (setTarget_) tween::StraightCall::Retire(setTarget_);
    heldSetter_ = setter;
    const auto entries = setter.Entries();
    setThunk_ = entries.size() == 1 ? entries[0].thunk : nullptr;
    setTarget_ = entries.size() == 1 ? entries[0].target.get() : nullptr;
  }

  template <bool InWalk = false>
  [[gnu::always_inline]] void Set(const T& v) {
    // The same list (or one of the same entries) is the usual case, told without reading it.
    if (setThunk_ && setter == heldSetter_) [[likely]] {
      if constexpr (InWalk) {
        setThunk_(setTarget_, v);
      } else {
        const tween::StraightCall running;
        setThunk_(setTarget_, v);
      }
    } else {
      CallSetter(v);
    }
  }
  // Out of line, so that the steady step saves no registers for it.
  [[gnu::noinline]] void CallSetter(const T& v) {
    TakeSetter();
    heldSetter_(v);  // an empty setter is a null reference, which fails the tween
  }

  template <bool InWalk = false>
  [[gnu::always_inline]] void Write(const V& v) {
    if constexpr (std::is_same_v<V, T>) Set<InWalk>(snapping_ ? tween::Blend<V>::Snap(v) : v);
  }

  Rotation RotationAt(float e) const {
    if constexpr (std::is_same_v<T, Rotation>) {
      if (rotateMode == RotateMode::WorldAxisAdd)
        return Rotation::Euler(changeValue * e) * startRotation_;
      if (rotateMode == RotateMode::LocalAxisAdd)
        return startRotation_ * Rotation::Euler(changeValue * e);
      return Rotation::Euler(startValue + changeValue * e);
    }
    return {};
  }

  Vector3 PathAt(float e) const {
    if constexpr (std::is_same_v<V, TweenPath>) {
      const auto& p = startValue.points;
      if (p.empty()) return {};
      if (p.size() == 1 || total_ <= 0) return p.back();
      const float want = std::clamp(e, 0.0f, 1.0f) * total_;
      size_t i = 0;
      while (i + 1 < lengths_.size() && lengths_[i] < want) ++i;
      const float segStart = i == 0 ? 0 : lengths_[i - 1];
      const float seg = lengths_[i] - segStart;
      const float f = seg > 0 ? (want - segStart) / seg : 1;
      Vector3 v = p[i] + (p[i + 1] - p[i]) * f;
      return snapping_ ? glm::round(v) : v;
    }
    return {};
  }

  // Rotation tweens keep the rotation they started from, for the adding modes.
  Rotation startRotation_;
  std::vector<float> lengths_;  // path length at the end of each segment
  float total_ = 0;
};

}  // namespace KestoEngine
