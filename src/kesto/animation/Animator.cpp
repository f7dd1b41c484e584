/*
 * Runs a controller's layered state machines and poses the bones under one object. Bind turns the
 * controller's parameters, states and transitions into hashes and indices in params_ and layers_,
 * kept in the same order as the controller's lists so that one index serves both. Each frame
 * UpdateAll passes the enabled animators to Update, which advances the layers, starts transitions
 * and calls behaviours before Sample writes the blended pose. Behaviours can call back into the
 * animator, so Bind raises generation_ and code that goes on using layers_ after such a call
 * checks it first. Optimizing replaces the bone objects with entries in skeleton_, and
 * deoptimizing builds the objects again from those entries.
 */
#include "kesto/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "kesto/animation/SkinnedMeshRenderer.h"
#include "kesto/base/Log.h"
#include "kesto/base/ProcessValue.h"
#include "kesto/base/Time.h"
#include "kesto/base/maths/Mathf.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/Culling.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "kesto/scene/frame/PhaseList.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Animator)

namespace {

enum Hook { kEnter, kUpdate, kExit };

// A function-local static, so the list is made at the first call; joining, leaving and the frame
// walk all share this one instance.
PhaseList<Animator>& Enabled() {
  static PhaseList<Animator> list(FramePhase::Animate, 10,
                                  [] { Animator::UpdateAll(Time::DeltaTime()); });
  return list;
}

// Behaviour copies keep their references as they are.
class SameObjects : public CloneMap {
 public:
  Object* Map(Object* o) const override { return o; }
};

// The poses a sample blends, one a layer: scratch that every animator uses in turn (all on the
// main thread, one after the other), so that it stays in the caches. It grows to the most layers
// and bones, and is released when the engine shuts down.
std::vector<Pose>& PoseScratch() { return ProcessValue<std::vector<Pose>>(); }

}  // namespace

void Animator::Describe(Fields<Animator>& fields) {
  fields
      .Add("controller", &Animator::controller_,
           "the state machine (controller or override) that drives the model")
      .Add("speed", &Animator::speed, "playback speed multiplier; 1 is normal, 0 freezes")
      .Add("cullingMode", &Animator::cullingMode,
           "whether an off-screen animator still updates, or stops entirely");
}

// Gives null both when no controller is set and when the held one is no longer alive, so callers
// need only one test.
RuntimeAnimatorController* Animator::GetController() const {
  return Alive(controller_.get()) ? controller_.get() : nullptr;
}

void Animator::SetController(Ref<RuntimeAnimatorController> controller) {
  controller_ = std::move(controller);
  // On a disabled animator this is all that happens: Play, the cross-fades and Update do nothing
  // until OnEnable binds, while layers_ and params_ still describe the former controller.
  bound_ = false;
  if (IsActiveAndEnabled()) Bind();
}

void Animator::Rebind() { Bind(); }

