// The animator: runs a controller's layers on the transforms under its object. Each frame (in
// the animate phase, on scaled time times `speed`) every layer advances its state, takes the
// first transition whose conditions hold, cross-fades into it, calls the state behaviours, and
// the layers' clips are sampled, blended by weight and written to the bones. A state's
// normalised time keeps growing past 1 as it loops. Parameters are read and set by name or by
// hash; a trigger stays set until a transition uses it or it is reset.
//
// Enabling the animator again starts it afresh: default states, default parameter values.
// Culling: CullUpdateTransforms advances the states but writes no bones while no renderer under
// it was seen in the last cull; CullCompletely does nothing at all then.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "kesto/animation/AnimatorController.h"
#include "kesto/scene/Component.h"

namespace KestoEngine {

class Renderer;

enum class AnimatorCullingMode : uint8_t {
  AlwaysAnimate = 0,
  CullUpdateTransforms = 1,
  CullCompletely = 2
};

struct AnimatorStateInfo {
  static constexpr const char* kScriptValue = "AnimatorStateInfo";
  int32_t fullPathHash = 0;   // hash of "Layer.State"
  int32_t shortNameHash = 0;  // hash of the state's name
  int32_t tagHash = 0;
  float normalizedTime = 0;  // loops so far plus the fraction of this one
  float length = 0;          // seconds of one loop
  float speed = 1;
  float speedMultiplier = 1;
  bool loop = false;
  bool IsName(std::string_view name) const {
    const int32_t h = StringToHash(name);
    return h == shortNameHash || h == fullPathHash;
  }
  bool IsTag(std::string_view tag) const { return StringToHash(tag) == tagHash; }
};

struct AnimatorParameterInfo {
  std::string name;
  int32_t nameHash;
  AnimatorControllerParameterType type;
};

class Animator : public Behaviour {
  KESTO_TYPE(Animator, Behaviour)

 public:
  Animator() = default;
  static void Describe(Fields<Animator>& fields);

  float speed = 1;
  AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;

  RuntimeAnimatorController* GetController() const;
  void SetController(Ref<RuntimeAnimatorController> controller);
  // A controller is set and the animator has been bound to it.
  bool IsInitialized() const noexcept { return bound_; }
  // Binds again: the bones under the object, default states and parameters.
  void Rebind();

