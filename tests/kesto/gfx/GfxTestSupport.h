// A small offscreen screen shared by the graphics tests, and functions to judge its pixels.
#pragma once

#include <gtest/gtest.h>

#include "kesto/gfx/GraphicsDevice.h"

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