void Animator::Bind() {
  // Raised before anything else, so that even a bind that finds no controller ends an Update or
  // behaviour walk that is under way.
  ++generation_;
  bound_ = false;
  params_.clear();
  // The behaviours outlive a rebind to the same controller (a re-enable): what they keep, and
  // what other components set on them, stays.
  std::vector<Layer> old = std::move(layers_);
  // A moved-from vector has no promised content, and the code below counts on starting from empty.
  layers_.clear();
  RuntimeAnimatorController* rc = GetController();
  // Compared before behavioursFor_ is overwritten. With no controller this is false, and the old
  // behaviours are let go when `old` leaves scope.
  const bool sameController = rc && rc == behavioursFor_.get();
  behavioursFor_ = rc;
  AnimatorController* c = rc ? rc->Base() : nullptr;
  // An optimized rig keeps its bones across a rebind: their objects are gone.
  if (!skeleton_.IsFlat()) skeleton_.Build(OwnerOrNull() ? GetTransform() : nullptr);
  renderers_.clear();
  // Comes before the controller check, so the renderers are gathered for culling even when there
  // is no controller to run.
  if (OwnerOrNull()) {
    std::vector<Component*> found;
    GetSceneObject()->GetComponentsInChildren(TypeOf<Renderer>(), true, found);
    for (Component* r : found) {
      renderers_.emplace_back(static_cast<Renderer*>(r));
      if (auto* skin = As<SkinnedMeshRenderer>(r)) skin->TakeWorldsFrom(this);
    }
  }
  // Without a controller the animator stays unbound, with no parameters and no layers.
  if (!c) return;
  for (const AnimatorControllerParameter& p : c->parameters)
    params_.push_back(Param{p.NameHash(), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
  for (const AnimatorControllerLayer& def : c->layers) {
    Layer l;
    // The first layer is the base that Sample lays the others over, so it counts in full whatever
    // its default weight says.
    l.weight = layers_.empty() ? 1.0f : def.defaultWeight;
    // Each animator gets its own behaviours: they may keep state of their own.
    const size_t li = layers_.size();
    for (const AnimatorState& s : def.states) {
      const size_t si = l.behaviours.size();
      // Behaviours are matched by layer and state position, which is sound only for the same
      // controller. If it had 3 states at the last bind and has 4 now, states 0 to 2 keep theirs
      // and state 3 gets a fresh copy.
      if (sameController && li < old.size() && si < old[li].behaviours.size()) {
        l.behaviours.push_back(std::move(old[li].behaviours[si]));
      } else {
        BehaviourList copy;
        CodecOf<BehaviourList>().Copy(&copy, &s.behaviours, SameObjects());
        l.behaviours.push_back(std::move(copy.items));
      }
      l.shortHash.push_back(StringToHash(s.name));
      l.fullHash.push_back(StringToHash(def.name + "." + s.name));
      l.speedParam.push_back(s.speedParameter.empty() ? 0 : StringToHash(s.speedParameter));
      // The clip is asked of the controller that was set, not of its base, so that an override can
      // supply another clip for the same state.
      l.clips.push_back(rc->ClipFor(s.clip));
    }
    // Turns a state name into its index in this layer; the first of two equal names wins, and an
    // unknown name gives -1.
    auto index = [&](const std::string& name) {
      const int32_t h = StringToHash(name);
      for (size_t i = 0; i < l.shortHash.size(); ++i)
        if (l.shortHash[i] == h) return static_cast<int>(i);
      return -1;
    };
    for (const AnimatorStateTransition& t : def.transitions) {
      // Transitions with unknown names are kept, so that from, to and conditions stay in step with
      // def.transitions. A source of -1 equals no running state, and Update skips a target of -1.
      l.from.push_back(t.from == "Any" ? -2 : index(t.from));
      l.to.push_back(index(t.to));
      std::vector<int32_t> hashes;
      for (const AnimatorCondition& c : t.conditions) hashes.push_back(StringToHash(c.parameter));
      l.conditions.push_back(std::move(hashes));
    }
    layers_.push_back(std::move(l));
  }
  bound_ = true;
  ResetStates();
}

void Animator::ResetStates() {
  AnimatorController* c = GetController() ? GetController()->Base() : nullptr;
  if (!c) return;
  for (size_t i = 0; i < params_.size() && i < c->parameters.size(); ++i) {
    const AnimatorControllerParameter& p = c->parameters[i];
    params_[i].f = p.defaultFloat;
    params_[i].i = p.defaultInt;
    params_[i].b = p.defaultBool;
    params_[i].velocity = 0;
  }
  for (size_t i = 0; i < layers_.size(); ++i) {
    const AnimatorControllerLayer& def = c->layers[i];
    Layer& l = layers_[i];
    // State 0 is the fallback when the default state is unnamed or not found. A layer without
    // states gets -1, and Update passes over it.
    l.state = def.states.empty() ? -1 : 0;
    if (!def.defaultState.empty()) {
      const int s = FindState(static_cast<int>(i), StringToHash(def.defaultState));
      if (s >= 0) l.state = s;
    }
    l.time = 0;
    l.next = -1;
    l.fade = l.fadeLength = 0;
    // No behaviour is called while binding; the next Update sees this flag and makes the enter
    // call.
    l.entered = false;
    l.weight = i == 0 ? 1.0f : def.defaultWeight;
  }
}

void Animator::OnEnable() {
  Enabled().Join(this, slot_);
  // A re-enabled animator starts afresh.
  Bind();
}

// Only leaves the list: states and parameters can still be read while disabled, until the next
// enable resets them.
void Animator::OnDisable() { Enabled().Leave(this, slot_); }

// ---- parameters ---------------------------------------------------------------------------------

Animator::Param* Animator::FindParam(int32_t hash) {
  for (Param& p : params_)
    if (p.hash == hash) return &p;
  return nullptr;
}

const Animator::Param* Animator::FindParam(int32_t hash) const {
  for (const Param& p : params_)
    if (p.hash == hash) return &p;
  return nullptr;
}

namespace {
void Missing(int32_t hash) { Log::Warning("Parameter '{}' does not exist.", hash); }
}  // namespace

// A parameter carries a float, an int and a bool side by side, and the accessors do not look at
// its type. Reading an Int parameter here returns its separate float value, not the integer
// converted.
float Animator::GetFloat(int32_t id) const {
  const Param* p = FindParam(id);
  if (!p) Missing(id);
  return p ? p->f : 0.0f;
}
void Animator::SetFloat(int32_t id, float v) {
  if (Param* p = FindParam(id))
    p->f = v;
  else
    Missing(id);
}
void Animator::SetFloat(int32_t id, float v, float dampTime, float deltaTime) {
  // The velocity is kept in the parameter between calls, so one call is one step of the motion and
  // the caller repeats it, usually each frame, until v is reached.
  if (Param* p = FindParam(id))
    p->f = Mathf::SmoothDamp(p->f, v, p->velocity, dampTime, deltaTime);
  else
    Missing(id);
}
int32_t Animator::GetInteger(int32_t id) const {
  const Param* p = FindParam(id);
  if (!p) Missing(id);
  return p ? p->i : 0;
}
void Animator::SetInteger(int32_t id, int32_t v) {
  if (Param* p = FindParam(id))
    p->i = v;
  else
    Missing(id);
}
bool Animator::GetBool(int32_t id) const {
  const Param* p = FindParam(id);
  if (!p) Missing(id);
  return p && p->b;
}
void Animator::SetBool(int32_t id, bool v) {
  if (Param* p = FindParam(id))
    p->b = v;
  else
    Missing(id);
}
// A trigger is stored as a bool; what sets it apart is its type, which ConsumeTriggers checks
// before clearing it.
void Animator::SetTrigger(int32_t id) { SetBool(id, true); }
void Animator::ResetTrigger(int32_t id) { SetBool(id, false); }

// Read from the controller because params_ holds hashes but no names. It therefore answers before
// the first bind too, while ParameterCount is still 0.
std::vector<AnimatorParameterInfo> Animator::Parameters() const {
  std::vector<AnimatorParameterInfo> out;
  AnimatorController* c = GetController() ? GetController()->Base() : nullptr;
  if (!c) return out;
  for (const AnimatorControllerParameter& p : c->parameters)
    out.push_back({p.name, p.NameHash(), p.type});
  return out;
}

// ---- states -------------------------------------------------------------------------------------

const AnimatorControllerLayer* Animator::LayerDef(int layer) const {
  AnimatorController* c = GetController() ? GetController()->Base() : nullptr;
  // The two sizes can differ, since setting a controller on a disabled animator leaves layers_ as
  // they were bound before.
  if (!c || layer < 0 || static_cast<size_t>(layer) >= c->layers.size() ||
      static_cast<size_t>(layer) >= layers_.size())
    return nullptr;
  return &c->layers[static_cast<size_t>(layer)];
}

// Accepts the hash of either "State" or "Layer.State". A bad layer gives -1 just as an unknown
// state does, so callers may pass on a layer search that found nothing.
int Animator::FindState(int layer, int32_t hash) const {
  if (!LayerDef(layer)) return -1;
  const Layer& l = layers_[static_cast<size_t>(layer)];
  for (size_t i = 0; i < l.shortHash.size(); ++i)
    if (l.shortHash[i] == hash || l.fullHash[i] == hash) return static_cast<int>(i);
  return -1;
}

// The state's own speed times its speed parameter: 1.5 with a parameter at 2 plays at 3. A named
// parameter that does not exist leaves the speed unscaled.
float Animator::StateSpeed(int layer, int state) const {
  const AnimatorControllerLayer* def = LayerDef(layer);
  if (!def || state < 0) return 1;
  float v = def->states[static_cast<size_t>(state)].speed;
  if (const int32_t h = layers_[static_cast<size_t>(layer)].speedParam[static_cast<size_t>(state)])
    if (const Param* p = FindParam(h)) v *= p->f;
  return v;
}

// Gives 0 for a state without a living clip; callers that divide by the length test for that
// first.
float Animator::StateLength(int layer, int state) const {
  if (!LayerDef(layer) || state < 0) return 0;
  const AnimationClip* clip = layers_[static_cast<size_t>(layer)].clips[static_cast<size_t>(state)];
  return Alive(clip) ? clip->length : 0;
}

AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
  AnimatorStateInfo info;
  const AnimatorControllerLayer* def = LayerDef(layer);
  if (!def || state < 0) return info;
  const AnimatorState& s = def->states[static_cast<size_t>(state)];
  const Layer& l = layers_[static_cast<size_t>(layer)];
  info.shortNameHash = l.shortHash[static_cast<size_t>(state)];
  info.fullPathHash = l.fullHash[static_cast<size_t>(state)];
  info.tagHash = StringToHash(s.tag);
  info.length = StateLength(layer, state);
  // Time is never wrapped here: 5 seconds into a 2 second clip gives 2.5, two full loops and half
  // of the third.
  info.normalizedTime = info.length > 0 ? time / info.length : 0;
  info.speed = s.speed;
  // Gets the parameter's share back by division: a state speed of 2 and a parameter of 1.5 make 3,
  // and 3 / 2 is 1.5. A state speed of 0 divides by 1 instead and reports 0.
  info.speedMultiplier = StateSpeed(layer, state) / (s.speed != 0 ? s.speed : 1);
  info.loop = s.loop;
  return info;
}

// The weight is stored unclamped and lasts until the next bind restores the default. On layer 0 it
// changes nothing in the pose, because Sample reads weights from layer 1 up.
void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return;
  layers_[static_cast<size_t>(layer)].weight = weight;
}

