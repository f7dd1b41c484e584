// CRC-32 (the zip polynomial), the checksum a bundle's downloader hands to its load.
#pragma once

#include <cstdint>
#include <span>

namespace KestoEngine {

// CRC-32 of the bytes; continue a running sum by passing the previous result as `crc`.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0) noexcept;

}  // namespace KestoEngine
