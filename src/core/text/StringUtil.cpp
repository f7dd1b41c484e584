#include "core/text/StringUtil.h"

#include <openssl/evp.h>

#include <algorithm>

#include "core/text/Utf8.h"

int StringUtil::GetCharacterCount(std::string_view text) {
  int units = 0;
  for (size_t pos = 0; pos < text.size();)
    units += Corvath::Utf16Units(Corvath::DecodeUtf8(text, pos));
  return units;
}

std::string StringUtil::ToBase64Str(std::string_view text) {
  // One more byte for the terminator that EVP_EncodeBlock writes.
  std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
  // EVP_EncodeBlock takes an int length; feed it in pieces that are a multiple of 3 bytes.
  constexpr size_t kPiece = 3 * (1 << 20);
  size_t written = 0;
  for (size_t at = 0; at < text.size(); at += kPiece) {
    const size_t n = std::min(kPiece, text.size() - at);
    written += EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written),
                               reinterpret_cast<const unsigned char*>(text.data() + at),
                               static_cast<int>(n));
  }
  out.resize(written);
  return out;
}