// During a cross-fade this is still the state being left; the target takes its place when the fade
// ends.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return {};
  const Layer& l = layers_[static_cast<size_t>(layer)];
  return Info(layer, l.state, l.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return {};
  const Layer& l = layers_[static_cast<size_t>(layer)];
  return l.next < 0 ? AnimatorStateInfo{} : Info(layer, l.next, l.nextTime);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && static_cast<size_t>(layer) < layers_.size() &&
         layers_[static_cast<size_t>(layer)].next >= 0;
}

bool Animator::HasState(int layer, int32_t stateHash) const {
  return FindState(layer, stateHash) >= 0;
}

void Animator::Play(int32_t stateHash, int layer, std::optional<float> normalizedTime) {
  if (!bound_) return;
  // If no layer has the state, layer stays negative and the lookup below fails, which leads to the
  // warning.
  if (layer < 0)
    for (int i = 0; i < LayerCount() && layer < 0; ++i)
      if (FindState(i, stateHash) >= 0) layer = i;
  const int s = FindState(layer, stateHash);
  if (s < 0) {
    Log::Warning("Animator.Play: state {} not found in layer {}", stateHash, layer);
    return;
  }
  Layer& l = layers_[static_cast<size_t>(layer)];
  const float length = StateLength(layer, s);
  if (l.state != s || normalizedTime) {
    // The exit call goes only to a state that had its enter call, and before l changes, so the
    // behaviour still finds the old state current. On false the layers may have been replaced, and
    // l must not be touched.
    if (l.entered && l.state >= 0 && l.state != s && !CallBehaviours(layer, l.state, kExit, l.time))
      return;
    // Replaying the current state makes no second enter call. A new state is marked as not
    // entered, and the next Update makes the call.
    l.entered = l.state == s && l.entered;
  }
  // Must come before l.state is set, as it compares the two: only a change of state rewinds, and
  // replaying the current one without a time lets it run on.
  if (l.state != s) l.time = 0;
  l.state = s;
  if (normalizedTime) l.time = *normalizedTime * length;
  l.next = -1;
  l.fade = l.fadeLength = 0;
}

