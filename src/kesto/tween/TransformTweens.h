// The tween shortcuts of transforms and components: tweens whose target is the object, so that
// they end with it and the object's own controls (DOKill and the rest) reach them.
#pragma once

#include <vector>

#include "kesto/scene/Component.h"
#include "kesto/scene/Transform.h"
#include "kesto/tween/TweenerCore.h"

namespace KestoEngine {

// Which Euler angles a look-at tween may change (none: all of them).
enum class AxisConstraint : int32_t { None = 0, X = 2, Y = 4, Z = 8, W = 16 };

using FloatTweener = TweenerCore<float>;
using Vector3Tweener = TweenerCore<Vector3>;
using PathTweener = TweenerCore<Vector3, TweenPath>;
using RotationTweener = TweenerCore<Rotation, Vector3>;

namespace TransformTweens {

// Controls of every tween whose target is the object; each answers how many it affected.
int PlayForward(Component& c);
int PlayBackwards(Component& c);
int Kill(Component& c, bool complete = false);

Ref<Vector3Tweener> Move(Transform& t, Vector3 end, float duration, bool snapping = false);
Ref<Vector3Tweener> LocalMove(Transform& t, Vector3 end, float duration, bool snapping = false);
// One axis (0 x, 1 y, 2 z) of the position or the local position.
Ref<FloatTweener> MoveAxis(Transform& t, int axis, bool local, float end, float duration,
                           bool snapping = false);
Ref<RotationTweener> Rotate(Transform& t, Vector3 end, float duration,
                            RotateMode mode = RotateMode::Fast);
Ref<RotationTweener> LocalRotate(Transform& t, Vector3 end, float duration,
                                 RotateMode mode = RotateMode::Fast);
Ref<Vector3Tweener> Scale(Transform& t, Vector3 end, float duration);
Ref<FloatTweener> ScaleAxis(Transform& t, int axis, float end, float duration);
Ref<RotationTweener> LookAt(Transform& t, Vector3 towards, float duration,
                            AxisConstraint constraint = AxisConstraint::None);
Ref<PathTweener> Path(Transform& t, std::vector<Vector3> points, float duration, bool local,
                      PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                      int resolution = 10);
// The most jumps a jump tween makes (0 counts as 1; more throws ArgumentRangeException), and
// the most offsets a shake or punch path holds: a shake a frame for half an hour at 60 frames
// a second. Past these a path is memory and no motion anyone sees.
inline constexpr int kMaxJumps = 1000;
inline constexpr int kMaxOffsets = 100000;

// Jumps from the current position to `end`, `jumps` times, `power` high.
Ref<Sequence> Jump(Transform& t, Vector3 end, float power, int jumps, float duration, bool local,
                   bool snapping = false);
// Random shakes about the start that die down (with `fadeOut`) and end where they began.
Ref<PathTweener> ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
Ref<PathTweener> ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
// A kick toward `punch` that springs back, overshooting by `elasticity` (0..1) each swing.
Ref<PathTweener> PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1);

// The offsets of a shake, and of a punch; the last is always zero. With `ignoreZ` a shake
// swings in the XY plane only, at its full strength.
std::vector<Vector3> ShakeOffsets(float duration, Vector3 strength, int vibrato, float randomness,
                                  bool fadeOut, bool ignoreZ = false);
std::vector<Vector3> PunchOffsets(Vector3 punch, float duration, int vibrato, float elasticity);

}  // namespace TransformTweens
}  // namespace KestoEngine
