/*
 * Swaps live actors into a timeline, plays it and watches for its end. AddActor and SetTrackMute
 * change the timeline before Play rebuilds its graph. OnUpdate then compares the director's state
 * with lasIsPlaying, and a change from playing to not playing leads through OnPlayEnd to Clear and
 * the end callback. Skip takes that same path at once, while Stop clears up without calling back.
 * Two smaller components chain one director to the next and swap the global fog settings while
 * enabled.
 */
#include "world/cutscene/CGController.h"

#include <cmath>

#include "core/TransformExtensions.h"
#include "kesto/animation/Animator.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "world/cameras/CameraFadeInAndOut.h"
#include "world/looks/ActorRender.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(CGController)
KESTO_DEFINE_TYPE(CGNext)
KESTO_DEFINE_TYPE(CGCameraFog)

void CGController::Describe(Fields<CGController>& fields) {
  fields
      .Add("skinBtn", &CGController::skinBtn,
           "a button that skips the cut-scene; none: no skipping")
      .Add("operaBtns", &CGController::operaBtns,
           "the option buttons; the index is the option number")
      .Add("roleEffcts", &CGController::roleEffcts,
           "effect attachments moved onto the same-named bones of the live actors")
      .Add("needFadeOut", &CGController::needFadeOut,
           "starts the fade camera's fade before the end");
}

void CGController::OnCreate() {
  director_ = GetSceneObject()->GetComponentInChildren<PlayableDirector>(true);
  if (Button* b = skinBtn.TryGet()) {
    // The listener holds a handle and not a bare pointer, so a click after the controller is gone
    // does nothing.
    Handle<CGController> self(this);
    b->onClick.AddListener(AuthoredEvent::Listener([self] {
      if (CGController* c = self.TryGet()) c->Skip();
    }));
  }
}

bool CGController::Playing() const {
  PlayableDirector* d = director_.TryGet();
  return d && d->State() == PlayState::Playing;
}

// The first output with the given name decides: if it is not an animation track the result is
// false, and later outputs of that name are not tried. True means the actor is bound and listed
// for Clear.
bool CGController::AddActor(SceneObject* new_actor, const std::string& track_name) {
  PlayableDirector* d = director_.TryGet();
  if (!Alive(new_actor) || !d || !Alive(d->playableAsset.get())) return false;
  if (!new_actor->GetComponent<Animator>()) new_actor->AddComponent<Animator>();
  for (const PlayableBinding& b : d->playableAsset->Outputs()) {
    if (b.streamName != track_name) continue;
    // Only an animation track takes an actor.
    TrackAsset* track = b.sourceObject;
    if (!track || track->kind != TimelineTrackKind::Animation) return false;
    Object* bound = d->GetGenericBinding(track);
    // The placeholder hands its attachment to the actor, unless the actor has one of its own, and
    // is then hidden. Binding an actor to a track it already holds skips the swap, as it would be
    // its own placeholder.
    if (auto* old = dynamic_cast<SceneObject*>(bound); Alive(old) && old != new_actor) {
      auto* oldAttach = old->GetComponent<AttachTransform>();
      if (Alive(oldAttach) && !new_actor->GetComponent<AttachTransform>()) {
        auto* copy = new_actor->AddComponent<AttachTransform>();
        copy->target = oldAttach->target;
        copy->offset = oldAttach->offset;
        copy->rotation = oldAttach->rotation;
      }
      old->SetActive(false);
      new_actor->SetActive(true);
    }
    d->SetGenericBinding(track, new_actor);
    ChangeAttachTranform(new_actor->GetTransform());
    newActorList.emplace_back(new_actor);
    return true;
  }
  return false;
}

// Each effect attachment looks in the new actor for a transform named like its present target and
// moves there; without a match it keeps its target. Several actors can thus be added in turn, each
// taking the attachments that fit it. Where two have a bone of the same name, the one added last
// gets the effect.
void CGController::ChangeAttachTranform(Transform* actor) {
  for (Handle<AttachTransform>& h : roleEffcts) {
    AttachTransform* a = h.TryGet();
    Transform* target = a ? a->target.TryGet() : nullptr;
    if (!target) continue;
    if (Transform* found =
            TransformExtensions::FindByName(actor, target->GetSceneObject()->GetName()))
      a->target = found;
  }
}

namespace {
// Goes down through the child tracks too, so a track nested in a group is found by its name.
void Collect(TrackAsset* track, const std::string& name, std::vector<TrackAsset*>& out) {
  if (track->GetName() == name) out.push_back(track);
  for (const Ref<TrackAsset>& c : track->childTracks) Collect(c.get(), name, out);
}
}  // namespace

void CGController::SetTrackMute(const std::string& track_name, bool is_mute) {
  PlayableDirector* d = director_.TryGet();
  if (!d || !Alive(d->playableAsset.get())) return;
  std::vector<TrackAsset*> found;
  for (const PlayableBinding& b : d->playableAsset->Outputs())
    if (b.sourceObject) Collect(b.sourceObject, track_name, found);
  // A track may be listed twice, as an output and as another output's child; setting the same
  // value again changes nothing.
  for (TrackAsset* t : found) t->muted = is_mute;
}

void CGController::SetPlayEndCallback(Action end_callback) {
  endCallback = std::move(end_callback);
}