  // ---- parameters (an unknown name or hash logs a warning and does nothing) ----
  float GetFloat(int32_t id) const;
  void SetFloat(int32_t id, float v);
  // Moves the parameter toward v as a critically damped spring that would reach it in about
  // dampTime seconds, by one step of deltaTime seconds.
  void SetFloat(int32_t id, float v, float dampTime, float deltaTime);
  int32_t GetInteger(int32_t id) const;
  void SetInteger(int32_t id, int32_t v);
  bool GetBool(int32_t id) const;
  void SetBool(int32_t id, bool v);
  void SetTrigger(int32_t id);
  void ResetTrigger(int32_t id);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }
  void SetFloat(std::string_view name, float v, float dampTime, float deltaTime) {
    SetFloat(StringToHash(name), v, dampTime, deltaTime);
  }
  int32_t GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  void SetInteger(std::string_view name, int32_t v) { SetInteger(StringToHash(name), v); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v); }
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  std::vector<AnimatorParameterInfo> Parameters() const;
  int ParameterCount() const noexcept { return static_cast<int>(params_.size()); }
  static int32_t StringToHash(std::string_view name) { return KestoEngine::StringToHash(name); }

  // ---- layers and states ----
  int LayerCount() const noexcept { return static_cast<int>(layers_.size()); }
  void SetLayerWeight(int layer, float weight);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  bool HasState(int layer, int32_t stateHash) const;
  // Switches the layer (-1: the first layer that has the state) to the state at once, from a
  // normalised time (nullopt: from the start, or where it is when it is the current state).
  void Play(int32_t stateHash, int layer = -1, std::optional<float> normalizedTime = {});
  void Play(std::string_view state, int layer = -1, std::optional<float> normalizedTime = {}) {
    Play(StringToHash(state), layer, normalizedTime);
  }
  // Cross-fades into the state over `seconds` (a fraction of the current state for CrossFade).
  void CrossFadeInFixedTime(int32_t stateHash, float seconds, int layer = -1,
                            float fixedTimeOffset = 0, float normalizedTransitionTime = 0);
  void CrossFade(int32_t stateHash, float normalizedDuration, int layer = -1,
                 float normalizedTimeOffset = 0);
  // The state behaviours of every state of every layer, of this animator.
  template <class T>
  std::vector<T*> GetBehaviours() const {
    std::vector<T*> out;
    for (const Layer& l : layers_)
      for (const auto& list : l.behaviours)
        for (const Ref<StateMachineBehaviour>& b : list)
          if (b && b->Type().IsA(TypeOf<T>())) out.push_back(static_cast<T*>(b.get()));
    return out;
  }

  // Folds the bone objects under this one into the animator: only the objects named in
  // `exposed` and those that carry components of their own stay, directly under this object,
  // following their bones; skinned meshes take their bones from the animator. Deoptimize puts
  // the bone objects back, with their names, places in the tree and current poses.
  void OptimizeTransformHierarchy(const std::vector<std::string>& exposed);
  void DeoptimizeTransformHierarchy();
  bool IsOptimized() const noexcept { return skeleton_.IsFlat(); }
  // A bone's world matrix while optimized; null for another index or when not optimized.
  const glm::mat4* FlatBoneWorld(int index) const;
  // The bones under the object, with the worlds the last sample worked out for them.
  const BoneRig& Rig() const noexcept { return skeleton_; }

  // Advances by dt seconds now (the animate phase calls it with scaled time times speed).
  void Update(float dt);
  static void UpdateAll(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Param {
    int32_t hash;
    AnimatorControllerParameterType type;
    float f = 0;
    int32_t i = 0;
    bool b = false;
    float velocity = 0;  // of f, for damped sets; units a second
  };
  struct Layer {
    int state = -1;
    float time = 0;  // seconds into the state, counted at the state's speed
    int next = -1;
    float nextTime = 0;
    float fade = 0, fadeLength = 0;  // seconds
    float weight = 1;
    bool entered = false;  // the current state's enter call has been made
    std::vector<std::vector<Ref<StateMachineBehaviour>>> behaviours;  // a list a state
    // Hashes and indices worked out at binding, so that a frame hashes no text.
    std::vector<int32_t> shortHash, fullHash;      // a state's name, and "Layer.State"
    std::vector<int32_t> speedParam;               // a state's speed parameter hash; 0 for none
    std::vector<AnimationClip*> clips;             // a state's clip (its controller holds it)
    std::vector<int> from, to;                     // a transition's states; -2 for any
    std::vector<std::vector<int32_t>> conditions;  // a transition's condition parameter hashes
  };
  void Bind();
  void ResetStates();
  Param* FindParam(int32_t hash);
  const Param* FindParam(int32_t hash) const;
  const AnimatorControllerLayer* LayerDef(int layer) const;
  int FindState(int layer, int32_t hash) const;
  float StateSpeed(int layer, int state) const;
  float StateLength(int layer, int state) const;
  AnimatorStateInfo Info(int layer, int state, float time) const;
  bool ConditionsHold(const AnimatorStateTransition& t, const std::vector<int32_t>& hashes) const;
  void ConsumeTriggers(const std::vector<int32_t>& hashes);
  void StartTransition(int layer, int to, float seconds, float offsetNormalized);
  // Calls a behaviour hook on every behaviour of the state; false when the animator died.
  bool CallBehaviours(int layer, int state, int hook, float time);
  bool Culled();
  // The clips a layer blends now (its state's, and the next state's in a cross-fade), at their
  // clip times, with their weights; how many.
  size_t LayerClips(size_t layer, Pose::ClipSample (&out)[2]) const;
  void Sample();

  Ref<RuntimeAnimatorController> controller_;
  bool bound_ = false;
  uint32_t generation_ = 0;  // grows at every bind; a call out that rebinds ends the update
  // The controller the behaviours in layers_ were copied for.
  Ref<RuntimeAnimatorController> behavioursFor_;
  std::vector<Param> params_;
  std::vector<Layer> layers_;
  BoneRig skeleton_;
  std::vector<Handle<Renderer>> renderers_;
  // While optimized: the skinned meshes bound to the rig.
  std::vector<Handle<class SkinnedMeshRenderer>> rigRenderers_;
  int32_t slot_ = -1;
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::AnimatorCullingMode, {"AlwaysAnimate", 0},
                 {"CullUpdateTransforms", 1}, {"CullCompletely", 2})
