/*
 * Advances animation entries on tracks and blends them into a Skeleton's local pose. Update moves
 * the clocks, finishes mixes and promotes the next entry; Apply then samples the timelines at
 * those clocks and gathers keyed events. While these methods, and those that set or clear a track,
 * work on tracks_, they only append notices to queue_; Drain sends them at the end, so no handler
 * runs in the middle of a change. An entry being mixed out no longer sits on the track: its
 * successor holds it in mixingFrom.
 */
#include "kesto/skeletal/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(SkeletonEvent)
KESTO_DEFINE_TYPE(TrackEntry)
KESTO_DEFINE_TYPE(AnimationStateData)
KESTO_DEFINE_TYPE(AnimationState)

namespace {

// The value of a timeline at `time`: the key before it, blended toward the next one.
void Sample(const Timeline& t, float time, float out[4]) {
  const auto& k = t.keys;
  // Leaves out unwritten, so callers must skip timelines without keys, as ApplyEntry does.
  if (k.empty()) return;
  if (time <= k.front().time) {
    std::copy(k.front().values, k.front().values + 4, out);
    return;
  }
  size_t i = 0;
  while (i + 1 < k.size() && k[i + 1].time <= time) ++i;
  // Past the last key its value holds; a stepped key holds until the next one is reached.
  if (i + 1 >= k.size() || k[i].stepped) {
    std::copy(k[i].values, k[i].values + 4, out);
    return;
  }
  const float span = k[i + 1].time - k[i].time;
  // Keys of 10 at 1 s and 30 at 3 s, sampled at 1.5 s, give f = 0.25 and a value of 15. Rotations
  // are blended linearly here too, so keys of 0 and 270 turn through 135, not the short way.
  const float f = span > 0 ? (time - k[i].time) / span : 1;
  for (int v = 0; v < 4; ++v) out[v] = k[i].values[v] + (k[i + 1].values[v] - k[i].values[v]) * f;
}

float Mix(float from, float to, float alpha) { return from + (to - from) * alpha; }

// Angles blend the short way round.
float MixAngle(float from, float to, float alpha) {
  // fmod leaves d between -360 and 360, so one correction is enough. From 350 to 10, d is -340 and
  // becomes 20; the result at alpha 1 is 370, as angles are not wrapped back.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return from + d * alpha;
}

}  // namespace

void TrackEntry::Reset() {
  animation = nullptr;
  data.reset();
  loop = false;
  delay = trackTime = mixDuration = mixTime = 0;
  timeScale = 1;
  mixingFrom.reset();
  next.reset();
  Start = End = Dispose = Complete = {};
  Event = {};
  // Below any key time, so the first Apply also fires events keyed at 0.
  lastTime = -1;
  started = false;
}

AnimationStateData::AnimationStateData(Ref<SkeletonData> data) : data_(std::move(data)) {
  if (!data_) throw ArgumentNullException("skeletonData");
}

float AnimationStateData::GetMix(const SkeletonAnimation* from, const SkeletonAnimation* to) const {
  // A null side is an empty animation, which has no name to look up. The pair is ordered: A to B
  // and B to A are separate entries.
  if (from && to) {
    auto it = mixes_.find({from->name, to->name});
    if (it != mixes_.end()) return it->second;
  }
  return defaultMix;
}

AnimationState::AnimationState(Ref<AnimationStateData> data) : data_(std::move(data)) {
  if (!data_) throw ArgumentNullException("data");
}

Ref<TrackEntry> AnimationState::NewEntry(int track, const SkeletonAnimation* animation, bool loop) {
  Ref<TrackEntry> e(new TrackEntry());
  e->trackIndex = track;
  e->animation = animation;
  e->data = data_->SkeletonDataOf();
  e->loop = loop;
  return e;
}

// Queues the notices of an entry that leaves without a mix, End before Dispose. Nothing is sent
// until Drain.
void AnimationState::EndEntry(const Ref<TrackEntry>& entry) {
  if (!entry) return;
  queue_.push_back({Notice::End, entry, {}});
  queue_.push_back({Notice::Dispose, entry, {}});
}

