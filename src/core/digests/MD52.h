// The MD5 digest of a text as 32 lower-case hexadecimal digits.
#pragma once

#include <string>
#include <string_view>

class MD52 {
 public:
  // Of the text's UTF-8 bytes, two digits a byte in digest order.
  static std::string GetMD5(std::string_view data);
};
