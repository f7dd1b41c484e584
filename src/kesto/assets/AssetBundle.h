// Asset bundles: zip files held in memory (never unpacked to disk) whose files load as assets on
// demand. Paths inside a bundle are lower case; an asset is found by its full path or by its bare
// file name, with or without its ending. A file is decompressed on its first load and its asset
// is cached, so loading it again gives the same object while it lives.
//
// A bundle's name is the archive's comment, which the bundle writer sets. Content refers to an
// asset of another bundle as "bundle:path"; FindAsset resolves that over the loaded bundles.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kesto/assets/Asset.h"
#include "kesto/assets/AssetRequests.h"

namespace KestoEngine {

// What one bundle may hold. A bundle past any of them is refused whole, before anything is
// decompressed, so a hostile file cannot make the engine allocate without bound.
struct BundleLimits {
  static constexpr uint64_t kMaxEntries = 16384;
  // Bytes: the most a bundle's files may declare in all, and the largest bundle file.
  static constexpr uint64_t kMaxUnpackedBytes = uint64_t{512} << 20;
  static constexpr uint64_t kMaxFileBytes = uint64_t{512} << 20;
  // Uncompressed to compressed size. Deflate never passes about 1030; files below the floor
  // (bytes) are not tested, since a tiny compressed size makes any ratio meaningless.
  static constexpr uint64_t kMaxRatio = 1100;
  static constexpr uint64_t kRatioFloorBytes = uint64_t{1} << 20;
};

class AssetBundle final : public EngineObject {
  KESTO_TYPE(AssetBundle, EngineObject)

 public:
  ~AssetBundle() override;

  // Loads a bundle from bytes, copied once (or adopted, for the vector overload). `crc` is the
  // CRC-32 of the whole file, 0 for no check. `origin` (a URL, a path) names the bundle in the
  // log. Bad input (not a zip, damaged, a CRC mismatch, past a limit, a name already loaded)
  // gives null and logs one error naming the bundle; it never throws.
  static Ref<AssetBundle> LoadFromMemory(std::span<const uint8_t> bytes, uint32_t crc = 0,
                                         std::string_view origin = {});
  static Ref<AssetBundle> LoadFromMemory(std::vector<uint8_t>&& bytes, uint32_t crc = 0,
                                         std::string_view origin = {});
  // Reads the whole file, then as LoadFromMemory; a missing or unreadable file gives null too.
  static Ref<AssetBundle> LoadFromFile(const std::string& path, uint32_t crc = 0);
  // The same, finished in a later frame.
  static Ref<AssetBundleCreateRequest> LoadFromMemoryAsync(std::vector<uint8_t> bytes,
                                                           uint32_t crc = 0,
                                                           std::string origin = {});
  static Ref<AssetBundleCreateRequest> LoadFromFileAsync(std::string path, uint32_t crc = 0);

  // The loaded bundles, in the order they were loaded.
  static std::vector<Ref<AssetBundle>> GetAllLoadedAssetBundles();
  static void UnloadAllAssetBundles(bool unloadAllObjects);
  // The loaded bundle of that name (any case), or null.
  static AssetBundle* FindBundle(std::string_view name);
  // The asset at `path` (full path or bare name) in the loaded bundle `bundleName`; null when
  // the bundle is not loaded, holds no such asset, or the asset is not of `type`.
  // The bundle name "builtin" is the engine's own assets (primitive meshes and the like),
  // which every game has without loading anything.
  static Ref<Asset> FindAsset(std::string_view bundleName, std::string_view path,
                              const TypeInfo* type = nullptr);
  // Adds a built-in asset, made on first use and kept until the engine shuts down. Names are
  // matched in any case.
  static void RegisterBuiltin(std::string name, std::function<Ref<Asset>()> make);

  // A bundle's "scenes/NAME.json" files are loadable by SceneManager as the scenes NAME for as
  // long as the bundle is loaded; a name the program registered itself is never replaced.

  // Whether a file answers to the name (full path or bare name, any case).
  bool Contains(std::string_view name) const;
  // The lower-case paths of all files, in path order.
  std::vector<std::string> GetAllAssetNames() const;

  // The asset of the file the name gives, of `type` (null: any). A bare name that several files
  // share gives the first of them, in path order, that is of the type. Null when none matches.
  // Throws ContentException naming the bundle and the file when the file's data is damaged or
  // its loader rejects it, and DestroyedObjectException once the bundle is unloaded.
  Ref<Asset> LoadAsset(std::string_view name, const TypeInfo* type = nullptr);
  template <class T>
  Ref<T> LoadAsset(std::string_view name) {
    return Ref<T>(static_cast<T*>(LoadAsset(name, &TypeOf<T>()).get()));
  }
  // Every file's asset that is of `type` (null: all), in path order. Throws as LoadAsset.
  std::vector<Ref<Asset>> LoadAllAssets(const TypeInfo* type = nullptr);
  // LoadAsset in a later frame. A failure is logged and leaves the request's asset null.
  Ref<AssetBundleRequest> LoadAssetAsync(std::string_view name, const TypeInfo* type = nullptr);

  // Ends the bundle: it leaves the loaded list and frees its archive. With
  // `unloadAllLoadedObjects`, every asset it loaded is unloaded too; without, they live on
  // (their bytes with them) but no longer belong to it. Idempotent.
  void Unload(bool unloadAllLoadedObjects);

 private:
  friend class Asset;
  friend class Resources;
  struct Archive;
  struct Entry {
    std::string path;    // lower case
    uint64_t index = 0;  // in the archive
    uint64_t size = 0;   // declared, uncompressed
    Ref<Asset> asset;    // the cache; null until loaded and after the asset's unload
    Ref<Asset> view;     // the asset standing in for another type (a picture's sprite)
    bool loading = false;
  };

  AssetBundle();
  static Ref<AssetBundle> Open(std::vector<uint8_t> bytes, uint32_t crc, std::string_view origin);
  void ReadDirectory();
  // Entry i's asset if it is a `type` (null: any), else what stands for one of it.
  Ref<Asset> AsType(uint32_t i, const Ref<Asset>& asset, const TypeInfo* type);
  // Makes each "scenes/NAME.json" loadable as the scene NAME while the bundle is loaded.
  void RegisterScenes() const;
  int Exact(std::string_view lowerName) const;  // the entry's index, or -1
  const std::vector<uint32_t>* Bare(std::string_view lowerName) const;
  Ref<Asset> LoadEntry(uint32_t index);
  std::vector<uint8_t> Inflate(const Entry& entry) const;
  // Drops an unloaded asset from the cache.
  void Forget(Asset* asset) noexcept;
  // Unloads cached assets that nothing else holds; true when it unloaded any.
  bool UnloadUnused();

  std::unique_ptr<Archive> archive_;
  std::vector<Entry> entries_;  // in path order
  std::unordered_map<std::string, uint32_t> byPath_;
  // File names and file names without their ending, each to its files in path order.
  std::unordered_map<std::string, std::vector<uint32_t>> byBareName_;
};

}  // namespace KestoEngine