// Puts entry on the track and decides what happens to the one it replaces. The entry's mixDuration
// must be set beforehand, since it chooses between a mix and a cut. Callers must drain afterwards.
void AnimationState::SetCurrent(int track, Ref<TrackEntry> entry) {
  if (track < 0) throw ArgumentOutOfRangeException("trackIndex");
  if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(static_cast<size_t>(track) + 1);
  // This reference stays valid because handlers, which could resize tracks_, do not run before
  // Drain.
  Ref<TrackEntry>& slot = tracks_[static_cast<size_t>(track)];
  if (slot) {
    // Queued entries go; one that has played is mixed out, one that has not is dropped.
    for (Ref<TrackEntry> n = slot->next; n; n = n->next) queue_.push_back({Notice::Dispose, n, {}});
    slot->next.reset();
    if (slot->started && entry->mixDuration > 0) {
      if (slot->mixingFrom) EndEntry(slot->mixingFrom);
      // Cuts the older mix short so that mixingFrom never grows into a chain: a track blends two
      // entries at most.
      slot->mixingFrom.reset();
      entry->mixingFrom = slot;
      // Only End for now: Update queues the Dispose when the mix is over.
      queue_.push_back({Notice::End, slot, {}});
    } else {
      EndEntry(slot);
    }
  }
  slot = entry;
  entry->started = true;
  queue_.push_back({Notice::Start, entry, {}});
}

Ref<TrackEntry> AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
  // A state without data finds nothing and so reports an unknown name.
  const SkeletonAnimation* a = data_ ? data_->SkeletonDataOf()->FindAnimation(name) : nullptr;
  if (!a) throw ArgumentException("Animation not found: " + name);
  return SetAnimation(track, a, loop);
}

Ref<TrackEntry> AnimationState::SetAnimation(int track, const SkeletonAnimation* animation,
                                             bool loop) {
  if (!animation) throw ArgumentNullException("animation");
  // Its keys index this skeleton's bones and slots: another skeleton's animation is refused.
  const SkeletonData* own = data_ ? data_->SkeletonDataOf().get() : nullptr;
  // Compared by address, so an animation of the same name from other data is refused too.
  if (!own || std::none_of(own->animations.begin(), own->animations.end(),
                           [&](const Ref<SkeletonAnimation>& a) { return a.get() == animation; }))
    throw ArgumentException("the animation " + animation->name + " is not of this skeleton");
  Ref<TrackEntry> e = NewEntry(track, animation, loop);
  const Ref<TrackEntry> current = GetCurrent(track);
  // An empty track has nothing to mix from. If the current entry is an empty animation, GetMix
  // gets null and answers with the default.
  e->mixDuration = current ? data_->GetMix(current->animation, animation) : 0;
  SetCurrent(track, e);
  // Outside a handler, Start is sent here, before the caller holds the entry; inside one, the
  // Drain already running sends it later.
  Drain();
  return e;
}

Ref<TrackEntry> AnimationState::SetEmptyAnimation(int track, float mixDuration) {
  Ref<TrackEntry> e = NewEntry(track, nullptr, false);
  // A negative duration counts as 0, which ends the old entry at once.
  e->mixDuration = std::max(0.0f, mixDuration);
  SetCurrent(track, e);
  Drain();
  return e;
}

Ref<TrackEntry> AnimationState::GetCurrent(int track) const {
  // A track that was never used gives an empty reference instead of throwing; ClearTrack relies on
  // this as its range check.
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return {};
  return tracks_[static_cast<size_t>(track)];
}

void AnimationState::ClearTrack(int track) {
  Ref<TrackEntry> e = GetCurrent(track);
  if (!e) return;
  // Emptied before Drain, so an animation that a handler sets on this track is not wiped by this
  // call.
  tracks_[static_cast<size_t>(track)].reset();
  for (Ref<TrackEntry> n = e->next; n; n = n->next) queue_.push_back({Notice::Dispose, n, {}});
  if (e->mixingFrom) EndEntry(e->mixingFrom);
  EndEntry(e);
  Drain();
}

void AnimationState::ClearTracks() {
  // The size is read again on each pass, because handlers run inside ClearTrack and may add
  // tracks.
  for (int t = 0; t < static_cast<int>(tracks_.size()); ++t) ClearTrack(t);
  tracks_.clear();
}

