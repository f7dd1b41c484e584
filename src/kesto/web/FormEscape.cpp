/*
 * Escapes a text byte by byte, so a UTF-8 character of several bytes becomes several escapes in a
 * row.
 */
#include "kesto/web/FormEscape.h"

namespace KestoEngine {

namespace {

constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

bool Escaped(unsigned char c) {
  return c <= 0x20 || c > 0x7E || kReserved.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string EscapeFormText(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(utf8.size());
  for (char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (!Escaped(c)) {
      out += ch;
      continue;
    }
    // The high four bits come first: "=" is 0x3D and becomes "%3d".
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  }
  return out;
}

}  // namespace KestoEngine
