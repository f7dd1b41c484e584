// Animator controllers, authored as data assets: parameters, and layers of states joined by
// transitions. A state plays a clip found by name in the controller's models (or its clip list)
// and carries state behaviours, objects of classes derived from StateMachineBehaviour that the
// animator calls as the state is entered, updated and left. An override controller reuses a
// controller with some of its clips replaced.
//
//   {"kind": "data", "type": "AnimatorController", "models": ["hero:hero.gltf"],
//    "parameters": [{"name": "speed", "type": "Float"}, {"name": "cast", "type": "Trigger"}],
//    "layers": [{"name": "Base Layer", "defaultState": "Idle",
//      "states": [{"name": "Idle", "clip": "idle"}, {"name": "Run", "clip": "run",
//                  "behaviours": [{"type": "SomeBehaviour", "field": 1}]}],
//      "transitions": [{"from": "Idle", "to": "Run", "duration": 0.2,
//                       "conditions": [{"mode": "Greater", "parameter": "speed", "threshold":
//                       0.1}]},
//                      {"from": "Any", "to": "Cast", "conditions": [{"mode": "If", "parameter":
//                      "cast"}]}]}]}
#pragma once

#include <string>
#include <vector>

#include "kesto/animation/AnimationClip.h"
#include "kesto/assets/Content.h"
#include "kesto/gfx/mesh/GltfModel.h"

namespace KestoEngine {

class Animator;
struct AnimatorStateInfo;

// Engine numbers of parameter kinds.
enum class AnimatorControllerParameterType : uint8_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode : uint8_t {
  If = 1,  // a bool or trigger is set
  IfNot = 2,
  Greater = 3,
  Less = 4,
  Equals = 6,
  NotEqual = 7
};
enum class AnimatorLayerBlendingMode : uint8_t { Override = 0, Additive = 1 };

// Called by the animator on the state it sits on. Each animator has its own copies.
class StateMachineBehaviour : public Object {
  KESTO_TYPE(StateMachineBehaviour, Object)

 public:
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                            int /*layer*/) {}
  virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) {}
  virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int) {}

 protected:
  StateMachineBehaviour() = default;
};

// Authored behaviours: [{"type": "ClassName", field: value, ...}, ...].
struct BehaviourList {
  std::vector<Ref<StateMachineBehaviour>> items;
};
template <>
struct FieldCodecFor<BehaviourList> : FieldCodec {
  FieldKind Kind() const override { return FieldKind::Array; }
  std::string TypeName() const override { return "array of StateMachineBehaviour"; }
  void Read(void* v, FieldReader& in) const override;
  void Copy(void* d, const void* s, const CloneMap& map) const override;
};

struct AnimatorControllerParameter {
  static constexpr const char* kRecordName = "AnimatorControllerParameter";
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int32_t defaultInt = 0;
  bool defaultBool = false;
  static void Describe(Fields<AnimatorControllerParameter>& fields);
  int32_t NameHash() const { return StringToHash(name); }
};

struct AnimatorCondition {
  static constexpr const char* kRecordName = "AnimatorCondition";
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
  static void Describe(Fields<AnimatorCondition>& fields);
};

struct AnimatorStateTransition {
  static constexpr const char* kRecordName = "AnimatorStateTransition";
  std::string from;  // a state name, or "Any" for every state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0.75f;        // normalised time of the source state, in every loop
  float duration = 0.25f;        // cross-fade length
  bool hasFixedDuration = true;  // duration in seconds; false: a fraction of the source state
  float offset = 0;              // normalised start of the destination
  bool canTransitionToSelf = false;
  static void Describe(Fields<AnimatorStateTransition>& fields);
};

struct AnimatorState {
  static constexpr const char* kRecordName = "AnimatorState";
  std::string name;
  std::string clip;  // empty: a state that animates nothing
  float speed = 1;
  std::string speedParameter;  // a float parameter the speed is multiplied by, when set
  bool loop = true;
  std::string tag;
  BehaviourList behaviours;
  static void Describe(Fields<AnimatorState>& fields);
};

struct AnimatorControllerLayer {
  static constexpr const char* kRecordName = "AnimatorControllerLayer";
  std::string name = "Base Layer";
  float defaultWeight = 1;
  AnimatorLayerBlendingMode blendingMode = AnimatorLayerBlendingMode::Override;
  std::string defaultState;  // the first state when empty
  std::vector<AnimatorState> states;
  std::vector<AnimatorStateTransition> transitions;
  static void Describe(Fields<AnimatorControllerLayer>& fields);
};

class RuntimeAnimatorController : public DataAsset {
  KESTO_TYPE(RuntimeAnimatorController, DataAsset)

 public:
  // The controller whose layers and parameters an animator runs.
  virtual class AnimatorController* Base() = 0;
  // The clip a state's clip name stands for; null when there is none.
  virtual AnimationClip* ClipFor(std::string_view name) = 0;
  // Every clip the states play, once each, in state order.
  std::vector<AnimationClip*> AnimationClips();

 protected:
  RuntimeAnimatorController() = default;
};

class AnimatorController : public RuntimeAnimatorController {
  KESTO_TYPE(AnimatorController, RuntimeAnimatorController)

 public:
  AnimatorController() = default;
  static void Describe(Fields<AnimatorController>& fields);

  std::vector<Ref<GltfModel>> models;  // whose animations the states may name
  std::vector<Ref<AnimationClip>> clips;
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorControllerLayer> layers;

  AnimatorController* Base() override { return this; }
  AnimationClip* ClipFor(std::string_view name) override;
};

struct AnimationClipOverride {
  static constexpr const char* kRecordName = "AnimationClipOverride";
  std::string original;  // the clip name the states use
  std::string clip;      // the clip played instead, by name in the override's clips or models
  static void Describe(Fields<AnimationClipOverride>& fields);
};

class AnimatorOverrideController : public RuntimeAnimatorController {
  KESTO_TYPE(AnimatorOverrideController, RuntimeAnimatorController)

 public:
  AnimatorOverrideController() = default;
  static void Describe(Fields<AnimatorOverrideController>& fields);

  Ref<AnimatorController> runtimeAnimatorController;
  std::vector<Ref<GltfModel>> models;
  std::vector<Ref<AnimationClip>> clips;
  std::vector<AnimationClipOverride> overrides;

  AnimatorController* Base() override;
  // The override for the clip of that name, else the base controller's clip.
  AnimationClip* ClipFor(std::string_view name) override;
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::AnimatorControllerParameterType, {"Float", 1}, {"Int", 3},
                 {"Bool", 4}, {"Trigger", 9})
KESTO_ENUM_NAMES(KestoEngine::AnimatorConditionMode, {"If", 1}, {"IfNot", 2}, {"Greater", 3},
                 {"Less", 4}, {"Equals", 6}, {"NotEqual", 7})
KESTO_ENUM_NAMES(KestoEngine::AnimatorLayerBlendingMode, {"Override", 0}, {"Additive", 1})
