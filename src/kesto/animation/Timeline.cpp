/*
 * Turns authored track definitions into run-time tracks, once per asset, and drives the scene
 * objects bound to them. Enabled directors sit in a phase list that steps them; Step moves the
 * time, settles what the end means and calls Evaluate, which walks the graph that RebuildGraph
 * took. Each track looks up its target at every evaluation and keeps a skeleton and a pose for it
 * in between. Evaluate and Resume do nothing until Play or RebuildGraph has built a graph, and
 * Stop throws the graph away.
 */
#include "kesto/animation/Timeline.h"

#include <algorithm>
#include <cmath>

#include "kesto/animation/Animator.h"
#include "kesto/base/Time.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "kesto/scene/frame/PhaseList.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(TrackAsset)
KESTO_DEFINE_TYPE(TimelineAsset)
KESTO_DEFINE_TYPE(PlayableDirector)

namespace {

PhaseList<PlayableDirector>& Enabled() {
  // After animators and clip players: a timeline has the last word on what it binds.
  static PhaseList<PlayableDirector> list(FramePhase::Animate, 30,
                                          [] { PlayableDirector::StepAll(Time::DeltaTime()); });
  return list;
}

// Copies a definition and everything under it. A parent holds Refs to its children while a child
// points back with a plain pointer, so no cycle of counts keeps the tree alive.
Ref<TrackAsset> MakeTrack(const TimelineTrackDef& def, TrackAsset* parent) {
  Ref<TrackAsset> t = MakeRef<TrackAsset>();
  t->SetName(def.name);
  t->kind = def.kind;
  t->muted = def.muted;
  t->clips = def.clips;
  t->parent = parent;
  for (const TimelineTrackDef& c : def.children) t->childTracks.push_back(MakeTrack(c, t.get()));
  return t;
}

// Every track that plays, parents before their children; a group only holds others. A child of
// a playing track is an output of its own, bound on its own, muted with its parent.
void Outputs(const std::vector<Ref<TrackAsset>>& tracks, std::vector<PlayableBinding>& out) {
  for (const Ref<TrackAsset>& t : tracks) {
    // A group "A" holding a track "B" whose child is "C" gives B, then C.
    if (t->kind != TimelineTrackKind::Group) out.push_back({t->GetName(), t.get()});
    Outputs(t->childTracks, out);
  }
}

}  // namespace

void TimelineClipDef::Describe(Fields<TimelineClipDef>& fields) {
  fields.Add("start", &TimelineClipDef::start, "when the clip starts, in seconds of timeline time")
      .Add("duration", &TimelineClipDef::duration, "how long the clip lasts, in seconds")
      .Add("clip", &TimelineClipDef::clip, "an animation clip by name, for animation tracks")
      .Add("clipIn", &TimelineClipDef::clipIn, "seconds into the clip at its start")
      .Add("speed", &TimelineClipDef::speed, "playback speed of the clip; 1 is normal");
}

void TimelineTrackDef::Describe(Fields<TimelineTrackDef>& fields) {
  fields.Add("name", &TimelineTrackDef::name, "the track's name, which bindings use")
      .Add("kind", &TimelineTrackDef::kind,
           "Animation plays clips, Activation shows the target during clips, Group holds tracks")
      .Add("muted", &TimelineTrackDef::muted, "a muted track does nothing")
      .Add("clips", &TimelineTrackDef::clips, "the track's clips")
      .Add("children", &TimelineTrackDef::children, "tracks under a group track");
}

// Mutes are not looked at, so a muted track still lengthens the timeline. A clip at 1 lasting 2
// and a child's clip at 4 lasting 0.5 give 4.5; no clips give 0.
float TrackAsset::End() const {
  float end = 0;
  for (const TimelineClipDef& c : clips) end = std::max(end, c.start + c.duration);
  for (const Ref<TrackAsset>& t : childTracks) end = std::max(end, t->End());
  return end;
}

void TimelineAsset::Describe(Fields<TimelineAsset>& fields) {
  fields.Add("models", &TimelineAsset::models, "models whose animations clips may name")
      .Add("clips", &TimelineAsset::clips, "animation clips the tracks' clips may name")
      .Add("tracks", &TimelineAsset::tracks, "the top-level tracks")
      .Add("fixedDuration", &TimelineAsset::fixedDuration,
           "length in seconds; 0: the end of the last clip");
}

void TimelineAsset::Build() {
  // The director matches tracks by pointer, so every call has to hand out the same objects.
  // Changes to `tracks` after the first call have no effect.
  if (built_) return;
  built_ = true;
  for (const TimelineTrackDef& d : tracks) roots_.push_back(MakeTrack(d, nullptr));
}

const std::vector<Ref<TrackAsset>>& TimelineAsset::GetRootTracks() {
  Build();
  return roots_;
}

