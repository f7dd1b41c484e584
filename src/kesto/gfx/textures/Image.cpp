/*
 * Moves RGBA8 pixels between memory and PNG or JPEG through stb. Rows are stored bottom first
 * while the files run top first, so both encoding and decoding flip them. Pixel access goes
 * through one bounds-checked offset, and file writing builds on the in-memory encoder.
 */
#include "kesto/gfx/textures/Image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <limits>

#include "kesto/base/Exceptions.h"

namespace KestoEngine {

namespace {
// Byte offset of a pixel's red channel. In a 4x3 image, (1, 2) gives (2 * 4 + 1) * 4 = 36.
// Widening y first keeps the product out of int arithmetic.
size_t Offset(const Image& img, int x, int y) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height)
    throw ArgumentOutOfRangeException("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                      ") is outside the " + std::to_string(img.width) + "x" +
                                      std::to_string(img.height) + " image");
  return (static_cast<size_t>(y) * img.width + x) * 4;
}

// Write callback for stb: context is the vector EncodePng passes in, and appending lets the data
// arrive in several pieces.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// PNG and JPEG only: stb reads other formats too, which content may not use.
bool IsPngOrJpeg(std::span<const uint8_t> b) {
  static const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() >= 8 && std::memcmp(b.data(), png, 8) == 0) return true;
  return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff;
}
}  // namespace

Color32 Image::At(int x, int y) const {
  size_t o = Offset(*this, x, y);
  return {rgba[o], rgba[o + 1], rgba[o + 2], rgba[o + 3]};
}

void Image::Set(int x, int y, Color32 c) {
  size_t o = Offset(*this, x, y);
  rgba[o] = c.r;
  rgba[o + 1] = c.g;
  rgba[o + 2] = c.b;
  rgba[o + 3] = c.a;
}

void Image::MakeOpaque() {
  // Alpha is the fourth byte of a pixel, hence the start at 3.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

std::vector<uint8_t> Image::EncodePng() const {
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0) throw InvalidOperationException("cannot encode an empty image");
  int stride = width * 4;
  // Start at the top row and walk down with a negative stride.
  const uint8_t* top = rgba.data() + static_cast<size_t>(height - 1) * stride;
  if (!stbi_write_png_to_func(Append, &out, width, height, 4, top, -stride))
    throw InvalidOperationException("PNG encoding failed");
  return out;
}

void Image::WritePng(const std::string& path) const {
  // Encoding comes before the file is opened, so an image that cannot be encoded leaves an
  // existing file untouched.
  std::vector<uint8_t> bytes = EncodePng();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw IOException("cannot write " + path + ": check that its folder exists");
  size_t wrote = std::fwrite(bytes.data(), 1, bytes.size(), f);
  // Closing flushes buffered bytes, so a failure here also means an incomplete file. The file is
  // closed even after a short write.
  bool closed = std::fclose(f) == 0;
  if (wrote != bytes.size() || !closed) throw IOException("cannot write all of " + path);
}

Image Image::Decode(std::span<const uint8_t> bytes, std::string_view name) {
  std::string file(name);
  if (!IsPngOrJpeg(bytes)) throw ContentException(file + ": not a PNG or JPEG picture");
  // stb takes the length as an int, so a larger size must be refused before the cast below.
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    throw ContentException(file + ": picture too large");
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) throw ContentException(file + ": damaged picture (" + stbi_failure_reason() + ")");
  Image img(w, h);
  // stb was asked for 4 channels, so a row is w * 4 bytes whatever the file held. With h = 3, file
  // row 0 lands in row 2 and row 2 in row 0.
  size_t stride = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)  // the file's top row becomes the last row
    std::memcpy(img.rgba.data() + (h - 1 - y) * stride, pixels + y * stride, stride);
  stbi_image_free(pixels);
  return img;
}

}  // namespace KestoEngine