void AnimationState::Update(float delta) {
  delta *= timeScale;
  for (size_t t = 0; t < tracks_.size(); ++t) {
    Ref<TrackEntry> e = tracks_[t];
    if (!e) continue;
    float step = delta * e->timeScale;
    if (e->delay > 0) {
      e->delay -= step;
      if (e->delay > 0) continue;
      // Time left over after the delay goes to playback: a delay of 0.1 and a step of 0.25 start
      // the entry at 0.15.
      step = -e->delay;
      e->delay = 0;
    }
    e->trackTime += step;
    if (e->mixingFrom) {
      // The mix runs on the state's time, without the entry's own timeScale, so a slowed entry
      // still mixes in over mixDuration.
      e->mixTime += delta;
      if (e->mixTime >= e->mixDuration) {
        queue_.push_back({Notice::Dispose, e->mixingFrom, {}});
        e->mixingFrom.reset();
      } else {
        e->mixingFrom->trackTime += delta * e->mixingFrom->timeScale;
      }
    }
    // The next entry takes over once its delay has run out.
    if (Ref<TrackEntry> n = e->next; n) {
      // The wait is counted in the current entry's scaled time. With 0.05 left and a step of 0.2,
      // the next entry starts at 0.15, so no time is lost at the change.
      n->delay -= step;
      if (n->delay <= 0) {
        const float over = -n->delay;
        n->delay = 0;
        // Must be unlinked before SetCurrent, which would otherwise queue a Dispose for the very
        // entry taking over.
        e->next.reset();
        n->next.reset();
        SetCurrent(static_cast<int>(t), n);
        n->trackTime = over;
      }
    }
  }
  Drain();
}

