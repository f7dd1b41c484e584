/*
 * Turns JSON text into detached object trees, templates, data assets and layer names, and writes
 * the Markdown reference of the fields such text may set. Each read makes its own Context, parses
 * the text into one document and walks it with that Context, which collects ids and builds error
 * messages. Scenes and templates take two passes: ReadObject builds objects and components, then
 * ReadPendingFields fills in the components' fields through JsonReader. The document must stay
 * alive and unchanged until the second pass is over, because the pending entries point into it.
 * Asset references go through one shared resolver, which has to be set before content that uses
 * them is read.
 */
#include "kesto/assets/Content.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_map>

#include "kesto/base/objects/Fields.h"
#include "kesto/scene/Instantiate.h"
#include "kesto/scene/Layers.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Template)
KESTO_DEFINE_TYPE(DataAsset)

using nlohmann::json;

namespace {

// Bounds on what one file may ask for, so that bad content cannot exhaust the stack or memory.
constexpr int kMaxDepth = 128;
// In bytes: 64 shifted left by 20 is 67,108,864, and a text of exactly that size still passes.
constexpr size_t kMaxText = 64u << 20;

// Built on the first call, so it can be used whatever order static objects start in. It is
// returned by reference so that SetAssetResolver can assign to it; until then it is empty, which
// callers test before calling it.
Content::AssetResolver& Resolver() {
  static Content::AssetResolver resolver;
  return resolver;
}

// The state of a single read. Ids are therefore unique within one file, and a reference cannot
// reach an object from another.
struct Context {
  std::string file;
  // Objects and components share this map, so an object and a component cannot have the same id.
  // The pointers own nothing; the tree being built keeps their targets alive.
  std::unordered_map<std::string, Object*> ids;
  // Fields are read after every object exists, so references can point forwards.
  struct PendingFields {
    Object* target;
    // Points into the parsed document, not at a copy.
    const json* node;
    std::string place;
  };
  std::vector<PendingFields> pending;
  // Set by ReadValue alone and passed on through SkipsUnknownFields; the other reads leave it
  // false.
  bool skipUnknown = false;

