// UI elements attached to things in the 3D world: UIFollowTarget places an element over a world
// position every frame; UIAttachName keeps a name label at a target's position in its parent's
// space; UIFollowDistance shrinks and hides a label with the distance between its target and the
// main camera, and sorts nearer labels above farther ones.
#pragma once

#include "kesto/assets/Content.h"
#include "kesto/base/maths/Curve.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/text/UIText.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/scene/Component.h"

namespace Corvath {

class UIFollowTarget : public KestoEngine::ScriptComponent {
  KESTO_TYPE(UIFollowTarget, KestoEngine::ScriptComponent)

 public:
  UIFollowTarget() = default;
  static void Describe(KestoEngine::Fields<UIFollowTarget>& fields);

  KestoEngine::Handle<KestoEngine::Transform> target;
  KestoEngine::Handle<KestoEngine::Camera> gameCamera;
  KestoEngine::Handle<KestoEngine::Canvas> canvas;

  // The world point on `rt`'s plane under `position` as `camera` sees it, through the canvas's
  // render mode; zero for any other mode.
  static KestoEngine::Vector3 CalculateScreenPosition(KestoEngine::Vector3 position,
                                                      KestoEngine::Camera* camera,
                                                      KestoEngine::Canvas* canvas,
                                                      KestoEngine::UIRect* rt);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnLateUpdate() override;

 private:
  void Follow();
  KestoEngine::Handle<KestoEngine::UIRect> rectTransform_;
};

class UIAttachName : public KestoEngine::ScriptComponent {
  KESTO_TYPE(UIAttachName, KestoEngine::ScriptComponent)

 public:
  UIAttachName() = default;
  static void Describe(KestoEngine::Fields<UIAttachName>& fields);

  KestoEngine::Handle<KestoEngine::Transform> target;
  KestoEngine::Handle<KestoEngine::Transform> parent;  // whose local scale is copied

  void OnEnable() override { Follow(); }
  void OnLateUpdate() override { Follow(); }

 private:
  void Follow();
};

// The distance-to-scale curve of the distance labels.
class UIFollowDistanceAnimationCurve : public KestoEngine::DataAsset {
  KESTO_TYPE(UIFollowDistanceAnimationCurve, KestoEngine::DataAsset)

 public:
  UIFollowDistanceAnimationCurve();
  static void Describe(KestoEngine::Fields<UIFollowDistanceAnimationCurve>& fields);
  KestoEngine::Curve curve;
};

class UIFollowDistance : public KestoEngine::ScriptComponent {
  KESTO_TYPE(UIFollowDistance, KestoEngine::ScriptComponent)

 public:
  UIFollowDistance() = default;
  static void Describe(KestoEngine::Fields<UIFollowDistance>& fields);

  KestoEngine::Ref<UIFollowDistanceAnimationCurve> animationCurve;
  float fadeTime = 0.5f;
  static int totalCount;  // enabled labels

  float MinDistance() const noexcept { return minDistance_; }
  void SetMinDistance(float v);
  float MaxDistance() const noexcept { return maxDistance_; }
  void SetMaxDistance(float v);
  KestoEngine::Transform* TargetTransform() const { return targetTransform_.TryGet(); }
  void SetTargetTransform(KestoEngine::Transform* t);
  KestoEngine::Vector3 TargetScale() const noexcept { return localScale_; }

  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void Recompute();
  void UpdateDistance();
  void UpdateScale(bool immediate);

  KestoEngine::Handle<KestoEngine::Transform> targetTransform_;
  float minDistance_ = 0, maxDistance_ = 0;
  float sqrtMinDistance_ = 0, sqrtMaxDistance_ = 0, offset_ = 0;
  KestoEngine::Vector3 lastTargetPos_{0}, lastCameraPos_{0};
  KestoEngine::Handle<KestoEngine::Canvas> canvas_;
  int sortingOrderBegin_ = 0;
  KestoEngine::Vector3 localScale_{0};
  float timer_ = -1;
  float fadeTimeMultiplier_ = 0;
  int updateNumber_ = 0;
};

}  // namespace Corvath