void Animator::CrossFadeInFixedTime(int32_t stateHash, float seconds, int layer,
                                    float fixedTimeOffset, float normalizedTransitionTime) {
  if (!bound_) return;
  if (layer < 0)
    for (int i = 0; i < LayerCount() && layer < 0; ++i)
      if (FindState(i, stateHash) >= 0) layer = i;
  const int s = FindState(layer, stateHash);
  if (s < 0) return;
  const float length = StateLength(layer, s);
  // The enter behaviours may reach a script that rebinds this animator (fewer layers, or none).
  const uint32_t generation = generation_;
  // StartTransition takes its offset as a fraction of the target's length and multiplies it back:
  // 0.5 seconds into a 2 second clip goes in as 0.25.
  StartTransition(layer, s, seconds, length > 0 ? fixedTimeOffset / length : 0);
  if (generation_ != generation) return;
  // Starts the fade part of the way through: 0.25 of a 0.4 second fade counts 0.1 seconds as
  // already done.
  layers_[static_cast<size_t>(layer)].fade = normalizedTransitionTime * seconds;
}

void Animator::CrossFade(int32_t stateHash, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
  if (!bound_) return;
  if (layer < 0)
    for (int i = 0; i < LayerCount() && layer < 0; ++i)
      if (FindState(i, stateHash) >= 0) layer = i;
  if (layer < 0) return;
  const Layer& l = layers_[static_cast<size_t>(layer)];
  // The duration is a share of the current state: 0.25 of a 2 second clip fades for 0.5 seconds. A
  // current state of no length gives 0, which switches at once.
  const float seconds = normalizedDuration * StateLength(layer, l.state);
  const int s = FindState(layer, stateHash);
  if (s < 0) return;
  StartTransition(layer, s, seconds, normalizedTimeOffset);
}

