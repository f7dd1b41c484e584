// Plays skeleton animations on tracks. Each track has a current entry and a queue of next ones;
// setting an animation over one that played mixes from the old to the new over the mix
// duration. Entries and the state report start, end, dispose, complete and keyed events; the
// reports are queued while the state works and sent after, so a handler may set animations or
// clear tracks. Higher tracks apply over lower ones.
#pragma once

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/skeletal/Skeleton.h"

namespace KestoEngine {

class TrackEntry;

// An event key reached while an animation played.
class SkeletonEvent final : public Object {
  KESTO_TYPE(SkeletonEvent, Object)

 public:
  SkeletonEvent() = default;
  std::string name;
  float time = 0;
  int32_t intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct TrackEntryTag;
struct TrackEntryEventTag;
using TrackEntryDelegate = Callback<TrackEntryTag, void(TrackEntry*)>;
using TrackEntryEventDelegate = Callback<TrackEntryEventTag, void(TrackEntry*, SkeletonEvent*)>;

class TrackEntry final : public Object {
  KESTO_TYPE(TrackEntry, Object)

 public:
  TrackEntry() = default;
  // Back to a fresh entry: no animation, no handlers.
  void Reset();
  std::string ToString() const override { return animation ? animation->name : "<none>"; }
  // The animation's name, or empty for none (an empty animation).
  std::string AnimationName() const { return animation ? animation->name : ""; }

  const SkeletonAnimation* animation = nullptr;
  Ref<SkeletonData> data;  // keeps `animation` alive
  int trackIndex = 0;
  bool loop = false;
  float delay = 0;
  float trackTime = 0;
  float timeScale = 1;
  float mixDuration = 0;
  float mixTime = 0;
  Ref<TrackEntry> mixingFrom;
  Ref<TrackEntry> next;
  TrackEntryDelegate Start, End, Dispose, Complete;
  TrackEntryEventDelegate Event;

 private:
  friend class AnimationState;
  float lastTime = -1;  // animation time applied last, for events and completes
  bool started = false;
};

class AnimationStateData final : public Object {
  KESTO_TYPE(AnimationStateData, Object)

 public:
  explicit AnimationStateData(Ref<SkeletonData> data);
  AnimationStateData() = default;
  const Ref<SkeletonData>& SkeletonDataOf() const noexcept { return data_; }
  float GetMix(const SkeletonAnimation* from, const SkeletonAnimation* to) const;
  float defaultMix = 0;

 private:
  Ref<SkeletonData> data_;
  std::map<std::pair<std::string, std::string>, float> mixes_;
};

class AnimationState final : public Object {
  KESTO_TYPE(AnimationState, Object)

 public:
  explicit AnimationState(Ref<AnimationStateData> data);
  AnimationState() = default;

  void Update(float delta);
  // Poses the skeleton; false when no track had anything to apply.
  bool Apply(Skeleton& skeleton);
  void ClearTracks();
  void ClearTrack(int track);
  // Throws ArgumentException for an unknown animation name.
  Ref<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
  // Throws ArgumentException for an animation of another skeleton's data.
  Ref<TrackEntry> SetAnimation(int track, const SkeletonAnimation* animation, bool loop);
  // Mixes the track out to the setup pose over `mixDuration` seconds.
  Ref<TrackEntry> SetEmptyAnimation(int track, float mixDuration);
  Ref<TrackEntry> GetCurrent(int track) const;
  std::string ToString() const override;
  const Ref<AnimationStateData>& Data() const noexcept { return data_; }

  float timeScale = 1;
  TrackEntryDelegate Start, End, Dispose, Complete;
  TrackEntryEventDelegate Event;

 private:
  enum class Notice { Start, End, Dispose, Complete, Event };
  struct Queued {
    Notice notice;
    Ref<TrackEntry> entry;
    Ref<SkeletonEvent> event;
  };
  Ref<TrackEntry> NewEntry(int track, const SkeletonAnimation* animation, bool loop);
  void SetCurrent(int track, Ref<TrackEntry> entry);
  void EndEntry(const Ref<TrackEntry>& entry);
  void ApplyEntry(TrackEntry& entry, Skeleton& skeleton, float alpha, bool notices);
  static void MixOut(const TrackEntry& from, const TrackEntry& to, Skeleton& skeleton, float alpha);
  void Drain();

  Ref<AnimationStateData> data_;
  std::vector<Ref<TrackEntry>> tracks_;
  std::vector<Queued> queue_;
  bool draining_ = false;
};

}  // namespace KestoEngine
