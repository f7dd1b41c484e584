/*
 * Opens zip archives held in memory as bundles, checks their directory against limits, and unpacks
 * a file only when it is asked for. Open refuses a bad archive with one log line and null, while a
 * file found damaged later throws ContentException. Each entry caches its asset and one view of
 * it, and a registry holds the loaded bundles by Ref. Loaders run arbitrary content code that may
 * unload the very bundle being read, so the loading methods keep a Ref to it and test IsDestroyed
 * before touching the entries again.
 */
#include "kesto/assets/AssetBundle.h"

#include "kesto/assets/Content.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "kesto/assets/AssetJobs.h"
#include "kesto/assets/Crc32.h"
#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/scene/Scene.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(AssetBundle)

namespace {

// Why a bundle was refused; the caller logs it once, with the bundle's name.
struct Refusal {
  std::string reason;
};

// Changes ASCII letters only; other bytes, such as those of UTF-8 text, stay as they are. Stored
// names and lookups both pass through here, which is what makes them match.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view FileName(std::string_view path) {
  auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view WithoutEnding(std::string_view file) {
  auto dot = file.rfind('.');
  // A leading dot is part of the name: ".json" stays whole, while "hero.tar.gz" becomes
  // "hero.tar".
  return dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot);
}

struct Registry {
  std::vector<Ref<AssetBundle>> loaded;           // in load order
  std::set<std::string, std::less<>> sceneNames;  // the scenes bundles registered
};

Registry& R() {
  static Registry registry;
  // The static makes the shutdown hook register once, on the first use of the registry.
  static const bool registered = [] {
    Shutdown::Register([] { AssetBundle::UnloadAllAssetBundles(true); });
    return true;
  }();
  (void)registered;
  return registry;
}

std::string ZipErrorText(zip_error_t* error) {
  // The text is copied before the error is finished, since zip_error_fini frees the string it may
  // point to.
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

}  // namespace

// The archive's bytes and libzip's view of them; freed with the bundle's unload.
struct AssetBundle::Archive {
  std::vector<uint8_t> bytes;
  zip_t* zip = nullptr;
  ~Archive() {
    // zip reads from `bytes`, so it has to be closed first; the destructor's body runs before the
    // members go. Discarding closes it without writing anything.
    if (zip) zip_discard(zip);
  }
};

AssetBundle::AssetBundle() = default;

AssetBundle::~AssetBundle() {
  for (auto& e : entries_)
    if (e.asset) e.asset->bundle_ = nullptr;
}

Ref<AssetBundle> AssetBundle::LoadFromMemory(std::span<const uint8_t> bytes, uint32_t crc,
                                             std::string_view origin) {
  // The bytes are copied because the bundle reads its archive for as long as it is loaded; the
  // overload below takes the caller's vector over instead.
  return Open(std::vector<uint8_t>(bytes.begin(), bytes.end()), crc, origin);
}

Ref<AssetBundle> AssetBundle::LoadFromMemory(std::vector<uint8_t>&& bytes, uint32_t crc,
                                             std::string_view origin) {
  return Open(std::move(bytes), crc, origin);
}

namespace {

// The whole file, or a refusal.
std::vector<uint8_t> ReadFile(const std::string& path) {
  // Opened at the end, so that tellg gives the size; the limit is then checked before any memory
  // is taken for the contents.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw Refusal{"the file can't be opened"};
  std::streamoff size = in.tellg();
  if (size < 0) throw Refusal{"the file can't be read"};
  if (static_cast<uint64_t>(size) > BundleLimits::kMaxFileBytes)
    throw Refusal{fmt::format("the file has {} bytes, more than the {} a bundle may have", size,
                              BundleLimits::kMaxFileBytes)};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
    throw Refusal{"the file can't be read"};
  return bytes;
}

void LogRefusal(std::string_view origin, const Refusal& r) {
  Log::Error("The asset bundle '{}' can't be loaded: {}.", origin, r.reason);
}

}  // namespace

Ref<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, uint32_t crc) {
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadFile(path);
  } catch (const Refusal& r) {
    LogRefusal(path, r);
    return nullptr;
  }
  return Open(std::move(bytes), crc, path);
}

