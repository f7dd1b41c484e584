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
  std::vector<Ref<StateMachineBehaviour>> items;
  in.ForEachElement([&](size_t, FieldReader& e) {
    if (!e.IsObject()) e.Fail("expected a behaviour: {\"type\": \"ClassName\", ...}");
    std::string type;
    e.ForEachMember([&](std::string_view key, FieldReader& value) {
      if (key == "type") type = value.ReadString();
    });
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info || !info->IsA(TypeOf<StateMachineBehaviour>()) || !info->create)
      e.Fail("unknown state behaviour type '" + type + "'");
    Ref<StateMachineBehaviour> b(static_cast<StateMachineBehaviour*>(info->create()));
    const FieldTable& table = info->Fields();
    e.ForEachMember([&](std::string_view key, FieldReader& value) {
      if (key == "type") return;
      const FieldInfo* f = table.Find(key);
      if (!f) value.Fail("unknown field '" + std::string(key) + "' of " + info->name);
      f->codec->Read(f->address(static_cast<Object*>(b.get())), value);
    });
    items.push_back(std::move(b));
  });
  out = std::move(items);
}

void FieldCodecFor<BehaviourList>::Copy(void* d, const void* s, const CloneMap& map) const {
  auto& dst = static_cast<BehaviourList*>(d)->items;
  const auto& src = static_cast<const BehaviourList*>(s)->items;
  dst.clear();
  for (const Ref<StateMachineBehaviour>& b : src) {
    if (!b) continue;
    Ref<StateMachineBehaviour> copy(static_cast<StateMachineBehaviour*>(b->Type().create()));
    b->Type().Fields().CopyAll(static_cast<Object*>(copy.get()),
                               static_cast<const Object*>(b.get()), map);
    dst.push_back(std::move(copy));
  }
}

void AnimatorControllerParameter::Describe(Fields<AnimatorControllerParameter>& fields) {
  fields.Add("name", &AnimatorControllerParameter::name)
      .Add("type", &AnimatorControllerParameter::type)
      .Add("defaultFloat", &AnimatorControllerParameter::defaultFloat)
      .Add("defaultInt", &AnimatorControllerParameter::defaultInt)
      .Add("defaultBool", &AnimatorControllerParameter::defaultBool);
}

void AnimatorCondition::Describe(Fields<AnimatorCondition>& fields) {
  fields.Add("mode", &AnimatorCondition::mode)
      .Add("parameter", &AnimatorCondition::parameter)
      .Add("threshold", &AnimatorCondition::threshold);
}

void AnimatorStateTransition::Describe(Fields<AnimatorStateTransition>& fields) {
  fields.Add("from", &AnimatorStateTransition::from, "a state name, or Any")
      .Add("to", &AnimatorStateTransition::to)
      .Add("conditions", &AnimatorStateTransition::conditions)
      .Add("hasExitTime", &AnimatorStateTransition::hasExitTime)
      .Add("exitTime", &AnimatorStateTransition::exitTime)
      .Add("duration", &AnimatorStateTransition::duration)
      .Add("hasFixedDuration", &AnimatorStateTransition::hasFixedDuration)
      .Add("offset", &AnimatorStateTransition::offset)
      .Add("canTransitionToSelf", &AnimatorStateTransition::canTransitionToSelf);
}

void AnimatorState::Describe(Fields<AnimatorState>& fields) {
  fields.Add("name", &AnimatorState::name)
      .Add("clip", &AnimatorState::clip)
      .Add("speed", &AnimatorState::speed)
      .Add("speedParameter", &AnimatorState::speedParameter)
      .Add("loop", &AnimatorState::loop)
      .Add("tag", &AnimatorState::tag)
      .Add("behaviours", &AnimatorState::behaviours);
}

void AnimatorControllerLayer::Describe(Fields<AnimatorControllerLayer>& fields) {
  fields.Add("name", &AnimatorControllerLayer::name)
      .Add("defaultWeight", &AnimatorControllerLayer::defaultWeight)
      .Add("blendingMode", &AnimatorControllerLayer::blendingMode)
      .Add("defaultState", &AnimatorControllerLayer::defaultState)
      .Add("states", &AnimatorControllerLayer::states)
      .Add("transitions", &AnimatorControllerLayer::transitions);
}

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
  fields.Add("models", &AnimatorController::models)
      .Add("clips", &AnimatorController::clips)
      .Add("parameters", &AnimatorController::parameters)
      .Add("layers", &AnimatorController::layers);
}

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
  fields.Add("original", &AnimationClipOverride::original)
      .Add("clip", &AnimationClipOverride::clip);
}

void AnimatorOverrideController::Describe(Fields<AnimatorOverrideController>& fields) {
  fields.Add("runtimeAnimatorController", &AnimatorOverrideController::runtimeAnimatorController)
      .Add("models", &AnimatorOverrideController::models)
      .Add("clips", &AnimatorOverrideController::clips)
      .Add("overrides", &AnimatorOverrideController::overrides);
}

AnimatorController* AnimatorOverrideController::Base() {
  return Alive(runtimeAnimatorController.get()) ? runtimeAnimatorController.get() : nullptr;
}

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
