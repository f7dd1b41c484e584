// Text as UTF-16 units, the way input fields and text adapters count characters. Decoding is
// lenient: a sequence's length comes from its lead byte alone and the bytes after it are not
// checked; a byte that starts no sequence stands for the code point of its value, and a sequence
// cut short by the end of the text gives U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace KestoEngine {

std::u16string ToUtf16(std::string_view utf8);
// A lone surrogate is written as its own three bytes.
std::string ToUtf8(std::u16string_view units);
// The UTF-8 length of the first `units` UTF-16 units of `utf8`, decoded as ToUtf16 does.
size_t Utf8Prefix(std::string_view utf8, size_t units);

}  // namespace KestoEngine
