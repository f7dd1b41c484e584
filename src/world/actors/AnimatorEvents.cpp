/*
 * Carries named events from an animator's states to their listeners, and sets, resets, saves and
 * restores animator parameters. A state behaviour runs its AnimatorActions; each finds the
 * dispatcher on the animator's object, which invokes the Signal kept under the event's name.
 * Dispatch runs inside the state callback, so a listener can edit the event lists or destroy the
 * animator while a behaviour is still looping over them; the loops copy or re-check for that
 * reason. One-shot waits are ordinary subscriptions that dispose of themselves. The parameter
 * group and PreserveAnimatorOnDisable hold their writes back until the animator is initialized.
 */
#include "world/actors/AnimatorEvents.h"

#include <cmath>

#include "core/ComponentExtensions.h"
#include "kesto/base/Exceptions.h"
#include "kesto/scene/SceneObject.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(AnimatorEventWait)
KESTO_DEFINE_TYPE(AnimatorEventDispatcher)
KESTO_DEFINE_TYPE(AnimatorStateBehaviour)
KESTO_DEFINE_TYPE(AnimatorTimelineBehaviour)
KESTO_DEFINE_TYPE(AnimatorResetBehaviour)
KESTO_DEFINE_TYPE(AnimatorParameterGroup)
KESTO_DEFINE_TYPE(PreserveAnimatorOnDisable)

namespace {

// The state record rides in a signal's arguments as an object.
class StateInfoBox final : public Object {
  KESTO_TYPE(StateInfoBox, Object)

 public:
  StateInfoBox() = default;
  AnimatorStateInfo info;
};

}  // namespace

KESTO_DEFINE_TYPE(StateInfoBox)

void AnimatorAction::Describe(Fields<AnimatorAction>& fields) {
  fields.Add("eventName", &AnimatorAction::eventName, "the event dispatched")
      .Add("eventParam", &AnimatorAction::eventParam, "the text handed with it");
}

void AnimatorAction::TriggerAction(Animator& animator, const AnimatorStateInfo& stateInfo) const {
  SceneObject* o = animator.OwnerOrNull();
  if (!o) return;
  // Looked up at each trigger and not added here: without a dispatcher nobody can have subscribed,
  // and one added later is found the next time.
  auto* d = o->GetComponent<AnimatorEventDispatcher>();
  if (Alive(d)) d->DispatchEvent(eventName, eventParam, stateInfo);
}

// ---- dispatcher ---------------------------------------------------------------------------------

Ref<SignalHandle> AnimatorEventDispatcher::ListenEvent(const std::string& eventName,
                                                       AnimatorEventDelegate eventDelegate) {
  // The first subscription to a name creates its signal. The entry then stays until OnDestroy,
  // even when its last subscriber has gone.
  Signal& signal = eventTable_[eventName];
  return signal.Add(SignalDelegate([eventDelegate](const SignalArgs& args) {
    // The cast is unchecked. It relies on DispatchEvent, which passes the text as argument 0 and a
    // StateInfoBox as argument 1; change the two together.
    const auto* box = static_cast<const StateInfoBox*>(args[1].object.get());
    eventDelegate(args[0].text, box->info);
  }));
}

void AnimatorEventDispatcher::DispatchEvent(const std::string& eventName, const std::string& param,
                                            const AnimatorStateInfo& stateInfo) {
  // A find and not an index, so that dispatching an unheard name adds no entry and EventCount
  // keeps to names that were subscribed to.
  auto it = eventTable_.find(eventName);
  if (it == eventTable_.end()) return;
  // The local reference keeps the box alive until Invoke returns, since the variant is built from
  // a bare pointer.
  Ref<StateInfoBox> box = MakeRef<StateInfoBox>();
  box->info = stateInfo;
  it->second.Invoke({tolk::Variant(param), tolk::Variant(static_cast<Object*>(box.get()))});
}

Ref<AnimatorEventWait> AnimatorEventDispatcher::WaitEvent(const std::string& eventName) {
  Ref<AnimatorEventWait> wait = MakeRef<AnimatorEventWait>();
  // The handler has to dispose of a subscription that does not exist until ListenEvent returns.
  // Both sides therefore share this slot, which is filled just after the lambda is made.
  auto handle = std::make_shared<Ref<SignalHandle>>();
  *handle =
      ListenEvent(eventName, AnimatorEventDelegate([wait, handle](std::string, AnimatorStateInfo) {
                    wait->done = true;
                    if (*handle) (*handle)->Dispose();
                    // Emptying the slot breaks the ring of handler, slot and subscription, which
                    // would otherwise keep itself alive after the event.
                    handle->reset();
                  }));
  KeepWait(handle);
  return wait;
}

