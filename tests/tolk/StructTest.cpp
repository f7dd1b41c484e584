/*
 * Packs values to bytes and back with the script-side struct module, through chunks run by the
 * fixture. One test covers round trips, sizes, byte order and read positions; the other covers the
 * errors for bad formats and short data. Positions count from 1, as in Lua strings.
 */
#include <gtest/gtest.h>

#include "TolkFixture.h"

namespace tolk_test {

TEST_F(TolkTest, StructRoundTrips) {
  struct Case {
    const char* format;
    const char* values;
  } cases[] = {
      {"<i", "-5"},
      {">I", "4000000000"},
      {"<bBhH", "-1, 255, -300, 65000"},
      {">i3", "-70000"},
      {"<l", "-1234567890123"},
      {"<d", "0.1"},
      {">f", "0.5"},
      {"s", "'hello'"},
      {"c5", "'abcde'"},
      {"!4 b i", "1, 2"},
      {"<i2 x s d", "7, 'z', 2.5"},
  };
  for (const Case& c : cases) {
    // The same value text is spliced in twice, as arguments to pack and as the expected list.
    // unpack adds the next read position after its values, so the last entry is dropped before
    // comparing.
    const std::string chunk = std::string("local p = struct.pack('") + c.format + "', " + c.values +
                              ") local t = { struct.unpack('" + c.format +
                              "', p) } t[#t] = nil return table.concat(t, ',') == table.concat({" +
                              c.values + "}, ',')";
    EXPECT_EQ(Run(chunk), "true") << c.format;
  }
  // Without '!' nothing is padded: 4 + 2 + 1 = 7. With '!4' the int starts at a multiple of 4: 1 +
  // 3 padding + 4 = 8.
  EXPECT_EQ(Run("return struct.size('<i h b'), struct.size('!4 b i'), #struct.pack('>i2', 1)"),
            "7,8,2");
  // 258 is 1 * 256 + 2, so the two bytes show the order directly.
  EXPECT_EQ(Run("return struct.pack('>H', 258) == '\\1\\2', struct.pack('<H', 258) == '\\2\\1'"),
            "true,true");
  // Floats keep the byte order asked for, whatever the machine's own.
  EXPECT_EQ(Run("return struct.pack('>f', 1) == '\\63\\128\\0\\0', struct.pack('<f', 1) == "
                "'\\0\\0\\128\\63', struct.unpack('>d', '\\64\\0\\0\\0\\0\\0\\0\\0')"),
            "true,true,2,9");
  // Reading starts at position 2, the 'y' (121), and the next position is 3.
  EXPECT_EQ(Run("return struct.unpack('B', 'xyz', 2)"), "121,3");
  // 'c0' takes its length from the number read just before it, and that number is not returned: 3
  // gives 'abc', and reading ends at 5.
  EXPECT_EQ(Run("local s, nx = struct.unpack('B c0', struct.pack('B', 3) .. 'abc') return s, nx"),
            "abc,5");
}

TEST_F(TolkTest, StructRejectsBadFormatsAndShortData) {
  struct Case {
    const char* chunk;
    const char* message;
  } cases[] = {
      {"struct.pack('q', 1)", "invalid format option 'q'"},
      {"struct.pack('i9', 1)", "integral size 9 is out of limits [1, 8]"},
      {"struct.pack('!3 i', 1)", "alignment 3 is not a power of 2"},
      {"struct.unpack('i', 'ab')", "data string too short"},
      {"struct.unpack('s', 'ab')", "unfinished string in data"},
      {"struct.unpack('i', 'abcd', 9)", "offset out of range"},
      {"struct.size('s')", "no fixed size"},
      {"struct.pack('i')", "number expected, got no value"},
      {"struct.pack('c4', 'ab')", "string too short"},
  };
  // A substring is enough, so text around the message may change without breaking a case.
  for (const Case& c : cases)
    EXPECT_NE(Error(c.chunk).find(c.message), std::string::npos) << c.chunk;
}

}  // namespace tolk_test
