#include "kesto/base/NumberFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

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

constexpr int kMostPlaces = 99;

std::string Grouped(const std::string& whole) {
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  return out;
}

// Digits beyond those kept that are read to round: a double is never closer than this to a
// half of the last kept place without being on it, so a half here is a true half.
constexpr int kGuardDigits = 25;

// Rounds a string of decimal digits to its first `keep`, halves away from zero; true when
// the rounding carried out of the first digit (the result then starts with an extra "1").
bool RoundDigits(std::string& digits, size_t keep) {
  const bool up = keep < digits.size() && digits[keep] >= '5';
  digits.resize(keep);
  if (!up) return false;
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

std::string Fixed(double value, const Places& p) {
  std::string digits = fmt::format("{:.{}f}", std::fabs(value), p.maxDecimals + kGuardDigits);
  const size_t dot = digits.find('.');
  const size_t wholeDigits = dot;
  digits.erase(dot, 1);
  const bool carried = RoundDigits(digits, wholeDigits + static_cast<size_t>(p.maxDecimals));
  const size_t split = wholeDigits + (carried ? 1 : 0);
  std::string whole = digits.substr(0, split);
  std::string decimals = digits.substr(split);
  while (static_cast<int>(decimals.size()) > p.minDecimals && decimals.back() == '0')
    decimals.pop_back();
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  if (static_cast<int>(whole.size()) < p.minWhole)
    whole.insert(0, static_cast<size_t>(p.minWhole) - whole.size(), '0');
  if (p.grouped) whole = Grouped(whole);
  // A number that rounds to zero is written without a sign.
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  return (value < 0 && !zero ? "-" : "") + whole + (decimals.empty() ? "" : "." + decimals);
}

// "1.50E+003": one digit, `decimals` decimals, an exponent of at least three digits.
std::string Exponent(double value, int decimals, bool upper) {
  const std::string wide = fmt::format("{:.{}E}", std::fabs(value), decimals + kGuardDigits);
  const size_t e = wide.find('E');
  int exponent = std::stoi(wide.substr(e + 1));
  std::string digits = wide.substr(0, 1) + wide.substr(2, e - 2);
  if (RoundDigits(digits, static_cast<size_t>(decimals) + 1)) {
    digits.pop_back();
    ++exponent;
  }
  if (digits.find_first_not_of('0') == std::string::npos) exponent = 0;
  std::string out = value < 0 ? "-" : "";
  out += digits.substr(0, 1);
  if (decimals > 0) out += "." + digits.substr(1);
  out += fmt::format("{}{}{:03}", upper ? 'E' : 'e', exponent < 0 ? '-' : '+', std::abs(exponent));
  return out;
}

std::string Pattern(double value, std::string_view format) {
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
  if (!anyPlace || p.minWhole > kMostPlaces || p.maxDecimals > kMostPlaces) Invalid(format);
  return Fixed(value, p);
}

// `Real` is the value's own type: the shortest form of G is the shortest that reads back as
// that type (a float's 1.3 is "1.3", not the seventeen digits of its double).
template <class Real>
std::string Format(Real value, std::string_view format) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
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

}  // namespace

std::string FormatNumber(double value, std::string_view format) { return Format(value, format); }
std::string FormatNumber(float value, std::string_view format) { return Format(value, format); }

}  // namespace KestoEngine
