// Every authored field of every class, through content as a game ships it: one scene file (and
// one data file a settings class) sets each field to a value other than its default, a bundle
// carries them, and each field is read back through its class's own field list. A field that
// content cannot set (its name taken by the entry's own keys, say) fails here; the few that
// cannot round-trip are listed below with their reasons.
#include <gtest/gtest.h>

#include <cmath>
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
#include "kesto/gfx/textures/Image.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace {

using namespace KestoEngine;
using json = nlohmann::json;
namespace fs = std::filesystem;

// "Class.field" -> why it cannot round-trip.
const std::map<std::string, std::string> kCannotRoundTrip = {};

// An asset of each referenced type, as a bundle file (path, bytes) or a built-in name.
struct AssetFile {
  std::string ref;    // how content names it
  std::string name;   // what its text form starts with
  std::string path;   // the file to write into the bundle; empty for a built-in
  std::string bytes;  // its contents
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string TinyPng() {
  Image img(2, 2);
  for (auto& b : img.rgba) b = 200;
  std::vector<uint8_t> png = img.EncodePng();
  return std::string(png.begin(), png.end());
}

std::string TinyWav() {
  // 16-bit mono PCM, 8 samples of silence at 8 kHz.
  std::string w;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    w += static_cast<char>(v & 0xff);
    w += static_cast<char>(v >> 8);
  };
  w += "RIFF";
  u32(36 + 16);
  w += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  w += "data";
  u32(16);
  w += std::string(16, '\0');
  return w;
}