Ref<AssetBundleCreateRequest> AssetBundle::LoadFromMemoryAsync(std::vector<uint8_t> bytes,
                                                               uint32_t crc, std::string origin) {
  auto request = MakeRef<AssetBundleCreateRequest>();
  // The lambda is mutable because it moves its bytes into Open, which leaves it good for a single
  // run.
  AssetJobs::Add([request, bytes = std::move(bytes), crc, origin = std::move(origin)]() mutable {
    request->Complete(Open(std::move(bytes), crc, origin));
    return true;
  });
  return request;
}

Ref<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(std::string path, uint32_t crc) {
  auto request = MakeRef<AssetBundleCreateRequest>();
  AssetJobs::Add([request, path = std::move(path), crc] {
    request->Complete(LoadFromFile(path, crc));
    return true;
  });
  return request;
}

Ref<AssetBundle> AssetBundle::Open(std::vector<uint8_t> bytes, uint32_t crc,
                                   std::string_view origin) {
  // Made before the bytes are moved away, as it may need their count.
  std::string label =
      origin.empty() ? fmt::format("({} bytes in memory)", bytes.size()) : std::string(origin);
  // Nothing outside knows the bundle until it joins the registry below, so on a refusal dropping
  // this Ref frees all that was built.
  Ref<AssetBundle> bundle(new AssetBundle());
  try {
    if (bytes.size() > BundleLimits::kMaxFileBytes)
      throw Refusal{fmt::format("it has {} bytes, more than the {} a bundle may have", bytes.size(),
                                BundleLimits::kMaxFileBytes)};
    // A crc of 0 means that none is checked.
    if (crc != 0) {
      uint32_t actual = Crc32(bytes);
      if (actual != crc)
        throw Refusal{fmt::format("its CRC-32 is {:08x}, not the expected {:08x}", actual, crc)};
    }
    bundle->archive_ = std::make_unique<Archive>();
    // The bytes must be in their final place before ReadDirectory, because libzip keeps pointing
    // at them.
    bundle->archive_->bytes = std::move(bytes);
    bundle->ReadDirectory();
  } catch (const Refusal& r) {
    LogRefusal(label, r);
    return nullptr;
  }
  const std::string& name = bundle->GetName();
  // Names are how references and scenes find a bundle, so two loaded ones can't share a name.
  // Bundles without a name are not held to this.
  if (!name.empty() && FindBundle(name)) {
    LogRefusal(label,
               {fmt::format("a bundle named '{}' is already loaded; unload it first", name)});
    return nullptr;
  }
  R().loaded.push_back(bundle);
  bundle->RegisterScenes();
  return bundle;
}

