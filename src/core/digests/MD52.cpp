/*
 * Hashes the text with ComputeMd5 and writes each byte's high four bits, then its low four,
 * through a digit table, so 0xAF becomes "af".
 */
#include "core/digests/MD52.h"

#include "core/digests/Digest.h"

std::string MD52::GetMD5(std::string_view data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const Corvath::Md5Digest digest = Corvath::ComputeMd5(data);
  std::string text;
  text.reserve(digest.size() * 2);
  for (uint8_t b : digest) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}
