// Numbers in the text forms of values, by the numeric formats scripts pass: the standard ones
// ("F2", "N0", "E3", "G") and custom patterns of digit places ("0.00", "#,##0.#"). The format
// is read here, never handed on to a formatting library as a format string of its own.
#pragma once

#include <string>
#include <string_view>

namespace KestoEngine {

// `value` in `format`:
//   F<n>  fixed, n decimals (2 when n is left out);
//   N<n>  the same with the thousands grouped by commas;
//   E<n>  one digit, n decimals (6 when left out), then the exponent: "1.500000E+003";
//   G<n>  n significant digits, or as few as tell the number apart when left out;
//   a pattern of '0' (a digit always written), '#' (a digit written when it counts), one '.'
//   and ',' among the whole digits (grouping): "0.00", "0.#", "#,##0", "00".
// The letters may be lower case (e<n> writes a lower-case exponent); n is 0 to 99, and so is
// each side's count of places in a pattern. An empty format is "F2". Any other text throws
// FormatException. Halves round away from zero ("F1" of 1.25 is "1.3"); G rounds as the
// shortest form does. Infinities and NaN are written "Infinity", "-Infinity" and "NaN".
std::string FormatNumber(double value, std::string_view format);
std::string FormatNumber(float value, std::string_view format);

}  // namespace KestoEngine