void AssetBundle::RegisterScenes() const {
  constexpr std::string_view kFolder = "scenes/", kEnding = ".json";
  if (GetName().empty()) return;  // the builder finds the bundle again by its name
  for (const Entry& e : entries_) {
    std::string_view path = e.path;
    if (!path.starts_with(kFolder) || !path.ends_with(kEnding)) continue;
    // "scenes/forest.json" has 18 characters, less 7 for the folder and 5 for the ending: the 6 of
    // "forest". Files in deeper folders are passed over.
    std::string scene(path.substr(kFolder.size(), path.size() - kFolder.size() - kEnding.size()));
    if (scene.empty() || scene.find('/') != std::string::npos) continue;
    // A name that some bundle registered before is let through, so a bundle that is unloaded and
    // loaded again can register its scenes again. A scene registered from elsewhere keeps its
    // name.
    if (SceneManager::IndexOf(scene) >= 0 && !R().sceneNames.contains(scene)) {
      Log::Error("The asset bundle '{}': the scene '{}' is already registered; '{}' is ignored.",
                 GetName(), scene, e.path);
      continue;
    }
    R().sceneNames.insert(scene);
    // The builder keeps names, not a pointer, since the bundle may be unloaded, or replaced by
    // another of that name, before the scene is read.
    SceneManager::Register(scene, [bundleName = GetName(), path = e.path, scene] {
      AssetBundle* b = FindBundle(bundleName);
      const int i = b ? b->Exact(path) : -1;
      if (i < 0)
        throw ContentException(fmt::format(
            "The scene '{}' is in the asset bundle '{}', which is not loaded.", scene, bundleName));
      // Scene files bypass the asset cache and are unpacked anew at each read.
      std::vector<uint8_t> bytes = b->Inflate(b->entries_[static_cast<size_t>(i)]);
      return Content::ReadScene(
          bundleName + ":" + path,
          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    });
  }
}

void AssetBundle::ReadDirectory() {
  auto& bytes = archive_->bytes;
  // libzip takes an empty buffer for an empty archive; the end record alone has 22 bytes.
  if (bytes.size() < 22) throw Refusal{"it is not a zip file (too short)"};
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer, which the archive's vector owns.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) throw Refusal{ZipErrorText(&error)};
  archive_->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive_->zip) {
    // A source passes to the archive only when opening succeeds; after a failure it is still ours
    // to free.
    zip_source_free(source);
    // The code is read first, because ZipErrorText finishes the error.
    bool notZip = zip_error_code_zip(&error) == ZIP_ER_NOZIP;
    std::string text = ZipErrorText(&error);
    throw Refusal{notZip ? "it is not a zip file" : "it is damaged (" + text + ")"};
  }
  zip_t* zip = archive_->zip;
  int commentLength = 0;
  const char* comment = zip_get_archive_comment(zip, &commentLength, ZIP_FL_ENC_RAW);
  // The archive's comment is the bundle's name, in lower case like every lookup. Without a comment
  // the bundle has no name.
  if (comment) SetName(Lower(std::string_view(comment, static_cast<size_t>(commentLength))));

  zip_int64_t count = zip_get_num_entries(zip, 0);
  if (count < 0 || static_cast<uint64_t>(count) > BundleLimits::kMaxEntries)
    throw Refusal{fmt::format("it holds {} files, more than the {} a bundle may hold", count,
                              BundleLimits::kMaxEntries)};
  uint64_t total = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, i, 0, &st) != 0)
      throw Refusal{"it is damaged (" + std::string(zip_strerror(zip)) + ")"};
    std::string path = Lower(st.name ? st.name : "");
    if (path.empty() || path.back() == '/') continue;  // folders
    if (st.encryption_method != ZIP_EM_NONE) throw Refusal{"'" + path + "' is encrypted"};
    if (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE)
      throw Refusal{"'" + path + "' is compressed with a method other than deflate"};
    total += st.size;
    // The single size is tested as well because the sum could wrap: 10 plus a declared 2^64 - 5
    // gives 5, yet that size alone is refused.
    if (st.size > BundleLimits::kMaxUnpackedBytes || total > BundleLimits::kMaxUnpackedBytes)
      throw Refusal{
          fmt::format("its files declare more than the {} bytes a bundle may unpack "
                      "(at '{}', {} bytes)",
                      BundleLimits::kMaxUnpackedBytes, path, st.size)};
    // A packed size of 0 counts as 1 to avoid dividing by zero. 5,000,000 bytes packed into 1,000
    // give a ratio of 5,000; files up to the floor size are exempt.
    if (st.size > BundleLimits::kRatioFloorBytes &&
        st.size / std::max<uint64_t>(st.comp_size, 1) > BundleLimits::kMaxRatio)
      throw Refusal{fmt::format("'{}' would expand {} times, more than the {} allowed", path,
                                st.size / std::max<uint64_t>(st.comp_size, 1),
                                BundleLimits::kMaxRatio)};
    // `i` is the file's index in the archive and is kept because the sort below moves the entries.
    entries_.push_back(Entry{std::move(path), i, st.size, nullptr, nullptr, false});
  }
  // Sorted before the tables are filled, since those store positions in entries_. The order also
  // decides which file is tried first for a bare name.
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.path < b.path; });
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    const std::string& path = entries_[i].path;
    if (!byPath_.emplace(path, i).second)
      throw Refusal{"it holds '" + path + "' twice (paths are compared in lower case)"};
    std::string_view file = FileName(path);
    std::string_view stem = WithoutEnding(file);
    // "ui/hero.png" is found as "hero.png" and as "hero"; a file without an ending is listed once.
    byBareName_[std::string(file)].push_back(i);
    if (stem != file) byBareName_[std::string(stem)].push_back(i);
  }
}

