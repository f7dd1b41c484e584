// The number conversions of the script boundary. Each case is coded out: a plain cast of an
// out-of-range or non-finite double to an integer is undefined behaviour.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tolk {

// Truncates toward zero; NaN gives 0, +inf gives INT32_MIN (kept on purpose), -inf INT32_MIN,
// other values out of range saturate.
inline int32_t ToInt32(double v) noexcept {
  // Inside [-2^31, 2^31) the truncated value fits, so the cast (which truncates) is defined;
  // NaN fails both comparisons and takes the slow path.
  if (v >= -2147483648.0 && v < 2147483648.0) [[likely]]
    return static_cast<int32_t>(v);
  if (std::isnan(v)) return 0;
  if (std::isinf(v)) return std::numeric_limits<int32_t>::min();
  return v > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

// Like ToInt32, except that +inf saturates to INT32_MAX.
inline int32_t ToInt32Saturated(double v) noexcept {
  if (v == std::numeric_limits<double>::infinity()) return std::numeric_limits<int32_t>::max();
  return ToInt32(v);
}

// A UTF-16 code unit: the low 16 bits of the saturated 32-bit integer.
inline char16_t ToChar16(double v) noexcept {
  return static_cast<char16_t>(static_cast<uint32_t>(ToInt32Saturated(v)) & 0xFFFFu);
}

// Negative numbers go through the signed 32-bit clamp and keep their bits (-1 gives
// 4294967295); others clamp to [0, 4294967295]; NaN gives 0.
inline uint32_t ToUInt32(double v) noexcept {
  if (std::isnan(v)) return 0;
  if (v < 0) return static_cast<uint32_t>(ToInt32Saturated(v));
  if (v >= 4294967295.0) return 4294967295u;
  return static_cast<uint32_t>(v);  // truncates; in range here
}

// Nearest float; magnitudes beyond float's range become infinities.
inline float ToFloat(double v) noexcept {
  if (v > static_cast<double>(std::numeric_limits<float>::max()) ||
      v < -static_cast<double>(std::numeric_limits<float>::max())) {
    const bool overflows = std::fabs(v) >= 3.4028235677973366e38;  // halfway to the next power
    const float big =
        overflows ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::max();
    return v > 0 ? big : -big;
  }
  return static_cast<float>(v);
}

// Truncation with saturation to the 64-bit range; NaN gives 0.
inline int64_t ToInt64(double v) noexcept {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

inline uint64_t ToUInt64(double v) noexcept {
  if (std::isnan(v) || v <= 0) return 0;
  if (v >= 18446744073709551615.0) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(v);
}

}  // namespace tolk