// Queues the events and completion passed since the last call, then blends the entry's pose into
// the skeleton: alpha 0 keeps the present value, 1 replaces it.
void AnimationState::ApplyEntry(TrackEntry& e, Skeleton& skeleton, float alpha, bool notices) {
  const SkeletonAnimation* a = e.animation;
  const float duration = a ? a->duration : 0;
  float time = e.trackTime;
  // For a duration of 2 and a trackTime of 5, a looping entry is at 1 and a single run stays at 2.
  if (e.loop && duration > 0)
    time = std::fmod(time, duration);
  else
    time = std::min(time, duration);
  const float last = e.lastTime;
  if (notices && a) {
    // Completes: each loop passed, or the end reached once.
    const bool wrapped = e.loop && duration > 0 && last >= 0 && time < last;
    // lastTime rests at duration afterwards, which keeps this from firing again. An animation of
    // length 0 completes on its first call, since -1 is below 0.
    const bool reachedEnd = !e.loop && last < duration && e.trackTime >= duration;
    for (const Timeline& tl : a->timelines) {
      if (tl.kind != Timeline::Kind::Event) continue;
      for (const Key& k : tl.keys) {
        // The range excludes last and includes time, so a key fires once per pass. With a duration
        // of 2, last at 1.8 and time at 0.1, keys after 1.8 or up to 0.1 fire.
        const bool inRange =
            wrapped ? (k.time > last || k.time <= time)
                    : (k.time > last && k.time <= time) || (last < 0 && k.time <= time);
        if (!inRange) continue;
        Ref<SkeletonEvent> ev(new SkeletonEvent());
        ev->name = k.name;
        ev->time = k.time;
        // ReadKeys stores an event's integer in values[0] and its float in values[1].
        ev->intValue = static_cast<int32_t>(k.values[0]);
        ev->floatValue = k.values[1];
        ev->stringValue = k.text;
        queue_.push_back({Notice::Event, Ref<TrackEntry>(&e), ev});
      }
    }
    // Queued after the events, so handlers hear the keys of the last stretch before Complete.
    if (wrapped || reachedEnd) queue_.push_back({Notice::Complete, Ref<TrackEntry>(&e), {}});
  }
  e.lastTime = time;
  const SkeletonData& data = *skeleton.Data();
  float v[4];
  if (!a) {  // an empty animation: toward the setup pose
    for (size_t b = 0; b < skeleton.bones.size(); ++b) {
      const BoneData& s = data.bones[b];
      Bone& bone = skeleton.bones[b];
      bone.rotation = MixAngle(bone.rotation, s.rotation, alpha);
      bone.x = Mix(bone.x, s.x, alpha), bone.y = Mix(bone.y, s.y, alpha);
      bone.scaleX = Mix(bone.scaleX, s.scaleX, alpha),
      bone.scaleY = Mix(bone.scaleY, s.scaleY, alpha);
    }
    return;
  }
  for (const Timeline& tl : a->timelines) {
    if (tl.kind == Timeline::Kind::Event || tl.keys.empty()) continue;
    if (tl.kind == Timeline::Kind::Attachment) {
      // Attachments cannot be blended, so the new one takes over halfway through the mix.
      if (alpha < 0.5f) continue;
      size_t i = 0;
      // Before its first key an attachment timeline leaves the slot alone, whereas Sample holds
      // the first key's value.
      if (time < tl.keys.front().time) continue;
      while (i + 1 < tl.keys.size() && tl.keys[i + 1].time <= time) ++i;
      // An empty name hides the slot, as does a name found in neither the skin nor the default
      // one.
      skeleton.slots[static_cast<size_t>(tl.target)].attachment =
          tl.keys[i].name.empty()
              ? nullptr
              : data.FindAttachment(skeleton.Skin(), tl.target, tl.keys[i].name);
      continue;
    }
    Sample(tl, time, v);
    if (tl.kind == Timeline::Kind::SlotColor) {
      // Colour keys are absolute values, not offsets from the setup colour.
      Color& c = skeleton.slots[static_cast<size_t>(tl.target)].color;
      c = {Mix(c.r, v[0], alpha), Mix(c.g, v[1], alpha), Mix(c.b, v[2], alpha),
           Mix(c.a, v[3], alpha)};
      continue;
    }
    const BoneData& s = data.bones[static_cast<size_t>(tl.target)];
    Bone& bone = skeleton.bones[static_cast<size_t>(tl.target)];
    // Keys are offsets from the setup pose (scales multiply it).
    switch (tl.kind) {
      case Timeline::Kind::Rotate:
        // With a setup rotation of 30 and a key of 15 the target is 45; a bone now at 25 reaches
        // 35 at alpha 0.5.
        bone.rotation = MixAngle(bone.rotation, s.rotation + v[0], alpha);
        break;
      case Timeline::Kind::Translate:
        bone.x = Mix(bone.x, s.x + v[0], alpha);
        bone.y = Mix(bone.y, s.y + v[1], alpha);
        break;
      case Timeline::Kind::Scale:
        // A setup scale of 2 and a key of 1.5 aim at 3, and a key of 1 keeps the setup scale.
        bone.scaleX = Mix(bone.scaleX, s.scaleX * v[0], alpha);
        bone.scaleY = Mix(bone.scaleY, s.scaleY * v[1], alpha);
        break;
      default:
        break;
    }
  }
}