void AnimatorEventDispatcher::WaitEvent(const std::string& eventName,
                                        AnimatorEventDelegate complete) {
  // Checked before subscribing, so a missing callback leaves no subscription behind.
  if (!complete) throw ArgumentNullException("complete");
  auto handle = std::make_shared<Ref<SignalHandle>>();
  *handle = ListenEvent(
      eventName,
      AnimatorEventDelegate([complete, handle](std::string param, AnimatorStateInfo info) {
        // Unsubscribed first: the callback may wait for the event again.
        Ref<SignalHandle> own = std::move(*handle);
        // The local own still holds the subscription, and with it the handler's node, while
        // complete runs. The slot is already empty, so nothing keeps the ring alive afterwards.
        if (own) own->Dispose();
        complete(param, info);
      }));
  KeepWait(handle);
}

// Holds the slot weakly, so the list does not prolong a finished wait. Expired entries are dropped
// at each new wait, which keeps the list from growing with every wait ever made.
void AnimatorEventDispatcher::KeepWait(const std::shared_ptr<Ref<SignalHandle>>& handle) {
  std::erase_if(waits_, [](const auto& w) { return w.expired(); });
  waits_.push_back(handle);
}

void AnimatorEventDispatcher::OnDestroy() {
  // Waits whose event never came still hold themselves in a ring, which clearing the table alone
  // would not undo. A finished wait has an expired or already empty slot and is unaffected.
  for (auto& w : waits_)
    if (auto handle = w.lock()) handle->reset();
  waits_.clear();
  eventTable_.clear();
}

AnimatorEventDispatcher* AnimatorExtensions::Dispatcher(Animator& animator) {
  // Adds the dispatcher on first use, so callers can listen on an animator whose object was
  // authored without one.
  return ComponentExtensions::GetOrAdd<AnimatorEventDispatcher>(animator.GetSceneObject());
}

Ref<SignalHandle> AnimatorExtensions::ListenEvent(Animator& animator, const std::string& eventName,
                                                  AnimatorEventDelegate eventDelegate) {
  return Dispatcher(animator)->ListenEvent(eventName, std::move(eventDelegate));
}

Ref<AnimatorEventWait> AnimatorExtensions::WaitEvent(Animator& animator,
                                                     const std::string& eventName) {
  return Dispatcher(animator)->WaitEvent(eventName);
}

void AnimatorExtensions::WaitEvent(Animator& animator, const std::string& eventName,
                                   AnimatorEventDelegate complete) {
  Dispatcher(animator)->WaitEvent(eventName, std::move(complete));
}

AnimationClip* AnimatorExtensions::GetAnimationClip(Animator& animator, const std::string& name) {
  RuntimeAnimatorController* c = animator.GetController();
  if (!c) return nullptr;
  // An override controller is asked by name directly; for other controllers the first clip with an
  // equal name wins. The result is null when there is no controller or no match.
  if (c->Type().IsA(TypeOf<AnimatorOverrideController>())) return c->ClipFor(name);
  for (AnimationClip* clip : c->AnimationClips())
    if (clip->GetName() == name) return clip;
  return nullptr;
}

// ---- behaviours ---------------------------------------------------------------------------------

void AnimatorStateBehaviour::Describe(Fields<AnimatorStateBehaviour>& fields) {
  fields
      .Add("enterActions", &AnimatorStateBehaviour::enterActions,
           "events dispatched when the state is entered")
      .Add("exitActions", &AnimatorStateBehaviour::exitActions,
           "events dispatched when the state is left");
}

void AnimatorStateBehaviour::OnStateEnter(Animator& a, const AnimatorStateInfo& s, int) {
  // Copies: a listener may reach a script that changes the lists.
  const std::vector<AnimatorAction> actions = enterActions;
  for (const AnimatorAction& act : actions) act.TriggerAction(a, s);
}

void AnimatorStateBehaviour::OnStateExit(Animator& a, const AnimatorStateInfo& s, int) {
  const std::vector<AnimatorAction> actions = exitActions;
  for (const AnimatorAction& act : actions) act.TriggerAction(a, s);
}

void AnimatorTimelineBehaviour::TimelineEvent::Describe(Fields<TimelineEvent>& fields) {
  fields
      .Add("normalizedTime", &TimelineEvent::normalizedTime,
           "where in each loop of the state it fires, 0-1")
      .Add("action", &TimelineEvent::action, "the event dispatched");
}

