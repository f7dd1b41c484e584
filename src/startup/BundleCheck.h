// What a downloaded, cached or packaged Lua bundle must match before it is loaded: the MD5 of
// the whole file and its size, as the Lua bundle list gives them. Other bundles carry no check.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace RazEngine::WebGL {

struct BundleCheck {
  std::string md5;   // 32 lower-case hexadecimal digits; "" checks nothing
  int64_t size = 0;  // bytes; 0 or less checks nothing

  bool Empty() const noexcept { return md5.empty() && size <= 0; }
  // True when the bytes fit; logs what differs, naming `what`, when they don't.
  bool Matches(std::span<const uint8_t> bytes, const std::string& what) const;
  // 32 hexadecimal digits, either case.
  static bool IsMd5Text(const std::string& text);
};

}  // namespace RazEngine::WebGL
