// Timelines: a data asset of named tracks, each with clips on a time line, and the director
// that plays one on the objects bound to its tracks. An animation track samples its clips onto
// the bound object's hierarchy (the clip's "" path moves the object itself); an activation track
// shows the bound object while one of its clips runs; a group track only holds child tracks.
// Mutes are read when the graph is built (Play builds it; RebuildGraph does so at once). At the
// end the director holds the last frame, loops, or stops, by its wrap mode.
//
//   {"kind": "data", "type": "TimelineAsset", "models": ["cg:hero.gltf"],
//    "tracks": [{"name": "Hero", "kind": "Animation", "clips": [{"start": 0, "duration": 2,
//                "clip": "run"}], "children": []}]}
#pragma once

#include <string>
#include <vector>

#include "kesto/animation/AnimationClip.h"
#include "kesto/assets/Content.h"
#include "kesto/gfx/mesh/GltfModel.h"
#include "kesto/scene/Component.h"

namespace KestoEngine {

enum class TimelineTrackKind : uint8_t { Animation = 0, Activation = 1, Group = 2 };
enum class DirectorWrapMode : uint8_t { Hold = 0, Loop = 1, None = 2 };
enum class PlayState : uint8_t { Paused = 0, Playing = 1 };

struct TimelineClipDef {
  static constexpr const char* kRecordName = "TimelineClip";
  float start = 0, duration = 1;  // seconds of timeline time
  std::string clip;               // an animation clip by name, for animation tracks
  float clipIn = 0;               // seconds into the clip at the start
  float speed = 1;
  static void Describe(Fields<TimelineClipDef>& fields);
};

struct TimelineTrackDef {
  static constexpr const char* kRecordName = "TimelineTrack";
  std::string name;
  TimelineTrackKind kind = TimelineTrackKind::Animation;
  bool muted = false;
  std::vector<TimelineClipDef> clips;
  std::vector<TimelineTrackDef> children;
  static void Describe(Fields<TimelineTrackDef>& fields);
};

// A track of a timeline asset at run time: its name is the track's, its mute flag is live.
class TrackAsset : public Object {
  KESTO_TYPE(TrackAsset, Object)

 public:
  TrackAsset() = default;
  TimelineTrackKind kind = TimelineTrackKind::Animation;
  bool muted = false;
  std::vector<TimelineClipDef> clips;
  std::vector<Ref<TrackAsset>> childTracks;
  TrackAsset* parent = nullptr;  // the group (or track) above it; null for a root track
  float End() const;
};

// One output of a timeline: a track that drives a bound object.
struct PlayableBinding {
  std::string streamName;  // the track's name
  TrackAsset* sourceObject;
};

class TimelineAsset : public DataAsset {
  KESTO_TYPE(TimelineAsset, DataAsset)

 public:
  TimelineAsset() = default;
  static void Describe(Fields<TimelineAsset>& fields);

  std::vector<Ref<GltfModel>> models;  // whose animations clips name
  std::vector<Ref<AnimationClip>> clips;
  std::vector<TimelineTrackDef> tracks;
  float fixedDuration = 0;  // seconds; 0: the end of the last clip

  const std::vector<Ref<TrackAsset>>& GetRootTracks();
  // Every track that drives a bound object, depth-first: groups are walked, not listed.
  std::vector<PlayableBinding> Outputs();
  double Duration();
  AnimationClip* ClipFor(std::string_view name) const;

 private:
  void Build();
  std::vector<Ref<TrackAsset>> roots_;
  bool built_ = false;
};

class PlayableDirector : public Behaviour {
  KESTO_TYPE(PlayableDirector, Behaviour)

 public:
  PlayableDirector() = default;
  static void Describe(Fields<PlayableDirector>& fields);

  struct Binding {
    static constexpr const char* kRecordName = "TimelineBinding";
    std::string track;  // the track's name
    Handle<SceneObject> target;
    static void Describe(Fields<Binding>& fields);
  };

  Ref<TimelineAsset> playableAsset;
  std::vector<Binding> bindings;  // authored: track name to object
  bool playOnAwake = false;
  DirectorWrapMode extrapolationMode = DirectorWrapMode::None;

  void Play();
  void Stop();
  void Pause();
  void Resume();
  // Takes the tracks and their mutes as they are now.
  void RebuildGraph();
  // Puts every bound object where the timeline says at the current time.
  void Evaluate();
  PlayState State() const noexcept { return state_; }
  double time = 0;  // seconds
  double Duration();

  Object* GetGenericBinding(TrackAsset* track) const;
  void SetGenericBinding(TrackAsset* track, Object* value);

  void Step(float dt);
  static void StepAll(float deltaTime);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Live {
    Ref<TrackAsset> track;
    bool muted;
  };
  struct Bound {
    Handle<SceneObject> object;
    BoneRig skeleton;
    Pose pose;
  };
  void EvaluateTrack(const Live& live);
  Bound* BoundOf(TrackAsset* track);
  std::vector<std::pair<Ref<TrackAsset>, Handle<Object>>> generic_;
  std::vector<Live> graph_;
  std::vector<std::pair<TrackAsset*, std::unique_ptr<Bound>>> bound_;
  bool graphBuilt_ = false;
  uint32_t graphRevision_ = 0;  // grows whenever graph_ is cleared or rebuilt
  PlayState state_ = PlayState::Paused;
  int32_t slot_ = -1;
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::TimelineTrackKind, {"Animation", 0}, {"Activation", 1}, {"Group", 2})
KESTO_ENUM_NAMES(KestoEngine::DirectorWrapMode, {"Hold", 0}, {"Loop", 1}, {"None", 2})
KESTO_ENUM_NAMES(KestoEngine::PlayState, {"Paused", 0}, {"Playing", 1})
