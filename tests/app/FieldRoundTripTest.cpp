// Every authored field of every class, through content as a game ships it: one scene file (and
// one data file a settings class) sets each field to a value other than its default, `corvath
// pack` makes the game's asset bundle of them, the bundle loads and the scene with it, and each
// field is read back through its class's own field list. A field that
// content cannot set (its name taken by the entry's own keys, say) fails here; the few that
// cannot round-trip are listed below with their reasons.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "kesto/assets/AssetBundle.h"
#include "kesto/assets/BundleWriter.h"
#include "kesto/assets/Content.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/objects/Fields.h"
#include "kesto/canvas/graphics/UIMaterials.h"
#include "kesto/gfx/textures/Image.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "support/Emulator.h"
#include "support/Files.h"

namespace {

using namespace KestoEngine;
using json = nlohmann::json;
namespace fs = std::filesystem;

// Asset types no file loads as: a field of one of these is listed below by name.
const std::map<std::string, std::string> kNoContentFile = {
    {"RenderTexture", "render targets are made at run time"},
    {"PhysicMaterial", "no file format for a physics material"},
    {"AnimationClip", "clips come inside models; no file format for a clip of its own"},
    {"AudioMixerGroup", "no file format for a mixer group"},
};

// "Class.field" -> why it cannot round-trip.
const std::map<std::string, std::string> kCannotRoundTrip = {
    {"QualityConfig.levels", "each level names a pipeline asset the program loaded"},
    {"Camera.targetTexture", "a render texture: no file format for one"},
    {"BoxCollider.sharedMaterial", "a physics material: no file format for one"},
    {"CapsuleCollider.sharedMaterial", "a physics material: no file format for one"},
    {"CharacterController.sharedMaterial", "a physics material: no file format for one"},
    {"MeshCollider.sharedMaterial", "a physics material: no file format for one"},
    {"SphereCollider.sharedMaterial", "a physics material: no file format for one"},
    {"AudioItem.outputAudioMixerGroup", "a mixer group: no file format for one"},
    {"AudioSubItem.outputAudioMixerGroup",
     "a mixer group: no file format for one (the rest of "
     "AudioItem.subItems is set)"},
    {"AnimatorController.clips", "clips: no file format for a clip of its own"},
    {"AnimatorOverrideController.clips", "clips: no file format for a clip of its own"},
    {"TimelineAsset.clips", "clips: no file format for a clip of its own"},
    {"WebGLAssetPreloadRef.animationClips", "clips: no file format for a clip of its own"},
};

// An asset of each referenced type, as a bundle file (path, bytes) or a built-in name.
struct AssetFile {
  std::string ref;    // how content names it
  std::string name;   // the loaded asset's name
  std::string path;   // the file to write into the bundle; empty for a built-in
  std::string bytes;  // its contents
};

// Encodes a real 2 by 2 picture, each byte of its pixels 200, so the bundle gets a PNG that its
// image loader can decode.
std::string TinyPng() {
  Image img(2, 2);
  for (auto& b : img.rgba) b = 200;
  std::vector<uint8_t> png = img.EncodePng();
  return std::string(png.begin(), png.end());
}

// Builds the file byte by byte, since the header sizes must agree with the sample data: 8 samples
// of 2 bytes make the 16 bytes that the data chunk announces.
std::string TinyWav() {
  // 16-bit mono PCM, 8 samples of silence at 8 kHz.
  std::string w;
  // WAV numbers are little-endian, so the lowest byte goes first whatever the host's byte order:
  // 8000 (0x1f40) is written as 40 1f 00 00.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    w += static_cast<char>(v & 0xff);
    w += static_cast<char>(v >> 8);
  };
  w += "RIFF";
  // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk and 8 for
  // the data chunk's header make 36, then come 16 bytes of samples.
  u32(36 + 16);
  w += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  // Bytes a second: 8000 samples of 2 bytes each. The next two values, 2 bytes a frame and 16 bits
  // a sample, have to agree with it.
  u32(16000);
  u16(2);
  u16(16);
  w += "data";
  u32(16);
  w += std::string(16, '\0');
  return w;
}

