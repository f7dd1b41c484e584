/*
 * Turns skeleton JSON into a SkeletonData and answers lookups by name. Parse reads bones, slots,
 * skins, events and animations in that order, because each part resolves names against those
 * before it and stores bones and slots as indices. Reader fetches typed fields and ReadKeys fills
 * one timeline; both report bad input by throwing an ArgumentException that names the source and
 * the place. The data is returned only when everything has been read, so a failure leaves no
 * half-built result with the caller.
 */
#include "kesto/skeletal/SkeletonData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "kesto/base/Exceptions.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(SkeletonData)
KESTO_DEFINE_TYPE(SkeletonAnimation)

namespace {

using Json = nlohmann::json;

struct Reader {
  // A reference, so a Reader must not outlive the string it was made from.
  const std::string& source;
  // Never returns, which lets callers use a looked-up value right after the check that calls it.
  [[noreturn]] void Fail(const std::string& where, const std::string& why) const {
    throw ArgumentException(source + ": " + where + ": " + why);
  }
  float Number(const Json& j, const char* key, float fallback, const std::string& where) const {
    // The check must come first: indexing a const JSON object with a missing key is undefined in
    // nlohmann. A value that is not an object contains no keys and so gets the fallback.
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
    return j[key].get<float>();
  }
  std::string Text(const Json& j, const char* key, const std::string& where, bool required) const {
    if (!j.contains(key)) {
      if (required) Fail(where, std::string("needs \"") + key + "\"");
      return {};
    }
    if (!j[key].is_string()) Fail(where, std::string("\"") + key + "\" must be a string");
    return j[key].get<std::string>();
  }
  Color ColorOf(const Json& j, const char* key, const std::string& where) const {
    if (!j.contains(key)) return Color::White();
    // A value that is not a string and a string that does not parse both end in the same error.
    const auto c = j[key].is_string() ? Color::ParseHex(j[key].get<std::string>()) : std::nullopt;
    if (!c) Fail(where, std::string("\"") + key + "\" must be a colour like \"#ff8800ff\"");
    return *c;
  }
};

// Appends the keys of one timeline; t.kind must be set beforehand, as it decides which fields are
// read. For event timelines, data must already hold its events.
void ReadKeys(const Reader& r, const Json& list, Timeline& t, const std::string& where,
              const SkeletonData& data) {
  if (!list.is_array()) r.Fail(where, "keys must be an array");
  // Lets the first key be at 0. Equal times are accepted, and Sample relies on the order.
  float last = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& k = list[i];
    const std::string at = where + "[" + std::to_string(i) + "]";
    if (!k.is_object()) r.Fail(at, "a key must be an object");
    Key key;
    key.time = r.Number(k, "time", 0, at);
    if (key.time < 0 || key.time < last) r.Fail(at, "key times must be 0 or more and in order");
    last = key.time;
    // Any other curve value is read as linear.
    key.stepped = k.contains("curve") && k["curve"] == "stepped";
    switch (t.kind) {
      case Timeline::Kind::Rotate:
        key.values[0] = r.Number(k, "angle", 0, at);
        break;
      case Timeline::Kind::Translate:
        key.values[0] = r.Number(k, "x", 0, at);
        key.values[1] = r.Number(k, "y", 0, at);
        break;
      case Timeline::Kind::Scale:
        // Defaults to 1, not 0, because scale keys multiply the setup scale.
        key.values[0] = r.Number(k, "x", 1, at);
        key.values[1] = r.Number(k, "y", 1, at);
        break;
      case Timeline::Kind::Attachment:
        // An explicit null hides the slot and becomes an empty name; leaving the name out is an
        // error.
        key.name = k.contains("name") && k["name"].is_null() ? "" : r.Text(k, "name", at, true);
        key.stepped = true;
        break;
      case Timeline::Kind::SlotColor: {
        const Color c = r.ColorOf(k, "color", at);
        key.values[0] = c.r, key.values[1] = c.g, key.values[2] = c.b, key.values[3] = c.a;
        break;
      }
      case Timeline::Kind::Event: {
        const std::string name = r.Text(k, "name", at, true);
        const EventData* e = data.FindEvent(name);
        if (!e) r.Fail(at, "no event named \"" + name + "\"");
        key.name = name;
        // What the key leaves out comes from the event's definition. The integer travels as a
        // float, so beyond 2^24 it may be rounded.
        key.values[0] = r.Number(k, "int", float(e->intValue), at);
        key.values[1] = r.Number(k, "float", e->floatValue, at);
        key.stepped = true;
        // Tests for presence, so an empty string in the key still replaces the default.
        key.text = k.contains("string") ? r.Text(k, "string", at, true) : e->stringValue;
        break;
      }
    }
    t.keys.push_back(std::move(key));
  }
}

}  // namespace

