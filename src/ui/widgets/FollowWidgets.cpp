/*
 * Moves or scales UI elements from the positions of world objects. UIFollowTarget and UIAttachName
 * recompute their placement in each late update. UIFollowDistance spreads its work instead:
 * enabled labels share totalCount and take turns measuring, so UpdateDistance runs about once in
 * totalCount frames per label. It passes a detected move to UpdateScale, which picks a target
 * scale and either applies it or starts a timer that OnUpdate fades along. Recompute must run
 * after a change of the distance limits, because UpdateScale reads the values derived there.
 */
#include "ui/widgets/FollowWidgets.h"

#include <cmath>

#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/base/maths/Mathf.h"
#include "kesto/canvas/UIRectUtility.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(UIFollowTarget)
KESTO_DEFINE_TYPE(UIAttachName)
KESTO_DEFINE_TYPE(UIFollowDistanceAnimationCurve)
KESTO_DEFINE_TYPE(UIFollowDistance)

// ---- over a world position ---------------------------------------------------------------------

void UIFollowTarget::Describe(Fields<UIFollowTarget>& fields) {
  fields.Add("target", &UIFollowTarget::target, "the world object followed")
      .Add("gameCamera", &UIFollowTarget::gameCamera,
           "the camera it is seen through; unset: the main camera")
      .Add("canvas", &UIFollowTarget::canvas, "the canvas it is placed on");
}

// Two steps: the camera that sees the target turns the world point into a screen point, then that
// point is projected onto the plane of `rt`. Overlay mode passes no camera to the second step; the
// other two pass the canvas's own worldCamera, which may differ from `camera`.
Vector3 UIFollowTarget::CalculateScreenPosition(Vector3 p, Camera* camera, Canvas* canvas,
                                                UIRect* rt) {
  if (!Alive(camera) || !Alive(canvas) || !Alive(rt)) return Vector3(0);
  const Vector3 s = camera->WorldToScreenPoint(p);
  Vector3 result(0);
  switch (canvas->renderMode) {
    case RenderMode::ScreenSpaceOverlay:
      UIRectUtility::ScreenPointToWorldPointInRectangle(*rt, Vector2(s), nullptr, result);
      break;
    case RenderMode::ScreenSpaceCamera:
    case RenderMode::WorldSpace:
      UIRectUtility::ScreenPointToWorldPointInRectangle(*rt, Vector2(s),
                                                        canvas->worldCamera.TryGet(), result);
      break;
  }
  return result;
}

void UIFollowTarget::OnCreate() {
  rectTransform_ = GetComponent<UIRect>();
  if (!gameCamera) gameCamera = Camera::Main();
}

void UIFollowTarget::Follow() {
  // Looked up again whenever the handle is empty, so an element created before the main camera
  // starts following once there is one.
  if (!gameCamera) gameCamera = Camera::Main();
  Transform* t = target.TryGet();
  Camera* cam = gameCamera.TryGet();
  Canvas* c = canvas.TryGet();
  UIRect* rt = rectTransform_.TryGet();
  if (!t || !cam || !c || !rt) return;
  GetTransform()->SetPosition(CalculateScreenPosition(t->Position(), cam, c, rt));
}

void UIFollowTarget::OnFirstFrame() { Follow(); }
void UIFollowTarget::OnLateUpdate() { Follow(); }

// ---- name labels
// ---------------------------------------------------------------------------------

void UIAttachName::Describe(Fields<UIAttachName>& fields) {
  fields.Add("target", &UIAttachName::target, "the world object followed")
      .Add("parent", &UIAttachName::parent, "the transform whose local scale is copied");
}

