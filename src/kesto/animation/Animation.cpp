/*
 * Plays named clips by advancing a list of clip states and writing their weighted poses to the
 * bones. Play, CrossFade and Stop change state fields without touching the bones; the next Step
 * moves times and fades, calls Sample, then turns off clips that have run out. The states are
 * gathered from the model on first need. Enabled components share one list, which steps them in
 * the animate phase.
 */
#include "kesto/animation/Animation.h"

#include <algorithm>

#include "kesto/base/Time.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "kesto/scene/frame/PhaseList.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(TrackedReference)
KESTO_DEFINE_TYPE(ClipState)
KESTO_DEFINE_TYPE(Animation)

namespace {

PhaseList<Animation>& Enabled() {
  static PhaseList<Animation> list(FramePhase::Animate, 20,
                                   [] { Animation::StepAll(Time::DeltaTime()); });
  return list;
}

}  // namespace

void Animation::Describe(Fields<Animation>& fields) {
  fields.Add("model", &Animation::model, "a model whose every animation becomes a playable clip")
      .Add("clip", &Animation::clip, "the default clip, played on start when playAutomatically")
      .Add("playAutomatically", &Animation::playAutomatically,
           "plays the default clip when the component starts")
      .Add("wrapMode", &Animation::wrapMode,
           "how clips wrap past their end; Default uses each clip's own");
}

void Animation::Gather() {
  if (gathered_) return;
  // Set before the loop because AddClip calls Gather again. It also means the model is read once:
  // one assigned after the first call adds no clips.
  gathered_ = true;
  if (!Alive(model.get())) return;
  for (const Ref<AnimationClip>& c : AnimationClip::FromModel(*model)) AddClip(c, c->GetName());
}

const std::vector<Ref<ClipState>>& Animation::States() {
  Gather();
  return states_;
}

void Animation::AddClip(Ref<AnimationClip> c, std::string name) {
  // The model's clips go in first, so a clip added by code under the same name replaces the
  // model's and is not overwritten later.
  Gather();
  for (Ref<ClipState>& s : states_)
    if (s->GetName() == name) {
      // Swaps the clip alone; the state's time, weight, speed and enabled flag carry on.
      s->clip = std::move(c);
      return;
    }
  Ref<ClipState> s = MakeRef<ClipState>();
  s->SetName(std::move(name));
  s->clip = std::move(c);
  states_.push_back(std::move(s));
}

ClipState* Animation::GetState(std::string_view name) {
  for (const Ref<ClipState>& s : States())
    if (s->GetName() == name) return s.get();
  return nullptr;
}

// The state's own mode wins, then the component's, then the clip's. A state without a clip falls
// back to Once.
AnimationWrapMode Animation::ModeOf(const ClipState& s) const {
  if (s.wrapMode != AnimationWrapMode::Default) return s.wrapMode;
  if (wrapMode != AnimationWrapMode::Default) return wrapMode;
  return s.clip ? s.clip->wrapMode : AnimationWrapMode::Once;
}

bool Animation::Play(PlayMode mode) { return Play(clip, mode); }

