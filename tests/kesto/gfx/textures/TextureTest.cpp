// Textures made by code: pixel layouts and mip levels, and size changes for each kind.
#include <gtest/gtest.h>

#include "kesto/base/Exceptions.h"
#include "kesto/gfx/GfxTestSupport.h"
#include "kesto/gfx/textures/Texture.h"

namespace gfx_test {

using namespace KestoEngine;

// Checks textures built in code, first by what their constructors report and then by how each kind
// answers Resize. The table test compares level count, encoding and format for both constructor
// families and needs no GPU fixture. The resize tests do: a picture gets new, clear pixels, a
// render target changes size only before Create or after ReleaseGpuObjects, and cube maps and
// volumes refuse.
TEST(Texture2DShapes, FormatsAndMipCountsGiveTheirLevelsAndEncoding) {
  using G = GraphicsFormat;
  // The first four rows pass a TextureFormat, a level count and a linear flag; the others pass a
  // GraphicsFormat, whose UNorm or SRGB ending decides the encoding, and flags. A count of -1 asks
  // for the whole chain and 99 is cut to its 7 levels, but without kTextureMipChain the result is
  // one level.
  struct Row {
    Ref<Texture2D> texture;
    int levels;
    bool linear;
    TextureFormat format;
  };
  // 64 x 32 has a whole chain of 7 levels.
  const Row rows[] = {
      {MakeRef<Texture2D>(64, 32, TextureFormat::RGBA32, -1, false), 7, false,
       TextureFormat::RGBA32},
      {MakeRef<Texture2D>(64, 32, TextureFormat::RGB24, 1, true), 1, true, TextureFormat::RGB24},
      {MakeRef<Texture2D>(64, 32, TextureFormat::R8, 3, false), 3, false, TextureFormat::R8},
      {MakeRef<Texture2D>(64, 32, TextureFormat::Alpha8, 99, false), 7, false,
       TextureFormat::Alpha8},
      {MakeRef<Texture2D>(64, 32, G::R8G8B8A8_UNorm, -1, kTextureMipChain), 7, true,
       TextureFormat::RGBA32},
      {MakeRef<Texture2D>(64, 32, G::R8G8B8A8_SRGB, -1, 0), 1, false, TextureFormat::RGBA32},
      {MakeRef<Texture2D>(64, 32, G::R8G8B8_SRGB, 2, kTextureMipChain), 2, false,
       TextureFormat::RGB24},
      {MakeRef<Texture2D>(64, 32, G::R8G8_UNorm, 1, kTextureMipChain), 1, true,
       TextureFormat::RG16},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    EXPECT_EQ(r.texture->MipMapCount(), r.levels) << "row " << i;
    EXPECT_EQ(r.texture->HasMipMaps(), r.levels > 1) << "row " << i;
    EXPECT_EQ(r.texture->IsLinear(), r.linear) << "row " << i;
    EXPECT_EQ(r.texture->Format(), r.format) << "row " << i;
  }
  // A count of 0 or below -1 is refused, as are the format and flag values here that the
  // constructors do not accept.
  EXPECT_THROW(Texture2D(8, 8, static_cast<TextureFormat>(10), -1, false), ArgumentException);
  EXPECT_THROW(Texture2D(8, 8, TextureFormat::RGBA32, 0, false), ArgumentException);
  EXPECT_THROW(Texture2D(8, 8, TextureFormat::RGBA32, -2, false), ArgumentException);
  EXPECT_THROW(Texture2D(8, 8, static_cast<G>(0), -1, 0), ArgumentException);
  EXPECT_THROW(Texture2D(8, 8, G::R8_UNorm, -1, 64), ArgumentException);
}

class TextureResize : public GfxTest {};

TEST_F(TextureResize, APictureIsReallocatedClear) {
  auto t = MakeRef<Texture2D>(4, 4, false, true);
  t->SetPixel(1, 1, {255, 0, 0, 255});
  t->Apply();
  t->Resize(16, 2);
  EXPECT_EQ(t->Width(), 16);
  EXPECT_EQ(t->Height(), 2);
  EXPECT_EQ(t->Pixels().width, 16);
  // (1, 1) was red and exists in both sizes, so reading 0 shows that old pixels are not carried
  // over.
  EXPECT_EQ(t->GetPixel(1, 1).r, 0) << "every pixel starts clear";
  // The far corner of 16 x 2, outside the old width of 4.
  t->SetPixel(15, 1, {0, 255, 0, 255});
  t->Apply();
  t->Bind(0);
  EXPECT_NE(t->NativeName(), 0u);
  EXPECT_THROW(t->Resize(0, 2), ArgumentOutOfRangeException);
}

TEST_F(TextureResize, ATargetResizesOnlyWhileItHasNoGpuObjects) {
  RenderTexture rt({.width = 8, .height = 8, .depthBufferBits = 24});
  rt.Resize(32, 16);
  EXPECT_EQ(rt.Descriptor().width, 32);
  EXPECT_EQ(rt.Height(), 16);
  rt.Create();
  EXPECT_THROW(rt.Resize(8, 8), InvalidOperationException);
  // The refused call must leave the size as it was.
  EXPECT_EQ(rt.Width(), 32);
  rt.ReleaseGpuObjects();
  rt.Resize(8, 4);
  rt.Create();
  EXPECT_EQ(rt.ReadPixels().height, 4) << "made again at the new size";
}

TEST_F(TextureResize, KindsOfAFixedShapeRefuse) {
  Cubemap cube(4);
  EXPECT_THROW(cube.Resize(8, 8), InvalidOperationException);
  Texture3D volume(2, 2, 2);
  EXPECT_THROW(volume.Resize(4, 4), InvalidOperationException);
}

}  // namespace gfx_test
