// Mixers: a tree of groups, each with a volume in decibels that scales every source routed to
// it and to the groups below it. Named parameters expose group volumes to code and scripts.
// Authored as a data asset:
//
//   {"kind": "data", "type": "AudioMixer", "groups": [
//     {"name": "Master"},
//     {"name": "Music", "parent": "Master", "volume": -6, "exposedVolume": "MusicVolume"}]}
//
// A parent is listed before its children; the first group is the root when none is given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kesto/assets/Content.h"
#include "kesto/base/objects/Handle.h"

namespace KestoEngine {

class AudioMixer;

// The decibel range of group volumes: -80 is silence, +20 ten times louder.
inline constexpr float kMixerMinDecibels = -80.0f;
inline constexpr float kMixerMaxDecibels = 20.0f;

class AudioMixerGroup : public Asset {
  KESTO_TYPE(AudioMixerGroup, Asset)

 public:
  AudioMixerGroup() = default;
  // The mixer that holds the group; null once it is gone.
  AudioMixer* Mixer() const noexcept { return mixer_.TryGet(); }
  AudioMixerGroup* Parent() const noexcept { return parent_.get(); }
  float VolumeDecibels() const noexcept { return volume_; }
  // Names from the root down, "Master/Music".
  std::string Path() const;
  // The linear factor of this group and every group above it.
  float Gain() const;

 private:
  friend class AudioMixer;
  Handle<AudioMixer> mixer_;
  Ref<AudioMixerGroup> parent_;
  float volume_ = 0.0f;
};

// One authored group of a mixer.
struct AudioMixerGroupSettings {
  static constexpr const char* kRecordName = "AudioMixerGroupSettings";
  static void Describe(Fields<AudioMixerGroupSettings>& fields);
  std::string name;
  std::string parent;         // empty: below the first group (or the root, for the first)
  float volume = 0.0f;        // decibels
  std::string exposedVolume;  // the parameter name; empty: not exposed
};

class AudioMixer : public DataAsset {
  KESTO_TYPE(AudioMixer, DataAsset)

 public:
  AudioMixer() = default;
  static void Describe(Fields<AudioMixer>& fields);

  // Adds a group by code (null parent: below the root, or the root itself for the first). An
  // exposed name already in use throws ArgumentException.
  AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent = nullptr,
                            float volumeDecibels = 0.0f, std::string exposedVolume = {});
  // Groups whose path contains subPath, in the order they were listed. Bad authored groups (an
  // unknown or later parent, a repeated parameter) throw ContentException naming the mixer.
  std::vector<Ref<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath);

  // Sets an exposed volume (decibels, clamped to the range above); false when no parameter has
  // the name.
  bool SetFloat(std::string_view name, float value);
  // Reads an exposed volume into value; false (value untouched) when no parameter has the name.
  bool GetFloat(std::string_view name, float& value);

 private:
  struct Exposed {
    std::string name;
    Ref<AudioMixerGroup> group;
  };
  void Build();
  AudioMixerGroup* Add(std::string name, AudioMixerGroup* parent, float volume,
                       std::string exposed);
  Exposed* FindExposed(std::string_view name);

  std::vector<AudioMixerGroupSettings> groups_;  // as authored
  std::vector<Ref<AudioMixerGroup>> built_;
  std::vector<Exposed> exposed_;
  bool isBuilt_ = false;
};

}  // namespace KestoEngine