Ref<SkeletonData> SkeletonData::Parse(std::string_view text, const std::string& source) {
  const Reader r{source};
  // With exceptions turned off, a syntax error gives a discarded value, which is then reported in
  // the same form as other errors.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) r.Fail("the file", "not JSON");
  if (!j.is_object()) r.Fail("the file", "a skeleton is a JSON object");
  Ref<SkeletonData> d(new SkeletonData());
  // Bones: parents come before their children.
  if (!j.contains("bones") || !j["bones"].is_array() || j["bones"].empty())
    r.Fail("bones", "a skeleton needs an array of bones, the root first");
  for (size_t i = 0; i < j["bones"].size(); ++i) {
    const Json& b = j["bones"][i];
    const std::string at = "bones[" + std::to_string(i) + "]";
    if (!b.is_object()) r.Fail(at, "a bone must be an object");
    BoneData bone;
    bone.name = r.Text(b, "name", at, true);
    // Names must be unique because parents, slots and animations refer to bones by name.
    if (d->FindBone(bone.name) >= 0) r.Fail(at, "a second bone named \"" + bone.name + "\"");
    const std::string parent = r.Text(b, "parent", at, false);
    if (!parent.empty()) {
      // Only earlier bones are in the list yet, so a found parent has a lower index than its
      // child. UpdateWorldTransform depends on this to go through the bones once. A first bone
      // that names a parent fails here too.
      bone.parent = d->FindBone(parent);
      if (bone.parent < 0) r.Fail(at, "its parent \"" + parent + "\" must come before it");
    } else if (i > 0) {
      r.Fail(at, "only the first bone may have no parent");
    }
    bone.x = r.Number(b, "x", 0, at);
    bone.y = r.Number(b, "y", 0, at);
    bone.rotation = r.Number(b, "rotation", 0, at);
    bone.scaleX = r.Number(b, "scaleX", 1, at);
    bone.scaleY = r.Number(b, "scaleY", 1, at);
    bone.length = r.Number(b, "length", 0, at);
    d->bones.push_back(std::move(bone));
  }
  if (j.contains("slots")) {
    if (!j["slots"].is_array()) r.Fail("slots", "must be an array");
    for (size_t i = 0; i < j["slots"].size(); ++i) {
      const Json& s = j["slots"][i];
      const std::string at = "slots[" + std::to_string(i) + "]";
      SlotData slot;
      // A slot that is not an object contains no name and is refused here.
      slot.name = r.Text(s, "name", at, true);
      const std::string bone = r.Text(s, "bone", at, true);
      slot.bone = d->FindBone(bone);
      if (slot.bone < 0) r.Fail(at, "no bone named \"" + bone + "\"");
      slot.attachment = r.Text(s, "attachment", at, false);
      slot.color = r.ColorOf(s, "color", at);
      d->slots.push_back(std::move(slot));
    }
  }
  // Makes the default skin exist even when the file has no skins, as FindAttachment falls back to
  // it.
  d->skins["default"];
  if (j.contains("skins")) {
    if (!j["skins"].is_object()) r.Fail("skins", "must be an object of skins");
    for (const auto& [skin, slots] : j["skins"].items()) {
      for (const auto& [slotName, attachments] : slots.items()) {
        const std::string at = "skins." + skin + "." + slotName;
        const int slot = d->FindSlot(slotName);
        if (slot < 0) r.Fail(at, "no slot named \"" + slotName + "\"");
        for (const auto& [name, a] : attachments.items()) {
          const std::string where = at + "." + name;
          RegionAttachment region;
          region.name = name;
          // Without an image of its own, an attachment uses its name as the image.
          region.image = a.contains("image") ? r.Text(a, "image", where, true) : name;
          region.x = r.Number(a, "x", 0, where);
          region.y = r.Number(a, "y", 0, where);
          region.rotation = r.Number(a, "rotation", 0, where);
          region.width = r.Number(a, "width", 0, where);
          region.height = r.Number(a, "height", 0, where);
          region.scaleX = r.Number(a, "scaleX", 1, where);
          region.scaleY = r.Number(a, "scaleY", 1, where);
          // Keyed by slot index and name, so the same attachment name can be used in several
          // slots.
          d->skins[skin][{slot, name}] = std::move(region);
        }
      }
    }
  }
  if (j.contains("events")) {
    for (const auto& [name, e] : j["events"].items()) {
      const std::string at = "events." + name;
      EventData ev;
      ev.name = name;
      ev.intValue = static_cast<int32_t>(r.Number(e, "int", 0, at));
      ev.floatValue = r.Number(e, "float", 0, at);
      ev.stringValue = r.Text(e, "string", at, false);
      d->events.push_back(std::move(ev));
    }
  }
  if (j.contains("animations")) {
    // nlohmann's default object type keeps its keys sorted, so animations are stored by name, not
    // in file order.
    for (const auto& [name, a] : j["animations"].items()) {
      Ref<SkeletonAnimation> anim = MakeRef<SkeletonAnimation>();
      anim->name = name;
      const std::string at = "animations." + name;
      const auto add = [&](Timeline::Kind kind, int target, const Json& keys,
                           const std::string& where) {
        Timeline t;
        t.kind = kind;
        t.target = target;
        ReadKeys(r, keys, t, where, *d);
        // Keys are in time order, so the last is the latest. Event keys count too: a rotation
        // ending at 1.2 and an event at 1.5 make the duration 1.5.
        if (!t.keys.empty()) anim->duration = std::max(anim->duration, t.keys.back().time);
        anim->timelines.push_back(std::move(t));
      };
      if (a.contains("bones")) {
        for (const auto& [bone, lines] : a["bones"].items()) {
          const int index = d->FindBone(bone);
          if (index < 0) r.Fail(at + ".bones", "no bone named \"" + bone + "\"");
          for (const auto& [kind, keys] : lines.items()) {
            const std::string where = at + ".bones." + bone + "." + kind;
            if (kind == "rotate")
              add(Timeline::Kind::Rotate, index, keys, where);
            else if (kind == "translate")
              add(Timeline::Kind::Translate, index, keys, where);
            else if (kind == "scale")
              add(Timeline::Kind::Scale, index, keys, where);
            else
              r.Fail(where, "a bone is keyed by rotate, translate or scale");
          }
        }
      }
      if (a.contains("slots")) {
        for (const auto& [slot, lines] : a["slots"].items()) {
          const int index = d->FindSlot(slot);
          if (index < 0) r.Fail(at + ".slots", "no slot named \"" + slot + "\"");
          for (const auto& [kind, keys] : lines.items()) {
            const std::string where = at + ".slots." + slot + "." + kind;
            if (kind == "attachment")
              add(Timeline::Kind::Attachment, index, keys, where);
            else if (kind == "color")
              add(Timeline::Kind::SlotColor, index, keys, where);
            else
              r.Fail(where, "a slot is keyed by attachment or color");
          }
        }
      }
      // The target 0 is a filler: AnimationState never uses an event timeline's target to pose a
      // bone.
      if (a.contains("events")) add(Timeline::Kind::Event, 0, a["events"], at + ".events");
      d->animations.push_back(std::move(anim));
    }
  }
  return d;
}

