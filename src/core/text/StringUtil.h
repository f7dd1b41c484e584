// Text helpers offered to scripts: length as scripts count it, and Base64.
#pragma once

#include <string>
#include <string_view>

class StringUtil {
 public:
  // Length in UTF-16 code units: a character outside the Basic Multilingual Plane counts 2. A
  // malformed UTF-8 byte counts 1.
  static int GetCharacterCount(std::string_view text);
  // Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) of the text's UTF-8 bytes.
  static std::string ToBase64Str(std::string_view text);
};
