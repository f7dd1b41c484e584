// Animation clips: keyed positions, rotations and scales of the nodes under an animated root,
// each node named by its path from the root ("Hips/Spine"; "" is the root itself). Clips come
// from the animations of glTF models. A BoneRig is the set of transforms under one root with
// those paths, and a Pose accumulates weighted samples of clips for it and writes the blend.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/assets/Asset.h"
#include "kesto/base/maths/Vector.h"
#include "kesto/base/objects/Fields.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

class GltfModel;

// How a clip's time runs past its length.
enum class AnimationWrapMode : uint8_t {
  Default = 0,  // the clip's own, or the player's
  Once = 1,     // plays once and ends (clamped while it is held)
  Loop = 2,
  PingPong = 4,
  ClampForever = 8
};

// The engine's name hash of parameters, states and tags: 32-bit FNV-1a, as a signed integer.
int32_t StringToHash(std::string_view name);

struct BoneTrack {
  std::string path;
  std::vector<float> positionTimes, rotationTimes, scaleTimes;
  std::vector<Vector3> positions;
  std::vector<glm::quat> rotations;
  std::vector<Vector3> scales;
  bool step = false;  // values hold until the next key
};

// Where a track's last sample found its keys, one index a channel: the next sample of the same
// track, a frame later, looks there and at the following key before it searches.
struct KeyHint {
  uint32_t position = 0, rotation = 0, scale = 0;
};

class AnimationClip : public Asset {
  KESTO_TYPE(AnimationClip, Asset)

 public:
  AnimationClip() = default;

  float length = 0;  // seconds; the last key's time
  AnimationWrapMode wrapMode = AnimationWrapMode::Default;
  std::vector<BoneTrack> tracks;

  bool Empty() const noexcept { return tracks.empty(); }
  // Clip time for a play time under a wrap mode (Default counts as Loop when `loops`).
  float WrapTime(float time, AnimationWrapMode mode) const;

  // The track's values at a clip time; a channel without keys is left as it is. With
  // `sharedTimes` (the caller has found the rotation keys at the position keys' times) one key
  // search serves both. With a hint the search starts where the last one of this track ended,
  // and the hint takes the keys found.
  void Sample(const BoneTrack& track, float time, Vector3& position, glm::quat& rotation,
              Vector3& scale, bool sharedTimes = false, KeyHint* hint = nullptr) const;

  // The clips of a model's animations, paths from the model's instance root, in file order.
  // Made once a model and kept while something besides this cache holds the model.
  static const std::vector<Ref<AnimationClip>>& FromModel(const GltfModel& model);
  // A model's clip by name; null when it has none.
  static AnimationClip* FindInModel(const GltfModel& model, std::string_view name);
};

// The transforms under a root by path, depth-first, the root first with path "".
class BoneRig {
 public:
  void Build(Transform* root);
  int IndexOf(std::string_view path) const;
  size_t Size() const noexcept { return bones_.size(); }
  Transform* Bone(size_t i) const { return bones_[i].TryGet(); }
  const std::string& Path(size_t i) const { return paths_[i]; }
  // The last part of the bone's path: its object's name.
  std::string_view Name(size_t i) const;
  int Parent(size_t i) const { return parents_[i]; }
  Transform* Root() const { return bones_.empty() ? nullptr : bones_[0].TryGet(); }
  // Where one track of a clip lands: its bone index (-1 where the skeleton lacks its path), and
  // whether its rotation keys are at its position keys' times, and where its keys were found
  // last.
  struct TrackBinding {
    int bone = -1;
    bool sharedTimes = false;
    KeyHint keys;
  };
  // A clip's tracks as they land on this rig: one binding a track, in the clip's order, and the
  // track that keys each bone (-1 for none; false `oneTrackABone` when some bone has two).
  struct ClipBinding {
    std::vector<TrackBinding> tracks;
    std::vector<int> trackOf;
    bool oneTrackABone = true;
  };
  // Cached for as long as the clip lives; a new clip's binding may move the others'.
  ClipBinding& Binding(const AnimationClip& clip);
  // The index of the bone whose object holds this life token; -1 for none.
  int IndexOf(const LifeToken* token) const;
  // Grows with every Build of any rig: what is cached about one build names it.
  uint32_t Generation() const noexcept { return generation_; }

