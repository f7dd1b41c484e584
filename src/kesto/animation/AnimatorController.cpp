/*
 * Turns authored controller data into behaviours and clips. The Describe tables name the fields
 * that content may set, while a state's behaviours go through their own codec, as each entry
 * chooses its class by name. States hold clip names only, and ClipFor looks a name up on every
 * call, first in a clip list and then in models. An override controller answers for the names it
 * replaces and leaves others to its base; AnimationClips serves both kinds through the virtual
 * Base and ClipFor.
 */
#include "kesto/animation/AnimatorController.h"

#include <algorithm>

#include "kesto/base/Exceptions.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(StateMachineBehaviour)
KESTO_DEFINE_TYPE(RuntimeAnimatorController)
KESTO_DEFINE_TYPE(AnimatorController)
KESTO_DEFINE_TYPE(AnimatorOverrideController)

void FieldCodecFor<BehaviourList>::Read(void* v, FieldReader& in) const {
  auto& out = static_cast<BehaviourList*>(v)->items;
  if (!in.IsArray()) in.Fail("expected an array of behaviours");
  // Filled apart from the target and moved in at the end, so an exception partway through the
  // array leaves the earlier list as it was.
  std::vector<Ref<StateMachineBehaviour>> items;
  in.ForEachElement([&](size_t, FieldReader& e) {
    if (!e.IsObject()) e.Fail("expected a behaviour: {\"type\": \"ClassName\", ...}");
    std::string type;
    // A first pass looks only for the type, because it may stand after fields that need the object
    // to exist, as in {"field": 1, "type": "SomeBehaviour"}.
    e.ForEachMember([&](std::string_view key, FieldReader& value) {
      if (key == "type") type = value.ReadString();
    });
    const TypeInfo* info = TypeRegistry::Find(type);
    // The IsA test is what makes the downcast below valid, and the create test keeps out types
    // that have no factory to call.
    if (!info || !info->IsA(TypeOf<StateMachineBehaviour>()) || !info->create)
      e.Fail("unknown state behaviour type '" + type + "'");
    Ref<StateMachineBehaviour> b(static_cast<StateMachineBehaviour*>(info->create()));
    const FieldTable& table = info->Fields();
    e.ForEachMember([&](std::string_view key, FieldReader& value) {
      if (key == "type") return;
      const FieldInfo* f = table.Find(key);
      // Fail must not return here, since f is dereferenced right after; a misspelt key stops the
      // read rather than being dropped.
      if (!f) value.Fail("unknown field '" + std::string(key) + "' of " + info->name);
      f->codec->Read(f->address(static_cast<Object*>(b.get())), value);
    });
    items.push_back(std::move(b));
  });
  out = std::move(items);
}

// Makes new behaviour objects instead of sharing references, so the two lists never hold the same
// object. Each is created from its runtime type, which gives a derived class its own fields for
// CopyAll to fill.
void FieldCodecFor<BehaviourList>::Copy(void* d, const void* s, const CloneMap& map) const {
  auto& dst = static_cast<BehaviourList*>(d)->items;
  const auto& src = static_cast<const BehaviourList*>(s)->items;
  dst.clear();
  for (const Ref<StateMachineBehaviour>& b : src) {
    // Null entries are dropped, so the copy can be shorter than the source: {a, null, b} becomes
    // {a, b}.
    if (!b) continue;
    Ref<StateMachineBehaviour> copy(static_cast<StateMachineBehaviour*>(b->Type().create()));
    b->Type().Fields().CopyAll(static_cast<Object*>(copy.get()),
                               static_cast<const Object*>(b.get()), map);
    dst.push_back(std::move(copy));
  }
}

// The quoted names are the keys that authored content uses, so renaming one breaks existing
// assets, while a member can be renamed if its pointer here follows.
void AnimatorControllerParameter::Describe(Fields<AnimatorControllerParameter>& fields) {
  fields
      .Add("name", &AnimatorControllerParameter::name,
           "the parameter's name, as scripts and conditions use it")
      .Add("type", &AnimatorControllerParameter::type, "Float, Int, Bool or Trigger")
      .Add("defaultFloat", &AnimatorControllerParameter::defaultFloat,
           "starting value of a Float parameter")
      .Add("defaultInt", &AnimatorControllerParameter::defaultInt,
           "starting value of an Int parameter")
      .Add("defaultBool", &AnimatorControllerParameter::defaultBool,
           "starting value of a Bool or Trigger parameter");
}

void AnimatorCondition::Describe(Fields<AnimatorCondition>& fields) {
  fields
      .Add("mode", &AnimatorCondition::mode,
           "the test: If, IfNot, Greater, Less, Equals or NotEqual")
      .Add("parameter", &AnimatorCondition::parameter, "name of the parameter tested")
      .Add("threshold", &AnimatorCondition::threshold,
           "the value Greater, Less, Equals and NotEqual compare with");
}

// With a source state 2 seconds long, a duration of 0.25 lasts 0.25 seconds when hasFixedDuration
// is true and 0.5 seconds when it is false. An exitTime of 0.75 falls 1.5 seconds into a loop.
void AnimatorStateTransition::Describe(Fields<AnimatorStateTransition>& fields) {
  fields.Add("from", &AnimatorStateTransition::from, "a state name, or Any")
      .Add("to", &AnimatorStateTransition::to, "name of the destination state")
      .Add("conditions", &AnimatorStateTransition::conditions,
           "all must hold for the transition to fire; none: exit time only")
      .Add("hasExitTime", &AnimatorStateTransition::hasExitTime,
           "waits until the source state reaches exitTime")
      .Add("exitTime", &AnimatorStateTransition::exitTime,
           "normalised time of the source state (0-1 per loop) to leave at")
      .Add("duration", &AnimatorStateTransition::duration,
           "cross-fade length, in seconds or a fraction of the source state")
      .Add("hasFixedDuration", &AnimatorStateTransition::hasFixedDuration,
           "duration is in seconds; false: a fraction of the source state")
      .Add("offset", &AnimatorStateTransition::offset,
           "normalised time (0-1) the destination starts at")
      .Add("canTransitionToSelf", &AnimatorStateTransition::canTransitionToSelf,
           "an Any transition may restart the state it is already in");
}