void AnimatorTimelineBehaviour::Describe(Fields<AnimatorTimelineBehaviour>& fields) {
  fields.Add("timelineEvents", &AnimatorTimelineBehaviour::timelineEvents,
             "events dispatched at points of the state");
}

// Each entry into the state starts from loop 0 with nothing fired. There is no matching exit step,
// so an event at 0.9 does not fire if the state is left at 0.7.
void AnimatorTimelineBehaviour::OnStateEnter(Animator&, const AnimatorStateInfo&, int) {
  for (TimelineEvent& e : timelineEvents) {
    e.hasTriggered = false;
    e.loopCount = 0;
  }
}

// Fires each event once its point in the current loop is reached, and catches up on one that a
// long frame jumped over. With updates at 0.8 and then 1.2, an event at 0.9 fires in the second as
// passed over. With updates at 0.05 and then 1.2, an event at 0.1 fires twice in the second, once
// for loop 0 and once for loop 1. Several loops skipped in one step give a single catch-up.
void AnimatorTimelineBehaviour::OnStateUpdate(Animator& a, const AnimatorStateInfo& s, int) {
  const float t = s.normalizedTime;
  const int loop = static_cast<int>(std::floor(t));
  Handle<Animator> alive(&a);
  for (size_t i = 0; i < timelineEvents.size(); ++i) {
    TimelineEvent& e = timelineEvents[i];
    bool fire = false;
    if (e.loopCount < loop) {
      // Already fired in the earlier loop: only re-arm it for the new one.
      if (e.hasTriggered)
        e.hasTriggered = false;
      else if (e.normalizedTime >= 0 && e.normalizedTime <= 1)
        fire = true;  // passed over in the loop that ended
      e.loopCount = loop;
    }
    // A copy, because the first dispatch may change the list and leave e dangling before the
    // action is used again.
    const AnimatorAction action = e.action;
    if (fire) {
      action.TriggerAction(a, s);
      // The listener may have destroyed the animator or shortened the list, so both are checked
      // before the entry is fetched again by index.
      if (!alive || i >= timelineEvents.size()) return;
    }
    TimelineEvent& again = timelineEvents[i];
    // The fraction of the current loop stays below 1, so an event authored at exactly 1 is not met
    // here; it fires as passed over in the first update of the next loop.
    if (!again.hasTriggered && again.normalizedTime <= t - static_cast<float>(loop)) {
      // Marked before dispatching, as the entry may no longer exist when the listener returns.
      again.hasTriggered = true;
      action.TriggerAction(a, s);
      if (!alive) return;
    }
  }
}

void AnimatorResetBehaviour::Describe(Fields<AnimatorResetBehaviour>& fields) {
  fields
      .Add("enterResets", &AnimatorResetBehaviour::enterResets,
           "triggers reset when the state is entered")
      .Add("exitResets", &AnimatorResetBehaviour::exitResets,
           "triggers reset when the state is left");
}

namespace {
// Turns names into hashes the first time and empties the name list, so later calls go straight to
// the keys. Two names give two keys on the first call and no hashing on the second; names added
// afterwards are appended to the keys.
void ResetAll(Animator& a, std::vector<std::string>& names, std::vector<int32_t>& keys) {
  if (!names.empty()) {
    for (const std::string& n : names) keys.push_back(Animator::StringToHash(n));
    names.clear();
  }
  for (int32_t k : keys) a.ResetTrigger(k);
}
}  // namespace

void AnimatorResetBehaviour::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) {
  ResetAll(a, enterResets, enterResetKeys);
}

void AnimatorResetBehaviour::OnStateExit(Animator& a, const AnimatorStateInfo&, int) {
  ResetAll(a, exitResets, exitResetKeys);
}

// ---- parameter group and preserve ---------------------------------------------------------------

void AnimatorParameterGroup::Parameter::Describe(Fields<Parameter>& fields) {
  fields.Add("Name", &Parameter::Name, "the parameter's name, for people editing content")
      .Add("ID", &Parameter::ID, "the parameter's hash, which is what is set")
      .Add("ParameterType", &Parameter::ParameterType, "Float, Int, Bool or Trigger")
      .Add("BooleanValue", &Parameter::BooleanValue,
           "the value of a Bool, or whether a Trigger is set")
      .Add("IntegerValue", &Parameter::IntegerValue, "the value of an Int")
      .Add("FloatValue", &Parameter::FloatValue, "the value of a Float");
}

void AnimatorParameterGroup::Describe(Fields<AnimatorParameterGroup>& fields) {
  fields.Add("animator", &AnimatorParameterGroup::animator, "the animator set")
      .Add("activeOnInitialize", &AnimatorParameterGroup::activeOnInitialize,
           "sets the parameters when the component starts")
      .Add("parameters", &AnimatorParameterGroup::parameters, "parameter values to set");
}