AssetBundle* AssetBundle::FindBundle(std::string_view name) {
  std::string lower = Lower(name);
  for (auto& b : R().loaded)
    if (b->GetName() == lower) return b.get();
  return nullptr;
}

std::vector<Ref<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() { return R().loaded; }

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
  // A copy, because each Unload takes its bundle out of the registry's list.
  std::vector<Ref<AssetBundle>> all = R().loaded;
  for (auto& b : all) b->Unload(unloadAllObjects);
}

namespace {
struct Builtin {
  std::function<Ref<Asset>()> make;
  Ref<Asset> made;
};

std::unordered_map<std::string, Builtin>& Builtins() {
  static std::unordered_map<std::string, Builtin> table;
  return table;
}

const bool builtins_released = [] {
  Shutdown::Register([] {
    // Only the assets made are let go; the functions that make them stay registered.
    for (auto& [name, b] : Builtins()) b.made = nullptr;
  });
  return true;
}();
}  // namespace

void AssetBundle::RegisterBuiltin(std::string name, std::function<Ref<Asset>()> make) {
  // Registering a name again replaces its maker and lets go of the asset made before.
  Builtins()[Lower(name)] = Builtin{std::move(make), nullptr};
}

Ref<Asset> AssetBundle::FindAsset(std::string_view bundleName, std::string_view path,
                                  const TypeInfo* type) {
  // "builtin" is tested before the registry, so a bundle of that name is never reached through
  // here.
  if (Lower(bundleName) == "builtin") {
    auto it = Builtins().find(Lower(path));
    if (it == Builtins().end()) return nullptr;
    // Made when first asked for and shared from then on; one that was destroyed is made again.
    if (!Alive(it->second.made.get())) it->second.made = it->second.make();
    Asset* a = it->second.made.get();
    return a && (!type || a->Type().IsA(*type)) ? it->second.made : nullptr;
  }
  AssetBundle* bundle = FindBundle(bundleName);
  return bundle ? bundle->LoadAsset(path, type) : nullptr;
}

int AssetBundle::Exact(std::string_view lowerName) const {
  auto it = byPath_.find(std::string(lowerName));
  return it == byPath_.end() ? -1 : static_cast<int>(it->second);
}

const std::vector<uint32_t>* AssetBundle::Bare(std::string_view lowerName) const {
  auto it = byBareName_.find(std::string(lowerName));
  return it == byBareName_.end() ? nullptr : &it->second;
}

bool AssetBundle::Contains(std::string_view name) const {
  CheckAlive();
  std::string lower = Lower(name);
  return Exact(lower) >= 0 || Bare(lower);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  CheckAlive();
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (auto& e : entries_) names.push_back(e.path);
  return names;
}

// Gives the asset itself when its type fits, otherwise a view of it. An entry keeps one view, so
// asking for a type the kept view doesn't fit replaces it.
Ref<Asset> AssetBundle::AsType(uint32_t i, const Ref<Asset>& asset, const TypeInfo* type) {
  if (!asset || !type || asset->Type().IsA(*type)) return asset;
  // Loading the asset may have unloaded the bundle, and the entries are then gone.
  if (IsDestroyed()) return nullptr;
  Entry& e = entries_[i];
  if (!e.view || e.view->IsDestroyed() || !e.view->Type().IsA(*type))
    e.view = AssetLoaders::ViewAs(asset, *type);
  return e.view;
}

