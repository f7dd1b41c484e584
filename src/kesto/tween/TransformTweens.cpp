/*
 * Builds tweens that move, turn and scale a transform. A builder captures a handle to the
 * transform in a getter and a setter, passes them to a tweener's To with the end value and
 * duration, and tags the result with the transform's key, by which PlayForward, PlayBackwards and
 * Kill look tweens up. Shakes and punches first work out a list of offsets, which OffsetPath plays
 * as a relative path. Jump instead samples its arcs into absolute points and wraps the path in a
 * sequence.
 */
#include "kesto/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>

#include "kesto/base/ArgumentRange.h"
#include "kesto/base/maths/Mathf.h"
#include "kesto/base/maths/Random.h"
#include "kesto/base/objects/Handle.h"

namespace KestoEngine {

namespace TransformTweens {

namespace {

// Tags the tween with the transform's key and hands the same tween back, so a builder can end with
// this call.
template <class R>
Ref<R> Target(Ref<R> tween, Transform& t) {
  tween->target = TweenKey::Of(&t);
  return tween;
}

TweenGetter<Vector3> PositionGetter(Transform& t, bool local) {
  // The closures outlive this call, so they capture a handle by value and not the reference.
  Handle<Transform> h(&t);
  if (local) return TweenGetter<Vector3>([h] { return h->LocalPosition(); });
  return TweenGetter<Vector3>([h] { return h->Position(); });
}

TweenSetter<Vector3> PositionSetter(Transform& t, bool local) {
  Handle<Transform> h(&t);
  if (local) return TweenSetter<Vector3>([h](Vector3 v) { h->SetLocalPosition(v); });
  return TweenSetter<Vector3>([h](Vector3 v) { h->SetPosition(v); });
}

// The tweened value is a Rotation but the end is given as Euler angles, and `mode` is stored on
// the tween to say how to get there. Rotate, LocalRotate and LookAt all come through here.
Ref<RotationTweener> RotateImpl(Transform& t, Vector3 end, float duration, RotateMode mode,
                                bool local) {
  Handle<Transform> h(&t);
  TweenGetter<Rotation> get = local ? TweenGetter<Rotation>([h] { return h->LocalRotation(); })
                                    : TweenGetter<Rotation>([h] { return h->WorldRotation(); });
  TweenSetter<Rotation> set =
      local ? TweenSetter<Rotation>([h](Rotation r) { h->SetLocalRotation(r); })
            : TweenSetter<Rotation>([h](Rotation r) { h->SetRotation(r); });
  auto tween = RotationTweener::To(std::move(get), std::move(set), end, duration);
  tween->rotateMode = mode;
  return Target(tween, t);
}

Ref<PathTweener> OffsetPath(Transform& t, std::vector<Vector3> offsets, float duration, bool scale,
                            bool snapping) {
  Handle<Transform> h(&t);
  TweenGetter<Vector3> get =
      scale ? TweenGetter<Vector3>([h] { return h->LocalScale(); }) : PositionGetter(t, true);
  TweenSetter<Vector3> set = scale ? TweenSetter<Vector3>([h](Vector3 v) { h->SetLocalScale(v); })
                                   : PositionSetter(t, true);
  auto tween =
      PathTweener::To(std::move(get), std::move(set), TweenPath{std::move(offsets)}, duration);
  // Relative, so the points count from the value at the start and a closing zero offset leads back
  // to it. The linear ease keeps the swings evenly paced, since any fading is already in the
  // offsets.
  tween->SetRelative(true);
  tween->SetSnapping(snapping);
  tween->SetEase(Ease::Linear);
  return Target(tween, t);
}

}  // namespace

int PlayForward(Component& c) { return Tweens::PlayForward(TweenKey::Of(&c)); }
int PlayBackwards(Component& c) { return Tweens::PlayBackwards(TweenKey::Of(&c)); }
int Kill(Component& c, bool complete) { return Tweens::Kill(TweenKey::Of(&c), complete); }

Ref<Vector3Tweener> Move(Transform& t, Vector3 end, float duration, bool snapping) {
  auto tween =
      Vector3Tweener::To(PositionGetter(t, false), PositionSetter(t, false), end, duration);
  tween->SetSnapping(snapping);
  return Target(tween, t);
}

Ref<Vector3Tweener> LocalMove(Transform& t, Vector3 end, float duration, bool snapping) {
  auto tween = Vector3Tweener::To(PositionGetter(t, true), PositionSetter(t, true), end, duration);
  tween->SetSnapping(snapping);
  return Target(tween, t);
}

Ref<FloatTweener> MoveAxis(Transform& t, int axis, bool local, float end, float duration,
                           bool snapping) {
  // Checked here because the callbacks use the axis as a subscript long after this call has
  // returned.
  if (axis < 0 || axis > 2) throw ArgumentOutOfRangeException("axis");
  Handle<Transform> h(&t);
  auto get = TweenGetter<float>(
      [h, axis, local] { return (local ? h->LocalPosition() : h->Position())[axis]; });
  auto set = TweenSetter<float>([h, axis, local](float v) {
    // Reads the whole position afresh and replaces one component, so tweens on the other axes can
    // run at the same time without undoing each other.
    Vector3 p = local ? h->LocalPosition() : h->Position();
    p[axis] = v;
    local ? h->SetLocalPosition(p) : h->SetPosition(p);
  });
  auto tween = FloatTweener::To(std::move(get), std::move(set), end, duration);
  tween->SetSnapping(snapping);
  return Target(tween, t);
}

Ref<RotationTweener> Rotate(Transform& t, Vector3 end, float duration, RotateMode mode) {
  return RotateImpl(t, end, duration, mode, false);
}

Ref<RotationTweener> LocalRotate(Transform& t, Vector3 end, float duration, RotateMode mode) {
  return RotateImpl(t, end, duration, mode, true);
}

Ref<Vector3Tweener> Scale(Transform& t, Vector3 end, float duration) {
  Handle<Transform> h(&t);
  auto tween = Vector3Tweener::To(TweenGetter<Vector3>([h] { return h->LocalScale(); }),
                                  TweenSetter<Vector3>([h](Vector3 v) { h->SetLocalScale(v); }),
                                  end, duration);
  return Target(tween, t);
}

Ref<FloatTweener> ScaleAxis(Transform& t, int axis, float end, float duration) {
  if (axis < 0 || axis > 2) throw ArgumentOutOfRangeException("axis");
  Handle<Transform> h(&t);
  auto get = TweenGetter<float>([h, axis] { return h->LocalScale()[axis]; });
  auto set = TweenSetter<float>([h, axis](float v) {
    // As in MoveAxis, the other two components are read again at each step and kept.
    Vector3 s = h->LocalScale();
    s[axis] = v;
    h->SetLocalScale(s);
  });
  return Target(FloatTweener::To(std::move(get), std::move(set), end, duration), t);
}

Ref<RotationTweener> LookAt(Transform& t, Vector3 towards, float duration,
                            AxisConstraint constraint) {
  // The direction is taken once, when the tween is made; later movement of the transform does not
  // change the end angles.
  const Vector3 dir = towards - t.Position();
  const Vector3 now = t.WorldRotation().EulerAngles();
  // A target at the transform's own position gives no direction to face, so the current angles are
  // kept.
  Vector3 end = glm::length(dir) > 0 ? Rotation::LookRotation(dir).EulerAngles() : now;
  // Only the named axis takes its new angle. With Y, current angles (10, 20, 0) and a wanted (30,
  // 90, 0) give (10, 90, 0). None and W fall to the default and keep all three new angles.
  switch (constraint) {
    case AxisConstraint::X:
      end = {end.x, now.y, now.z};
      break;
    case AxisConstraint::Y:
      end = {now.x, end.y, now.z};
      break;
    case AxisConstraint::Z:
      end = {now.x, now.y, end.z};
      break;
    default:
      break;
  }
  return RotateImpl(t, end, duration, RotateMode::Fast, false);
}

Ref<PathTweener> Path(Transform& t, std::vector<Vector3> points, float duration, bool local,
                      PathType type, PathMode mode, int resolution) {
  auto tween = PathTweener::To(PositionGetter(t, local), PositionSetter(t, local),
                               TweenPath{std::move(points)}, duration);
  tween->pathType = type;
  tween->pathMode = mode;
  tween->pathResolution = std::max(1, resolution);
  return Target(tween, t);
}

namespace {
// Shakes and punches: `vibrato` a second over `duration`, at least 2 and at most kMaxOffsets.
int OffsetCount(int vibrato, float duration) {
  // Multiplied as doubles, so a large vibrato cannot overflow an int before the clamp. A vibrato
  // of 10 over 0.5 seconds gives 5 offsets. The minimum of 2 leaves room for one swing and the
  // closing zero.
  return std::clamp(Mathf::ToInt(double(vibrato) * double(duration)), 2, kMaxOffsets);
}
}  // namespace

Ref<Sequence> Jump(Transform& t, Vector3 end, float power, int jumps, float duration, bool local,
                   bool snapping) {
  // Eight way points a jump: the count bounds the path's memory.
  jumps = std::max(1, CheckRange(jumps, 0, kMaxJumps, "numJumps"));
  // The path's points are absolute and measured from here, so the arcs do not shift if the
  // transform moves before the tween plays.
  const Vector3 start = local ? t.LocalPosition() : t.Position();
  // Each jump is a parabola sampled at even steps; the straight line carries it to the end.
  constexpr int kSteps = 8;
  std::vector<Vector3> points;
  for (int j = 0; j < jumps; ++j) {
    // Starts at 1 because the starting position is not a point of the path. The last step has f =
    // 1 and no height, so each jump lands on the straight line.
    for (int s = 1; s <= kSteps; ++s) {
      const float f = float(s) / kSteps;
      const float along = (float(j) + f) / float(jumps);
      // The factor 4f(1 - f) peaks at 1 halfway, so `power` is the height of the arc. With power
      // 2, step 2 of 8 is 1.5 high and step 4 is 2. In the second of two jumps, step 4 lies 0.75
      // of the way to the end.
      points.push_back(start + (end - start) * along + Axis::Up * (power * 4 * f * (1 - f)));
    }
  }
  auto path = Path(t, std::move(points), duration, local);
  // The inner path stays linear so that the sequence's OutQuad is the one ease over the whole run
  // of jumps.
  path->SetEase(Ease::Linear);
  path->SetSnapping(snapping);
  Ref<Sequence> seq = Sequence::Create();
  seq->Append(path.get());
  seq->target = TweenKey::Of(&t);
  seq->SetEase(Ease::OutQuad);
  return seq;
}

// Makes count - 1 swings and a closing zero. With fadeOut and a count of 5, the swings are scaled
// by 1, 0.8, 0.6 and 0.4.
std::vector<Vector3> ShakeOffsets(float duration, Vector3 strength, int vibrato, float randomness,
                                  bool fadeOut, bool ignoreZ) {
  const int count = OffsetCount(vibrato, duration);
  std::vector<Vector3> out;
  out.reserve(count);
  float angle = Random::Range(0.0f, 360.0f);
  for (int i = 0; i < count - 1; ++i) {
    const float fade = fadeOut ? 1 - float(i) / float(count) : 1;
    // Each shake swings away from the last one, off by up to `randomness` degrees.
    angle = angle + 180 + Random::Range(-randomness, randomness);
    const float r = angle * 3.14159265f / 180;
    const float tilt = ignoreZ ? 0.0f : Random::Range(-1.0f, 1.0f);
    // Normalised so that a tilt changes the direction and not the size of a swing. The cosine and
    // sine already have length 1 together, so the vector is never zero.
    Vector3 dir = glm::normalize(Vector3(std::cos(r), std::sin(r), tilt));
    out.push_back(dir * strength * fade);
  }
  out.push_back(Vector3(0));
  return out;
}

std::vector<Vector3> PunchOffsets(Vector3 punch, float duration, int vibrato, float elasticity) {
  const int count = OffsetCount(vibrato, duration);
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  std::vector<Vector3> out;
  out.reserve(count);
  // Even offsets go toward the punch; odd ones go the opposite way, scaled by the elasticity. A
  // count of 5 and an elasticity of 0.5 give 1, -0.4, 0.6, -0.2 and 0 times the punch. At
  // elasticity 0 the odd offsets are zero, so it returns to the start without passing it.
  for (int i = 0; i < count - 1; ++i) {
    const float fade = 1 - float(i) / float(count);
    const float side = i % 2 == 0 ? 1 : -elasticity;
    out.push_back(punch * (side * fade));
  }
  out.push_back(Vector3(0));
  return out;
}

Ref<PathTweener> ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato,
                               float randomness, bool snapping, bool fadeOut) {
  // Shakes the local position, so the motion follows a moving parent. Z shakes too unless
  // strength.z is 0, as ignoreZ keeps its default of false.
  return OffsetPath(t, ShakeOffsets(duration, strength, vibrato, randomness, fadeOut), duration,
                    false, snapping);
}

Ref<PathTweener> ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato,
                            float randomness, bool fadeOut) {
  return OffsetPath(t, ShakeOffsets(duration, strength, vibrato, randomness, fadeOut), duration,
                    true, false);
}

Ref<PathTweener> PunchScale(Transform& t, Vector3 punch, float duration, int vibrato,
                            float elasticity) {
  return OffsetPath(t, PunchOffsets(punch, duration, vibrato, elasticity), duration, true, false);
}

}  // namespace TransformTweens
}  // namespace KestoEngine
