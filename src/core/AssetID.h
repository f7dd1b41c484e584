// The name of one asset inside an asset bundle, as components and settings author it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "kesto/base/objects/Fields.h"

namespace Corvath {

struct AssetID {
  static constexpr const char* kRecordName = "AssetID";
  std::string bundleName;
  std::string assetName;
  // The editor's identifier of the asset; always empty at run time and never read.
  std::string assetGUID;

  AssetID() = default;
  AssetID(std::string bundleName, std::string assetName)
      : bundleName(std::move(bundleName)), assetName(std::move(assetName)) {}

  static const AssetID Empty;
  // Authored as {"bundleName": "...", "assetName": "..."}.
  static void Describe(KestoEngine::Fields<AssetID>& fields) {
    fields.Add("bundleName", &AssetID::bundleName, "the bundle the asset is in")
        .Add("assetName", &AssetID::assetName, "the asset's path or file name in the bundle");
  }

  const std::string& BundleName() const noexcept { return bundleName; }
  void SetBundleName(std::string name) { bundleName = std::move(name); }
  const std::string& AssetName() const noexcept { return assetName; }
  void SetAssetName(std::string name) { assetName = std::move(name); }

  // True when either name is empty.
  bool IsEmpty() const noexcept { return bundleName.empty() || assetName.empty(); }
  // Both names compared byte by byte (case-sensitive); the identifier is ignored.
  bool Equals(const AssetID& other) const noexcept {
    return bundleName == other.bundleName && assetName == other.assetName;
  }
  friend bool operator==(const AssetID& a, const AssetID& b) noexcept { return a.Equals(b); }
  // Stable within one process only; never stored or sent.
  std::size_t GetHashCode() const noexcept;
  // "bundle: asset".
  std::string ToString() const { return bundleName + ": " + assetName; }
};

}  // namespace Corvath

template <>
struct std::hash<Corvath::AssetID> {
  std::size_t operator()(const Corvath::AssetID& id) const noexcept { return id.GetHashCode(); }
};