  // The bones' world matrices as a pose's write left them (Pose::Apply with recordWorlds),
  // worked out parent first from each bone's local values as its transform would work out its
  // own, so that a skinned mesh reads them instead of the transforms. Fills `current` (one
  // entry a bone) with whether bone i's recorded world still is its transform's: the root's
  // world is the one recorded, and neither bone i nor a bone above it has changed or moved in
  // the tree since (each transform's version is the one recorded). False when nothing holds.
  bool CurrentWorlds(std::vector<uint8_t>& current) const;

  // A flat rig keeps the bones' local poses itself, the objects of most bones being gone: poses
  // are read and written here, and UpdateFlat works out every bone's world matrix from the
  // root's transform and moves the bones that kept their objects.
  void Flatten();
  void Unflatten() { flat_ = false; }
  bool IsFlat() const noexcept { return flat_; }
  void GetLocal(size_t i, Vector3& p, glm::quat& r, Vector3& s) const;
  void SetLocal(size_t i, const Vector3& p, const glm::quat& r, const Vector3& s);
  void UpdateFlat();
  // A flat rig's world matrix of bone i, or the one recorded for it (see CurrentWorlds).
  const glm::mat4& World(size_t i) const { return world_[i]; }

 private:
  std::vector<Handle<Transform>> bones_;
  std::vector<std::string> paths_;
  std::vector<int> parents_;
  std::vector<std::pair<Ref<LifeToken>, ClipBinding>> bindings_;  // by the clip's life token
  uint32_t generation_ = 0;
  bool flat_ = false;
  std::vector<Vector3> position_, scale_;
  std::vector<glm::quat> rotation_;
  std::vector<glm::mat4> world_;
  // While not flat: whether bone i's world was recorded, and its transform's version then.
  struct Recorded {
    uint32_t version = 0;
    bool held = false;
  };
  std::vector<Recorded> recorded_;
  // The bones' transforms as their handles named them while Transform::LivesEnded() was
  // `liveAt_`: while the count stands, a walk reads these instead of each handle's life token.
  std::vector<Transform*> live_;
  uint64_t liveAt_ = 0;
  // That list while it holds; null once a transform's life has ended since it was made.
  Transform* const* LiveBones() const {
    return liveAt_ == Transform::LivesEnded() && live_.size() == bones_.size() ? live_.data()
                                                                               : nullptr;
  }
  // Starts a walk that records the bones' worlds: brings the list above up to date and returns
  // it, one entry a bone.
  Transform* const* StartRecording();
  void Record(size_t i, Transform& t, Transform* const* live);
  friend class Pose;
};

// Weighted samples of clips on one skeleton, blended and written to its transforms. Storage
// stays between frames, so a warm frame allocates nothing.
class Pose {
 public:
  void Reset(size_t bones);
  // Adds the clip at clip time `time` with weight w.
  void Add(BoneRig& skeleton, const AnimationClip& clip, float time, float w);
  // Lays this pose over `base` by its own total weights clamped to `layerWeight` (bones this
  // pose does not touch keep base's values).
  void LayOver(Pose& base, float layerWeight) const;
  // Writes every touched bone's blend; a bone whose weights add to less than 1 keeps the rest
  // of its current value. With `recordWorlds` the rig records every bone's world on the way
  // (BoneRig::CurrentWorlds).
  void Apply(BoneRig& skeleton, bool recordWorlds = false) const;
  size_t Size() const noexcept { return bones_.size(); }

  // The blend of bone i (valid where its weight is above 0).
  void Get(size_t i, Vector3& p, glm::quat& r, Vector3& s, float& w) const;

  // A clip at a clip time, with its weight.
  struct ClipSample {
    const AnimationClip* clip;
    float time, weight;
  };
  // What Reset, Add for each of `count` clips in turn and Apply(recordWorlds) leave on a rig, in
  // one walk of its bones, without a pose: each bone sampled, blended, written and its world
  // recorded before the next. False, having done nothing, where the walk would not give the
  // same: a flat rig, or a clip with two tracks for one bone.
  static bool WriteBlend(BoneRig& rig, const ClipSample* clips, size_t count);

  // A bone's weighted sums, and the sum of its weights.
  struct Blend {
    Vector3 position{0}, scale{0};
    glm::quat rotation{0, 0, 0, 0};
    float weight = 0;
  };

 private:
  void ApplyRecording(BoneRig& rig) const;
  std::vector<Blend> bones_;
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::AnimationWrapMode, {"Default", 0}, {"Once", 1}, {"Loop", 2},
                 {"PingPong", 4}, {"ClampForever", 8}, {"Clamp", 1})
