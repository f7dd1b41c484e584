/*
 * Turns a bundle's file into an asset by its ending, lets one asset stand in for another type, and
 * ends an asset's life. Load and ViewAs stamp the result with its name, bundle and path, which
 * Unload later relies on to clear it from the bundle's cache.
 */
#include "kesto/assets/Asset.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "kesto/assets/AssetBundle.h"
#include "kesto/assets/Content.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Asset)
KESTO_DEFINE_TYPE(TextAsset)

void Asset::Unload() {
  Ref<Asset> keep(this);  // the bundle's cache may hold the last count
  if (bundle_) bundle_->Forget(this);
  bundle_ = nullptr;
  // An asset already ended has only its cache entry and bundle pointer cleared; OnDisable does not
  // run twice.
  if (IsDestroyed()) return;
  if (auto* data = As<DataAsset>(this)) data->OnDisable();
  EndLife();
}

namespace {

struct Buffer final : RefCounted {
  std::string bytes;
};

std::unordered_map<std::string, AssetLoaders::Loader>& Table() {
  // Built on first use, so registering from another file's static initialiser finds it ready.
  static std::unordered_map<std::string, AssetLoaders::Loader> table;
  return table;
}

std::vector<std::pair<const TypeInfo*, AssetLoaders::View>>& Views() {
  static std::vector<std::pair<const TypeInfo*, AssetLoaders::View>> views;
  return views;
}

std::string_view Ending(std::string_view path) {
  auto slash = path.rfind('/');
  auto dot = path.rfind('.');
  // A dot in a folder name is no ending: "v1.2/readme" gives none, "ui/a.b.json" gives ".json".
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return path.substr(dot);
}

std::string BareName(std::string_view path) {
  auto slash = path.rfind('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  auto dot = file.rfind('.');
  return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

}  // namespace

Ref<TextAsset> TextAsset::FromBytes(std::string name, std::string_view bytes) {
  Ref<TextAsset> t = MakeRef<TextAsset>();
  t->SetName(std::move(name));
  Ref<Buffer> buffer = MakeRef<Buffer>();
  buffer->bytes.assign(bytes);
  // The span points into the buffer's own string, so it is taken after the copy, and the buffer
  // goes along as keeper.
  t->Lend({reinterpret_cast<const uint8_t*>(buffer->bytes.data()), buffer->bytes.size()}, buffer);
  return t;
}

void AssetLoaders::Register(std::string ending, Loader loader) {
  Table()[std::move(ending)] = std::move(loader);
}

Ref<Asset> AssetLoaders::Load(const AssetSource& source) {
  Ref<Asset> asset;
  auto it = Table().find(std::string(Ending(source.path)));
  if (it != Table().end()) {
    asset = it->second(source);
  } else {
    Ref<TextAsset> text = MakeRef<TextAsset>();
    text->Lend(source.bytes, source.keeper);
    asset = text;
  }
  if (!asset) return asset;
  if (asset->GetName().empty()) asset->SetName(BareName(source.path));
  asset->bundle_ = source.bundle;
  asset->path_ = std::string(source.path);
  // Runs last, so that OnEnable can already read the name, bundle and path.
  if (auto* data = As<DataAsset>(asset.get())) data->OnEnable();
  return asset;
}

void AssetLoaders::RegisterView(const TypeInfo& want, View make) {
  Views().emplace_back(&want, std::move(make));
}

Ref<Asset> AssetLoaders::ViewAs(const Ref<Asset>& from, const TypeInfo& want) {
  if (!from) return nullptr;
  for (auto& [type, make] : Views()) {
    // The registered type may derive from the wanted one. Views are tried in the order registered
    // until one gives an asset.
    if (!type->IsA(want)) continue;
    if (Ref<Asset> view = make(from)) {
      view->SetName(from->GetName());
      view->bundle_ = from->bundle_;
      view->path_ = from->path_;
      return view;
    }
  }
  return nullptr;
}

}  // namespace KestoEngine
