// The engine tables of animation, particles and timelines: the animator with its state record
// and controller, the culling mode (a global table), clips, the legacy clip player and its
// states, the timeline director, particle systems and skinned renderers.
#include "kesto/animation/Animation.h"
#include "kesto/animation/Animator.h"
#include "kesto/animation/SkinnedMeshRenderer.h"
#include "kesto/animation/Timeline.h"
#include "kesto/assets/Content.h"
#include "kesto/particles/ParticleSystem.h"
#include "script/registry/LuaBinder.h"
#include "script/registry/Wraps.h"
#include "tolk/binding/Binder.h"
#include "world/actors/AnimatorEvents.h"

using namespace KestoEngine;

namespace Corvath {

// Describes the engine's animation types to the binder, one function per table or small group, as
// chains that pair a C++ callable with a script name. Where a call has several forms, they are
// listed together under one name and differ in the count or the types of their arguments. Lambdas
// stand in where a C++ overload must be picked, a number checked or a pointer wrapped. None of
// these functions keeps state or opens a module, so the caller must have the right module open on
// the binder first.
void RegisterAnimatorCullingMode(tolk::Binder& b) {
  b.Enum<AnimatorCullingMode>("AnimatorCullingMode", {"AlwaysAnimate", "CullCompletely"});
}

// A plain record with no base class. The constructor takes whatever arguments a script passes,
// drops them and returns a value-initialized record; filled ones come from Animator's
// GetCurrentAnimatorStateInfo. The three variables are given a getter and no setter.
void RegisterAnimatorStateInfoTable(tolk::Binder& b) {
  using I = AnimatorStateInfo;
  b.Class<I>("AnimatorStateInfo", "KestoEngine.AnimatorStateInfo")
      .ConstructorIgnoringArguments<[] { return I{}; }>()
      .Function<[](const I& i, std::string name) { return i.IsName(name); }>("IsName", {"name"})
      .Variable<[](const I& i) { return i.length; }>("length")
      .Variable<[](const I& i) { return i.speed; }>("speed")
      .Variable<[](const I& i) { return i.loop; }>("loop");
}

// Parameters can be named by string or by integer id, so most accessors come in pairs that differ
// in their first argument. A script that sets a parameter often can call StringToHash once and
// pass the number afterwards. Keep both halves of a pair in step when changing one.
void RegisterAnimatorTable(tolk::Binder& b) {
  using A = Animator;
  // A component needs a scene object to live on, so constructing an Animator from a script also
  // creates a scene object named "Animator" and adds the component to it. The other component
  // tables here that build through SceneObject::Create do the same.
  b.Class<A, Behaviour>("Animator", "KestoEngine.Animator")
      .Constructor<[] { return SceneObject::Create("Animator")->AddComponent<A>(); }>()
      .Function<[](A& a, std::string n) { return a.GetFloat(n); },
                [](A& a, int32_t id) { return a.GetFloat(id); }>("GetFloat", {"name"})
      .Function<
          [](A& a, std::string n, float v) { a.SetFloat(n, v); },
          [](A& a, int32_t id, float v) { a.SetFloat(id, v); },
          [](A& a, std::string n, float v, float damp, float dt) { a.SetFloat(n, v, damp, dt); },
          [](A& a, int32_t id, float v, float damp, float dt) { a.SetFloat(id, v, damp, dt); }>(
          "SetFloat", {"name", "value", "dampTime", "deltaTime"})
      .Function<[](A& a, std::string n) { return a.GetBool(n); },
                [](A& a, int32_t id) { return a.GetBool(id); }>("GetBool", {"name"})
      .Function<[](A& a, std::string n, bool v) { a.SetBool(n, v); },
                [](A& a, int32_t id, bool v) { a.SetBool(id, v); }>("SetBool", {"name", "value"})
      .Function<[](A& a, std::string n) { return a.GetInteger(n); },
                [](A& a, int32_t id) { return a.GetInteger(id); }>("GetInteger", {"name"})
      .Function<[](A& a, std::string n, int32_t v) { a.SetInteger(n, v); },
                [](A& a, int32_t id, int32_t v) { a.SetInteger(id, v); }>("SetInteger",
                                                                          {"name", "value"})
      .Function<[](A& a, std::string n) { a.SetTrigger(n); },
                [](A& a, int32_t id) { a.SetTrigger(id); }>("SetTrigger", {"name"})
      .Function<[](A& a, std::string n) { a.ResetTrigger(n); },
                [](A& a, int32_t id) { a.ResetTrigger(id); }>("ResetTrigger", {"name"})
      .Function<&A::SetLayerWeight>("SetLayerWeight", {"layerIndex", "weight"})
      .Function<&A::GetCurrentAnimatorStateInfo>("GetCurrentAnimatorStateInfo", {"layerIndex"})
      .Function<[](A& a, std::string s, float d) { a.CrossFadeInFixedTime(StringToHash(s), d); },
                [](A& a, int32_t h, float d) { a.CrossFadeInFixedTime(h, d); },
                [](A& a, std::string s, float d, int32_t l) {
                  // The string forms hash the state name and then make the same call as the
                  // integer forms, so a name and its StringToHash value select the same state. A
                  // shorter form passes on just the arguments it was given: ("Run", 0.25, 1)
                  // becomes the hash of "Run", 0.25 and layer 1, and the offset and transition
                  // time are left to Animator.
                  a.CrossFadeInFixedTime(StringToHash(s), d, l);
                },
                [](A& a, int32_t h, float d, int32_t l) { a.CrossFadeInFixedTime(h, d, l); },
                [](A& a, std::string s, float d, int32_t l, float o) {
                  a.CrossFadeInFixedTime(StringToHash(s), d, l, o);
                },
                [](A& a, int32_t h, float d, int32_t l, float o) {
                  a.CrossFadeInFixedTime(h, d, l, o);
                },
                [](A& a, std::string s, float d, int32_t l, float o, float t) {
                  a.CrossFadeInFixedTime(StringToHash(s), d, l, o, t);
                },
                [](A& a, int32_t h, float d, int32_t l, float o, float t) {
                  a.CrossFadeInFixedTime(h, d, l, o, t);
                }>("CrossFadeInFixedTime", {"stateName", "fixedTransitionDuration", "layer",
                                            "fixedTimeOffset", "normalizedTransitionTime"})
      .Function<[](A& a, std::string s) { a.Play(s); }, [](A& a, int32_t h) { a.Play(h); },
                [](A& a, std::string s, int32_t l) { a.Play(s, l); },
                [](A& a, int32_t h, int32_t l) { a.Play(h, l); },
                [](A& a, std::string s, int32_t l, float t) { a.Play(s, l, t); },
                [](A& a, int32_t h, int32_t l, float t) { a.Play(h, l, t); }>(
          "Play", {"stateName", "layer", "normalizedTime"})
      .Function<&A::HasState>("HasState", {"layerIndex", "stateID"})
      .Function<[](std::string name) { return StringToHash(name); }>("StringToHash", {"name"})
      .Function<[](A& a, std::string name) {
        // GetAnimationClip is a free function in AnimatorExtensions that takes the animator as its
        // first argument; binding it here lets scripts use it like the animator's own methods.
        // ListenEvent and WaitEvent are bound the same way.
        return AnimatorExtensions::GetAnimationClip(a, name);
      }>("GetAnimationClip", {"name"})
      .Function<[](A& a, std::string name, AnimatorEventDelegate f) {
        // The result is passed back to the script, unlike that of the callback form of WaitEvent
        // below. The delegate arrives by value and is moved on, so it must not be used after this
        // call.
        return AnimatorExtensions::ListenEvent(a, name, std::move(f));
      }>("ListenEvent", {"eventName", "callback"})
      .Function<[](A& a, std::string name) { return AnimatorExtensions::WaitEvent(a, name); },
                [](A& a, std::string name, AnimatorEventDelegate f) {
                  // The two forms differ in what they give back: the one without a callback
                  // returns WaitEvent's result to the script, while this one returns nothing and
                  // reports through the callback.
                  AnimatorExtensions::WaitEvent(a, name, std::move(f));
                }>("WaitEvent", {"eventName", "complete"})
      .Variable<&A::speed>("speed")
      .Variable<&A::cullingMode>("cullingMode")
      .Variable<[](A& a) { return a.GetController(); },
                [](A& a, RuntimeAnimatorController* c) {
                  // The binding delivers a raw pointer and SetController is given a Ref, so the
                  // pointer is wrapped here.
                  a.SetController(Ref<RuntimeAnimatorController>(c));
                }>("runtimeAnimatorController")
      .Equality();
}

// Adds equality to what the EngineObject base provides. There is no constructor in this table, so
// a script cannot build a controller through it.
void RegisterAnimatorControllerTable(tolk::Binder& b) {
  b.Class<AnimatorController, EngineObject>("AnimatorController", "KestoEngine.AnimatorController")
      .Equality();
}

void RegisterAnimationBlendModeTable(tolk::Binder& b) {
  b.Enum<AnimationBlendMode>("AnimationBlendMode", {"Additive"});
}

void RegisterQueueModeTable(tolk::Binder& b) { b.Enum<QueueMode>("QueueMode", {}); }

// The name list is empty, but the type is still in use: two of the Play overloads of the Animation
// table below take a PlayMode.
void RegisterPlayModeTable(tolk::Binder& b) { b.Enum<PlayMode>("PlayMode", {}); }

// The script name is shorter than the C++ one: "WrapMode" is AnimationWrapMode, for clips. It is
// unrelated to DirectorWrapMode, which scripts pass as a plain number.
void RegisterWrapModeTable(tolk::Binder& b) {
  b.Enum<AnimationWrapMode>("WrapMode", {"Loop", "PingPong", "Default", "Clamp"});
}

namespace {

// Scripts pass these modes as numbers: the enumerations have no tables.
ParticleSystemStopBehavior StopBehaviorOf(int32_t n) {
  // The range is tested before the cast because static_cast would accept a number that matches no
  // enumerator. 0 and 1 pass; -1 and 2 throw. A new stop behavior needs this bound and the message
  // changed together.
  if (n < 0 || n > 1)
    throw ArgumentOutOfRangeException(
        "stopBehavior is 0 (stop emitting and clear) or 1 (stop emitting)");
  return static_cast<ParticleSystemStopBehavior>(n);
}

DirectorWrapMode WrapModeOf(int32_t n) {
  // Same pattern as StopBehaviorOf with one more value: 2 passes and 3 throws.
  if (n < 0 || n > 2)
    throw ArgumentOutOfRangeException("wrapMode is 0 (hold), 1 (loop) or 2 (none)");
  return static_cast<DirectorWrapMode>(n);
}

}  // namespace

// In the longest form of Stop the number goes through StopBehaviorOf while the arguments are being
// evaluated, so a bad value throws before the particle system is touched.
void RegisterParticleSystemTable(tolk::Binder& b) {
  using P = ParticleSystem;
  b.Class<P, Component>("ParticleSystem", "KestoEngine.ParticleSystem")
      .Constructor<[] { return SceneObject::Create("Particle System")->AddComponent<P>(); }>()
      .Function<[](P& p) { p.Play(); }, [](P& p, bool children) { p.Play(children); }>(
          "Play", {"withChildren"})
      .Function<[](P& p) { p.Stop(); }, [](P& p, bool children) { p.Stop(children); },
                [](P& p, bool children, int32_t how) { p.Stop(children, StopBehaviorOf(how)); }>(
          "Stop", {"withChildren", "stopBehavior"})
      .Equality();
}

void RegisterSkinnedMeshRendererTable(tolk::Binder& b) {
  using S = SkinnedMeshRenderer;
  b.Class<S, Renderer>("SkinnedMeshRenderer", "KestoEngine.SkinnedMeshRenderer")
      .Constructor<[] { return SceneObject::Create("Skinned Mesh")->AddComponent<S>(); }>()
      .Variable<&S::quality>("quality")
      .Variable<&S::skinnedMotionVectors>("skinnedMotionVectors")
      .Equality();
}

void RegisterSkinQualityTable(tolk::Binder& b) {
  b.Enum<SkinQuality>("SkinQuality", {"Auto", "Bone1"});
}

// The state and the duration have no setter, while time can be written to move the director. Time
// is handled as a double on both sides, so nothing is rounded to float on the way.
void RegisterPlayableDirectorTable(tolk::Binder& b) {
  using D = PlayableDirector;
  b.Class<D, Behaviour>("PlayableDirector", "KestoEngine.Timeline.PlayableDirector")
      .Constructor<[] { return SceneObject::Create("Director")->AddComponent<D>(); }>()
      .Function<[](D& d) { d.Play(); },
                [](D& d, TimelineAsset* asset) {
                  // The asset is assigned before Play so that playback starts on the new one. The
                  // assignment stays, so a later Play without arguments uses this asset again.
                  d.playableAsset = Ref<TimelineAsset>(asset);
                  d.Play();
                },
                [](D& d, TimelineAsset* asset, int32_t mode) {
                  d.playableAsset = Ref<TimelineAsset>(asset);
                  // The mode must be set before Play for this run to use it. WrapModeOf throws on
                  // a number outside 0 to 2, in which case Play is not reached.
                  d.extrapolationMode = WrapModeOf(mode);
                  d.Play();
                }>("Play", {"asset", "mode"})
      .Function<&D::Stop>("Stop")
      .Function<&D::Pause>("Pause")
      .Function<&D::Resume>("Resume")
      .Variable<&D::State>("state")
      .Variable<[](D& d) { return d.time; }, [](D& d, double t) { d.time = t; }>("time")
      .Variable<&D::Duration>("duration")
      .Equality();
}

void RegisterPlayStateTable(tolk::Binder& b) { b.Enum<PlayState>("PlayState", {"Playing"}); }

// Groups the two timeline tables under one call. Neither opens a module, so both land in the one
// that is open when this runs.
void RegisterTimelineTables(tolk::Binder& b) {
  RegisterPlayableDirectorTable(b);
  RegisterPlayStateTable(b);
}

// The two one-argument forms of Play are told apart by type, a PlayMode or a clip name. Each of
// the four forms returns the result of the C++ call to the script.
void KestoEngine_AnimationWrap::Register(tolk::Binder& b) {
  using L = Animation;
  b.Class<L, Behaviour>("Animation", "KestoEngine.Animation")
      .Constructor<[] { return SceneObject::Create("Animation")->AddComponent<L>(); }>()
      .Function<[](L& a) { return a.Play(); }, [](L& a, PlayMode m) { return a.Play(m); },
                [](L& a, std::string n) { return a.Play(n); },
                [](L& a, std::string n, PlayMode m) { return a.Play(n, m); }>("Play",
                                                                              {"animation", "mode"})
      .Equality();
}

// A clip is an engine object and not a component, so it is made directly with MakeRef and no scene
// object is created for it.
void KestoEngine_AnimationClipWrap::Register(tolk::Binder& b) {
  using C = AnimationClip;
  b.Class<C, EngineObject>("AnimationClip", "KestoEngine.AnimationClip")
      .Constructor<[] { return MakeRef<C>(); }>()
      .Variable<[](C& c) { return c.length; }>("length")
      .Variable<&C::Empty>("empty")
      .Equality();
}

// The base table of ClipState. Equals takes both objects as arguments and compares their
// addresses, so two separate objects with the same contents are not equal, while two empty
// references are.
void RegisterTrackedReferenceTable(tolk::Binder& b) {
  using T = TrackedReference;
  b.Class<T, Object>("TrackedReference", "KestoEngine.TrackedReference")
      .Function<[](Ref<T> a, Ref<T> c) { return a.get() == c.get(); }>("Equals", {"lhs", "rhs"})
      .Function<[](const T& t) { return t.GetHashCode(); }>("GetHashCode")
      .Equality();
}

// The length and the clip have no setter. The clip is held in a reference, and its getter hands
// the binding the raw pointer inside. The name goes through GetName and SetName instead of a
// field.
void KestoEngine_ClipStateWrap::Register(tolk::Binder& b) {
  using S = ClipState;
  b.Class<S, TrackedReference>("ClipState", "KestoEngine.ClipState")
      .Constructor<[] { return MakeRef<S>(); }>()
      .Variable<&S::enabled>("enabled")
      .Variable<&S::weight>("weight")
      .Variable<&S::time>("time")
      .Variable<&S::speed>("speed")
      .Variable<&S::Length>("length")
      .Variable<&S::layer>("layer")
      .Variable<[](S& s) { return s.clip.get(); }>("clip")
      .Variable<[](S& s) { return s.GetName(); }, [](S& s, std::string n) { s.SetName(n); }>("name")
      .Equality();
}

}  // namespace Corvath