void UIAttachName::Follow() {
  auto* text = GetComponent<UIText>();
  if (!text) return;
  Transform* t = target.TryGet();
  // The label takes its enabled state from the target, which overrides a state set elsewhere. With
  // no target the text keeps its last state and place.
  if (t) text->SetEnabled(t->GetSceneObject()->IsActiveInHierarchy());
  if (!text->IsEnabled() || !t) return;
  Transform* own = GetTransform();
  Transform* p = own->GetParent();
  // The position uses the real transform parent, while the `parent` field below supplies just the
  // scale. Without a transform parent, local and world position are the same.
  own->SetLocalPosition(p ? p->InverseTransformPoint(t->Position()) : t->Position());
  if (Transform* s = parent.TryGet()) own->SetLocalScale(s->LocalScale());
}

// ---- distance labels
// -----------------------------------------------------------------------------

int UIFollowDistance::totalCount = 0;

// The default curve falls from 1 at the near end of the range to 0 at the far end.
UIFollowDistanceAnimationCurve::UIFollowDistanceAnimationCurve()
    : curve(std::vector<Keyframe>{{0, 1, 0, 0}, {1, 0, 0, 0}}) {}

void UIFollowDistanceAnimationCurve::Describe(Fields<UIFollowDistanceAnimationCurve>& fields) {
  fields.Add("curve", &UIFollowDistanceAnimationCurve::curve,
             "scale by the fraction of the distance range, 0-1");
}

void UIFollowDistance::Describe(Fields<UIFollowDistance>& fields) {
  fields
      .Add("targetTransform", &UIFollowDistance::targetTransform_,
           "the object whose distance to the camera is measured")
      .Add("minDistance", &UIFollowDistance::minDistance_,
           "distance in world units where scaling starts")
      .Add("maxDistance", &UIFollowDistance::maxDistance_,
           "distance in world units where scaling ends")
      .Add("animationCurve", &UIFollowDistance::animationCurve,
           "scale by distance; none: falls linearly from 1 to 0")
      .Add("fadeTime", &UIFollowDistance::fadeTime, "seconds a scale change takes");
}

// Despite their names, the sqrt fields hold squares, to be compared with squared distances. Limits
// of 10 and 30 give 100, 900 and an offset of 20.
void UIFollowDistance::Recompute() {
  sqrtMinDistance_ = minDistance_ * minDistance_;
  sqrtMaxDistance_ = maxDistance_ * maxDistance_;
  offset_ = maxDistance_ - minDistance_;
}

void UIFollowDistance::OnFirstFrame() {
  static bool registered = false;
  if (!registered) {
    registered = true;
    Shutdown::Register([] { totalCount = 0; });
  }
  Recompute();
  // The reciprocal is taken here, so fadeTime has to be set before the first frame for the fade in
  // OnUpdate to match it.
  if (fadeTime != 0) fadeTimeMultiplier_ = 1 / fadeTime;
  canvas_ = GetComponent<Canvas>();
  if (SceneObject* p = GetSceneObject()->GetParent())
    if (auto* c = p->GetComponent<Canvas>()) sortingOrderBegin_ = c->SortingOrder();
}

void UIFollowDistance::OnEnable() {
  totalCount += 1;
  // Labels enabled one after another start with 1, 2, 3 and so measure on different frames. Having
  // measured, each reloads the total: with three labels the first measures on updates 1, 4 and 7,
  // the second on 2, 5 and 8.
  updateNumber_ = totalCount;
  // Zeroed positions make the next check see a move when the target or the camera is away from the
  // origin.
  lastTargetPos_ = lastCameraPos_ = Vector3(0);
}

void UIFollowDistance::OnDisable() {
  totalCount -= 1;
  timer_ = -1;
}

void UIFollowDistance::OnUpdate() {
  if (--updateNumber_ <= 0) {
    UpdateDistance();
    updateNumber_ = totalCount;
  }
  if (timer_ > 0) {
    timer_ -= Time::DeltaTime();
    Transform* own = GetTransform();
    // The factor grows from 0 to 1 as the timer runs out: with fadeTime 0.5 and 0.3 left it is 2 *
    // 0.2 = 0.4. It starts from the current scale, not the one at the start of the fade, so the
    // change speeds up.
    own->SetLocalScale(
        Mathf::Slerp(own->LocalScale(), localScale_, fadeTimeMultiplier_ * (fadeTime - timer_)));
  }
}

