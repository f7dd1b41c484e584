// The one check of a count, index, size or coordinate that reaches the engine from a script or
// from other outside data. The member states the range it can sensibly handle; a value beyond it
// is an ArgumentRangeException that names the argument and the range. The binding puts the
// member's own name in front when the error reaches a script.
#pragma once

#include <concepts>
#include <cstdint>

#include "kesto/base/Exceptions.h"

namespace KestoEngine {

// An argument outside the range its member states. The message reads "numJumps takes 0 to
// 1000, not 2147483647 or more".
KESTO_EXCEPTION(ArgumentRangeException, ArgumentOutOfRangeException)

[[noreturn]] void ThrowArgumentRange(const char* argument, int64_t value, int64_t lo, int64_t hi);

// `value` when it lies in [lo, hi]; otherwise throws ArgumentRangeException.
template <std::integral I>
constexpr I CheckRange(I value, std::type_identity_t<I> lo, std::type_identity_t<I> hi,
                       const char* argument) {
  if (value < lo || value > hi)
    ThrowArgumentRange(argument, static_cast<int64_t>(value), static_cast<int64_t>(lo),
                       static_cast<int64_t>(hi));
  return value;
}

}  // namespace KestoEngine