  // An empty place stands for the whole document: file "ui.json" with no place gives "ui.json: /:
  // " and then the message.
  [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
    throw ContentException(file + ": " + (place.empty() ? "/" : place) + ": " + what);
  }
};

const char* KindName(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

// A view of one node of the document with the path that led to it. It holds references to the
// Context and the node, so it must not outlive either. Readers for elements and members are made
// on the stack for the length of one callback, so a callback must not keep the one it gets.
class JsonReader final : public FieldReader {
 public:
  JsonReader(Context& ctx, const json& node, std::string place)
      : ctx_(ctx), node_(node), place_(std::move(place)) {}

  bool IsNull() const override { return node_.is_null(); }
  bool IsArray() const override { return node_.is_array(); }
  bool IsObject() const override { return node_.is_object(); }
  bool IsString() const override { return node_.is_string(); }

  bool ReadBool() override {
    if (!node_.is_boolean()) Expected("true or false");
    return node_.get<bool>();
  }
  double ReadNumber() override {
    if (!node_.is_number()) Expected("a number");
    return node_.get<double>();
  }
  // Returns false and leaves `out` alone when the node is no integer or doesn't fit, instead of
  // failing the read. 3.0 is refused too, as the parser stores it as floating point.
  bool ReadExactInteger(int64_t& out) override {
    // Unsigned comes first because the library also counts unsigned values as integers. Without
    // the range check 9223372036854775808, one past the int64_t maximum, would turn negative.
    if (node_.is_number_unsigned()) {
      const uint64_t u = node_.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
      out = static_cast<int64_t>(u);
      return true;
    }
    if (!node_.is_number_integer()) return false;
    out = node_.get<int64_t>();
    return true;
  }
  std::string ReadString() override {
    if (!node_.is_string()) Expected("a string");
    return node_.get<std::string>();
  }
  size_t ArraySize() override {
    if (!node_.is_array()) Expected("an array");
    return node_.size();
  }
  void ForEachElement(const std::function<void(size_t, FieldReader&)>& each) override {
    if (!node_.is_array()) Expected("an array");
    for (size_t i = 0; i < node_.size(); ++i) {
      JsonReader element(ctx_, node_[i], place_ + "/" + std::to_string(i));
      each(i, element);
    }
  }
  void ForEachMember(const std::function<void(std::string_view, FieldReader&)>& each) override {
    if (!node_.is_object()) Expected("an object");
    // The library keeps an object's members sorted by key, so the callbacks come in that order and
    // not in the order of the file.
    for (auto it = node_.begin(); it != node_.end(); ++it) {
      JsonReader member(ctx_, it.value(), place_ + "/" + it.key());
      each(it.key(), member);
    }
  }

  // Resolves against the ids gathered so far, so it gives full results only once the whole tree is
  // built. "#door/Handle" is cut into the id "door" and the path "Handle", which is looked up from
  // that object's transform; null gives a null reference.
  Object* ReadObjectRef(const TypeInfo& want) override {
    if (node_.is_null()) return nullptr;
    // Searching backwards from position 0 can match the first character only, so this asks whether
    // the text starts with "#"; an empty string fails as well.
    if (!node_.is_string() || node_.get<std::string>().rfind('#', 0) != 0)
      Fail("expected a reference like \"#id\" or \"#id/Child\" to a " + std::string(want.name));
    std::string ref = node_.get<std::string>().substr(1);
    auto slash = ref.find('/');
    // Without a slash the position is npos, and the whole text is the id.
    std::string id = ref.substr(0, slash);
    auto it = ctx_.ids.find(id);
    if (it == ctx_.ids.end()) Fail("unknown reference '#" + id + "'");
    Object* found = it->second;
    if (slash != std::string::npos) {
      // A path can start from a scene object only. When the id names a component, `o` is null and
      // the read fails below.
      auto* o = As<SceneObject>(found);
      Transform* t = o ? o->GetTransform()->Find(ref.substr(slash + 1)) : nullptr;
      if (!t) Fail("no object at '#" + ref + "'");
      found = t->OwnerOrNull();
    }
    return Convert(found, want, "#" + ref);
  }

  // Splits at the first colon, so a path may hold more of them: "ui:icons/a:b" is bundle "ui" and
  // path "icons/a:b". An empty half on either side is refused before the resolver is asked.
  Ref<Object> ReadAssetRef(const TypeInfo& want) override {
    if (node_.is_null()) return nullptr;
    if (!node_.is_string()) Fail("expected an asset like \"bundle:path\"");
    std::string ref = node_.get<std::string>();
    auto colon = ref.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == ref.size())
      Fail("expected an asset like \"bundle:path\", got \"" + ref + "\"");
    if (!Resolver()) Fail("asset '" + ref + "' cannot be found: no bundles are loaded");
    Ref<Object> asset = Resolver()(std::string_view(ref).substr(0, colon),
                                   std::string_view(ref).substr(colon + 1), want);
    if (!asset) Fail("no asset '" + ref + "' of type " + want.name + " in the loaded bundles");
    // The resolver is told the wanted type, but its answer is checked again, so that a field never
    // receives an object of another class.
    if (!asset->Type().IsA(want))
      Fail("asset '" + ref + "' is a " + asset->Type().name + ", not a " + want.name);
    return asset;
  }

  [[noreturn]] void Fail(const std::string& what) override { ctx_.Fail(place_, what); }

 private:
  [[noreturn]] void Expected(const std::string& what) {
    Fail("expected " + what + ", got " + KindName(node_));
  }

  // A scene object reference may stand for one of its components and the other way round.
  Object* Convert(Object* found, const TypeInfo& want, const std::string& ref) {
    // An exact or derived match wins, before any step from object to component or back.
    if (found->Type().IsA(want)) return found;
    if (auto* o = As<SceneObject>(found)) {
      if (want.IsA(TypeOf<Component>())) {
        if (Component* c = o->GetComponent(want)) return c;
        Fail("'" + ref + "' has no " + want.name);
      }
    }
    if (auto* c = As<Component>(found)) {
      // From a component the way leads to its owner, or to another component on the same object:
      // an id on one component can fill a field that wants its neighbour.
      if (&want == &TypeOf<SceneObject>()) return c->OwnerOrNull();
      if (Component* other = c->OwnerOrNull()->GetComponent(want)) return other;
    }
    Fail("'" + ref + "' is a " + std::string(found->Type().name) + ", not a " + want.name);
  }

  bool SkipsUnknownFields() const override { return ctx_.skipUnknown; }

  Context& ctx_;
  const json& node_;
  std::string place_;
};

// Checks the size before parsing, so an oversized text costs no parse. Syntax errors come out as
// ContentException, with the file's name in front.
json Parse(const Context& ctx, std::string_view text) {
  if (text.size() > kMaxText) ctx.Fail("", "the file is larger than 64 MiB");
  try {
    // The callback is there for the depth limit; returning true keeps every value. A reported
    // depth of 128 passes and 129 fails, which also bounds the recursion in ReadObject.
    return json::parse(text.begin(), text.end(), [&](int depth, json::parse_event_t, json&) {
      if (depth > kMaxDepth) ctx.Fail("", "nested deeper than " + std::to_string(kMaxDepth));
      return true;
    });
  } catch (const json::exception& e) {  // a syntax error, or a number past a double's range
    std::string what = e.what();
    // The library's messages open with a tag such as "[json.exception.parse_error.101] "; only
    // what follows it is shown.
    auto pos = what.find("] ");
    ctx.Fail("", "not valid JSON: " + (pos == std::string::npos ? what : what.substr(pos + 2)));
  }
}

// A single number fills all three axes, so "scale": 2 means (2, 2, 2). The same short form works
// for position and rotation.
glm::vec3 ReadVector(Context& ctx, const json& j, const std::string& place) {
  if (j.is_number()) return glm::vec3(j.get<float>());
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    ctx.Fail(place, "expected [x, y, z]");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// The id is optional, but when present it must be a non-empty string that no earlier object or
// component of the file has taken.
void Remember(Context& ctx, const json& node, const std::string& place, Object* target) {
  auto it = node.find("id");
  if (it == node.end()) return;
  if (!it->is_string() || it->get<std::string>().empty())
    ctx.Fail(place + "/id", "expected a non-empty string");
  if (!ctx.ids.emplace(it->get<std::string>(), target).second)
    ctx.Fail(place + "/id", "the id '" + it->get<std::string>() + "' is used twice");
}

void ReadComponent(Context& ctx, SceneObject* owner, const json& node, const std::string& place) {
  if (!node.is_object()) ctx.Fail(place, "expected a component like {\"type\": \"Name\", ...}");
  auto type = node.find("type");
  if (type == node.end() || !type->is_string())
    ctx.Fail(place, "a component needs \"type\": the name of its class");
  const std::string name = type->get<std::string>();
  const TypeInfo* info = TypeRegistry::Find(name);
  // A registered type without a `create` function can't be made from content, so it is reported
  // like an unknown name.
  if (!info || !info->IsA(TypeOf<Component>()) || !info->create)
    ctx.Fail(place + "/type", "unknown component '" + name + "'");
  // The object already has its transform, and its values are keys of the object itself.
  if (info == &TypeOf<Transform>())
    ctx.Fail(place + "/type", "set the transform with the object's position, rotation and scale");
  // A type derived from Transform may be added once; a second one, or a base of the one in place,
  // is refused.
  if (info->IsA(TypeOf<Transform>()) && owner->GetTransform()->Type().IsA(*info))
    ctx.Fail(place + "/type", "the object has a " + name + " already");
  // The component joins its object with its authored fields still unread; they may refer to
  // objects that don't exist yet.
  Component* c = owner->AddComponent(*info);
  Remember(ctx, node, place, c);
  ctx.pending.push_back({c, &node, place});
}

// Nesting is bounded by the parser's depth limit.
Ref<SceneObject> ReadObject(Context& ctx, const json& node, const std::string& place) {
  if (!node.is_object()) ctx.Fail(place, "expected an object like {\"name\": \"...\"}");
  std::string name = "Object";
  if (auto it = node.find("name"); it != node.end()) {
    if (!it->is_string()) ctx.Fail(place + "/name", "expected a string");
    name = it->get<std::string>();
  }
  Ref<SceneObject> o = SceneObject::CreateDetached(name);
  // Registered before the children are read, so when an id is used twice the child's place is the
  // one reported.
  Remember(ctx, node, place, o.get());
  // Keys come sorted, not as written: "active" is applied first, then "children", then
  // "components", and position, rotation, scale and tag after those. The transform is fetched anew
  // for each key, so these values go to the one the object has after its components were added.
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& key = it.key();
    const std::string at = place + "/" + key;
    const json& v = it.value();
    if (key == "name" || key == "id") continue;
    if (key == "active") {
      if (!v.is_boolean()) ctx.Fail(at, "expected true or false");
      if (!v.get<bool>()) o->SetActive(false);
    } else if (key == "layer") {
      // Anything but a string or a whole number, 1.5 for instance, becomes -1 and is caught by the
      // range check below.
      int layer = v.is_string()           ? Layers::NameToLayer(v.get<std::string>())
                  : v.is_number_integer() ? v.get<int>()
                                          : -1;
      if (layer < 0 || layer > 31) ctx.Fail(at, "expected a layer name or a number from 0 to 31");
      o->SetLayer(layer);
    } else if (key == "tag") {
      if (!v.is_string()) ctx.Fail(at, "expected a string");
      o->SetTag(v.get<std::string>());
    } else if (key == "position") {
      o->GetTransform()->SetLocalPosition(ReadVector(ctx, v, at));
    } else if (key == "rotation") {
      o->GetTransform()->SetLocalRotation(Rotation::Euler(ReadVector(ctx, v, at)));
    } else if (key == "scale") {
      o->GetTransform()->SetLocalScale(ReadVector(ctx, v, at));
    } else if (key == "components") {
      if (!v.is_array()) ctx.Fail(at, "expected an array of components");
      for (size_t i = 0; i < v.size(); ++i)
        ReadComponent(ctx, o.get(), v[i], at + "/" + std::to_string(i));
    } else if (key == "children") {
      if (!v.is_array()) ctx.Fail(at, "expected an array of objects");
      for (size_t i = 0; i < v.size(); ++i) {
        // The child comes back with its own subtree and transform values in place, before it is
        // attached here.
        Ref<SceneObject> child = ReadObject(ctx, v[i], at + "/" + std::to_string(i));
        child->GetTransform()->SetParent(o->GetTransform(), false);
      }
    } else {
      ctx.Fail(at, "unknown key '" + key +
                       "' (an object has name, id, active, layer, tag, position, rotation, "
                       "scale, components and children)");
    }
  }
  return o;
}

// The second phase: every component's fields, now that every id is known.
void ReadPendingFields(Context& ctx) {
  // Must run after the last ReadObject of the document; an id registered later would be reported
  // as unknown.
  for (auto& p : ctx.pending) {
    const FieldTable& table = p.target->Type().Fields();
    for (auto it = p.node->begin(); it != p.node->end(); ++it) {
      // The first pass has used these two already, and the field table need not know them.
      if (it.key() == "type" || it.key() == "id") continue;
      // Made before the field is looked up, so that an unknown field is reported at its own place.
      JsonReader value(ctx, it.value(), p.place + "/" + it.key());
      const FieldInfo* f = table.Find(it.key());
      if (!f) value.Fail("unknown field '" + it.key() + "' of " + p.target->Type().name);
      f->codec->Read(f->address(static_cast<Object*>(p.target)), value);
    }
  }
}

void ExpectKind(Context& ctx, const json& doc, const char* kind) {
  if (!doc.is_object())
    ctx.Fail("", "expected an object with \"kind\": \"" + std::string(kind) + "\"");
  auto it = doc.find("kind");
  // A kind that isn't a string compares unequal too, so "kind": 3 fails here like a wrong name.
  if (it == doc.end() || *it != kind)
    ctx.Fail("/kind", "expected \"kind\": \"" + std::string(kind) + "\"");
}

std::vector<Ref<SceneObject>> SceneFromDoc(Context& ctx, const json& doc) {
  ExpectKind(ctx, doc, "scene");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "kind" && it.key() != "objects")
      ctx.Fail("/" + it.key(), "unknown key '" + it.key() + "' (a scene has kind and objects)");
  std::vector<Ref<SceneObject>> roots;
  auto objects = doc.find("objects");
  // A scene without "objects" is valid and empty.
  if (objects == doc.end()) return roots;
  if (!objects->is_array()) ctx.Fail("/objects", "expected an array of objects");
  for (size_t i = 0; i < objects->size(); ++i)
    roots.push_back(ReadObject(ctx, (*objects)[i], "/objects/" + std::to_string(i)));
  // Once for all roots together, so a field under one root can refer to an object under another.
  ReadPendingFields(ctx);
  return roots;
}