void UIFollowDistance::UpdateDistance() {
  Transform* t = targetTransform_.TryGet();
  Camera* cam = Camera::Main();
  // With nothing to measure, the label shows at full size and a running fade stops.
  if (!t || !cam) {
    localScale_ = Vector3(1);
    GetTransform()->SetLocalScale(localScale_);
    timer_ = -1;
    return;
  }
  const Vector3 tp = t->Position(), cp = cam->GetTransform()->Position();
  // The limit applies to the squared distance, so moves under 0.00001 units count as standing
  // still.
  auto same = [](Vector3 a, Vector3 b) { return glm::dot(a - b, a - b) < 1e-10f; };
  if (same(tp, lastTargetPos_) && same(cp, lastCameraPos_)) return;
  lastTargetPos_ = tp;
  lastCameraPos_ = cp;
  UpdateScale(false);
}

void UIFollowDistance::UpdateScale(bool immediate) {
  Transform* t = targetTransform_.TryGet();
  Camera* cam = Camera::Main();
  if (!t || !cam) return;
  Transform* own = GetTransform();
  const float s0 = own->LocalScale().x;
  const Vector3 tp = t->Position(), cp = cam->GetTransform()->Position();
  const float d2 = glm::dot(tp - cp, tp - cp);
  // Positive when the target is behind the camera: a camera at the origin facing +z and a target
  // at z = -5 give (0, 0, 5), whose dot product with forward is 5.
  const bool behind = glm::dot(cp - tp, cam->GetTransform()->Forward()) > 0;
  bool set = true;
  if (behind || d2 > sqrtMaxDistance_) {
    localScale_ = Vector3(0);
  } else if (d2 <= sqrtMinDistance_) {
    localScale_ = Vector3(1);
  } else {
    // The root is taken just for distances inside the range. With limits 10 and 30, a distance of
    // 20 gives k = 0.5, and without a curve the scale is 0.5.
    const float k = offset_ != 0 ? (std::sqrt(d2) - minDistance_) / offset_ : 0;
    const float v =
        std::clamp(animationCurve ? animationCurve->curve.Evaluate(k) : 1 - k, 0.0f, 1.0f);
    const float before = localScale_.x;
    localScale_ = Vector3(v);
    // A change from a shown scale fades; with no fade time it is set at once.
    if (before != 0 && !immediate && fadeTime > 0) {
      // A fade already running keeps its timer and heads for the new scale; restarting it on each
      // move would hold the label back while the target keeps moving.
      if (timer_ <= 0) timer_ = fadeTime;
      set = false;
    }
  }
  if (set) {
    own->SetLocalScale(localScale_);
    timer_ = -1;
  }
  // Scale 0.5 sorts 500 above the parent canvas's order. A scale change under 0.001 is less than
  // one sorting step and is ignored.
  if (Canvas* c = canvas_.TryGet(); c && std::fabs(own->LocalScale().x - s0) >= 0.001f) {
    c->SetOverrideSorting(true);
    c->SetSortingOrder(sortingOrderBegin_ + static_cast<int>(own->LocalScale().x * 1000));
  }
}

void UIFollowDistance::SetMinDistance(float v) {
  if (v == minDistance_) return;
  minDistance_ = v;
  Recompute();
  UpdateScale(false);
}

void UIFollowDistance::SetMaxDistance(float v) {
  if (v == maxDistance_) return;
  maxDistance_ = v;
  Recompute();
  UpdateScale(false);
}

// A new target gets its scale at once, since fading from the former target's scale would mean
// nothing. A null target leaves the scale alone until the next UpdateDistance sets it to 1.
void UIFollowDistance::SetTargetTransform(Transform* t) {
  targetTransform_ = t;
  if (!t) return;
  lastTargetPos_ = t->Position();
  UpdateScale(true);
}

}  // namespace Corvath
