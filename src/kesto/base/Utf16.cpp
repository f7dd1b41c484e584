/*
 * Converts text between UTF-8 and UTF-16 and measures UTF-8 prefixes in UTF-16 units. ToUtf16()
 * and Utf8Prefix() both step by SequenceLength(), so they split the same bytes into the same
 * sequences, and a change to that function moves both together.
 */
#include "kesto/base/Utf16.h"

#include <algorithm>

namespace KestoEngine {
namespace {

// Bytes of the sequence that `lead` starts; 1 for a byte that starts none.
int SequenceLength(unsigned char lead) {
  // Continuation bytes (0x80 to 0xbf) and 0xf8 upwards fall through to 1. The result is never 0,
  // so the loops that step by it always advance.
  return lead < 0x80           ? 1
         : (lead >> 5) == 0x6  ? 2
         : (lead >> 4) == 0xe  ? 3
         : (lead >> 3) == 0x1e ? 4
                               : 1;
}

}  // namespace

std::u16string ToUtf16(std::string_view s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xfffd;
    const int n = SequenceLength(b);
    if (i + static_cast<size_t>(n) <= s.size()) {
      // The mask strips the length bits from the lead byte, then each further byte adds six bits:
      // e2 82 ac gives 2, then 0x82, then 0x20ac.
      cp = n == 1 ? b : n == 2 ? (b & 0x1f) : n == 3 ? (b & 0x0f) : (b & 0x07);
      for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    }
    // For a sequence cut short this steps past the end, so the whole broken tail gives a single
    // U+FFFD.
    i += static_cast<size_t>(n);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xf600 here, which splits into the pair d83d de00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xd800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xdc00 + (cp & 0x3ff)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string ToUtf8(std::u16string_view u) {
  std::string out;
  for (size_t i = 0; i < u.size(); ++i) {
    char32_t cp = u[i];
    if (cp >= 0xd800 && cp <= 0xdbff && i + 1 < u.size()) {
      char32_t lo = u[i + 1];
      if (lo >= 0xdc00 && lo <= 0xdfff) {
        cp = 0x10000 + ((cp - 0xd800) << 10) + (lo - 0xdc00);
        ++i;
      }
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
      out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
  }
  return out;
}

size_t Utf8Prefix(std::string_view s, size_t units) {
  size_t i = 0, u = 0;
  while (i < s.size() && u < units) {
    auto b = static_cast<unsigned char>(s[i]);
    const int n = SequenceLength(b);
    // A four-byte sequence stands for a surrogate pair. It is taken whole even when only one unit
    // is left, so a limit of 1 on such a character returns 4 bytes and never cuts inside it.
    u += n == 4 ? 2 : 1;
    i += static_cast<size_t>(n);
  }
  return std::min(i, s.size());
}

}  // namespace KestoEngine