Ref<Template> TemplateFromDoc(Context& ctx, const json& doc) {
  ExpectKind(ctx, doc, "template");
  auto root = doc.find("root");
  if (root == doc.end()) ctx.Fail("", "a template needs \"root\": the object to instantiate");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "kind" && it.key() != "root")
      ctx.Fail("/" + it.key(), "unknown key '" + it.key() + "' (a template has kind and root)");
  Ref<SceneObject> tree = ReadObject(ctx, *root, "/root");
  ReadPendingFields(ctx);
  return MakeRef<Template>(std::move(tree));
}

// One pass is enough, as a data asset has no objects inside. No ids are registered either, so a
// "#id" reference in one fails; asset references work as usual.
Ref<DataAsset> DataFromDoc(Context& ctx, const json& doc) {
  ExpectKind(ctx, doc, "data");
  auto type = doc.find("type");
  if (type == doc.end() || !type->is_string())
    ctx.Fail("", "a data asset needs \"type\": the name of its class");
  const TypeInfo* info = TypeRegistry::Find(type->get<std::string>());
  if (!info || !info->IsA(TypeOf<DataAsset>()) || !info->create)
    ctx.Fail("/type", "unknown data asset type '" + type->get<std::string>() + "'");
  // The cast relies on the IsA check above. The Ref takes hold before any field is read, so a
  // failure further down releases the asset.
  Ref<DataAsset> asset(static_cast<DataAsset*>(info->create()));
  const FieldTable& table = info->Fields();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() == "kind" || it.key() == "type") continue;
    JsonReader value(ctx, it.value(), "/" + it.key());
    const FieldInfo* f = table.Find(it.key());
    if (!f) value.Fail("unknown field '" + it.key() + "' of " + info->name);
    f->codec->Read(f->address(static_cast<Object*>(asset.get())), value);
  }
  return asset;
}

}  // namespace