// Returns the index that slots and timelines store, or -1 for an unknown name. Parse also calls it
// while the list is still growing.
int SkeletonData::FindBone(std::string_view name) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer is not owning: whoever keeps it must keep this data alive, as TrackEntry does
// through its data field.
const SkeletonAnimation* SkeletonData::FindAnimation(std::string_view name) const {
  for (const Ref<SkeletonAnimation>& a : animations)
    if (a->name == name) return a.get();
  return nullptr;
}

const EventData* SkeletonData::FindEvent(std::string_view name) const {
  for (const EventData& e : events)
    if (e.name == name) return &e;
  return nullptr;
}

// Looks in the given skin first, then in the default one, so a skin need only list what it
// changes. An unknown skin falls back in the same way. Null means that neither has the attachment.
const RegionAttachment* SkeletonData::FindAttachment(const std::string& skin, int slot,
                                                     std::string_view name) const {
  const auto find = [&](const std::string& s) -> const RegionAttachment* {
    auto it = skins.find(s);
    if (it == skins.end()) return nullptr;
    auto a = it->second.find({slot, std::string(name)});
    // Points into skins, so the result is valid only while this data and that entry exist.
    return a == it->second.end() ? nullptr : &a->second;
  };
  if (const RegionAttachment* a = find(skin)) return a;
  // The default skin has just been searched, so it is not tried twice.
  return skin == "default" ? nullptr : find("default");
}

}  // namespace KestoEngine
