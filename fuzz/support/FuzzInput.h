// Reads a fuzzer's bytes as a sequence of small choices followed by a payload, so that one input
// can pick sizes and modes as well as carry the data under test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace corvath_fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // The next byte, or 0 once the input is used up.
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // A little-endian 16-bit value from the next two bytes.
  uint16_t Short() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
  // Up to `limit` bytes up to and excluding the next zero byte (which is consumed).
  std::string_view Until0(size_t limit = 4096) {
    const size_t start = pos_;
    while (pos_ < size_ && data_[pos_] != 0 && pos_ - start < limit) ++pos_;
    std::string_view part(reinterpret_cast<const char*>(data_ + start), pos_ - start);
    if (pos_ < size_ && data_[pos_] == 0) ++pos_;
    return part;
  }
  // Everything not read yet.
  std::span<const uint8_t> Rest() const { return {data_ + pos_, size_ - pos_}; }
  std::string_view RestText() const {
    return {reinterpret_cast<const char*>(data_ + pos_), size_ - pos_};
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace corvath_fuzz