// Expects a valid layer and target index, which its callers look up first. With no current state
// or no duration there is nothing to fade from, so it hands over to Play.
void Animator::StartTransition(int layer, int to, float seconds, float offsetNormalized) {
  Layer& l = layers_[static_cast<size_t>(layer)];
  if (l.state < 0 || seconds <= 0) {
    Play(LayerDef(layer)->states[static_cast<size_t>(to)].name, layer, offsetNormalized);
    return;
  }
  l.next = to;
  l.nextTime = offsetNormalized * StateLength(layer, to);
  l.fade = 0;
  l.fadeLength = seconds;
  // The target is entered when the fade starts, not when it ends. This stays the last step because
  // a behaviour may rebind and leave l dangling.
  CallBehaviours(layer, to, kEnter, l.nextTime);
}

// Every condition must hold, and one on an unknown parameter fails. An empty list holds, which
// lets a transition run on its exit time alone.
bool Animator::ConditionsHold(const AnimatorStateTransition& t,
                              const std::vector<int32_t>& hashes) const {
  for (size_t k = 0; k < t.conditions.size(); ++k) {
    const AnimatorCondition& c = t.conditions[k];
    const Param* p = FindParam(hashes[k]);
    if (!p) return false;
    const float v =
        p->type == AnimatorControllerParameterType::Float ? p->f : static_cast<float>(p->i);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = p->b;
        break;
      case AnimatorConditionMode::IfNot:
        ok = !p->b;
        break;
      case AnimatorConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = v < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        ok = v == c.threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        ok = v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Called only once all conditions of a transition hold, so a trigger survives a transition that
// another condition blocks. Parameters are shared by the layers: a trigger used by layer 0 is
// already clear when layer 1 is tested in the same update.
void Animator::ConsumeTriggers(const std::vector<int32_t>& hashes) {
  for (int32_t h : hashes)
    if (Param* p = FindParam(h))
      if (p->type == AnimatorControllerParameterType::Trigger) p->b = false;
}

// False means that a behaviour destroyed, disabled or rebound the animator, and the caller must
// return without using its layers. True also covers a state with nothing to call.
bool Animator::CallBehaviours(int layer, int state, int hook, float time) {
  if (state < 0 || static_cast<size_t>(layer) >= layers_.size()) return true;
  if (layers_[static_cast<size_t>(layer)].behaviours[static_cast<size_t>(state)].empty())
    return true;
  Handle<Animator> self(this);
  const uint32_t generation = generation_;
  // Taken once before the walk, so all behaviours of the state get the same snapshot, even if one
  // of them changes the layer.
  const AnimatorStateInfo info = Info(layer, state, time);
  // Index by index, each held while it runs: a behaviour may reach a script that rebinds this
  // animator, which ends the walk before the list is read again.
  const auto& list = layers_[static_cast<size_t>(layer)].behaviours[static_cast<size_t>(state)];
  for (size_t k = 0; k < list.size(); ++k) {
    const Ref<StateMachineBehaviour> b = list[k];
    if (!b) continue;
    if (hook == kEnter)
      b->OnStateEnter(*this, info, layer);
    else if (hook == kUpdate)
      b->OnStateUpdate(*this, info, layer);
    else
      b->OnStateExit(*this, info, layer);
    // The handle is tested first, because the other two tests read members of the animator.
    if (!self || !IsActiveAndEnabled() || generation_ != generation) return false;
  }
  return true;
}

// No renderer under the animator was seen by the last cull (a cull happened lately).
bool Animator::Culled() {
  if (cullingMode == AnimatorCullingMode::AlwaysAnimate || renderers_.empty()) return false;
  // Visibility counts only when fresh: in frame 100 a cull from frame 99 will do, but after one
  // from frame 98 the animator runs as if seen.
  if (CullingSystem::LastCullFrame() < Time::FrameCount() - 1) return false;
  for (const Handle<Renderer>& h : renderers_)
    if (Renderer* r = h.TryGet())
      if (r->IsVisible()) return false;
  return true;
}

void Animator::Update(float dt) {
  if (!bound_ || !Alive(GetController())) return;
  const bool culled = Culled();
  if (culled && cullingMode == AnimatorCullingMode::CullCompletely) return;
  const AnimatorController* c = GetController()->Base();
  Handle<Animator> self(this);
  const uint32_t generation = generation_;
  for (size_t li = 0; li < layers_.size(); ++li) {
    const int layer = static_cast<int>(li);
    const AnimatorControllerLayer& def = c->layers[li];
    if (layers_[li].state < 0) continue;
    if (!layers_[li].entered) {
      // Set before the call, so that a behaviour that plays another state from its enter hook
      // still gets its exit call.
      layers_[li].entered = true;
      if (!CallBehaviours(layer, layers_[li].state, kEnter, layers_[li].time)) return;
    }
    Layer& l = layers_[li];
    const float length = StateLength(layer, l.state);
    const float before = length > 0 ? l.time / length : 0;
    // dt already includes the animator's speed: a 0.02 second frame at speed 2 arrives as 0.04,
    // and a state speed of 0.5 makes it 0.02 again.
    l.time += dt * StateSpeed(layer, l.state);
    if (l.next >= 0) {
      l.nextTime += dt * StateSpeed(layer, l.next);
      l.fade += dt;
      if (l.fade >= l.fadeLength) {
        const int old = l.state;
        const float oldTime = l.time;
        // The target becomes current at the time it has reached, so its clip does not jump, and
        // entered stays set because its enter call was made at the start. The switch precedes the
        // exit call, whose behaviours thus find the new state current.
        l.state = l.next;
        l.time = l.nextTime;
        l.next = -1;
        l.fade = l.fadeLength = 0;
        if (!CallBehaviours(layer, old, kExit, oldTime)) return;
      }
    } else {
      const float now = length > 0 ? l.time / length : 0;
      // Looked at only when no fade is running. List order is priority: the first transition that
      // passes is taken and the rest wait for a later update.
      for (size_t ti = 0; ti < def.transitions.size(); ++ti) {
        const AnimatorStateTransition& t = def.transitions[ti];
        const bool any = l.from[ti] == -2;
        if (!any && l.from[ti] != l.state) continue;
        const int to = l.to[ti];
        // The self check concerns only transitions from any state; one that names the current
        // state as its source may lead back to it.
        if (to < 0 || (any && to == l.state && !t.canTransitionToSelf)) continue;
        // With an exit time of 0.9, going from 0.85 to 0.95 moves the floor from -1 to 0 and
        // passes; going from 1.85 to 1.95 moves it from 0 to 1 and passes again. The test for
        // before == 0 serves an exit time of 0, where the first step leaves both floors at 0.
        if (t.hasExitTime) {
          // Once in each loop, as the normalised time passes the exit time.
          const bool passed = std::floor(before - t.exitTime) < std::floor(now - t.exitTime) ||
                              (before == 0 && now >= t.exitTime);
          if (!passed) continue;
        } else if (t.conditions.empty()) {
          continue;  // a transition needs a condition or an exit time
        }
        if (!ConditionsHold(t, l.conditions[ti])) continue;
        ConsumeTriggers(l.conditions[ti]);
        // A duration that is not fixed is a share of the current state's length: 0.25 of 2 seconds
        // is 0.5 seconds.
        const float seconds = t.hasFixedDuration ? t.duration : t.duration * length;
        StartTransition(layer, to, seconds, t.offset);
        if (!self || generation_ != generation) return;
        break;
      }
    }
    // The layer is indexed again rather than read through l. In a cross-fade both states get the
    // update call, the current one first, beginning with the update that starts the fade.
    if (!CallBehaviours(layer, layers_[li].state, kUpdate, layers_[li].time)) return;
    if (layers_[li].next >= 0 &&
        !CallBehaviours(layer, layers_[li].next, kUpdate, layers_[li].nextTime))
      return;
  }
  if (culled && cullingMode == AnimatorCullingMode::CullUpdateTransforms) return;
  Sample();
}

// Fills out from the front and returns 0 to 2. States whose clip is gone are left out without
// rescaling, so the weights may add up to less than 1.
size_t Animator::LayerClips(size_t li, Pose::ClipSample (&out)[2]) const {
  const Layer& l = layers_[li];
  if (l.state < 0) return 0;
  const AnimatorControllerLayer& def = GetController()->Base()->layers[li];
  size_t count = 0;
  auto add = [&](int state, float time, float w) {
    const AnimatorState& s = def.states[static_cast<size_t>(state)];
    AnimationClip* clip = l.clips[static_cast<size_t>(state)];
    if (!Alive(clip)) return;
    const float t =
        clip->WrapTime(time, s.loop ? AnimationWrapMode::Loop : AnimationWrapMode::ClampForever);
    out[count++] = {clip, t, w};
  };
  // The share of the next state: 0.1 seconds into a 0.4 second fade gives it 0.25 and the current
  // state 0.75. The clamp covers a fade that was started beyond its own length.
  const float f =
      l.next >= 0 && l.fadeLength > 0 ? std::clamp(l.fade / l.fadeLength, 0.0f, 1.0f) : 0;
  add(l.state, l.time, 1 - f);
  if (l.next >= 0) add(l.next, l.nextTime, f);
  return count;
}

void Animator::Sample() {
  Pose::ClipSample clips[2];
  // One layer: each bone is sampled, blended, written and its world worked out in one walk, for
  // the skinned meshes to read.
  if (layers_.size() == 1 && Pose::WriteBlend(skeleton_, clips, LayerClips(0, clips))) return;
  const size_t bones = skeleton_.Size();
  std::vector<Pose>& poses = PoseScratch();
  // Only ever grown, since the scratch is shared and another animator may have more layers; the
  // poses used here are reset below to clear what the last user left.
  if (poses.size() < layers_.size()) poses.resize(layers_.size());
  for (size_t li = 0; li < layers_.size(); ++li) {
    Pose& pose = poses[li];
    pose.Reset(bones);
    const size_t count = LayerClips(li, clips);
    for (size_t k = 0; k < count; ++k)
      pose.Add(skeleton_, *clips[k].clip, clips[k].time, clips[k].weight);
  }
  // Each layer goes on top of the result so far, so their order matters: a later layer covers the
  // earlier ones by its weight.
  for (size_t li = 1; li < layers_.size(); ++li) poses[li].LayOver(poses[0], layers_[li].weight);
  // The bones' worlds are worked out on the way, as above.
  if (!layers_.empty()) poses[0].Apply(skeleton_, true);
  skeleton_.UpdateFlat();
}

// ---- optimized hierarchies ----------------------------------------------------------------------

const glm::mat4* Animator::FlatBoneWorld(int index) const {
  if (!skeleton_.IsFlat() || index < 0 || static_cast<size_t>(index) >= skeleton_.Size())
    return nullptr;
  return &skeleton_.World(static_cast<size_t>(index));
}

// The steps depend on their order: the meshes' bones are matched to rig indices while the bone
// objects still exist, the objects to keep are moved out, and only then are the others destroyed.
void Animator::OptimizeTransformHierarchy(const std::vector<std::string>& exposed) {
  if (!OwnerOrNull() || skeleton_.IsFlat()) return;
  skeleton_.Build(GetTransform());
  const size_t n = skeleton_.Size();
  // Skinned meshes under the animator take their bones by rig index from now on.
  rigRenderers_.clear();
  std::vector<Component*> found;
  GetSceneObject()->GetComponentsInChildren(TypeOf<SkinnedMeshRenderer>(), true, found);
  for (Component* c : found) {
    auto* r = static_cast<SkinnedMeshRenderer*>(c);
    std::vector<int> indices;
    for (const Handle<Transform>& b : r->bones) {
      // A bone that is gone or outside the rig keeps -1, so the index list stays as long as the
      // mesh's bone list.
      int index = -1;
      for (size_t i = 0; i < n && b; ++i)
        if (skeleton_.Bone(i) == b.TryGet()) index = static_cast<int>(i);
      indices.push_back(index);
    }
    r->BindToRig(this, std::move(indices));
    rigRenderers_.emplace_back(r);
  }
  skeleton_.Flatten();
  // Kept: the exposed names and objects with components of their own; they hang under the root.
  std::vector<bool> keep(n, false);
  // Entry 0 is the animator's own transform, which must be neither moved under itself nor
  // destroyed.
  for (size_t i = 1; i < n; ++i) {
    Transform* t = skeleton_.Bone(i);
    const bool named =
        std::find(exposed.begin(), exposed.end(), skeleton_.Name(i)) != exposed.end();
    keep[i] = named || t->GetSceneObject()->Components().size() > 1;
  }
  // All moves are finished before anything is destroyed, or a kept object could go down with its
  // parent.
  for (size_t i = 1; i < n; ++i)
    if (keep[i]) {
      skeleton_.Bone(i)->SetParent(GetTransform(), true);
    }
  // The rest go, deepest first; their rig entries live on without objects.
  for (size_t i = n; i-- > 1;)
    if (!keep[i])
      if (Transform* t = skeleton_.Bone(i)) DestroyImmediate(t->GetSceneObject());
  skeleton_.UpdateFlat();
}

void Animator::DeoptimizeTransformHierarchy() {
  if (!OwnerOrNull() || !skeleton_.IsFlat()) return;
  const size_t n = skeleton_.Size();
  std::vector<Transform*> made(n, nullptr);
  made[0] = GetTransform();
  for (size_t i = 1; i < n; ++i) {
    // Relies on the rig listing parents before their children, so that the parent's slot in made
    // is already filled.
    Transform* parent = made[static_cast<size_t>(skeleton_.Parent(i))];
    Transform* t = skeleton_.Bone(i);
    // Objects kept by the optimization are used again; only the destroyed ones are created anew,
    // under their old names.
    if (!t) t = SceneObject::Create(std::string(skeleton_.Name(i)))->GetTransform();
    t->SetParent(parent, false);
    Vector3 p, s;
    glm::quat r;
    // The rig's local pose is relative to its parent bone, so it is written after the object is
    // back under that parent.
    skeleton_.GetLocal(i, p, r, s);
    t->SetLocalPosition(p);
    t->SetLocalRotation(Rotation(r));
    t->SetLocalScale(s);
    made[i] = t;
  }
  for (const Handle<SkinnedMeshRenderer>& h : rigRenderers_) {
    SkinnedMeshRenderer* r = h.TryGet();
    if (!r) continue;
    std::vector<Handle<Transform>> bones;
    // An index of -1 becomes an empty bone, which keeps the list in its former order and length.
    for (int index : r->RigBones())
      bones.emplace_back(index >= 0 && static_cast<size_t>(index) < n
                             ? made[static_cast<size_t>(index)]
                             : nullptr);
    r->bones = std::move(bones);
    r->UnbindRig();
  }
  rigRenderers_.clear();
  // Built again so that the rig refers to the objects just put back.
  skeleton_.Build(GetTransform());
}

void Animator::UpdateAll(float deltaTime) {
  // Through handles: an animator's behaviours may reach scripts that disable or destroy
  // animators.
  Enabled().ForEachLive([deltaTime](Animator* a) { a->Update(deltaTime * a->speed); });
}

}  // namespace KestoEngine
