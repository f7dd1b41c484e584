/*
 * Checks a bundle's bytes against the listed size and then the MD5, comparing the digest as
 * hexadecimal text and logging the first mismatch.
 */
#include "startup/BundleCheck.h"

#include <cctype>
#include <string_view>

#include "core/digests/Digest.h"
#include "kesto/base/Log.h"

namespace RazEngine::WebGL {

namespace {

std::string Hex(const Corvath::Md5Digest& d) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : d) {
    // The high half goes first, so the byte 10 becomes "0a" and the text always has two digits per
    // byte.
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// Ignores case, so a list written in capitals still matches. The casts matter: tolower is
// undefined for a negative char.
bool SameHex(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

bool BundleCheck::IsMd5Text(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

bool BundleCheck::Matches(std::span<const uint8_t> bytes, const std::string& what) const {
  // The size is tested first because it costs nothing, while the digest must read every byte.
  if (size > 0 && static_cast<int64_t>(bytes.size()) != size) {
    KestoEngine::Log::Error("[BundleCheck] {}: {} bytes, the list says {}", what, bytes.size(),
                            size);
    return false;
  }
  if (md5.empty()) return true;
  const std::string actual = Hex(Corvath::ComputeMd5(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
  if (!SameHex(actual, md5)) {
    KestoEngine::Log::Error("[BundleCheck] {}: MD5 {}, the list says {}", what, actual, md5);
    return false;
  }
  return true;
}

}  // namespace RazEngine::WebGL
