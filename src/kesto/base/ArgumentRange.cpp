#include "kesto/base/ArgumentRange.h"

#include <limits>
#include <string>

namespace KestoEngine {

void ThrowArgumentRange(const char* argument, int64_t value, int64_t lo, int64_t hi) {
  // Script numbers reach 32-bit arguments saturated, so a value at an end of that range stands
  // for everything beyond it.
  std::string got = std::to_string(value);
  if (value == std::numeric_limits<int32_t>::max() || value == std::numeric_limits<int64_t>::max())
    got += " or more";
  else if (value == std::numeric_limits<int32_t>::min() ||
           value == std::numeric_limits<int64_t>::min())
    got += " or less";
  if (hi < lo)
    throw ArgumentRangeException(std::string(argument) + " takes no value while there is nothing " +
                                 "to reach, not " + got);
  throw ArgumentRangeException(std::string(argument) + " takes " + std::to_string(lo) + " to " +
                               std::to_string(hi) + ", not " + got);
}

}  // namespace KestoEngine
