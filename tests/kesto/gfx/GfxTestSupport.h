// A small offscreen screen shared by the graphics tests, and functions to judge its pixels.
#pragma once

#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <initializer_list>

#include "kesto/gfx/device/GpuDraw.h"
#include "kesto/gfx/device/GraphicsDevice.h"

namespace gfx_test {

using namespace KestoEngine;

constexpr int kSize = 64;

// Opens the offscreen device once for the test program, at kSize x kSize.
class GfxTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!Graphics::IsOpen()) Graphics::Open({.headless = true, .width = kSize, .height = kSize});
    Graphics::Device().Resize(kSize, kSize);
    Graphics::BeginFrame();
  }
};

// An orthographic view from the origin along +Z that sees x and y in [-1, 1]: a unit quad at the
// centre covers pixels 16 to 47 of the screen.
inline void OrthoView() {
  GpuDraw::SetViewProjection(glm::mat4(1), glm::orthoLH_NO(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f));
}

// A model matrix: scaled evenly by `scale`, then moved to (x, y, z).
inline glm::mat4 At(float x, float y, float z, float scale = 1) {
  return glm::scale(glm::translate(glm::mat4(1), {x, y, z}), glm::vec3(scale));
}

// A pixel a test expects: its place on the image and its colour.
struct Pixel {
  int x, y;
  Color32 colour;
};

// Expects every pixel of the list, naming the place of each one that differs.
inline void ExpectPixels(const Image& img, std::initializer_list<Pixel> pixels) {
  for (const Pixel& p : pixels)
    EXPECT_EQ(img.At(p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
}

// Channels within 2 of each other (drivers round differently).
inline bool Near(Color32 a, Color32 b, int tolerance = 2) {
  auto d = [&](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)) <= tolerance; };
  return d(a.r, b.r) && d(a.g, b.g) && d(a.b, b.b) && d(a.a, b.a);
}

}  // namespace gfx_test

namespace KestoEngine {
inline void PrintTo(const Color32& c, std::ostream* os) {
  *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace KestoEngine
