// Named animation events of an animator's states, and the small animator tools around them.
// State behaviours on a controller's states raise events on entering or leaving a state, or at
// a normalised time once per loop; the events go to the AnimatorEventDispatcher on the
// animator's object, where the actor triggers and scripts listen by name. AnimatorParameterGroup
// sets parameters once the animator is ready; AnimatorResetBehaviour resets triggers;
// PreserveAnimatorOnDisable keeps parameters and states across disable and enable.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Signal.h"
#include "kesto/animation/Animator.h"
#include "kesto/base/Callback.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/routines/WaitObject.h"

namespace Corvath {

using AnimatorEventDelegate = KestoEngine::ActionOf<std::string, KestoEngine::AnimatorStateInfo>;

struct AnimatorAction {
  static constexpr const char* kRecordName = "AnimatorAction";
  std::string eventName, eventParam;
  static void Describe(KestoEngine::Fields<AnimatorAction>& fields);
  const std::string& EventName() const noexcept { return eventName; }
  // Dispatches the event on the dispatcher of the animator's object; none there: dropped.
  void TriggerAction(KestoEngine::Animator& animator,
                     const KestoEngine::AnimatorStateInfo& stateInfo) const;
};

// Completes at the next dispatch of its event; a routine waits on it, or a script polls
// KeepWaiting.
class AnimatorEventWait final : public KestoEngine::WaitObject {
  KESTO_TYPE(AnimatorEventWait, KestoEngine::WaitObject)

 public:
  AnimatorEventWait() = default;
  bool done = false;
  bool KeepWaiting() const noexcept override { return !done; }
};

class AnimatorEventDispatcher final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(AnimatorEventDispatcher, KestoEngine::ScriptComponent)

 public:
  AnimatorEventDispatcher() = default;

  KestoEngine::Ref<SignalHandle> ListenEvent(const std::string& eventName,
                                             AnimatorEventDelegate eventDelegate);
  // Every subscriber of the name, in subscription order; a name nobody listened to does
  // nothing. A handler's exception ends the dispatch there and goes to the caller.
  void DispatchEvent(const std::string& eventName, const std::string& param,
                     const KestoEngine::AnimatorStateInfo& stateInfo);
  KestoEngine::Ref<AnimatorEventWait> WaitEvent(const std::string& eventName);
  // Calls complete once, at the next dispatch; a missing callback is an error.
  void WaitEvent(const std::string& eventName, AnimatorEventDelegate complete);
  // Names with a signal (made at their first subscription).
  size_t EventCount() const noexcept { return eventTable_.size(); }

  void OnDestroy() override;

 private:
  void KeepWait(const std::shared_ptr<KestoEngine::Ref<SignalHandle>>& handle);
  std::map<std::string, Signal, std::less<>> eventTable_;
  // The one-shot waits' own subscriptions: each handler holds its handle, which holds the
  // handler's node; a wait whose event never comes is let go here.
  std::vector<std::weak_ptr<KestoEngine::Ref<SignalHandle>>> waits_;
};

// The animator operations the scripts reach, through the dispatcher on its object.
class AnimatorExtensions {
 public:
  static KestoEngine::Ref<SignalHandle> ListenEvent(KestoEngine::Animator& animator,
                                                    const std::string& eventName,
                                                    AnimatorEventDelegate eventDelegate);
  static KestoEngine::Ref<AnimatorEventWait> WaitEvent(KestoEngine::Animator& animator,
                                                       const std::string& eventName);
  static void WaitEvent(KestoEngine::Animator& animator, const std::string& eventName,
                        AnimatorEventDelegate complete);
  static KestoEngine::AnimationClip* GetAnimationClip(KestoEngine::Animator& animator,
                                                      const std::string& name);
  static AnimatorEventDispatcher* Dispatcher(KestoEngine::Animator& animator);
};

class AnimatorStateBehaviour : public KestoEngine::StateMachineBehaviour {
  KESTO_TYPE(AnimatorStateBehaviour, KestoEngine::StateMachineBehaviour)

