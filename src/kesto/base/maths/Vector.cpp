/*
 * Reads a fixed-length authored array into consecutive floats; the length check comes first so
 * that elements stay within the caller's buffer.
 */
#include "kesto/base/maths/Vector.h"

namespace KestoEngine::detail {

void ReadFloats(FieldReader& in, float* out, size_t count, const char* type) {
  if (!in.IsArray() || in.ArraySize() != count)
    in.Fail(std::string("expected ") + type + " as an array of " + std::to_string(count) +
            " numbers");
  in.ForEachElement([&](size_t i, FieldReader& e) { out[i] = static_cast<float>(e.ReadNumber()); });
}

}  // namespace KestoEngine::detail
