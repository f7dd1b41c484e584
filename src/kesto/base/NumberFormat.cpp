#include "kesto/base/NumberFormat.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>

#include "kesto/base/Exceptions.h"

namespace KestoEngine {

namespace {

[[noreturn]] void Invalid(std::string_view format) {
  throw FormatException("the number format '" + std::string(format) + "' is not one of F, N, E " +
                        "and G with up to two digits, nor a pattern of 0, #, '.' and ','");
}

// Digit places of a fixed form: at least `minWhole` whole digits, `minDecimals` to
// `maxDecimals` decimals.
struct Places {
  int minWhole = 1;
  int minDecimals = 0;
  int maxDecimals = 0;
  bool grouped = false;
};

std::string Grouped(const std::string& whole) {
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  return out;
}

std::string Fixed(float value, const Places& p) {
  if (!std::isfinite(value)) return fmt::format("{}", value);
  const std::string digits = fmt::format("{:.{}f}", std::fabs(value), p.maxDecimals);
  const size_t dot = digits.find('.');
  std::string whole = digits.substr(0, dot);
  std::string decimals = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
  while (static_cast<int>(decimals.size()) > p.minDecimals && decimals.back() == '0')
    decimals.pop_back();
  if (whole == "0" && p.minWhole == 0) whole.clear();
  while (static_cast<int>(whole.size()) < p.minWhole) whole.insert(0, "0");
  if (p.grouped) whole = Grouped(whole);
  // A number that rounds to zero is written without a sign.
  const bool zero = digits.find_first_not_of("0.") == std::string::npos;
  return (value < 0 && !zero ? "-" : "") + whole + (decimals.empty() ? "" : "." + decimals);
}

// "1.5E+03" as "1.5E+003": the exponent has at least three digits.
std::string Exponent(float value, int decimals, bool upper) {
  std::string s = fmt::format("{:.{}E}", value, decimals);
  const size_t e = s.find('E');
  if (e != std::string::npos && e + 2 <= s.size()) {
    const size_t digitsAt = e + 2;  // after the exponent's sign
    while (s.size() - digitsAt < 3) s.insert(digitsAt, "0");
    if (!upper) s[e] = 'e';
  }
  return s;
}

std::string Pattern(float value, std::string_view format) {
  Places p;
  p.minWhole = 0;
  bool afterDot = false, anyPlace = false;
  for (const char c : format) {
    if (c == '.') {
      if (afterDot) Invalid(format);
      afterDot = true;
    } else if (c == ',') {
      if (afterDot) Invalid(format);
      p.grouped = true;
    } else if (c == '0' || c == '#') {
      anyPlace = true;
      if (!afterDot) {
        if (c == '0') ++p.minWhole;
      } else {
        ++p.maxDecimals;
        // Decimals are written up to the last '0'.
        if (c == '0') p.minDecimals = p.maxDecimals;
      }
    } else {
      Invalid(format);
    }
  }
  if (!anyPlace) Invalid(format);
  return Fixed(value, p);
}

}  // namespace

std::string FormatNumber(float value, std::string_view format) {
  if (format.empty()) return Fixed(value, {1, 2, 2, false});
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
  if (!std::isalpha(static_cast<unsigned char>(format[0]))) return Pattern(value, format);
  const std::string_view count = format.substr(1);
  if (count.size() > 2) Invalid(format);
  int n = -1;
  for (const char c : count) {
    if (!std::isdigit(static_cast<unsigned char>(c))) Invalid(format);
    n = (n < 0 ? 0 : n * 10) + (c - '0');
  }
  switch (letter) {
    case 'F':
      return Fixed(value, {1, n < 0 ? 2 : n, n < 0 ? 2 : n, false});
    case 'N':
      return Fixed(value, {1, n < 0 ? 2 : n, n < 0 ? 2 : n, true});
    case 'E':
      return Exponent(value, n < 0 ? 6 : n, format[0] == 'E');
    case 'G': {
      std::string s = n <= 0 ? fmt::format("{}", value) : fmt::format("{:.{}G}", value, n);
      for (char& c : s)
        if (c == 'e') c = 'E';
      return s;
    }
    default:
      Invalid(format);
  }
}

}  // namespace KestoEngine