// What the old animation keys and the new one does not goes back toward the setup pose as the
// mix goes on.
void AnimationState::MixOut(const TrackEntry& from, const TrackEntry& to, Skeleton& skeleton,
                            float alpha) {
  if (!from.animation) return;
  const SkeletonData& data = *skeleton.Data();
  // Matches both kind and target: if the old animation rotates and moves a bone and the new one
  // only rotates it, just the movement is mixed out here. An empty animation keys nothing, so
  // everything goes back.
  const auto keyedByNew = [&](const Timeline& t) {
    if (!to.animation) return false;
    for (const Timeline& o : to.animation->timelines)
      if (o.kind == t.kind && o.target == t.target) return true;
    return false;
  };
  for (const Timeline& t : from.animation->timelines) {
    if (keyedByNew(t)) continue;
    const size_t i = static_cast<size_t>(t.target);
    switch (t.kind) {
      case Timeline::Kind::Rotate:
        skeleton.bones[i].rotation =
            MixAngle(skeleton.bones[i].rotation, data.bones[i].rotation, alpha);
        break;
      case Timeline::Kind::Translate:
        // At alpha 0.25, an x of 8 over a setup x of 0 becomes 6. Apply writes the old animation's
        // value in full before each call, so the steps do not add up from frame to frame.
        skeleton.bones[i].x = Mix(skeleton.bones[i].x, data.bones[i].x, alpha);
        skeleton.bones[i].y = Mix(skeleton.bones[i].y, data.bones[i].y, alpha);
        break;
      case Timeline::Kind::Scale:
        skeleton.bones[i].scaleX = Mix(skeleton.bones[i].scaleX, data.bones[i].scaleX, alpha);
        skeleton.bones[i].scaleY = Mix(skeleton.bones[i].scaleY, data.bones[i].scaleY, alpha);
        break;
      case Timeline::Kind::SlotColor: {
        Color& c = skeleton.slots[i].color;
        const Color& s = data.slots[i].color;
        c = {Mix(c.r, s.r, alpha), Mix(c.g, s.g, alpha), Mix(c.b, s.b, alpha),
             Mix(c.a, s.a, alpha)};
        break;
      }
      // Attachments stay as they are, and events have no pose to restore.
      default:
        break;
    }
  }
}

// Timeline targets index the skeleton's bones and slots directly, so it must be built on the same
// data as the animations. Only local values change; world transforms need UpdateWorldTransform
// afterwards.
bool AnimationState::Apply(Skeleton& skeleton) {
  if (!skeleton.Data()) throw ArgumentException("the skeleton has no data");
  bool applied = false;
  for (size_t t = 0; t < tracks_.size(); ++t) {
    Ref<TrackEntry> e = tracks_[t];
    if (!e || e->delay > 0) continue;
    float alpha = 1;
    if (e->mixingFrom) {
      // The order matters: the old pose in full, then its unshared parts toward setup, then the
      // new pose by alpha over both.
      ApplyEntry(*e->mixingFrom, skeleton, 1, true);
      alpha = e->mixDuration > 0 ? std::min(1.0f, e->mixTime / e->mixDuration) : 1;
      MixOut(*e->mixingFrom, *e, skeleton, alpha);
    }
    ApplyEntry(*e, skeleton, alpha, true);
    applied = true;
  }
  Drain();
  return applied;
}

void AnimationState::Drain() {
  if (draining_) return;  // a handler's own changes join the queue being sent
  draining_ = true;
  // A handler may release the last outside reference to this state.
  Ref<AnimationState> keep(this);
  for (size_t i = 0; i < queue_.size(); ++i) {
    // Copied, and looped by index, because a handler can append to queue_ and move its elements.
    const Queued q = queue_[i];
    TrackEntry* e = q.entry.get();
    const auto send = [&](const TrackEntryDelegate& mine, const TrackEntryDelegate& all) {
      try {
        // Copies: a handler may replace the handlers it is called from.
        const TrackEntryDelegate first = mine, second = all;
        // The entry's own handler goes first. If it throws, the state's handler is skipped for
        // this notice, but the queue goes on.
        if (first) first(e);
        if (second) second(e);
      } catch (const std::exception& ex) {
        Log::Exception(ex);
      }
    };
    switch (q.notice) {
      case Notice::Start:
        send(e->Start, Start);
        break;
      case Notice::End:
        send(e->End, End);
        break;
      case Notice::Dispose:
        send(e->Dispose, Dispose);
        break;
      case Notice::Complete:
        send(e->Complete, Complete);
        break;
      case Notice::Event:
        try {
          const TrackEntryEventDelegate first = e->Event, second = Event;
          if (first) first(e, q.event.get());
          if (second) second(e, q.event.get());
        } catch (const std::exception& ex) {
          Log::Exception(ex);
        }
        break;
    }
  }
  // Cleared before the flag drops, so the next Drain starts on an empty queue.
  queue_.clear();
  draining_ = false;
}

std::string AnimationState::ToString() const {
  std::string out;
  for (const Ref<TrackEntry>& e : tracks_) {
    if (!e) continue;
    if (!out.empty()) out += ", ";
    out += e->ToString();
  }
  return out.empty() ? "<none>" : out;
}

}  // namespace KestoEngine
