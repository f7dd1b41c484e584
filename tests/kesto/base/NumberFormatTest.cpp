// Numbers in the numeric formats scripts pass to text forms.
#include <gtest/gtest.h>

#include <string>

#include "kesto/base/Exceptions.h"
#include "kesto/base/NumberFormat.h"

namespace {

using KestoEngine::FormatNumber;

TEST(NumberFormat, HalvesRoundAwayFromZeroAndCarriesReachTheFront) {
  struct Case {
    double value;
    const char* format;
    const char* text;
  };
  // Rounding looks at the exact binary value: 1.25 is a true tie and goes to 1.3, while 9.995 is
  // stored slightly below and gives 9.99. 9995 is exact, so E2 ties at 9.995, carries to 10.00 and
  // raises the exponent to 4. A negative value that rounds to zero loses its sign, and 16777217
  // would lose its last digit if it passed through a float.
  const Case cases[] = {
      {1.25, "F1", "1.3"},
      {-2.5, "F0", "-3"},
      {0.125, "F2", "0.13"},
      {0.5, "0", "1"},
      {9.995, "F2", "9.99"},
      {9.9996, "F3", "10.000"},
      {999.96, "N1", "1,000.0"},
      {-0.04, "F1", "0.0"},
      {9.995e3, "E2", "1.00E+004"},
      {-1.5e-7, "e1", "-1.5e-007"},
      {0.0, "E2", "0.00E+000"},
      {16777217, "0", "16777217"},
      {0.0, "#", ""},
      {12.5, "#.#", "12.5"},
      {0.05, "0.0", "0.1"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value, c.format), c.text) << c.format;
  // A float's shortest form is the float's.
  EXPECT_EQ(FormatNumber(1.3f, "G"), "1.3");
}

TEST(NumberFormat, NonFiniteValuesHaveOneSpellingAndLongPatternsAreRefused) {
  for (const char* format : {"F2", "E3", "G", "g5", "0.#"}) {
    EXPECT_EQ(FormatNumber(1.0 / 0.0, format), "Infinity");
    EXPECT_EQ(FormatNumber(-1.0 / 0.0, format), "-Infinity");
    EXPECT_EQ(FormatNumber(0.0 / 0.0, format), "NaN");
  }
  // The length limit lies between 99 and 100 characters.
  EXPECT_EQ(FormatNumber(1.0, std::string(99, '0')), std::string(98, '0') + "1");
  EXPECT_THROW(FormatNumber(1.0, std::string(100, '0')), KestoEngine::FormatException);
  EXPECT_THROW(FormatNumber(1.0, "0." + std::string(100, '#')), KestoEngine::FormatException);
  EXPECT_THROW(FormatNumber(1.0, std::string(100000, '0')), KestoEngine::FormatException);
}

}  // namespace
