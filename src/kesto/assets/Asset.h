// Assets: engine objects loaded from bundles (or made by code) rather than placed in scenes.
// A field that holds an asset holds a Ref to it; content names it by bundle and path.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "kesto/base/objects/EngineObject.h"

namespace KestoEngine {

class AssetBundle;

class Asset : public EngineObject {
  KESTO_TYPE(Asset, EngineObject)

 public:
  static constexpr bool kIsAsset = true;

  // The bundle that loaded it, or null (made by code, or its bundle is gone).
  AssetBundle* Bundle() const noexcept { return bundle_; }
  // The lower-case path inside its bundle ("ui/loading.json"); empty when made by code.
  const std::string& Path() const noexcept { return path_; }

  // Ends the asset's life. Its bundle drops it from its cache, so the file loads afresh.
  void Unload();
  void DestroyNow() override { Unload(); }

 protected:
  Asset() = default;

 private:
  friend class AssetBundle;
  friend class AssetLoaders;
  AssetBundle* bundle_ = nullptr;  // cleared when either is unloaded
  std::string path_;
};

// Raw bytes or text. Bytes of a bundle's file are lent in place: the asset reads the bundle's
// own memory, which it keeps alive.
class TextAsset : public Asset {
  KESTO_TYPE(TextAsset, Asset)

 public:
  TextAsset() = default;
  // An asset that owns a copy of the bytes.
  static Ref<TextAsset> FromBytes(std::string name, std::string_view bytes);

  std::span<const uint8_t> Bytes() const noexcept { return bytes_; }
  std::string_view Text() const noexcept {
    return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
  }
  // The text itself.
  std::string ToString() const override { return std::string(Text()); }

  // Lends memory that `keeper` keeps alive.
  void Lend(std::span<const uint8_t> bytes, Ref<RefCounted> keeper) {
    bytes_ = bytes;
    keeper_ = std::move(keeper);
  }

 private:
  std::span<const uint8_t> bytes_;
  Ref<RefCounted> keeper_;
};

// How a bundle turns one of its files into an asset. Loaders are chosen by file ending (".json",
// ".png", ".ogg"); a file with no loader of its own loads as a TextAsset.
struct AssetSource {
  std::string_view path;           // lower-case path in the bundle
  std::span<const uint8_t> bytes;  // the file's bytes; valid while `keeper` lives
  Ref<RefCounted> keeper;          // keeps the bytes alive (the bundle's storage)
  AssetBundle* bundle;             // the bundle being read; null outside a bundle
};

class AssetLoaders {
 public:
  // Makes the asset for a file; throws ContentException naming the file for bad content.
  using Loader = std::function<Ref<Asset>(const AssetSource&)>;
  // A loader for files ending in `ending` (lower case, with the dot).
  static void Register(std::string ending, Loader loader);
  // The asset for the file, named after the file's bare name without its ending.
  static Ref<Asset> Load(const AssetSource& source);

  // How a file's asset stands in for an asset of another type when content asks for that type
  // (a picture named as a sprite is a sprite of the whole picture). `make` returns null when
  // `from` cannot stand for it.
  using View = std::function<Ref<Asset>(const Ref<Asset>& from)>;
  static void RegisterView(const TypeInfo& want, View make);
  // `from` as a `want`, or null when no view makes one of it.
  static Ref<Asset> ViewAs(const Ref<Asset>& from, const TypeInfo& want);
};

}  // namespace KestoEngine