// Makes the values to author and keeps what they refer to. Make fills targets_ and unset as it
// goes, so TargetObjects and unset are complete only once every field has been through Make. Same
// later asks NameOf which asset a reference should have loaded as.
class RoundTrip {
 public:
  RoundTrip() {
    const std::string src = CORVATH_SOURCE_DIR;
    // Keyed by type name, and the map iterates in name order. A field whose type is a base of
    // several of these gets the first that fits, so a new entry can change which asset such a
    // field is given.
    assets_ = {
        {"Texture2D", {"fields:tex.png", "tex", "tex.png", TinyPng()}},
        {"Mesh", {"builtin:Cube", "Cube", "", ""}},
        {"Sprite", {"fields:tex.png", "tex", "", ""}},  // the picture above, named as a sprite
        {"Shader", {"builtin:UI/Default", "UI/Default", "", ""}},
        {"Material", {"fields:mat.mat", "mat", "mat.mat", R"({"shader": "UI/Default"})"}},
        {"Font",
         {"fields:font.ttf", "font.ttf", "font.ttf",
          corvath_test::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")}},
        {"Template",
         {"fields:tpl.json", "tpl", "tpl.json", R"({"kind": "template", "root": {"name": "T"}})"}},
        {"TextAsset", {"fields:note.txt", "a note", "note.txt", "a note"}},
        {"AudioClip", {"fields:beep.wav", "beep", "beep.wav", TinyWav()}},
        {"ComputeShader",
         {"fields:copydepth.compute", "CopyDepthCS", "copydepth.compute",
          corvath_test::ReadFile(src + "/content/shaders/CopyDepth.compute")}},
        {"GltfModel",
         {"fields:block.gltf", "block", "block.gltf",
          corvath_test::ReadFile(src + "/sample/assets/common/block.gltf")}},
    };
  }

  // A value other than `current` (the default's text form, parsed) for a field of codec c;
  // false with a reason when there is none to make.
  bool Make(const FieldCodec& c, const json& current, json& out, std::string& why, int depth = 0) {
    // Each case picks its value from the default, because a field that content failed to set would
    // read back as that default and pass unnoticed if the two were equal. A null `current` means
    // there is no default to avoid, as with an array's element.
    switch (c.Kind()) {
      case FieldKind::Bool:
        out = !(current.is_boolean() && current.get<bool>());
        return true;
      case FieldKind::Integer: {
        // One more, or one less at the top of the type's range ("uint32": 2^32 - 1).
        const std::string t = c.TypeName();
        // The width is read from the type's name: "uint8" drops 4 characters and "int8" drops 3,
        // both leaving 8. The largest values are then 2^8 - 1 = 255 and 2^7 - 1 = 127.
        const bool isUnsigned = t[0] == 'u';
        const int bits = std::stoi(t.substr(isUnsigned ? 4 : 3));
        const double top = std::ldexp(1.0, isUnsigned ? bits : bits - 1) - 1;
        const double now = current.is_number() ? current.get<double>() : 0;
        // A default of 5 becomes 6 and -1 becomes 0. An int32 default of 2147483647 has no room
        // above it and becomes 2147483646.
        if (now + 1 <= top)
          out = current.is_number_unsigned()
                    ? json(current.get<uint64_t>() + 1)
                    : json((current.is_number() ? current.get<int64_t>() : 0) + 1);
        else
          out = current.get<uint64_t>() - 1;
        return true;
      }
      case FieldKind::Float:
        // A quarter is exact in binary, so the step itself brings in no rounding; a default of 1
        // becomes 1.25.
        out = (current.is_number() ? current.get<double>() : 0.0) + 0.25;
        return true;
      case FieldKind::Enum: {
        // Takes the first name that is not the default. With a null default, the first name of all
        // is taken.
        for (const std::string& n : c.ValueNames())
          if (current != n) {
            out = n;
            return true;
          }
        why = "an enumeration of one value";
        return false;
      }
      case FieldKind::String:
        // Appending keeps the result different from any default; an empty one becomes "x".
        out = (current.is_string() ? current.get<std::string>() : std::string()) + "x";
        return true;
      case FieldKind::Vector:
      case FieldKind::Color: {
        json base = current;
        if (!base.is_array()) {  // an element or record of its own: start from zeros
          const std::string t = c.TypeName();
          // The type's name gives the number of components, as there is no default to count them
          // from. A Rotation is written as three angles, and what is not named here gets four.
          const size_t n = t == "Vector2" ? 2 : t == "Vector3" || t == "Rotation" ? 3 : 4;
          base = json::array();
          for (size_t i = 0; i < n; ++i) base.push_back(0.0);
        }
        // Hides the parameter of the same name, so that the loop below reads the zeros when the
        // default was not an array.
        const json& current = base;
        out = json::array();
        // Each component moves by a different amount, so swapped components show up. From zeros a
        // Vector3 becomes 0.125, 0.25, 0.375 and a Rotation 10, 20, 30 degrees.
        float step = c.TypeName() == "Rotation" ? 10.0f : 0.125f;
        for (size_t i = 0; i < current.size(); ++i) {
          double v = current[i].get<double>() + step * static_cast<float>(i + 1);
          // Keeps each channel below 1. White, four channels of 1, becomes 0.125, 0.25, 0.375,
          // 0.5.
          if (c.Kind() == FieldKind::Color) v = std::fmod(v, 1.0);
          out.push_back(v);
        }
        return true;
      }
      case FieldKind::Curve:
        // Two keys of four numbers each, and a different wrap mode at each end, so that mixing up
        // the two ends is noticed by Same.
        out = {{"keys", {{0, 0.5, 0, 1}, {1, 2, 1, 0}}},
               {"preWrap", "Loop"},
               {"postWrap", "PingPong"}};
        return true;
      case FieldKind::Array: {
        // A matrix has the kind Array but is written as 16 plain numbers, so it is handled before
        // an element codec is asked for. Its values 1 to 16 all differ, which shows a transposed
        // matrix.
        if (c.TypeName() == "Matrix4x4") {
          out = json::array();
          for (int i = 0; i < 16; ++i) out.push_back(i + 1);
          return true;
        }
        // A record may hold an array of its own kind (a track's child tracks): one level deep.
        if (depth > 1) {
          out = json::array();
          return true;
        }
        const FieldCodec* e = c.Element();
        if (!e) {
          why = "an array without an element type (" + c.TypeName() + ")";
          return false;
        }
        json one;
        // The element starts from null, since an array's default says nothing about a new element.
        // One element is enough to tell the result from an empty array.
        if (!Make(*e, json(), one, why, depth + 1)) return false;
        out = json::array({one});
        return true;
      }
      case FieldKind::Record: {
        // Handled by name before the field list is asked for, as its text form is two lists of
        // keys: four numbers to a colour key, two to an alpha key.
        if (c.TypeName() == "Gradient") {
          out = {{"colorKeys", {{0, 0.25, 0.5, 0.75}, {1, 1, 0.5, 0}}},
                 {"alphaKeys", {{0, 0.5}, {1, 1}}}};
          return true;
        }
        const FieldTable* t = c.Nested();
        if (!t) {
          why = "a record without a field list (" + c.TypeName() + ")";
          return false;
        }
        out = json::object();
        for (const FieldInfo& f : t->All()) {
          // The record's own default for this field, so the new value differs from it. It is null
          // when the record is an array's element and has no default.
          const json inner =
              current.is_object() && current.contains(f.name) ? current[f.name] : json();
          json v;
          if (!Make(*f.codec, inner, v, why, depth + 1)) {
            // A field of a kind no file holds stays at its default; the list below names it.
            if (f.codec->Kind() == FieldKind::AssetRef &&
                kNoContentFile.count(f.codec->TypeName())) {
              // The key uses the record's class, not the field that holds it, as in
              // "AudioSubItem.outputAudioMixerGroup". The test checks these keys against
              // kCannotRoundTrip, so a skipped field still has to be listed there.
              unset.insert(c.TypeName() + "." + f.name);
              why.clear();
              continue;
            }
            // Each level puts its field's name in front, so a failure deep inside reads as a path:
            // "outer: inner: reason".
            why = f.name + ": " + why;
            return false;
          }
          out[f.name] = v;
        }
        return true;
      }
      case FieldKind::ObjectRef: {
        // Asking for the target also adds it to the objects that the scene will hold, so the
        // reference has something to resolve to.
        std::string id = Target(c.TypeName());
        if (id.empty()) {
          why = "no object in a scene can be a " + c.TypeName();
          return false;
        }
        out = "#" + id;
        return true;
      }
      case FieldKind::AssetRef: {
        // Null for a type that is not registered. The searches below then match nothing and the
        // field fails with a reason.
        const TypeInfo* want = TypeRegistry::Find(c.TypeName());
        for (auto& [type, a] : assets_) {
          const TypeInfo* have = TypeRegistry::Find(type);
          if (have && want && have->IsA(*want)) {
            out = a.ref;
            return true;
          }
        }
        // A settings class, or a base of one: the round trip's own data file of that class.
        for (const TypeInfo* t : TypeRegistry::All())
          if (want && t->IsA(*want) && t->IsA(TypeOf<DataAsset>()) && t->create) {
            // Must match the name under which the test writes that class's data file, the class
            // name and ".json". NameOf also relies on this form.
            out = std::string("fields:") + t->name + ".json";
            return true;
          }
        auto none = kNoContentFile.find(c.TypeName());
        why = none != kNoContentFile.end()
                  ? none->second
                  : "no asset of type " + c.TypeName() + " in the test bundle";
        return false;
      }
      case FieldKind::Event:
        // One listener that calls SetActive(true) on a scene object of the test's own, so the
        // target is resolved by id like any other object reference.
        out = json::array({{{"target", "#" + Target("SceneObject")},
                            {"method", "SetActive"},
                            {"argument", true}}});
        return true;
    }
    // Reached only by a kind that has no case above, so a new FieldKind is reported as a problem
    // instead of being passed over.
    why = "an unknown kind";
    return false;
  }

  // The id of an object that stands for a `type`; made on first use.
  std::string Target(const std::string& type) {
    // One object serves all fields of a type: a second field of that type gets the same id, and
    // the scene does not grow with the number of references.
    auto it = targets_.find(type);
    if (it != targets_.end()) return it->second.first;
    const TypeInfo* want = TypeRegistry::Find(type);
    if (!want) return "";
    const TypeInfo* concrete = nullptr;
    // For a SceneObject or a Transform the bare object is enough, so `concrete` stays null and no
    // component is written. Other types need a component class, and anything else has no target.
    if (!want->IsA(TypeOf<SceneObject>()) && want != &TypeOf<Transform>()) {
      if (!want->IsA(TypeOf<Component>())) return "";
      // The type itself is preferred. If it cannot be created, as with an abstract base, the first
      // registered class derived from it that can be created stands in.
      if (want->create) concrete = want;
      for (const TypeInfo* t : TypeRegistry::All())
        if (!concrete && t->IsA(*want) && t->create) concrete = t;
      if (!concrete) return "";
    }
    // Entries are never removed, so the map's size gives an unused number: ref0, then ref1. The
    // object's name equals its id because Same looks for the id at the start of the loaded text,
    // which begins with the name.
    const std::string id = "ref" + std::to_string(targets_.size());
    json o = {{"name", id}, {"id", id}};
    if (concrete) o["components"] = json::array({{{"type", concrete->name}}});
    targets_[type] = {id, o};
    return id;
  }

  // Call it after the last Make; a target added later would be missing from the scene and its
  // reference would point at nothing.
  std::vector<json> TargetObjects() const {
    std::vector<json> out;
    for (auto& [type, t] : targets_) out.push_back(t.second);
    return out;
  }

  void WriteAssets(const fs::path& dir) const {
    // Built-ins have no file, and neither does the Sprite entry, which shares tex.png with
    // Texture2D.
    for (auto& [type, a] : assets_)
      if (!a.path.empty()) std::ofstream(dir / a.path, std::ios::binary) << a.bytes;
  }

  // The name of the asset that `ref` (as Make wrote it) loads as.
  std::string NameOf(const std::string& ref) const {
    // Texture2D and Sprite share a reference, but also the name "tex", so it does not matter which
    // of them is found first.
    for (auto& [type, a] : assets_)
      if (a.ref == ref) return a.name;
    // A data file, named after its class as the bundle keeps its path: in lower case.
    const std::string data = "fields:";
    if (ref.rfind(data, 0) == 0 && ref.ends_with(".json")) {
      // Drops "fields:" in front and the five characters of ".json" behind:
      // "fields:QualityConfig.json" gives "qualityconfig".
      std::string name = ref.substr(data.size(), ref.size() - data.size() - 5);
      for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      return name;
    }
    // Marks the test as failed but lets it go on, so the other fields are still compared.
    ADD_FAILURE() << "no name known for " << ref;
    return "?";
  }

  std::set<std::string> unset;  // "Record.field" left at its default inside a record

 private:
  std::map<std::string, AssetFile> assets_;
  std::map<std::string, std::pair<std::string, json>> targets_;
};

// Whether the loaded field's text form holds what was authored.
bool Same(const FieldCodec& c, const json& authored, const json& loaded, RoundTrip& rt) {
  // Compares by kind because a loaded value seldom has the text that was written: floats are
  // rounded, angles may wrap and references come back as names. `authored` is always a value that
  // Make built, so only `loaded` has its shape checked.
  switch (c.Kind()) {
    case FieldKind::Float:
      // The tolerance is 1e-5 for values up to 1 and grows with larger ones: 1000 may be off by
      // 0.01, which leaves room for single precision.
      return loaded.is_number() && std::abs(loaded.get<double>() - authored.get<double>()) <=
                                       1e-5 * std::max(1.0, std::abs(authored.get<double>()));
    case FieldKind::Vector:
    case FieldKind::Color: {
      if (!loaded.is_array() || loaded.size() != authored.size()) return false;
      for (size_t i = 0; i < authored.size(); ++i) {
        double d = std::abs(loaded[i].get<double>() - authored[i].get<double>());
        // Angles a full turn apart are the same. Written as 0 and read as 359.9999, the difference
        // of 359.9999 becomes 0.0001 and passes.
        if (c.TypeName() == "Rotation") d = std::min(d, std::abs(360 - d));
        if (d > 1e-3) return false;
      }
      return true;
    }
    case FieldKind::Curve: {
      if (!loaded.is_object() || loaded["preWrap"] != authored["preWrap"] ||
          loaded["postWrap"] != authored["postWrap"])
        return false;
      const json &a = authored["keys"], &b = loaded["keys"];
      // The sizes must agree before the loop, which indexes both lists by the authored count.
      if (b.size() != a.size()) return false;
      for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < 4; ++j)
          if (std::abs(a[i][j].get<double>() - b[i][j].get<double>()) > 1e-5) return false;
      return true;
    }
    case FieldKind::Array: {
      if (c.TypeName() == "Matrix4x4") return loaded == authored;
      if (!loaded.is_array() || loaded.size() != authored.size()) return false;
      if (!c.Element()) return loaded == authored;
      for (size_t i = 0; i < authored.size(); ++i)
        if (!Same(*c.Element(), authored[i], loaded[i], rt)) return false;
      return true;
    }
    case FieldKind::Record: {
      if (c.TypeName() == "Gradient") {
        // Gradient has no field list here, so each key is compared as a list of floats, which
        // brings in the size check and tolerance of the Array and Float cases.
        for (const char* keys : {"colorKeys", "alphaKeys"}) {
          if (!loaded.is_object() || loaded[keys].size() != authored[keys].size()) return false;
          for (size_t i = 0; i < authored[keys].size(); ++i)
            if (!Same(CodecOf<std::vector<float>>(), authored[keys][i], loaded[keys][i], rt))
              return false;
        }
        return true;
      }
      if (!loaded.is_object() || !c.Nested()) return false;
      // Compares only what was authored. Fields that Make left out and put into `unset` are passed
      // over here and accounted for at the end of the test.
      for (const FieldInfo& f : c.Nested()->All())
        if (authored.contains(f.name) &&
            (!loaded.contains(f.name) || !Same(*f.codec, authored[f.name], loaded[f.name], rt)))
          return false;
      return true;
    }
    case FieldKind::ObjectRef:
      // "#ref3" names the object ref3; a component's text form is "ref3 (Type)".
      return loaded.is_string() &&
             loaded.get<std::string>().rfind(authored.get<std::string>().substr(1) + " (", 0) == 0;
    case FieldKind::AssetRef:
      // "fields:tex.png" loads as the asset "tex", whose text form is "tex (Texture2D)"; a text
      // asset's text form is its text.
      if (!loaded.is_string()) return false;
      if (c.TypeName() == "TextAsset") return loaded == rt.NameOf(authored.get<std::string>());
      return loaded.get<std::string>().rfind(rt.NameOf(authored.get<std::string>()) + " (", 0) == 0;
    case FieldKind::Event:
      // The target is matched like an object reference: "#ref0" was written, and the loaded text
      // has to begin with "ref0 (".
      return loaded.is_array() && loaded.size() == 1 && loaded[0]["method"] == "SetActive" &&
             loaded[0]["target"].get<std::string>().rfind(
                 authored[0]["target"].get<std::string>().substr(1) + " (", 0) == 0;
    // Booleans, integers, enumeration names and strings have to come back exactly.
    default:
      return loaded == authored;
  }
}

// What was written for one class, kept so that the check after the load compares against the same
// values.
struct Authored {
  const TypeInfo* type;
  std::map<std::string, json> values;  // field -> what the file sets
};

TEST(FieldRoundTrip, EveryAuthoredFieldOfEveryClassLoadsFromABundleAsWritten) {
  Content::LoadLayerNames(std::string(CORVATH_SOURCE_DIR) + "/content/settings/layers.json");
  UIMaterials::DefaultShader();  // the test material's shader
  RoundTrip rt;
  std::vector<Authored> components, data;
  std::vector<std::string> problems;
  std::set<std::string> listedSeen;
  // First pass: author a value for every field that can have one. Problems are collected instead
  // of asserted, so one run names all the failing fields.
  for (const TypeInfo* t : TypeRegistry::All()) {
    const bool isComponent = t->IsA(TypeOf<Component>()) && t != &TypeOf<Transform>();
    const bool isData = t->IsA(TypeOf<DataAsset>());
    if (!t->create || (!isComponent && !isData)) continue;
    // Only components are skipped for having no fields. A settings class without any still gets
    // its file, because Make may have pointed an asset reference at it.
    if (isComponent && t->Fields().All().empty()) continue;
    // A new instance supplies the defaults that Make has to avoid; the Ref lets go of it at the
    // end of the turn.
    Ref<Object> fresh(static_cast<Object*>(t->create()));
    Authored a{t, {}};
    for (const FieldInfo& f : t->Fields().All()) {
      const std::string key = std::string(t->name) + "." + f.name;
      const std::string text = f.codec->Text(f.address(fresh.get()));
      // Exceptions are turned off, so text that is not JSON gives a discarded value instead of
      // ending the test.
      const json current = text.empty() ? json() : json::parse(text, nullptr, false);
      json value;
      std::string why;
      // Comes before the other checks, so a listed field is only marked as seen. The end of the
      // test uses those marks to find entries that no longer match a field.
      if (kCannotRoundTrip.count(key)) {
        listedSeen.insert(key);
        continue;
      }
      // Field values sit in the same JSON object as the entry's own keys. A component entry uses
      // "type" and "id", a data file "type" and "kind", so a field of that name would be
      // overwritten or would overwrite it.
      const bool reserved = f.name == "type" || (isComponent ? f.name == "id" : f.name == "kind");
      if (reserved) {
        problems.push_back(key + ": content cannot set it, the entry's own \"" + f.name +
                           "\" takes its name");
        continue;
      }
      if (text.empty()) {
        problems.push_back(key + ": its type " + f.codec->TypeName() + " has no text form");
        continue;
      }
      if (!rt.Make(*f.codec, current, value, why)) {
        problems.push_back(key + ": " + why);
        continue;
      }
      a.values[f.name] = value;
    }
    (isComponent ? components : data).push_back(std::move(a));
  }
  // An almost empty registry would leave nothing to compare and the test would pass, so a minimum
  // number of classes is required.
  ASSERT_GT(components.size(), 100u);

  // One object a class under an inactive root: the file sets fields and runs no hooks.
  json holders = json::array();
  for (const Authored& a : components) {
    json c = {{"type", a.type->name}};
    for (auto& [k, v] : a.values) c[k] = v;
    // The "c_" name is how the holder is found again after the load, so the two places must agree.
    holders.push_back({{"name", std::string("c_") + a.type->name}, {"components", {c}}});
  }
  // Safe to collect only now, when all values are made; the targets join the holders under the
  // same inactive root.
  for (const json& o : rt.TargetObjects()) holders.push_back(o);
  const json scene = {
      {"kind", "scene"},
      {"objects", {{{"name", "Fields"}, {"active", false}, {"children", holders}}}}};

  // A game folder whose asset bundle "fields" holds the files, packed by `corvath pack`.
  const fs::path game = fs::temp_directory_path() / ("corvath-fields-" + std::to_string(getpid()));
  // The folder's name becomes the bundle's name, which the "fields:" references and the "fields_"
  // file search below depend on.
  const fs::path dir = game / "assets/fields";
  // Clears what an earlier run with the same process id may have left, so that no stale file is
  // packed.
  fs::remove_all(game);
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes/fields.json") << scene.dump(1);
  for (const Authored& a : data) {
    json d = {{"kind", "data"}, {"type", a.type->name}};
    for (auto& [k, v] : a.values) d[k] = v;
    std::ofstream(dir / (std::string(a.type->name) + ".json")) << d.dump(1);
  }
  rt.WriteAssets(dir);
  fs::create_directories(game / "lua/login/lib");
  std::ofstream(game / "lua/login/lib/startup.lua") << "-- a game needs a start\n";
  const fs::path packed = game.string() + "-packed";
  std::string command;
  // The program is looked for beside the running test's own executable, so both come from the same
  // build folder whatever the working directory is.
  for (const std::string& arg : corvath_test::UnderEmulator(
           {(fs::read_symlink("/proc/self/exe").parent_path() / "corvath").string(), "pack",
            game.string(), packed.string()}))
    command += "'" + arg + "' ";
  // The arguments are quoted for the shell and only standard output is dropped, so messages on the
  // error stream still reach the test's log.
  ASSERT_EQ(std::system((command + "> /dev/null").c_str()), 0) << command;
  fs::path file;
  // The packed file's name goes on after "fields_", so it is found by its prefix. If none matches,
  // the path stays empty and the bundle check below fails.
  for (const auto& e : fs::directory_iterator(packed))
    if (e.path().filename().string().rfind("fields_", 0) == 0) file = e.path();
  Ref<AssetBundle> bundle = AssetBundle::LoadFromFile(file.string());
  // Both folders are removed before the scene loads, so its content has to come from the loaded
  // bundle and not from the loose files.
  fs::remove_all(game);
  fs::remove_all(packed);
  ASSERT_TRUE(bundle);
  ASSERT_NO_THROW(SceneManager::LoadSceneNow("fields"));

  SceneObject* root = nullptr;
  for (auto& r : SceneManager::GetActiveScene()->Roots())
    if (r->GetName() == "Fields") root = r.get();
  ASSERT_TRUE(root);
  size_t checked = 0;
  // Reads through the same codec and address that gave the default text, so the written and the
  // loaded value are compared in one text form.
  auto check = [&](const Authored& a, Object* loaded) {
    for (auto& [name, value] : a.values) {
      ++checked;
      const FieldInfo* f = a.type->Fields().Find(name);
      const std::string text = f->codec->Text(f->address(loaded));
      const json back = json::parse(text, nullptr, false);
      if (!Same(*f->codec, value, back, rt))
        problems.push_back(std::string(a.type->name) + "." + name + ": wrote " + value.dump() +
                           ", read " + text);
    }
  };
  for (const Authored& a : components) {
    Transform* holder = root->GetTransform()->Find(std::string("c_") + a.type->name);
    // Looks for the exact class on its holder; a missing holder gives null and is reported like a
    // missing component.
    Component* c = holder ? holder->GetSceneObject()->GetComponent(*a.type) : nullptr;
    if (!c) {
      problems.push_back(std::string(a.type->name) + ": not on its object after the load");
      continue;
    }
    check(a, c);
  }
  for (const Authored& a : data) {
    Ref<Asset> asset;
    // A file that throws while loading becomes one more problem in the list, and the remaining
    // classes are still checked.
    try {
      asset = bundle->LoadAsset(std::string(a.type->name) + ".json");
    } catch (const std::exception& e) {
      problems.push_back(std::string(a.type->name) + ": " + e.what());
      continue;
    }
    if (!asset || !asset->Type().IsA(*a.type)) {
      problems.push_back(std::string(a.type->name) + ": its data file did not load");
      continue;
    }
    check(a, asset.get());
  }
  // Fields skipped inside records count as seen if they are listed. One that is not listed is a
  // problem, so no field goes untested without a stated reason.
  for (const std::string& key : rt.unset) {
    listedSeen.insert(key);
    if (!kCannotRoundTrip.count(key))
      problems.push_back(key + ": left at its default inside its record, and not listed");
  }
  // Catches entries that outlived their field: after a rename, the old key is never seen and has
  // to be taken off the list.
  for (auto& [key, why] : kCannotRoundTrip)
    if (!listedSeen.count(key)) problems.push_back(key + ": listed as unable, but no such field");

  // Guards against an empty pass, when few values were authored or few objects were found to
  // compare.
  EXPECT_GT(checked, 1000u);
  std::string list;
  for (const std::string& p : problems) list += "\n  " + p;
  EXPECT_TRUE(problems.empty()) << problems.size() << " of " << checked
                                << " fields do not round-trip:" << list;
  // Comes after the last read of a loaded object, since it unloads the bundle's assets too.
  bundle->Unload(true);
  Shutdown::Run();
}

}  // namespace
