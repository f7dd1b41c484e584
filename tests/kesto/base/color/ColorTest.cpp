/*
 * Checks the conversions of Color to and from hex text and 8-bit channels, and its blending.
 */
#include <gtest/gtest.h>

#include "kesto/base/color/Color.h"

using namespace KestoEngine;

TEST(Color, ParsesHexAndRejectsOtherText) {
  EXPECT_EQ(Color::ParseHex("#FF8000"), Color(1.0f, 128 / 255.0f, 0.0f, 1.0f));
  EXPECT_EQ(Color::ParseHex("#ff800080"), Color(1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f));
  // Four, seven or no digits are refused, and so is a trailing space.
  for (const char* bad : {"FF8000", "#FF80", "#FF80000", "#GG0000", "#FF8000 ", "", "#"})
    EXPECT_FALSE(Color::ParseHex(bad)) << bad;
  // Lower-case digits are read, upper-case ones written.
  EXPECT_EQ(Color::ParseHex("#12AbCdEf")->ToHex(), "#12ABCDEF");
}

TEST(Color, EightBitFormClampsAndRoundsHalfToEven) {
  // 0.5 * 255 = 127.5, a tie: to the even 128.
  EXPECT_EQ(Color(0.5f, 2.0f, -1.0f, 1.0f).To32(), Color32(128, 255, 0, 255));
  EXPECT_EQ(Color32(255, 0, 51, 255).ToColor(), Color(1.0f, 0.0f, 0.2f, 1.0f));
  EXPECT_EQ(Color(1, 0, 0, 1).ToHex(), "#FF0000FF");
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
  // The factor 4 is clamped to 1.
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 4.0f), Color::White());
}