 public:
  AnimatorStateBehaviour() = default;
  static void Describe(KestoEngine::Fields<AnimatorStateBehaviour>& fields);
  std::vector<AnimatorAction> enterActions, exitActions;
  void OnStateEnter(KestoEngine::Animator& a, const KestoEngine::AnimatorStateInfo& s,
                    int layer) override;
  void OnStateExit(KestoEngine::Animator& a, const KestoEngine::AnimatorStateInfo& s,
                   int layer) override;
};

class AnimatorTimelineBehaviour : public KestoEngine::StateMachineBehaviour {
  KESTO_TYPE(AnimatorTimelineBehaviour, KestoEngine::StateMachineBehaviour)

 public:
  struct TimelineEvent {
    static constexpr const char* kRecordName = "TimelineEvent";
    float normalizedTime = 0;  // within one loop of the state, 0..1
    AnimatorAction action;
    int32_t loopCount = 0;
    bool hasTriggered = false;
    static void Describe(KestoEngine::Fields<TimelineEvent>& fields);
    const std::string& EventName() const noexcept { return action.eventName; }
  };
  AnimatorTimelineBehaviour() = default;
  static void Describe(KestoEngine::Fields<AnimatorTimelineBehaviour>& fields);
  std::vector<TimelineEvent> timelineEvents;
  std::vector<TimelineEvent>& TimelineEvents() noexcept { return timelineEvents; }

  void OnStateEnter(KestoEngine::Animator& a, const KestoEngine::AnimatorStateInfo& s,
                    int layer) override;
  void OnStateUpdate(KestoEngine::Animator& a, const KestoEngine::AnimatorStateInfo& s,
                     int layer) override;
};

class AnimatorResetBehaviour : public KestoEngine::StateMachineBehaviour {
  KESTO_TYPE(AnimatorResetBehaviour, KestoEngine::StateMachineBehaviour)

 public:
  AnimatorResetBehaviour() = default;
  static void Describe(KestoEngine::Fields<AnimatorResetBehaviour>& fields);
  std::vector<std::string> enterResets, exitResets;
  std::vector<int32_t> enterResetKeys, exitResetKeys;
  void OnStateEnter(KestoEngine::Animator& a, const KestoEngine::AnimatorStateInfo& s,
                    int layer) override;
  void OnStateExit(KestoEngine::Animator& a, const KestoEngine::AnimatorStateInfo& s,
                   int layer) override;
};

class AnimatorParameterGroup final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(AnimatorParameterGroup, KestoEngine::ScriptComponent)

 public:
  struct Parameter {
    static constexpr const char* kRecordName = "AnimatorParameterGroupParameter";
    std::string Name;
    int32_t ID = 0;
    KestoEngine::AnimatorControllerParameterType ParameterType =
        KestoEngine::AnimatorControllerParameterType::Float;
    bool BooleanValue = false;
    int32_t IntegerValue = 0;
    float FloatValue = 0;
    static void Describe(KestoEngine::Fields<Parameter>& fields);
  };
  AnimatorParameterGroup() = default;
  static void Describe(KestoEngine::Fields<AnimatorParameterGroup>& fields);
  KestoEngine::Handle<KestoEngine::Animator> animator;
  bool activeOnInitialize = true;
  std::vector<Parameter> parameters;

  KestoEngine::Animator* GetAnimator() const { return animator.TryGet(); }
  void SetParameters();
  void OnFirstFrame() override;
};

class PreserveAnimatorOnDisable final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(PreserveAnimatorOnDisable, KestoEngine::ScriptComponent)

 public:
  struct AnimParam {
    KestoEngine::AnimatorControllerParameterType Type;
    int32_t NameHash;
    float f = 0;
    int32_t i = 0;
    bool b = false;
  };
  PreserveAnimatorOnDisable() = default;
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  // Restores what OnDisable recorded; waits for the animator when it starts after this.
  void Restore();
  bool pending_ = false;
  KestoEngine::Handle<KestoEngine::Animator> animator_;
  std::vector<AnimParam> parameters_;
  std::vector<int32_t> layerState_;
};

}  // namespace Corvath
