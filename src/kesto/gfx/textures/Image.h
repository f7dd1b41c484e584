// Pixels in memory: RGBA8 images read back from the GPU or decoded from PNG and JPEG, and the
// PNG writer behind screenshots. Rows are kept bottom row first, as GL reads them, so that
// At(x, y) uses screen space (Y up from the bottom left).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/base/color/Color.h"

namespace KestoEngine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, bottom row first

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

  // Throws ArgumentOutOfRangeException outside the image.
  Color32 At(int x, int y) const;
  void Set(int x, int y, Color32 c);
  // Sets every pixel's alpha to 255.
  void MakeOpaque();

  // PNG file bytes (top row first, as the format wants).
  std::vector<uint8_t> EncodePng() const;
  // Writes a PNG file; throws IOException naming the path when it cannot.
  void WritePng(const std::string& path) const;

  // Decodes PNG or JPEG bytes into RGBA8. `name` names the file in the ContentException thrown
  // for anything else or for a damaged picture.
  static Image Decode(std::span<const uint8_t> bytes, std::string_view name);
};

}  // namespace KestoEngine
