// The raw MD5 digest behind the short and hexadecimal forms.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string_view>

namespace Corvath {

using Md5Digest = std::array<uint8_t, 16>;

Md5Digest ComputeMd5(std::string_view bytes);
// Reads the stream to its end. Throws KestoEngine::IOException when a read fails.
Md5Digest ComputeMd5(std::istream& in);

}  // namespace Corvath