class RoundTrip {
 public:
  RoundTrip() {
    const std::string src = CORVATH_SOURCE_DIR;
    assets_ = {
        {"Texture2D", {"fields:tex.png", "tex", "tex.png", TinyPng()}},
        {"Mesh", {"builtin:Cube", "", "", ""}},
        {"Shader", {"builtin:UI/Default", "UI/Default", "", ""}},
        {"Material", {"fields:mat.mat", "mat", "mat.mat", R"({"shader": "UI/Default"})"}},
        {"Font",
         {"fields:font.ttf", "font", "font.ttf",
          ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")}},
        {"Template",
         {"fields:tpl.json", "tpl", "tpl.json", R"({"kind": "template", "root": {"name": "T"}})"}},
        {"TextAsset", {"fields:note.txt", "note", "note.txt", "a note"}},
        {"AudioClip", {"fields:beep.wav", "beep", "beep.wav", TinyWav()}},
        {"GltfModel",
         {"fields:block.gltf", "block", "block.gltf",
          ReadFile(src + "/sample/assets/common/block.gltf")}},
    };
  }

  // A value other than `current` (the default's text form, parsed) for a field of codec c;
  // false with a reason when there is none to make.
  bool Make(const FieldCodec& c, const json& current, json& out, std::string& why) {
    switch (c.Kind()) {
      case FieldKind::Bool:
        out = !(current.is_boolean() && current.get<bool>());
        return true;
      case FieldKind::Integer:
        out = (current.is_number() ? current.get<int64_t>() : 0) + 1;
        return true;
      case FieldKind::Float:
        out = (current.is_number() ? current.get<double>() : 0.0) + 0.25;
        return true;
      case FieldKind::Enum: {
        for (const std::string& n : c.ValueNames())
          if (current != n) {
            out = n;
            return true;
          }
        why = "an enumeration of one value";
        return false;
      }
      case FieldKind::String:
        out = (current.is_string() ? current.get<std::string>() : std::string()) + "x";
        return true;
      case FieldKind::Vector:
      case FieldKind::Color: {
        if (!current.is_array()) {
          why = "no text form of its default";
          return false;
        }
        out = json::array();
        float step = c.TypeName() == "Rotation" ? 10.0f : 0.125f;
        for (size_t i = 0; i < current.size(); ++i) {
          double v = current[i].get<double>() + step * static_cast<float>(i + 1);
          if (c.Kind() == FieldKind::Color) v = std::fmod(v, 1.0);
          out.push_back(v);
        }
        return true;
      }
      case FieldKind::Curve:
        out = {{"keys", {{0, 0.5, 0, 1}, {1, 2, 1, 0}}},
               {"preWrap", "Loop"},
               {"postWrap", "PingPong"}};
        return true;
      case FieldKind::Array: {
        if (c.TypeName() == "Matrix4x4") {
          out = json::array();
          for (int i = 0; i < 16; ++i) out.push_back(i + 1);
          return true;
        }
        const FieldCodec* e = c.Element();
        if (!e) {
          why = "an array without an element type (" + c.TypeName() + ")";
          return false;
        }
        json one;
        if (!Make(*e, json(), one, why)) return false;
        out = json::array({one});
        return true;
      }
      case FieldKind::Record: {
        const FieldTable* t = c.Nested();
        if (!t) {
          why = "a record without a field list (" + c.TypeName() + ")";
          return false;
        }
        out = json::object();
        for (const FieldInfo& f : t->All()) {
          const json inner =
              current.is_object() && current.contains(f.name) ? current[f.name] : json();
          json v;
          if (!Make(*f.codec, inner, v, why)) {
            why = f.name + ": " + why;
            return false;
          }
          out[f.name] = v;
        }
        return true;
      }
      case FieldKind::ObjectRef: {
        std::string id = Target(c.TypeName());
        if (id.empty()) {
          why = "no object in a scene can be a " + c.TypeName();
          return false;
        }
        out = "#" + id;
        return true;
      }
      case FieldKind::AssetRef: {
        auto it = assets_.find(c.TypeName());
        if (it != assets_.end()) {
          out = it->second.ref;
          used_.insert(c.TypeName());
          return true;
        }
        const TypeInfo* t = TypeRegistry::Find(c.TypeName());
        if (t && t->IsA(TypeOf<DataAsset>()) && t->create) {
          out = "fields:" + c.TypeName() + ".json";
          return true;
        }
        why = "no asset of type " + c.TypeName() + " in the test bundle";
        return false;
      }
      case FieldKind::Event:
        out = json::array({{{"target", "#" + Target("SceneObject")},
                            {"method", "SetActive"},
                            {"argument", true}}});
        return true;
    }
    why = "an unknown kind";
    return false;
  }

  // The id of an object that stands for a `type`; made on first use.
  std::string Target(const std::string& type) {
    auto it = targets_.find(type);
    if (it != targets_.end()) return it->second.first;
    const TypeInfo* want = TypeRegistry::Find(type);
    if (!want) return "";
    const TypeInfo* concrete = nullptr;
    if (!want->IsA(TypeOf<SceneObject>()) && want != &TypeOf<Transform>()) {
      if (!want->IsA(TypeOf<Component>())) return "";
      if (want->create) concrete = want;
      for (const TypeInfo* t : TypeRegistry::All())
        if (!concrete && t->IsA(*want) && t->create) concrete = t;
      if (!concrete) return "";
    }
    const std::string id = "ref" + std::to_string(targets_.size());
    json o = {{"name", id}, {"id", id}};
    if (concrete) o["components"] = json::array({{{"type", concrete->name}}});
    targets_[type] = {id, o};
    return id;
  }

  std::vector<json> TargetObjects() const {
    std::vector<json> out;
    for (auto& [type, t] : targets_) out.push_back(t.second);
    return out;
  }

  void WriteAssets(const fs::path& dir) const {
    for (auto& [type, a] : assets_)
      if (!a.path.empty()) std::ofstream(dir / a.path, std::ios::binary) << a.bytes;
  }

  // What an asset reference's text form starts with.
  std::string AssetName(const std::string& type) const {
    auto it = assets_.find(type);
    return it == assets_.end() ? type : it->second.name;
  }

 private:
  std::map<std::string, AssetFile> assets_;
  std::set<std::string> used_;
  std::map<std::string, std::pair<std::string, json>> targets_;
};

// Whether the loaded field's text form holds what was authored.
bool Same(const FieldCodec& c, const json& authored, const json& loaded, RoundTrip& rt) {
  switch (c.Kind()) {
    case FieldKind::Float:
      return loaded.is_number() && std::abs(loaded.get<double>() - authored.get<double>()) <=
                                       1e-5 * std::max(1.0, std::abs(authored.get<double>()));
    case FieldKind::Vector:
    case FieldKind::Color: {
      if (!loaded.is_array() || loaded.size() != authored.size()) return false;
      for (size_t i = 0; i < authored.size(); ++i) {
        double d = std::abs(loaded[i].get<double>() - authored[i].get<double>());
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
      if (!loaded.is_object() || !c.Nested()) return false;
      for (const FieldInfo& f : c.Nested()->All())
        if (!loaded.contains(f.name) || !Same(*f.codec, authored[f.name], loaded[f.name], rt))
          return false;
      return true;
    }
    case FieldKind::ObjectRef:
      // "#ref3" names the object ref3; a component's text form is "ref3 (Type)".
      return loaded.is_string() &&
             loaded.get<std::string>().rfind(authored.get<std::string>().substr(1) + " (", 0) == 0;
    case FieldKind::AssetRef:
      return loaded.is_string() &&
             loaded.get<std::string>().find(rt.AssetName(c.TypeName())) != std::string::npos;
    case FieldKind::Event:
      return loaded.is_array() && loaded.size() == 1 && loaded[0]["method"] == "SetActive" &&
             loaded[0]["target"].get<std::string>().rfind(
                 authored[0]["target"].get<std::string>().substr(1) + " (", 0) == 0;
    default:
      return loaded == authored;
  }
}

struct Authored {
  const TypeInfo* type;
  std::map<std::string, json> values;  // field -> what the file sets
};

TEST(FieldRoundTrip, EveryAuthoredFieldOfEveryClassLoadsFromABundleAsWritten) {
  Content::LoadLayerNames(std::string(CORVATH_SOURCE_DIR) + "/content/settings/layers.json");
  RoundTrip rt;
  std::vector<Authored> components, data;
  std::vector<std::string> problems;
  std::set<std::string> listedSeen;
  for (const TypeInfo* t : TypeRegistry::All()) {
    const bool isComponent = t->IsA(TypeOf<Component>()) && t != &TypeOf<Transform>();
    const bool isData = t->IsA(TypeOf<DataAsset>());
    if (!t->create || (!isComponent && !isData)) continue;
    if (isComponent && t->Fields().All().empty()) continue;
    Ref<Object> fresh(static_cast<Object*>(t->create()));
    Authored a{t, {}};
    for (const FieldInfo& f : t->Fields().All()) {
      const std::string key = std::string(t->name) + "." + f.name;
      const std::string text = f.codec->Text(f.address(fresh.get()));
      const json current = text.empty() ? json() : json::parse(text, nullptr, false);
      json value;
      std::string why;
      if (kCannotRoundTrip.count(key)) {
        listedSeen.insert(key);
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
  ASSERT_GT(components.size(), 100u);

  // One object a class under an inactive root: the file sets fields and runs no hooks.
  json holders = json::array();
  for (const Authored& a : components) {
    json c = {{"type", a.type->name}};
    for (auto& [k, v] : a.values) c[k] = v;
    holders.push_back({{"name", std::string("c_") + a.type->name}, {"components", {c}}});
  }
  for (const json& o : rt.TargetObjects()) holders.push_back(o);
  const json scene = {
      {"kind", "scene"},
      {"objects", {{{"name", "Fields"}, {"active", false}, {"children", holders}}}}};

  const fs::path dir = fs::temp_directory_path() / ("corvath-fields-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes/fields.json") << scene.dump(1);
  for (const Authored& a : data) {
    json d = {{"kind", "data"}, {"type", a.type->name}};
    for (auto& [k, v] : a.values) d[k] = v;
    std::ofstream(dir / (std::string(a.type->name) + ".json")) << d.dump(1);
  }
  rt.WriteAssets(dir);
  Ref<AssetBundle> bundle =
      AssetBundle::LoadFromMemory(BundleWriter::PackFolder(dir, "fields"), 0, "fields");
  fs::remove_all(dir);
  ASSERT_TRUE(bundle);
  ASSERT_NO_THROW(SceneManager::LoadSceneNow("fields"));

  SceneObject* root = nullptr;
  for (auto& r : SceneManager::GetActiveScene()->Roots())
    if (r->GetName() == "Fields") root = r.get();
  ASSERT_TRUE(root);
  auto check = [&](const Authored& a, Object* loaded) {
    for (auto& [name, value] : a.values) {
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
    Component* c = holder ? holder->GetSceneObject()->GetComponent(*a.type) : nullptr;
    if (!c) {
      problems.push_back(std::string(a.type->name) + ": not on its object after the load");
      continue;
    }
    check(a, c);
  }
  for (const Authored& a : data) {
    Ref<Asset> asset = bundle->LoadAsset(std::string(a.type->name) + ".json");
    if (!asset || !asset->Type().IsA(*a.type)) {
      problems.push_back(std::string(a.type->name) + ": its data file did not load");
      continue;
    }
    check(a, asset.get());
  }
  for (auto& [key, why] : kCannotRoundTrip)
    if (!listedSeen.count(key)) problems.push_back(key + ": listed as unable, but no such field");

  std::string list;
  for (const std::string& p : problems) list += "\n  " + p;
  EXPECT_TRUE(problems.empty()) << problems.size() << " fields do not round-trip:" << list;
  bundle->Unload(true);
  Shutdown::Run();
}

}  // namespace
