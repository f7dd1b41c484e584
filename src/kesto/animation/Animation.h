// The legacy clip player: named clip states on the transforms under its object, played,
// cross-faded and stopped by name, each with its own time, speed, weight and wrap mode. Clips
// come from a model's animations or are added by code. With playAutomatically the default clip
// plays when the component is enabled.
#pragma once

#include <string_view>
#include <vector>

#include "kesto/animation/AnimationClip.h"
#include "kesto/gfx/mesh/GltfModel.h"
#include "kesto/scene/Component.h"

namespace KestoEngine {

enum class PlayMode : uint8_t { StopSameLayer = 0, StopAll = 4 };
enum class QueueMode : uint8_t { CompleteOthers = 0, PlayNow = 2 };
enum class AnimationBlendMode : uint8_t { Blend = 0, Additive = 1 };

// An object the engine hands out and tracks by identity: two references to it are equal when
// they are the same object.
class TrackedReference : public Object {
  KESTO_TYPE(TrackedReference, Object)

 public:
  int32_t GetHashCode() const noexcept { return GetInstanceID(); }

 protected:
  TrackedReference() = default;
};

// One clip's playing state inside an Animation.
class ClipState : public TrackedReference {
  KESTO_TYPE(ClipState, TrackedReference)

 public:
  ClipState() = default;
  bool enabled = false;
  float weight = 0;
  float time = 0;  // seconds
  float speed = 1;
  int32_t layer = 0;
  AnimationWrapMode wrapMode = AnimationWrapMode::Default;
  AnimationBlendMode blendMode = AnimationBlendMode::Blend;
  Ref<AnimationClip> clip;
  float Length() const { return clip ? clip->length : 0; }
  float NormalizedTime() const { return Length() > 0 ? time / Length() : 0; }
  void SetNormalizedTime(float t) { time = t * Length(); }

 private:
  friend class Animation;
  float fadeTarget_ = -1;  // weight being faded to; < 0 when none
  float fadeSpeed_ = 0;    // weight a second
};

class Animation : public Behaviour {
  KESTO_TYPE(Animation, Behaviour)

 public:
  Animation() = default;
  static void Describe(Fields<Animation>& fields);

  Ref<GltfModel> model;  // every animation of it is a clip state
  std::string clip;      // the default clip's name
  bool playAutomatically = true;
  AnimationWrapMode wrapMode = AnimationWrapMode::Default;

  // Plays the default clip, or the named one, stopping others; false when there is none.
  bool Play(PlayMode mode = PlayMode::StopSameLayer);
  bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
  void CrossFade(std::string_view name, float fadeLength = 0.3f,
                 PlayMode mode = PlayMode::StopSameLayer);
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying() const;
  bool IsPlaying(std::string_view name) const;
  // Writes the clips' current times to the bones now.
  void Sample();
  void AddClip(Ref<AnimationClip> clip, std::string name);
  ClipState* GetState(std::string_view name);
  const std::vector<Ref<ClipState>>& States();
  int GetClipCount() { return static_cast<int>(States().size()); }

  // Advances the states and writes them (the animate phase does this).
  void Step(float dt);
  static void StepAll(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Gather();
  AnimationWrapMode ModeOf(const ClipState& s) const;
  std::vector<Ref<ClipState>> states_;
  bool gathered_ = false;
  BoneRig skeleton_;
  bool skeletonBuilt_ = false;
  Pose pose_;
  int32_t slot_ = -1;
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::PlayMode, {"StopSameLayer", 0}, {"StopAll", 4})
KESTO_ENUM_NAMES(KestoEngine::QueueMode, {"CompleteOthers", 0}, {"PlayNow", 2})
KESTO_ENUM_NAMES(KestoEngine::AnimationBlendMode, {"Blend", 0}, {"Additive", 1})