// A negative index throws, while one past the last button, or a button that is gone, is passed
// over silently. Each call adds another listener and leaves earlier ones in place.
void CGController::SetOperaBtnCallback(int32_t btn_index, ActionOf<int32_t> callback) {
  if (btn_index < 0)
    throw ArgumentOutOfRangeException("btn_index " + std::to_string(btn_index) + " is negative");
  if (static_cast<size_t>(btn_index) >= operaBtns.size()) return;
  Button* b = operaBtns[static_cast<size_t>(btn_index)].TryGet();
  if (!b) return;
  b->onClick.AddListener(AuthoredEvent::Listener([callback, btn_index] { callback(btn_index); }));
}

void CGController::Play() {
  PlayableDirector* d = director_.TryGet();
  if (!d) return;
  // The rebuild comes after any changes to bindings and mutes and before the start. lasIsPlaying
  // is not set here: OnUpdate does so once it sees the director playing.
  d->RebuildGraph();
  d->Play();
  SetHdModel();
}

void CGController::SetHdModel() {
  std::vector<Component*> renders;
  GetSceneObject()->GetComponentsInChildren(TypeOf<ActorRender>(), true, renders);
  for (Component* c : renders) static_cast<ActorRender*>(c)->SetIsHdTexture(true);
}

void CGController::OnPlayEnd() {
  Clear();
  // Forgotten before it runs: a callback set from inside it waits for the next end.
  Action callback = std::move(endCallback);
  endCallback = {};
  if (callback) callback();
}

void CGController::Skip() {
  // Once the director has stopped, a further click ends here, so the end is not handled twice.
  if (!Playing()) return;
  director_->Stop();
  // This end is seen here: the next frame's tracking must not see it again.
  lasIsPlaying = false;
  OnPlayEnd();
}

void CGController::Stop() {
  PlayableDirector* d = director_.TryGet();
  if (!d) return;
  d->Stop();
  Clear();
  // lasIsPlaying may still be true, in which case the next OnUpdate runs OnPlayEnd; with the
  // callback dropped, that only clears again.
  endCallback = {};
}

void CGController::Clear() {
  // Copy: restoring an actor may reach a script that adds actors.
  const std::vector<Handle<SceneObject>> list = std::move(newActorList);
  newActorList.clear();
  for (const Handle<SceneObject>& h : list) {
    SceneObject* actor = h.TryGet();
    if (!actor) continue;
    actor->SetActive(true);
    // Removed at once, so that its late update cannot pull the actor back to the target.
    if (auto* a = actor->GetComponent<AttachTransform>()) DestroyImmediate(a);
    operaBtns.clear();
  }
}

void CGController::OnUpdate() {
  PlayableDirector* d = director_.TryGet();
  if (!d) return;
  const bool playing = d->State() == PlayState::Playing;
  // Any state other than playing counts as the end.
  if (lasIsPlaying && !playing) {
    lasIsPlaying = false;
    OnPlayEnd();
    // The callback may have destroyed the director, so the handle is tested before d is used
    // again.
    if (!director_) return;
  }
  // The state is read afresh because the callback may have started the timeline again; that run is
  // then tracked from this frame.
  if (!lasIsPlaying && d->State() == PlayState::Playing) lasIsPlaying = true;
  if (needFadeOut) {
    CameraFadeInAndOut* fade = CameraFadeInAndOut::GetInstance();
    // With a duration of 60 and a fade time of 1.5, the fade starts once the time reaches 58.5.
    // Clearing the flag makes it start once.
    if (fade && d->Duration() - d->time <= static_cast<double>(fade->time)) {
      needFadeOut = false;
      fade->TriggerFade();
    }
  }
}

void CGNext::Describe(Fields<CGNext>& fields) {
  fields.Add("current", &CGNext::current, "the timeline playing now")
      .Add("next", &CGNext::next, "the timeline started when the current one reaches its end");
}

void CGNext::OnUpdate() {
  PlayableDirector* c = current.TryGet();
  PlayableDirector* n = next.TryGet();
  if (!c || !n || c->State() != PlayState::Playing) return;
  // The times are floating point, so they are compared within a small margin. Stopping the current
  // director makes the state test above fail in the next frame, so the next one is started once.
  if (std::fabs(c->time - c->Duration()) < 0.0001) {
    c->Stop();
    n->Play();
    Log::Info("Play: {}", n->GetSceneObject()->GetName());
  }
}

void CGCameraFog::Describe(Fields<CGCameraFog>& fields) {
  fields.Add("color", &CGCameraFog::color, "fog colour during the cut-scene")
      .Add("mode", &CGCameraFog::mode, "fog mode during the cut-scene")
      .Add("start", &CGCameraFog::start, "distance linear fog starts at")
      .Add("end", &CGCameraFog::end, "distance linear fog is full at");
}

// The present fog is saved before it is replaced, and OnDisable writes it back. If two of these
// overlap, the one enabled last has to be disabled first, since what it saved is the other's fog.
void CGCameraFog::OnEnable() {
  RenderSettings& r = RenderSettings::Current();
  oldColor = r.fogColor;
  oldFogMode = r.fogMode;
  oldStart = r.fogStartDistance;
  oldEnd = r.fogEndDistance;
  r.fogColor = color;
  r.fogMode = mode;
  r.fogStartDistance = start;
  r.fogEndDistance = end;
}

void CGCameraFog::OnDisable() {
  RenderSettings& r = RenderSettings::Current();
  r.fogColor = oldColor;
  r.fogMode = oldFogMode;
  r.fogStartDistance = oldStart;
  r.fogEndDistance = oldEnd;
}

}  // namespace Corvath