Ref<SceneObject> Template::Instantiate(Transform* parent) const {
  // True of a default-constructed template, or one given a null tree.
  if (!root_) throw InvalidOperationException("the template is empty");
  // The qualified name is needed: inside this method, plain Instantiate would find the member
  // itself.
  return KestoEngine::Instantiate(root_.get(), parent);
}

std::vector<Ref<SceneObject>> Content::ReadScene(std::string_view file, std::string_view text) {
  Context ctx{std::string(file), {}, {}};
  json doc = Parse(ctx, text);
  return SceneFromDoc(ctx, doc);
}

Ref<Template> Content::ReadTemplate(std::string_view file, std::string_view text) {
  Context ctx{std::string(file), {}, {}};
  json doc = Parse(ctx, text);
  return TemplateFromDoc(ctx, doc);
}

Ref<DataAsset> Content::ReadData(std::string_view file, std::string_view text) {
  Context ctx{std::string(file), {}, {}};
  json doc = Parse(ctx, text);
  return DataFromDoc(ctx, doc);
}

// A name's position in the list is its layer number, so 32 entries cover layers 0 to 31. Layers
// past the end of a shorter list are not touched.
void Content::ReadLayerNames(std::string_view file, std::string_view text) {
  Context ctx{std::string(file), {}, {}};
  json doc = Parse(ctx, text);
  ExpectKind(ctx, doc, "layers");
  auto layers = doc.find("layers");
  if (layers == doc.end() || !layers->is_array() || layers->size() > 32)
    ctx.Fail("/layers", "\"layers\" must be a list of at most 32 names");
  for (size_t i = 0; i < layers->size(); ++i) {
    if (!(*layers)[i].is_string())
      ctx.Fail("/layers/" + std::to_string(i), "a layer name must be text");
    Layers::SetName(static_cast<int>(i), (*layers)[i].get<std::string>());
  }
}