Ref<Asset> AssetBundle::LoadAsset(std::string_view name, const TypeInfo* type) {
  CheckAlive();
  Ref<AssetBundle> keep(this);  // a loader may unload us
  std::string lower = Lower(name);
  // A full path wins over a bare name, and no other file is tried once it is found.
  if (int exact = Exact(lower); exact >= 0) {
    auto i = static_cast<uint32_t>(exact);
    return AsType(i, LoadEntry(i), type);
  }
  const std::vector<uint32_t>* bare = Bare(lower);
  if (!bare) return nullptr;
  std::vector<uint32_t> candidates = *bare;  // the table goes if a loader unloads us
  Ref<Asset> standIn;
  for (uint32_t i : candidates) {
    if (IsDestroyed()) return nullptr;
    Ref<Asset> asset = LoadEntry(i);
    // A file that really has the type beats a view of an earlier one: if "hero" names two files
    // and only the second fits, the second is returned although the first could stand in.
    if (asset && (!type || asset->Type().IsA(*type))) return asset;
    if (!standIn) standIn = AsType(i, asset, type);
  }
  return standIn;
}

std::vector<Ref<Asset>> AssetBundle::LoadAllAssets(const TypeInfo* type) {
  CheckAlive();
  Ref<AssetBundle> keep(this);
  std::vector<Ref<Asset>> all;
  // The bundle is tested at each round, since a loader may empty entries_. Only assets of the type
  // itself are collected, not views.
  for (size_t i = 0; i < entries_.size() && !IsDestroyed(); ++i) {
    Ref<Asset> asset = LoadEntry(static_cast<uint32_t>(i));
    if (asset && (!type || asset->Type().IsA(*type))) all.push_back(std::move(asset));
  }
  return all;
}

Ref<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view name, const TypeInfo* type) {
  CheckAlive();
  auto request = MakeRef<AssetBundleRequest>();
  // The Ref keeps the bundle object alive until the job runs, but it may have been unloaded by
  // then; the request then completes with null.
  AssetJobs::Add([request, bundle = Ref<AssetBundle>(this), name = std::string(name), type] {
    Ref<Asset> asset;
    if (!bundle->IsDestroyed()) {
      try {
        asset = bundle->LoadAsset(name, type);
      } catch (const std::exception& e) {
        // No caller is left to catch it, so it is logged, and the request still completes below.
        Log::Exception(e);
      }
    }
    request->Complete(std::move(asset));
    return true;
  });
  return request;
}

namespace {

// A file's decompressed bytes: the keeper that the file's asset lends them from.
struct EntryBytes final : RefCounted {
  std::vector<uint8_t> bytes;
};

}  // namespace

std::vector<uint8_t> AssetBundle::Inflate(const Entry& entry) const {
  auto damaged = [&](std::string_view why) {
    return ContentException(fmt::format("The asset bundle '{}': the file '{}' is damaged ({}).",
                                        GetName(), entry.path, why));
  };
  zip_file_t* file = zip_fopen_index(archive_->zip, entry.index, 0);
  if (!file) throw damaged(zip_strerror(archive_->zip));
  // The size was checked against the limits when the bundle was opened; reading one byte past
  // it tells a file that holds more than it declares.
  std::vector<uint8_t> bytes(static_cast<size_t>(entry.size) + 1);
  // For a declared size of 100 the buffer has 101 bytes: an honest file fills 100 and then reads
  // 0, a longer one fills 101, a shorter one stops early. Both of the latter fail the comparison
  // after the loop.
  uint64_t filled = 0;
  while (filled < bytes.size()) {
    zip_int64_t n = zip_fread(file, bytes.data() + filled, bytes.size() - filled);
    if (n < 0) {
      // The text belongs to the open file, so it is copied before the close.
      std::string why = zip_file_strerror(file);
      zip_fclose(file);
      throw damaged(why);
    }
    if (n == 0) break;
    filled += static_cast<uint64_t>(n);
  }
  zip_fclose(file);
  if (filled != entry.size)
    throw damaged(fmt::format("{} bytes where {} were declared", filled, entry.size));
  // Takes off the spare byte, leaving exactly the declared size.
  bytes.pop_back();
  return bytes;
}

