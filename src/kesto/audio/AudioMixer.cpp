/*
 * Turns the authored group settings into a tree of linked groups, found by path or by exposed
 * name. The tree is built on first use: the public methods call Build, which passes each setting
 * to Add, the same step that groups made by code go through. Gains are not stored but worked out
 * up the chain of parents when asked for, so a new volume counts for the groups below at once.
 */
#include "kesto/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "kesto/audio/AudioSystem.h"
#include "kesto/base/maths/Mathf.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(AudioMixerGroup)
KESTO_DEFINE_TYPE(AudioMixer)

std::string AudioMixerGroup::Path() const {
  return parent_ ? parent_->Path() + "/" + GetName() : GetName();
}

float AudioMixerGroup::Gain() const {
  // -6 dB gives about 0.5, and under a parent also at -6 dB about 0.25. The lowest volume gives a
  // true 0, where the formula would leave 0.0001.
  float gain = volume_ <= kMixerMinDecibels ? 0.0f : std::pow(10.0f, volume_ / 20.0f);
  return parent_ ? gain * parent_->Gain() : gain;
}

void AudioMixerGroupSettings::Describe(Fields<AudioMixerGroupSettings>& fields) {
  fields
      .Add("name", &AudioMixerGroupSettings::name,
           "the group's name, which sources and scripts find it by")
      .Add("parent", &AudioMixerGroupSettings::parent, "the parent group's name")
      .Add("volume", &AudioMixerGroupSettings::volume, "decibels, -80 to 20")
      .Add("exposedVolume", &AudioMixerGroupSettings::exposedVolume,
           "the name that exposes the volume to code");
}

void AudioMixer::Describe(Fields<AudioMixer>& fields) {
  fields.Add("groups", &AudioMixer::groups_, "parents before their children");
}

AudioMixerGroup* AudioMixer::Add(std::string name, AudioMixerGroup* parent, float volume,
                                 std::string exposed) {
  // Checked before anything changes, so a throw leaves the mixer as it was.
  if (!exposed.empty() && FindExposed(exposed))
    throw ArgumentException("the mixer '" + GetName() + "' already exposes '" + exposed + "'");
  // The first group finds built_ empty and stays without a parent, which makes it the root.
  if (!parent && !built_.empty()) parent = built_.front().get();
  Ref<AudioMixerGroup> group = MakeRef<AudioMixerGroup>();
  group->SetName(std::move(name));
  group->mixer_ = this;
  group->parent_ = parent;
  group->volume_ = Mathf::Clamp(volume, kMixerMinDecibels, kMixerMaxDecibels);
  built_.push_back(group);
  if (!exposed.empty()) exposed_.push_back({std::move(exposed), group});
  return group.get();
}

void AudioMixer::Build() {
  if (isBuilt_) return;
  isBuilt_ = true;
  for (const auto& g : groups_) {
    AudioMixerGroup* parent = nullptr;
    if (!g.parent.empty()) {
      // Searches only the groups built so far, hence the rule that parents come first. Where names
      // repeat, the earliest group wins.
      auto it = std::find_if(built_.begin(), built_.end(),
                             [&](const auto& b) { return b->GetName() == g.parent; });
      if (it == built_.end())
        throw ContentException("the mixer '" + GetName() + "': the group '" + g.name +
                               "' names the parent '" + g.parent +
                               "', which is not listed before it");
      parent = it->get();
    }
    // Add reports a repeated exposed name as a caller's mistake; here the name comes from the
    // asset, so it becomes a content error.
    try {
      Add(g.name, parent, g.volume, g.exposedVolume);
    } catch (const ArgumentException& e) {
      throw ContentException(e.what());
    }
  }
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent,
                                      float volumeDecibels, std::string exposedVolume) {
  CheckAlive();
  // The authored groups go in first, so a group added by code cannot take the root's place.
  Build();
  if (parent && parent->Mixer() != this)
    throw ArgumentException("the parent group belongs to another mixer");
  return Add(std::move(name), parent, volumeDecibels, std::move(exposedVolume));
}

std::vector<Ref<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) {
  Build();
  std::vector<Ref<AudioMixerGroup>> out;
  // "Music" finds "Master/Music" and also "Master/Music/Battle"; an empty subPath finds every
  // group.
  for (auto& g : built_)
    if (g->Path().find(subPath) != std::string::npos) out.push_back(g);
  return out;
}

AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view name) {
  auto it = std::find_if(exposed_.begin(), exposed_.end(),
                         [&](const Exposed& e) { return e.name == name; });
  // Points into the vector, so it holds only until another name is exposed.
  return it == exposed_.end() ? nullptr : &*it;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  Build();
  Exposed* e = FindExposed(name);
  if (!e) return false;
  // NaN becomes silence here, before it can spread into the gains of the groups below.
  e->group->volume_ = std::isnan(value) ? kMixerMinDecibels
                                        : Mathf::Clamp(value, kMixerMinDecibels, kMixerMaxDecibels);
  AudioSystem::RefreshAll();
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) {
  Build();
  Exposed* e = FindExposed(name);
  if (!e) return false;
  value = e->group->volume_;
  return true;
}

}  // namespace KestoEngine