// Null means "not an asset of ours" and makes the ".json" loader hand the text out as it is;
// scenes take that way too. Broken JSON and an unknown kind throw instead.
Ref<Asset> Content::ReadAsset(std::string_view file, std::string_view text) {
  Context ctx{std::string(file), {}, {}};
  json doc = Parse(ctx, text);
  if (!doc.is_object() || !doc.contains("kind")) return nullptr;
  // On a non-const document this operator would insert a missing key; the check above rules that
  // out.
  const json& kind = doc["kind"];
  if (kind == "template") return TemplateFromDoc(ctx, doc);
  if (kind == "data") return DataFromDoc(ctx, doc);
  if (kind == "scene") return nullptr;  // scenes are loaded by name, not as assets
  ctx.Fail("/kind", "unknown kind " + kind.dump() + " (one of: scene, template, data)");
}

// No ids exist in this read, so an object reference in the text can only be null.
void Content::ReadFields(Object* target, std::string_view file, std::string_view text) {
  Context ctx{std::string(file), {}, {}};
  json doc = Parse(ctx, text);
  JsonReader reader(ctx, doc, "");
  target->Type().Fields().ReadMembers(static_cast<Object*>(target), reader);
}

// `out` must point to a value of the type the codec handles, since nothing here can check it.
void Content::ReadValue(const FieldCodec& codec, void* out, std::string_view file,
                        std::string_view text, bool skipUnknown) {
  Context ctx{std::string(file), {}, {}};
  ctx.skipUnknown = skipUnknown;
  json doc = Parse(ctx, text);
  JsonReader reader(ctx, doc, "");
  codec.Read(out, reader);
}

