// Authored content in JSON: scenes, templates (trees of objects to instantiate) and data assets
// (settings records). docs/content.md describes the format. Every failure is a ContentException
// that names the file and the place in it ("ui.json: /objects/0/components/1/speed: expected a
// number"), and a failed read leaves no half-made objects behind.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/assets/Asset.h"
#include "kesto/scene/SceneObject.h"

namespace KestoEngine {

class Transform;

// A tree of objects kept outside every scene, to be instantiated.
class Template : public Asset {
  KESTO_TYPE(Template, Asset)

 public:
  Template() = default;
  // Takes a detached tree (made by content or cloned by code).
  explicit Template(Ref<SceneObject> root) : root_(std::move(root)) {}
  SceneObject* Root() const noexcept { return root_.get(); }
  // A copy under parent (null: the root of the active scene); its hooks run as it lands.
  Ref<SceneObject> Instantiate(Transform* parent = nullptr) const;

 private:
  Ref<SceneObject> root_;
};

// The base of settings records authored as data assets.
class DataAsset : public Asset {
  KESTO_TYPE(DataAsset, Asset)

 public:
  // A bare record with no fields of its own (scripts may make one).
  DataAsset() = default;

  // A settings asset comes into force once a bundle has loaded it (its fields read), and
  // leaves it when it is unloaded. Content read directly, not through a bundle, is enabled by
  // whoever reads it.
  virtual void OnEnable() {}
  virtual void OnDisable() {}
};

class Content {
 public:
  // The detached roots of a scene file ({"kind": "scene", "objects": [...]}).
  static std::vector<Ref<SceneObject>> ReadScene(std::string_view file, std::string_view text);
  // A template file ({"kind": "template", "root": {...}}).
  static Ref<Template> ReadTemplate(std::string_view file, std::string_view text);
  // A data asset file ({"kind": "data", "type": "Name", ...fields}).
  static Ref<DataAsset> ReadData(std::string_view file, std::string_view text);
  // The project's layer names ({"kind": "layers", "layers": [name of layer 0, ...]}, up to 32
  // names, "" for an unnamed layer), applied at once.
  static void ReadLayerNames(std::string_view file, std::string_view text);
  static void LoadLayerNames(const std::string& path);
  // Any content file by its "kind"; null when the JSON has no "kind" (plain data for scripts).
  static Ref<Asset> ReadAsset(std::string_view file, std::string_view text);
  // Authored fields into an existing object: a JSON object of field names and values.
  static void ReadFields(Object* target, std::string_view file, std::string_view text);
  // Any field-describable value (a record, an array, a number...) from JSON text; with
  // skipUnknown, members no field names are ignored (JSON from a peer, not content).
  static void ReadValue(const FieldCodec& codec, void* out, std::string_view file,
                        std::string_view text, bool skipUnknown);

  // Makes a scene file loadable by name: the text is read when the scene loads.
  static int RegisterScene(std::string name, std::string file, std::string text);
  // The same for a file on disk, read at each load.
  static int RegisterSceneFile(std::string name, std::string path);

  // Finds "bundle:path" references for asset fields; set by whoever loads bundles.
  using AssetResolver = std::function<Ref<Object>(std::string_view bundle, std::string_view path,
                                                  const TypeInfo& want)>;
  static void SetAssetResolver(AssetResolver resolver);
  // The asset a resolver finds for "bundle:path"; null when none is set or it finds nothing.
  static Ref<Object> ResolveAsset(std::string_view bundle, std::string_view path,
                                  const TypeInfo& want);

  // Registers the loader of ".json" files in bundles: content by kind, anything else as text.
  static void RegisterLoader();
  // A Markdown reference of every class content can make (components, data assets) with its
  // authored fields, bases' first, in name order; then every record those fields hold.
  static std::string FieldReference();
  // The line of a page after which the field reference stands.
  static constexpr std::string_view kFieldReferenceMarker =
      "<!-- Everything below is written by `corvath api --fields`. -->";
  // The page with everything after its marker line replaced by the field reference; fails when
  // the page has no marker.
  static std::string WithFieldReference(std::string_view page);
  // "Type.field" of every authored field without a description, each once, at the class or
  // record that declares it.
  static std::vector<std::string> UndescribedFields();
};

}  // namespace KestoEngine
