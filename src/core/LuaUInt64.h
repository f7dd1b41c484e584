// Helpers for 64-bit values that scripts hold as eight bytes (least significant first) or as
// Lua numbers. Lua numbers are doubles, so results past 2^53 round.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/base/objects/Object.h"

class LuaUInt64 final : public KestoEngine::Object {
  KESTO_TYPE(LuaUInt64, KestoEngine::Object)

 public:
  LuaUInt64() = default;

  // The arithmetic (sign-keeping) right shift of value by num bits (num taken modulo 64).
  static double RShift(int64_t value, int32_t num);
  static double DAnd(int64_t left, int64_t right);
  // The unsigned decimal text's eight bytes; eight zero bytes for anything else (a sign,
  // spaces, other characters, a number past 2^64 - 1, the empty text).
  static std::vector<uint8_t> FromString(std::string_view str);
  // The eight bytes of the and of the values in the first eight bytes of each (missing bytes
  // read as 0). Null is no array: NullReferenceException, here and in ToString.
  static std::vector<uint8_t> And(const std::vector<uint8_t>* left,
                                  const std::vector<uint8_t>* right);
  // The decimal text of the unsigned value in the first eight bytes.
  static std::string ToString(const std::vector<uint8_t>* v);
  // high and low as the two 32-bit halves of one signed 64-bit value.
  static double LongLongToLuaNumber(uint32_t high, uint32_t low);
};
