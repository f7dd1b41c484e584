// Short MD5 digests: the first four digest bytes read as a little-endian 32-bit number, of a
// text or of a whole file. Used as cheap content checks, not for security.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class MD5 {
 public:
  // Of the text's UTF-8 bytes.
  static uint32_t GetMD5FromString(std::string_view data);
  // Of the file's bytes, read as a stream. Any failure throws KestoEngine::IOException with
  // "GetMD5FromFile fail:" followed by the reason.
  static uint32_t GetMD5FromFile(const std::string& filePath);
};