// Writes by ID, not Name, so editing a name alone does not change which parameter is set. Does
// nothing without an animator, and stops midway if the animator goes away.
void AnimatorParameterGroup::SetParameters() {
  Animator* a = GetAnimator();
  if (!a) return;
  for (const Parameter& p : parameters) {
    switch (p.ParameterType) {
      case AnimatorControllerParameterType::Float:
        a->SetFloat(p.ID, p.FloatValue);
        break;
      case AnimatorControllerParameterType::Int:
        a->SetInteger(p.ID, p.IntegerValue);
        break;
      case AnimatorControllerParameterType::Bool:
        a->SetBool(p.ID, p.BooleanValue);
        break;
      case AnimatorControllerParameterType::Trigger:
        if (p.BooleanValue)
          a->SetTrigger(p.ID);
        else
          a->ResetTrigger(p.ID);
        break;
    }
    if (!Alive(a)) return;
  }
}

namespace {
// Holds the group by handle, since it may be destroyed between frames; the loop then ends. The
// animator is read again each frame and the routine gives up if it is gone.
Routine WaitForAnimator(Handle<AnimatorParameterGroup> group) {
  while (group) {
    Animator* a = group->GetAnimator();
    if (!a) co_return;
    if (a->IsInitialized()) {
      group->SetParameters();
      co_return;
    }
    co_await Wait::NextFrame();
  }
}
}  // namespace

void AnimatorParameterGroup::OnFirstFrame() {
  Animator* a = GetAnimator();
  if (!activeOnInitialize || !a) return;
  if (a->IsInitialized())
    SetParameters();
  else
    StartRoutine(WaitForAnimator(Handle<AnimatorParameterGroup>(this)));
}

void PreserveAnimatorOnDisable::OnFirstFrame() {
  animator_ = GetSceneObject()->GetComponent<Animator>();
}

// Records into fresh lists, with the index in layerState_ being the layer. Without an animator or
// controller it returns before touching what was recorded earlier.
void PreserveAnimatorOnDisable::OnDisable() {
  Animator* a = animator_.TryGet();
  if (!a || !a->GetController()) return;
  parameters_.clear();
  for (const AnimatorParameterInfo& p : a->Parameters()) {
    // Triggers are listed too but carry no value, and Restore skips them.
    AnimParam r{p.type, p.nameHash};
    if (p.type == AnimatorControllerParameterType::Float) r.f = a->GetFloat(p.nameHash);
    if (p.type == AnimatorControllerParameterType::Int) r.i = a->GetInteger(p.nameHash);
    if (p.type == AnimatorControllerParameterType::Bool) r.b = a->GetBool(p.nameHash);
    parameters_.push_back(r);
  }
  layerState_.clear();
  for (int l = 0; l < a->LayerCount(); ++l)
    layerState_.push_back(a->GetCurrentAnimatorStateInfo(l).shortNameHash);
}

void PreserveAnimatorOnDisable::OnEnable() {
  // Tries at once; if the animator is not ready, OnUpdate repeats the attempt each frame until
  // Restore clears the flag.
  pending_ = true;
  Restore();
}

void PreserveAnimatorOnDisable::OnUpdate() {
  if (pending_) Restore();
}

void PreserveAnimatorOnDisable::Restore() {
  Animator* a = animator_.TryGet();
  if (!a) {
    // Nothing to wait for. This is also the case on an enable that comes before OnFirstFrame has
    // found the animator, when nothing has been recorded either.
    pending_ = false;
    return;
  }
  // The animator starts afresh when it is enabled: restore after it has.
  if (!a->IsActiveAndEnabled() || !a->IsInitialized()) return;
  pending_ = false;
  for (const AnimParam& p : parameters_) {
    if (p.Type == AnimatorControllerParameterType::Float) a->SetFloat(p.NameHash, p.f);
    if (p.Type == AnimatorControllerParameterType::Int) a->SetInteger(p.NameHash, p.i);
    if (p.Type == AnimatorControllerParameterType::Bool) a->SetBool(p.NameHash, p.b);
  }
  parameters_.clear();
  // Only the state's hash was kept, not the time within it, so Play is given no position to resume
  // from. Both lists are emptied so that one recording is restored once.
  for (size_t l = 0; l < layerState_.size(); ++l) a->Play(layerState_[l], static_cast<int>(l));
  layerState_.clear();
}

}  // namespace Corvath