void AnimatorState::Describe(Fields<AnimatorState>& fields) {
  fields.Add("name", &AnimatorState::name, "the state's name, for transitions and Play")
      .Add("clip", &AnimatorState::clip, "name of the clip it plays; empty: animates nothing")
      .Add("speed", &AnimatorState::speed, "playback speed of the clip; 1 is normal")
      .Add("speedParameter", &AnimatorState::speedParameter,
           "a float parameter the speed is multiplied by; empty: none")
      .Add("loop", &AnimatorState::loop, "the clip repeats; false: holds its last frame")
      .Add("tag", &AnimatorState::tag, "a tag scripts can test the current state for")
      .Add("behaviours", &AnimatorState::behaviours,
           "state behaviours told when the state is entered, updated and left");
}

void AnimatorControllerLayer::Describe(Fields<AnimatorControllerLayer>& fields) {
  fields.Add("name", &AnimatorControllerLayer::name, "the layer's name, for GetLayerIndex")
      .Add("defaultWeight", &AnimatorControllerLayer::defaultWeight,
           "starting weight 0-1; the first layer always weighs 1")
      .Add("blendingMode", &AnimatorControllerLayer::blendingMode,
           "kept for content; layers always override, has no effect")
      .Add("defaultState", &AnimatorControllerLayer::defaultState,
           "the state entered first; empty: the first state")
      .Add("states", &AnimatorControllerLayer::states, "the layer's states")
      .Add("transitions", &AnimatorControllerLayer::transitions,
           "transitions between the layer's states");
}

// Takes the states from Base but the clips from this object's own ClipFor, so an override
// controller lists its replacements. If Idle and Run resolve to the same clip, it appears once, at
// the place of Idle.
std::vector<AnimationClip*> RuntimeAnimatorController::AnimationClips() {
  std::vector<AnimationClip*> out;
  AnimatorController* base = Base();
  if (!base) return out;
  for (const AnimatorControllerLayer& l : base->layers)
    for (const AnimatorState& s : l.states)
      if (AnimationClip* c = ClipFor(s.clip))
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  return out;
}

void AnimatorController::Describe(Fields<AnimatorController>& fields) {
  fields
      .Add("models", &AnimatorController::models,
           "models whose animations the states may name as clips")
      .Add("clips", &AnimatorController::clips,
           "clips the states may name, besides the models' animations")
      .Add("parameters", &AnimatorController::parameters,
           "the parameters conditions and scripts read and set")
      .Add("layers", &AnimatorController::layers,
           "the layers, evaluated in order; the first is the base layer");
}

// The search order decides between equal names: an entry in clips hides a model's animation of the
// same name, and an earlier model hides a later one.
AnimationClip* AnimatorController::ClipFor(std::string_view name) {
  if (name.empty()) return nullptr;
  for (const Ref<AnimationClip>& c : clips)
    if (Alive(c.get()) && c->GetName() == name) return c.get();
  for (const Ref<GltfModel>& m : models)
    if (Alive(m.get()))
      if (AnimationClip* c = AnimationClip::FindInModel(*m, name)) return c;
  return nullptr;
}

void AnimationClipOverride::Describe(Fields<AnimationClipOverride>& fields) {
  fields
      .Add("original", &AnimationClipOverride::original,
           "the clip name the base controller's states use")
      .Add("clip", &AnimationClipOverride::clip,
           "the clip played in its place; empty: animates nothing");
}

void AnimatorOverrideController::Describe(Fields<AnimatorOverrideController>& fields) {
  fields
      .Add("runtimeAnimatorController", &AnimatorOverrideController::runtimeAnimatorController,
           "the controller whose states and parameters it reuses")
      .Add("models", &AnimatorOverrideController::models,
           "models whose animations the overrides may name")
      .Add("clips", &AnimatorOverrideController::clips, "clips the overrides may name")
      .Add("overrides", &AnimatorOverrideController::overrides,
           "clip replacements, original name to new clip");
}

// The reference is to an AnimatorController, not a RuntimeAnimatorController, so one override
// controller cannot be stacked on another. Callers must expect null when it is unset or no longer
// alive.
AnimatorController* AnimatorOverrideController::Base() {
  return Alive(runtimeAnimatorController.get()) ? runtimeAnimatorController.get() : nullptr;
}

// With an override from "run" to "sprint", asking for "run" searches this object's clips and then
// its models for "sprint", while "idle" is left to the base controller. Names are compared
// exactly.
AnimationClip* AnimatorOverrideController::ClipFor(std::string_view name) {
  for (const AnimationClipOverride& o : overrides) {
    if (o.original != name) continue;
    for (const Ref<AnimationClip>& c : clips)
      if (Alive(c.get()) && c->GetName() == o.clip) return c.get();
    for (const Ref<GltfModel>& m : models)
      if (Alive(m.get()))
        if (AnimationClip* c = AnimationClip::FindInModel(*m, o.clip)) return c;
  }
  AnimatorController* base = Base();
  return base ? base->ClipFor(name) : nullptr;
}

}  // namespace KestoEngine