int Content::RegisterScene(std::string name, std::string file, std::string text) {
  // The lambda owns both strings, so the caller's copies may go. Parsing waits for the load, and
  // mistakes in the text show up then rather than at registration.
  return SceneManager::Register(std::move(name), [file = std::move(file), text = std::move(text)] {
    return ReadScene(file, text);
  });
}

void Content::LoadLayerNames(const std::string& path) {
  // Binary mode keeps the bytes as they are on disk, without line-end translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentException(path + ": cannot be read");
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ReadLayerNames(path, text);
}

int Content::RegisterSceneFile(std::string name, std::string path) {
  // Only the path is kept. A missing file is reported at the load, and a changed one is picked up
  // by the next load.
  return SceneManager::Register(std::move(name), [path = std::move(path)] {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentException(path + ": cannot be read");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadScene(path, text);
  });
}

// Replaces the resolver before it; an empty function takes it away, and asset references then fail
// as with no bundles loaded.
void Content::SetAssetResolver(AssetResolver resolver) { Resolver() = std::move(resolver); }

// Unlike an asset field, this gives null where no resolver is set, and the result's type is not
// checked here.
Ref<Object> Content::ResolveAsset(std::string_view bundle, std::string_view path,
                                  const TypeInfo& want) {
  return Resolver() ? Resolver()(bundle, path, want) : nullptr;
}

void Content::RegisterLoader() {
  AssetLoaders::Register(".json", [](const AssetSource& src) -> Ref<Asset> {
    // A view over the bundle's bytes, with no copy made.
    std::string_view text(reinterpret_cast<const char*>(src.bytes.data()), src.bytes.size());
    if (Ref<Asset> asset = ReadAsset(src.path, text)) return asset;
    Ref<TextAsset> plain = MakeRef<TextAsset>();
    // Passes on the source's bytes together with their keeper, not a copy of the text.
    plain->Lend(src.bytes, src.keeper);
    return plain;
  });
}