std::vector<PlayableBinding> TimelineAsset::Outputs() {
  std::vector<PlayableBinding> out;
  // The member hides the free function of the same name, so the call has to name the namespace.
  KestoEngine::Outputs(GetRootTracks(), out);
  return out;
}

double TimelineAsset::Duration() {
  // A positive fixedDuration wins even over longer clips: 5 with a last clip ending at 8 gives 5.
  if (fixedDuration > 0) return fixedDuration;
  float end = 0;
  for (const Ref<TrackAsset>& t : GetRootTracks()) end = std::max(end, t->End());
  return end;
}

AnimationClip* TimelineAsset::ClipFor(std::string_view name) const {
  // The asset's own clips come before those of its models; within each list the first match wins.
  for (const Ref<AnimationClip>& c : clips)
    if (Alive(c.get()) && c->GetName() == name) return c.get();
  for (const Ref<GltfModel>& m : models)
    if (Alive(m.get()))
      if (AnimationClip* c = AnimationClip::FindInModel(*m, name)) return c;
  return nullptr;
}

// ---- PlayableDirector ---------------------------------------------------------------------------

void PlayableDirector::Binding::Describe(Fields<Binding>& fields) {
  fields.Add("track", &Binding::track, "name of the track bound")
      .Add("target", &Binding::target, "the object the track animates or activates");
}

void PlayableDirector::Describe(Fields<PlayableDirector>& fields) {
  fields.Add("playableAsset", &PlayableDirector::playableAsset, "the timeline played")
      .Add("bindings", &PlayableDirector::bindings, "which object each track drives")
      .Add("playOnAwake", &PlayableDirector::playOnAwake,
           "plays the timeline when the component starts")
      .Add("extrapolationMode", &PlayableDirector::extrapolationMode,
           "past the end: Hold the last frame, Loop, or None (stop)");
}

double PlayableDirector::Duration() {
  return Alive(playableAsset.get()) ? playableAsset->Duration() : 0;
}

Object* PlayableDirector::GetGenericBinding(TrackAsset* track) const {
  if (!track) return nullptr;
  // An entry set by code hides the authored binding of that name even when its handle gives null,
  // so setting null unbinds the track.
  for (const auto& [t, o] : generic_)
    if (t.get() == track) return o.TryGet();
  for (const Binding& b : bindings)
    if (b.track == track->GetName()) return b.target.TryGet();
  return nullptr;
}

void PlayableDirector::SetGenericBinding(TrackAsset* track, Object* value) {
  if (!track) return;
  // Dropping the cached target makes the next evaluation build the skeleton afresh, even when the
  // same object is bound again.
  for (auto it = bound_.begin(); it != bound_.end(); ++it)
    if (it->first == track) {
      bound_.erase(it);
      break;
    }
  for (auto& [t, o] : generic_)
    if (t.get() == track) {
      o = value;
      return;
    }
  generic_.emplace_back(Ref<TrackAsset>(track), Handle<Object>(value));
}

void PlayableDirector::RebuildGraph() {
  ++graphRevision_;
  graph_.clear();
  // This counts as built even without a live asset; the graph is then empty.
  graphBuilt_ = true;
  if (!Alive(playableAsset.get())) return;
  std::vector<PlayableBinding> outs = playableAsset->Outputs();
  for (const PlayableBinding& b : outs) {
    bool muted = b.sourceObject->muted;
    // One muted track anywhere above is enough: an unmuted track in an unmuted group inside a
    // muted group is muted.
    for (TrackAsset* p = b.sourceObject->parent; p; p = p->parent) muted = muted || p->muted;
    graph_.push_back({Ref<TrackAsset>(b.sourceObject), muted});
  }
}

void PlayableDirector::Play() {
  if (!Alive(playableAsset.get())) return;
  // The time is not reset, so playing starts from wherever `time` stands; after Stop that is 0.
  RebuildGraph();
  state_ = PlayState::Playing;
  Evaluate();
}

void PlayableDirector::Stop() {
  state_ = PlayState::Paused;
  time = 0;
  ++graphRevision_;
  graph_.clear();
  graphBuilt_ = false;
}

