#include "core/AssetID.h"

namespace Corvath {

const AssetID AssetID::Empty;

std::size_t AssetID::GetHashCode() const noexcept {
  // Unsigned, so the multiplication wraps instead of overflowing.
  const std::hash<std::string> hash;
  return (hash(bundleName) * std::size_t{397}) ^ hash(assetName);
}

}  // namespace Corvath
