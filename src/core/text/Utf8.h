// UTF-8 decoding and encoding for readers that walk text by character and count UTF-16 units.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Corvath {

// Decodes the code point at pos and moves pos past it. A malformed or truncated sequence, an
// overlong form or a surrogate gives U+FFFD and moves one byte. pos must be below text.size().
char32_t DecodeUtf8(std::string_view text, size_t& pos) noexcept;

void AppendUtf8(std::string& out, char32_t c);

// UTF-16 units of a code point: 2 outside the Basic Multilingual Plane, else 1.
inline int Utf16Units(char32_t c) noexcept { return c > 0xFFFF ? 2 : 1; }

}  // namespace Corvath