bool Animation::Play(std::string_view name, PlayMode mode) {
  // GetState gathers the clips, so the loop below can read states_ directly.
  ClipState* target = GetState(name);
  if (!target) return false;
  for (const Ref<ClipState>& s : states_)
    if (s.get() != target && (mode == PlayMode::StopAll || s->layer == target->layer)) {
      s->enabled = false;
      s->weight = 0;
      s->time = 0;
    }
  // The target's time is left alone, so a clip already playing goes on from where it is. Clearing
  // the fade target keeps an unfinished fade from pulling the weight away from 1.
  target->enabled = true;
  target->weight = 1;
  target->fadeTarget_ = -1;
  return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
  ClipState* target = GetState(name);
  if (!target) return;
  // A zero or negative length switches at once, which also keeps it out of the divisions below.
  if (fadeLength <= 0) {
    Play(name, mode);
    return;
  }
  for (const Ref<ClipState>& s : states_) {
    if (s.get() == target || !s->enabled) continue;
    if (mode == PlayMode::StopAll || s->layer == target->layer) {
      s->fadeTarget_ = 0;
      // The speed is scaled to the current weight, so a clip at 0.5 faded over 0.25 seconds loses
      // 2 a second and reaches 0 on time.
      s->fadeSpeed_ = std::max(s->weight, 1e-3f) / fadeLength;
    }
  }
  // A target that is still playing keeps its time and weight, so fading back to it does not jump.
  // From weight 0.4 with a length of 0.5 it gains 2 a second and is full after 0.3 seconds.
  if (!target->enabled) {
    target->enabled = true;
    target->time = 0;
    target->weight = 0;
  }
  target->fadeTarget_ = 1;
  target->fadeSpeed_ = 1 / fadeLength;
}

void Animation::Stop() {
  for (const Ref<ClipState>& s : States()) {
    s->enabled = false;
    s->time = 0;
    s->weight = 0;
  }
}

void Animation::Stop(std::string_view name) {
  if (ClipState* s = GetState(name)) {
    s->enabled = false;
    s->time = 0;
    s->weight = 0;
  }
}

// Does not gather: before that there are no states, and the answer is false.
bool Animation::IsPlaying() const {
  for (const Ref<ClipState>& s : states_)
    if (s->enabled) return true;
  return false;
}

bool Animation::IsPlaying(std::string_view name) const {
  for (const Ref<ClipState>& s : states_)
    if (s->GetName() == name) return s->enabled;
  return false;
}

void Animation::Sample() {
  if (!OwnerOrNull()) return;
  // The rig is kept between samples, so transforms added below the object later are not seen until
  // OnEnable asks for a rebuild.
  if (!skeletonBuilt_) {
    skeleton_.Build(GetTransform());
    skeletonBuilt_ = true;
  }
  pose_.Reset(skeleton_.Size());
  for (const Ref<ClipState>& s : states_)
    if (s->enabled && s->clip && s->weight > 0)
      pose_.Add(skeleton_, *s->clip, s->clip->WrapTime(s->time, ModeOf(*s)), s->weight);
  pose_.Apply(skeleton_);
}

void Animation::Step(float dt) {
  Gather();
  for (const Ref<ClipState>& s : states_) {
    if (!s->enabled) continue;
    s->time += dt * s->speed;
    if (s->fadeTarget_ >= 0) {
      const float step = s->fadeSpeed_ * dt;
      // The min and max stop the weight exactly on the target, which is what lets the equality
      // test below end the fade.
      s->weight = s->weight < s->fadeTarget_ ? std::min(s->weight + step, s->fadeTarget_)
                                             : std::max(s->weight - step, s->fadeTarget_);
      if (s->weight == s->fadeTarget_) {
        if (s->fadeTarget_ == 0) s->enabled = false;
        s->fadeTarget_ = -1;
      }
    }
  }
  // Sampled before finished clips are turned off, so a clip that ends in this step still writes
  // its last pose.
  Sample();
  // A clip that plays once ends at its length, rewound.
  for (const Ref<ClipState>& s : states_)
    if (s->enabled && ModeOf(*s) == AnimationWrapMode::Once && s->time >= s->Length()) {
      s->enabled = false;
      s->time = 0;
    }
}

void Animation::StepAll(float deltaTime) {
  Enabled().ForEachLive([deltaTime](Animation* a) { a->Step(deltaTime); });
}

void Animation::OnEnable() {
  Enabled().Join(this, slot_);
  skeletonBuilt_ = false;
  if (playAutomatically && !clip.empty()) Play();
}

void Animation::OnDisable() {
  Enabled().Leave(this, slot_);
  // Rewinds the states as well, so automatic play after enabling again starts from time 0.
  Stop();
}

}  // namespace KestoEngine