void PlayableDirector::Pause() {
  if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void PlayableDirector::Resume() {
  // After Stop there is no graph, so this does nothing; after Pause it goes on from the kept time.
  if (graphBuilt_) state_ = PlayState::Playing;
}

PlayableDirector::Bound* PlayableDirector::BoundOf(TrackAsset* track) {
  Object* o = GetGenericBinding(track);
  SceneObject* target = nullptr;
  // A binding may name the object itself or one of its components, which stands for its owner.
  // Anything else counts as unbound.
  if (auto* so = dynamic_cast<SceneObject*>(o))
    target = so;
  else if (auto* c = dynamic_cast<Component*>(o); c && c->OwnerOrNull())
    target = c->GetSceneObject();
  for (auto& [t, b] : bound_)
    if (t == track) {
      if (b->object.TryGet() == target && target) return b.get();
      // Storing a null target too means that an object bound again later differs from the stored
      // one and gets a new skeleton.
      b->object = target;
      if (target) b->skeleton.Build(target->GetTransform());
      return target ? b.get() : nullptr;
    }
  if (!target) return nullptr;
  // Held by pointer, so that the returned address stays good when bound_ grows.
  auto b = std::make_unique<Bound>();
  b->object = target;
  b->skeleton.Build(target->GetTransform());
  bound_.emplace_back(track, std::move(b));
  return bound_.back().second.get();
}

void PlayableDirector::EvaluateTrack(const Live& live) {
  if (live.muted) return;
  TrackAsset* track = live.track.get();
  Bound* b = BoundOf(track);
  if (!b) return;
  const float t = static_cast<float>(time);
  const TimelineClipDef* active = nullptr;
  // The end is exclusive, and of overlapping clips the later in the list wins: with 0 to 2 and
  // then 1 to 3, time 1.5 plays the second.
  for (const TimelineClipDef& c : track->clips)
    if (t >= c.start && t < c.start + c.duration) active = &c;
  if (track->kind == TimelineTrackKind::Activation) {
    // Outside every clip the object is hidden, also past the last one; holding is for animation
    // only.
    b->object->SetActive(active != nullptr);
    return;
  }
  // Past a track's last clip it holds that clip's end.
  const bool holding = !active && !track->clips.empty() && t >= track->End();
  if (holding) {
    // The clip that ends last need not be last in the list: with ends at 5 and 3 the first is
    // held. On a tie the last listed stays.
    active = &track->clips.back();
    for (const TimelineClipDef& c : track->clips)
      if (c.start + c.duration > active->start + active->duration) active = &c;
  }
  // In a gap between clips nothing is written, so the target keeps the pose it has.
  if (!active) return;
  AnimationClip* clip = playableAsset->ClipFor(active->clip);
  if (!clip) return;
  // With start 1, duration 2, speed 2 and clipIn 0.5, time 2 gives 1 * 2 + 0.5 = 2.5; held at time
  // 5, the 4 seconds are cut to 2 and give 4.5.
  const float local =
      std::min(t - active->start, active->duration) * active->speed + active->clipIn;
  b->pose.Reset(b->skeleton.Size());
  // Looping repeats a clip shorter than its slot. A held clip is clamped instead, so that it rests
  // on its end rather than starting over.
  const AnimationWrapMode wrap =
      holding ? AnimationWrapMode::ClampForever : AnimationWrapMode::Loop;
  b->pose.Add(b->skeleton, *clip, clip->WrapTime(local, wrap), 1);
  b->pose.Apply(b->skeleton);
}

void PlayableDirector::Evaluate() {
  if (!graphBuilt_ || !Alive(playableAsset.get())) return;
  // An activation track runs the hooks of what it shows or hides; one that stops, plays or
  // rebuilds this director ends the walk.
  Handle<PlayableDirector> self(this);
  const uint32_t revision = graphRevision_;
  for (size_t i = 0; i < graph_.size(); ++i) {
    // A copy, whose Ref keeps the track alive if a hook clears graph_ during the call.
    const Live live = graph_[i];
    EvaluateTrack(live);
    // The handle is tested first, because graphRevision_ may be read only while the director
    // exists.
    if (!self || graphRevision_ != revision) return;
  }
}

void PlayableDirector::Step(float dt) {
  if (state_ != PlayState::Playing) return;
  time += dt;
  const double end = Duration();
  if (time >= end) {
    switch (extrapolationMode) {
      case DirectorWrapMode::Hold:
        // The state stays Playing, so the end is evaluated again at every step.
        time = end;
        break;
      case DirectorWrapMode::Loop:
        // With an end of 4, a time of 4.1 becomes 0.1, and a long frame may skip whole rounds. An
        // end of 0 is kept out of fmod, which would give NaN.
        time = end > 0 ? std::fmod(time, end) : 0;
        break;
      case DirectorWrapMode::None:
        time = end;
        // The last frame has to be applied before Stop, which clears the graph and sets the time
        // to 0.
        Evaluate();
        Stop();
        return;
    }
  }
  Evaluate();
}

void PlayableDirector::StepAll(float deltaTime) {
  Enabled().ForEachLive([deltaTime](PlayableDirector* d) { d->Step(deltaTime); });
}

void PlayableDirector::OnCreate() {
  if (playOnAwake) Play();
}

void PlayableDirector::OnEnable() { Enabled().Join(this, slot_); }

// Only the stepping ends here; the state, time and graph stay, so a playing director goes on once
// enabled again.
void PlayableDirector::OnDisable() { Enabled().Leave(this, slot_); }

}  // namespace KestoEngine