namespace {

// A field its class has from a base is described, and listed as holding a record, at the base.
bool Inherited(const TypeInfo& type, const FieldInfo& field) {
  return type.base && type.base->Fields().Find(field.name);
}

// A record some authored field holds, and the fields ("Owner.field") that hold it.
struct RecordUse {
  // The table's address tells records apart, so a record held by many fields is listed once.
  const FieldTable* table;
  std::vector<std::string> holders;
};

// Walks depth first through the records that fields hold. `owner` is the class whose table this
// is, or null inside a record, where no field counts as inherited.
void GatherRecords(const FieldTable& table, const TypeInfo* owner, std::vector<RecordUse>& out) {
  for (const FieldInfo& f : table.All()) {
    const FieldTable* nested = f.codec->Nested();
    if (!nested || (owner && Inherited(*owner, f))) continue;
    std::string holder = table.OwnerName() + "." + f.name;
    auto it =
        std::find_if(out.begin(), out.end(), [&](const RecordUse& r) { return r.table == nested; });
    // Known records gain a holder but are not walked again.
    if (it != out.end()) {
      it->holders.push_back(std::move(holder));
      continue;
    }
    // Listed before its own fields are walked, so a record that holds itself, directly or through
    // others, is found in the list and the recursion ends.
    out.push_back({nested, {std::move(holder)}});
    GatherRecords(*nested, nullptr, out);  // a record nests records of its own
  }
}

// With `makeableOnly` false, types that cannot be created are kept too. Sorting by name makes the
// result independent of the registry's order; the names are wrapped because comparing bare
// pointers would order addresses.
std::vector<const TypeInfo*> TypesWithFields(bool makeableOnly) {
  std::vector<const TypeInfo*> types;
  for (const TypeInfo* t : TypeRegistry::All())
    if ((t->create || !makeableOnly) && !t->Fields().All().empty()) types.push_back(t);
  std::sort(types.begin(), types.end(), [](const TypeInfo* a, const TypeInfo* b) {
    return std::string_view(a->name) < std::string_view(b->name);
  });
  return types;
}

std::vector<RecordUse> RecordsOf(const std::vector<const TypeInfo*>& types) {
  std::vector<RecordUse> records;
  for (const TypeInfo* t : types) GatherRecords(t->Fields(), t, records);
  for (RecordUse& r : records) std::sort(r.holders.begin(), r.holders.end());
  // Records with equal names stay in the order they were found, which follows the sorted types, so
  // the output is repeatable.
  std::stable_sort(records.begin(), records.end(), [](const RecordUse& a, const RecordUse& b) {
    return a.table->OwnerName() < b.table->OwnerName();
  });
  return records;
}

// Escapes bars, which would otherwise end a Markdown table cell. The step of 2 passes the
// backslash and the bar just written: in "a|b" the bar at 1 becomes "\|" and the search goes on at
// 3. A smaller step would find the same bar forever.
std::string Cell(std::string text) {
  for (size_t at = 0; (at = text.find('|', at)) != std::string::npos; at += 2)
    text.replace(at, 1, "\\|");
  return text;
}

void AppendTable(std::string& out, const FieldTable& table) {
  out += "\n| field | type | meaning |\n|---|---|---|\n";
  for (const FieldInfo& f : table.All())
    out += "| `" + f.name + "` | " + Cell(f.codec->TypeName()) + " | " + Cell(f.doc) + " |\n";
}

}  // namespace

std::string Content::FieldReference() {
  const std::vector<const TypeInfo*> types = TypesWithFields(true);
  std::string out =
      "## Authored fields\n\nWhat content may set on each class it can make, bases' fields "
      "first.\n";
  for (const TypeInfo* t : types) {
    out += "\n### " + std::string(t->name);
    if (t->base) out += " (" + std::string(t->base->name) + ")";
    out += "\n";
    AppendTable(out, t->Fields());
  }
  out +=
      "\n## Records\n\nThe values the fields above hold as JSON objects; a record's unset "
      "fields keep their defaults.\n";
  // Records held by abstract bases are found there.
  for (const RecordUse& r : RecordsOf(TypesWithFields(false))) {
    out += "\n### " + r.table->OwnerName() + "\n\nHeld by ";
    for (size_t i = 0; i < r.holders.size(); ++i) out += (i ? ", `" : "`") + r.holders[i] + "`";
    out += ".\n";
    AppendTable(out, *r.table);
  }
  return out;
}

// The marker itself is kept, so the result can be fed in again: the old reference is cut off and a
// new one written in its place.
std::string Content::WithFieldReference(std::string_view page) {
  const size_t at = page.find(kFieldReferenceMarker);
  if (at == std::string_view::npos)
    throw std::runtime_error("the page has no line \"" + std::string(kFieldReferenceMarker) +
                             "\" to write the field reference after");
  std::string out(page.substr(0, at + kFieldReferenceMarker.size()));
  out += "\n\n" + FieldReference();
  return out;
}

std::vector<std::string> Content::UndescribedFields() {
  const std::vector<const TypeInfo*> types = TypesWithFields(false);
  std::vector<std::string> missing;
  for (const TypeInfo* t : types)
    for (const FieldInfo& f : t->Fields().All())
      if (f.doc.empty() && !Inherited(*t, f))
        missing.push_back(std::string(t->name) + "." + f.name);
  // Records are searched separately because the loop above sees the field that holds a record, not
  // the fields inside it.
  for (const RecordUse& r : RecordsOf(types))
    for (const FieldInfo& f : r.table->All())
      if (f.doc.empty()) missing.push_back(r.table->OwnerName() + "." + f.name);
  std::sort(missing.begin(), missing.end());
  // Only equal neighbours are dropped, so the sort has to come first.
  missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
  return missing;
}

}  // namespace KestoEngine
