// A 2D skeleton as authored: bones in a tree, slots that show one attachment each (an image
// region placed on a bone), skins that map slot and name to attachments, named events and
// animations of keyed bone and slot values. Read from JSON (docs/skeletal.md); read-only and
// shared by every skeleton made from it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/base/color/Color.h"
#include "kesto/base/objects/Object.h"

namespace KestoEngine {

struct BoneData {
  std::string name;
  int parent = -1;  // index of the parent bone; -1 for the root
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // shown in the setup pose; empty for none
  Color color = Color::White();
};

// An image region placed in its bone's space.
struct RegionAttachment {
  std::string name;
  std::string image;  // the picture's name in the skeleton's texture set
  float x = 0, y = 0, rotation = 0, width = 0, height = 0, scaleX = 1, scaleY = 1;
};

struct EventData {
  std::string name;
  int32_t intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

// Keys of one value over time; between keys values blend linearly unless a key is stepped.
struct Key {
  float time = 0;
  float values[4] = {0, 0, 0, 0};
  bool stepped = false;
  std::string name;  // attachment and event keys
  std::string text;  // event keys: the event's string
};

struct Timeline {
  enum class Kind : uint8_t { Rotate, Translate, Scale, Attachment, SlotColor, Event };
  Kind kind = Kind::Rotate;
  int target = 0;         // bone or slot index; the event index for event keys
  std::vector<Key> keys;  // sorted by time
};

// One keyed animation; scripts hold it to set it on a track.
class SkeletonAnimation final : public Object {
  KESTO_TYPE(SkeletonAnimation, Object)

 public:
  SkeletonAnimation() = default;
  std::string name;
  float duration = 0;
  std::vector<Timeline> timelines;
};

class SkeletonData final : public Object {
  KESTO_TYPE(SkeletonData, Object)

 public:
  // Throws ArgumentException naming `source` and the place in it.
  static Ref<SkeletonData> Parse(std::string_view json, const std::string& source);

  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  const SkeletonAnimation* FindAnimation(std::string_view name) const;
  const EventData* FindEvent(std::string_view name) const;
  // The attachment of the skin (or the default skin) for a slot and name; null when none.
  const RegionAttachment* FindAttachment(const std::string& skin, int slot,
                                         std::string_view name) const;

  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<EventData> events;
  std::vector<Ref<SkeletonAnimation>> animations;
  // skin name -> (slot index, attachment name) -> attachment; "default" is always there.
  std::map<std::string, std::map<std::pair<int, std::string>, RegionAttachment>> skins;
};

}  // namespace KestoEngine