Ref<Asset> AssetBundle::LoadEntry(uint32_t index) {
  // Entries stay in place until the bundle is unloaded, which a loader may do: `entries_` is
  // touched again only while the bundle lives.
  Entry& entry = entries_[index];
  // A destroyed asset is not handed out again; the file is loaded afresh.
  if (entry.asset && !entry.asset->IsDestroyed()) return entry.asset;
  // Still being loaded further up the call stack: "a.json" refers to "b.json", which refers back
  // to "a.json".
  if (entry.loading)
    throw ContentException(fmt::format(
        "The asset bundle '{}': '{}' refers to itself while it loads.", GetName(), entry.path));
  auto keeper = MakeRef<EntryBytes>();
  // Unpacked before the loading mark is set, so a damaged file throws without leaving the entry
  // marked.
  keeper->bytes = Inflate(entry);
  // The loader gets a view of this copy, as the entry's own string goes if the bundle is unloaded
  // meanwhile.
  std::string path = entry.path;
  entry.loading = true;
  Ref<Asset> asset;
  try {
    asset = AssetLoaders::Load(AssetSource{path, keeper->bytes, keeper, this});
  } catch (...) {
    // Without this a later try would be taken for a file that refers to itself.
    if (!IsDestroyed()) entries_[index].loading = false;
    throw;
  }
  if (IsDestroyed()) {
    // The unload could not clear this pointer, as the asset was not in the cache yet. The caller
    // still gets the asset.
    if (asset) asset->bundle_ = nullptr;
    return asset;
  }
  entries_[index].loading = false;
  entries_[index].asset = asset;
  return asset;
}

void AssetBundle::Forget(Asset* asset) noexcept {
  auto it = byPath_.find(asset->Path());
  if (it == byPath_.end()) return;
  Entry& e = entries_[it->second];
  // An asset and its view share a path, and a newer asset may have taken the entry, so the
  // pointers decide what is dropped.
  if (e.asset.get() == asset) e.asset.reset();
  if (e.view.get() == asset) e.view.reset();
}

bool AssetBundle::UnloadUnused() {
  bool any = false;
  for (auto& e : entries_) {
    // A count of 1 means that only this cache holds it. Views go first, because one may hold the
    // last other Ref to the file's asset, which can then go in the same pass.
    if (e.view && e.view->RefCount() == 1) {  // it holds the file's asset
      e.view->bundle_ = nullptr;
      e.view.reset();
    }
    if (!e.asset || e.asset->RefCount() > 1) continue;
    Ref<Asset> asset = std::move(e.asset);
    // With the Ref moved out and the pointer cleared, Unload has no cache to go back to.
    asset->bundle_ = nullptr;
    asset->Unload();
    any = true;
  }
  // True tells the caller that another pass may find more: an asset freed here may have held the
  // last other Ref to one already passed over.
  return any;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (IsDestroyed()) return;
  // The registry may hold the last Ref, which the next line drops.
  Ref<AssetBundle> keep(this);
  std::erase_if(R().loaded, [this](const Ref<AssetBundle>& b) { return b.get() == this; });
  std::vector<Ref<Asset>> assets;
  for (auto& e : entries_) {
    for (Ref<Asset>* a : {&e.view, &e.asset}) {
      if (!*a) continue;
      (*a)->bundle_ = nullptr;
      // Moved aside instead of ended here, so that no asset's OnDisable runs while the tables are
      // half cleared.
      assets.push_back(std::move(*a));
    }
  }
  entries_.clear();
  byPath_.clear();
  byBareName_.clear();
  // Loaded assets can outlive the archive, since they lend their bytes from their own unpacked
  // copy.
  archive_.reset();
  EndLife();
  // By now the bundle is out of the registry and ended, so hooks run by these unloads can't find
  // it. Without the flag the assets live on wherever someone else holds them.
  if (unloadAllLoadedObjects)
    for (auto& a : assets) a->Unload();
}

}  // namespace KestoEngine

namespace KestoEngine {
namespace {
// JSON content in bundles loads by its kind, and its "bundle:path" references resolve among
// the loaded bundles.
const bool content_wired = [] {
  Content::RegisterLoader();
  Content::SetAssetResolver(
      [](std::string_view bundle, std::string_view path, const TypeInfo& want) -> Ref<Object> {
        // The wanted type goes along, so a reference to a file of another type can still be met by
        // a view.
        return AssetBundle::FindAsset(bundle, path, &want);
      });
  return true;
}();
}  // namespace
}  // namespace KestoEngine
