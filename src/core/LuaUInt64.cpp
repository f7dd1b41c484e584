/*
 * Converts between little-endian byte arrays and uint64_t so that array operations run on plain
 * integers: Read unpacks, Bytes packs, and FromString, And and ToString are built from them. The
 * shift, mask and halves functions take integers directly and return doubles.
 */
#include "core/LuaUInt64.h"

#include <charconv>

#include "kesto/base/Exceptions.h"

KESTO_DEFINE_TYPE(LuaUInt64)

namespace {

uint64_t Read(const std::vector<uint8_t>* bytes) {
  if (!bytes) throw KestoEngine::NullReferenceException();
  uint64_t v = 0;
  // Stops at eight bytes or at the array's end, so {1, 2} reads as 1 | 2 << 8 = 513.
  for (size_t i = 0; i < 8 && i < bytes->size(); ++i) v |= uint64_t{(*bytes)[i]} << (8 * i);
  return v;
}

std::vector<uint8_t> Bytes(uint64_t v) {
  std::vector<uint8_t> out(8);
  for (size_t i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
  return out;
}

}  // namespace

double LuaUInt64::RShift(int64_t value, int32_t num) {
  return static_cast<double>(value >> (static_cast<uint32_t>(num) & 63));
}

double LuaUInt64::DAnd(int64_t left, int64_t right) { return static_cast<double>(left & right); }

std::vector<uint8_t> LuaUInt64::FromString(std::string_view str) {
  uint64_t v = 0;
  const char* end = str.data() + str.size();
  auto [at, err] = std::from_chars(str.data(), end, v);
  // A partial parse has already set v ("12x" leaves 12 with at on the x), so stopping before the
  // end must zero it.
  if (str.empty() || err != std::errc() || at != end) v = 0;
  return Bytes(v);
}

std::vector<uint8_t> LuaUInt64::And(const std::vector<uint8_t>* left,
                                    const std::vector<uint8_t>* right) {
  return Bytes(Read(left) & Read(right));
}

std::string LuaUInt64::ToString(const std::vector<uint8_t>* v) { return std::to_string(Read(v)); }

double LuaUInt64::LongLongToLuaNumber(uint32_t high, uint32_t low) {
  // Joined as unsigned and cast last, so two halves of 0xFFFFFFFF give -1.
  return static_cast<double>(static_cast<int64_t>((uint64_t{high} << 32) | low));
}
