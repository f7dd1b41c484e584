// Textures on the GPU: pictures (Texture2D, from PNG or JPEG or made by code, with mip maps and
// sRGB decoding), volumes made by code (Texture3D, such as colour lookup tables) and render
// targets (RenderTexture: a colour texture, a depth texture or both,
// each of which shaders can sample; depth also with comparison, for shadows).
#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "kesto/assets/Asset.h"
#include "kesto/gfx/textures/Image.h"

namespace KestoEngine {

enum class FilterMode : uint8_t { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class WrapMode : uint8_t { Repeat = 0, Clamp = 1, Mirror = 2 };

class Texture : public Asset {
  KESTO_TYPE(Texture, Asset)

 public:
  ~Texture() override;
  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }
  FilterMode GetFilterMode() const noexcept { return filter_; }
  void SetFilterMode(FilterMode mode);
  WrapMode GetWrapMode() const noexcept { return wrap_; }
  void SetWrapMode(WrapMode mode);
  // Mip levels added to the one sampling picks. OpenGL ES has no per-texture bias, so it is
  // kept for whoever samples the texture to add.
  float mipMapBias = 0;

  // Gives the texture a new size. A picture is reallocated, every pixel clear; a render target
  // changes size only while it has no GPU objects. Kinds that cannot change size throw
  // InvalidOperationException; a side under 1 throws ArgumentOutOfRangeException.
  virtual void Resize(int width, int height);

  // Binds the texture to a texture unit, made or remade on the GPU first when needed.
  void Bind(int unit);
  // The GL name once made; 0 before.
  uint32_t NativeName() const noexcept { return name_; }

 protected:
  Texture() = default;
  // Makes the GL texture when it is missing or from an older device.
  virtual void Upload() = 0;
  bool Current() const noexcept;
  // Whether the GPU objects exist (for this or an older device).
  virtual bool Made() const noexcept { return name_ != 0; }
  uint32_t MakeName();
  void FreeName();
  void ApplySampler(bool mipmaps);
  // GL_TEXTURE_2D, or the volume target of a Texture3D.
  virtual uint32_t GlTarget() const noexcept;

  int width_ = 0, height_ = 0;
  FilterMode filter_ = FilterMode::Bilinear;
  WrapMode wrap_ = WrapMode::Repeat;
  uint32_t name_ = 0;
  uint32_t generation_ = 0;  // the device generation `name_` belongs to
  bool samplerDirty_ = true;
};

// The pixel layouts a picture made by code may name, numbered as content stores them. Every
// picture is held as 8-bit RGBA; the format is what its maker asked for.
enum class TextureFormat : int32_t {
  Alpha8 = 1,
  ARGB4444 = 2,
  RGB24 = 3,
  RGBA32 = 4,
  ARGB32 = 5,
  RGB565 = 7,
  RGBA4444 = 13,
  BGRA32 = 14,
  RG16 = 62,
  R8 = 63,
};

// The same layouts named by channels and encoding: the sRGB ones are read decoded.
enum class GraphicsFormat : int32_t {
  R8_SRGB = 1,
  R8G8_SRGB = 2,
  R8G8B8_SRGB = 3,
  R8G8B8A8_SRGB = 4,
  R8_UNorm = 5,
  R8G8_UNorm = 6,
  R8G8B8_UNorm = 7,
  R8G8B8A8_UNorm = 8,
};

// Choices for a picture made with a GraphicsFormat; bits of one integer.
enum TextureCreationFlags : int32_t {
  kTextureMipChain = 1,
  kTextureDontInitializePixels = 4,     // pixels start clear all the same
  kTextureDontUploadUponCreate = 1024,  // pictures go to the GPU on first use anyway
  kTextureIgnoreMipmapLimit = 2048,     // the quality level's texture limit skips no level
};

class Texture2D : public Texture {
  KESTO_TYPE(Texture2D, Texture)

 public:
  Texture2D() : Texture2D(1, 1) {}
  // An image of w x h (at least 1x1), every pixel clear. `linear` false means the pixels are
  // sRGB and shaders read them decoded.
  Texture2D(int width, int height, bool mipmaps = true, bool linear = false);
  // With a pixel layout and a number of mip levels: -1 for the whole chain, 1 for none. An
  // unknown format or a count under -1 or 0 throws ArgumentException.
  Texture2D(int width, int height, TextureFormat format, int mipCount, bool linear);
  // With a layout named by channels and encoding and TextureCreationFlags bits (unknown bits
  // throw ArgumentException); mipCount as above, the whole chain when only kTextureMipChain
  // asks for one.
  Texture2D(int width, int height, GraphicsFormat format, int mipCount, int32_t flags);

  // A picture from PNG or JPEG bytes; a damaged one throws ContentException naming the file.
  static Ref<Texture2D> Decode(std::span<const uint8_t> bytes, std::string_view name,
                               bool mipmaps = true, bool linear = false);
  // 1x1 textures for unset texture properties: "white", "black", "gray", "bump".
  static Texture2D* Default(std::string_view which);

  Color32 GetPixel(int x, int y) const { return image_.At(x, y); }
  void SetPixel(int x, int y, Color32 c) { image_.Set(x, y, c); }
  void SetPixels(const Image& image);
  const Image& Pixels() const noexcept { return image_; }
  bool HasMipMaps() const noexcept { return mipmaps_; }
  bool IsLinear() const noexcept { return linear_; }
  TextureFormat Format() const noexcept { return format_; }
  int MipMapCount() const noexcept;
  // Reallocates the picture at the new size, every pixel clear; Apply sends it.
  void Resize(int width, int height) override;
  // Sends the pixels to the GPU (with mip maps when the texture has them).
  void Apply();

  // Registers the ".png", ".jpg" and ".jpeg" asset loaders.
  static void RegisterLoaders();

 protected:
  void Upload() override;

 private:
  Image image_;
  bool mipmaps_ = true;
  bool linear_ = false;
  bool dirty_ = true;
  bool ignoreTextureLimit_ = false;
  TextureFormat format_ = TextureFormat::RGBA32;
  int mipLimit_ = 0;   // levels asked for; 0 for the whole chain
  int baseLevel_ = 0;  // the quality level's texture limit, as last applied
};

// A volume of RGBA8 voxels made by code, linear (no sRGB decoding), without mip maps.
class Texture3D : public Texture {
  KESTO_TYPE(Texture3D, Texture)

 public:
  Texture3D() : Texture3D(1, 1, 1) {}
  // Every voxel clear; throws ArgumentOutOfRangeException for a side under 1.
  Texture3D(int width, int height, int depth);
  int Depth() const noexcept { return depth_; }
  Color32 GetPixel(int x, int y, int z) const;
  void SetPixel(int x, int y, int z, Color32 c);
  // Sends the voxels to the GPU (at once when a device is open, else at the first bind).
  void Apply();

 protected:
  void Upload() override;
  uint32_t GlTarget() const noexcept override;

 private:
  size_t Index(int x, int y, int z) const;
  std::vector<Color32> voxels_;
  int depth_ = 1;
  bool dirty_ = true;
};

// The six faces of a cube map, in the order the GPU numbers them.
enum class CubemapFace : uint8_t {
  PositiveX = 0,
  NegativeX = 1,
  PositiveY = 2,
  NegativeY = 3,
  PositiveZ = 4,
  NegativeZ = 5
};

// Six square faces of RGBA8 texels made by code, which shaders sample by direction (a
// samplerCube), such as the surroundings a reflection shows. sRGB like pictures, without mip
// maps; edges clamp, so neighbouring faces meet without seams of the wrong colour.
class Cubemap : public Texture {
  KESTO_TYPE(Cubemap, Texture)

 public:
  Cubemap() : Cubemap(1) {}
  // Every texel clear; throws ArgumentOutOfRangeException for a side under 1.
  explicit Cubemap(int size);
  Color32 GetPixel(CubemapFace face, int x, int y) const;
  void SetPixel(CubemapFace face, int x, int y, Color32 c);
  // Sends the faces to the GPU (at once when a device is open, else at the first bind).
  void Apply();

 protected:
  void Upload() override;
  uint32_t GlTarget() const noexcept override;

 private:
  size_t Index(CubemapFace face, int x, int y) const;
  std::vector<Color32> texels_;  // face after face, rows from the bottom
  bool dirty_ = true;
};

// A row of 32-bit float texels that shaders read with texelFetch, unfiltered: data such as
// bone matrices that change every frame. Grows to the longest row it was given.
class FloatTexture : public Texture {
  KESTO_TYPE(FloatTexture, Texture)

 public:
  // Rows of `rowTexels` RGBA float texels; the texture is as tall as the rows written.
  explicit FloatTexture(int rowTexels = 1024);
  int RowTexels() const noexcept { return rowTexels_; }
  // Writes texels from texel `first` on (row by row), growing the texture to hold them. Rows
  // whose texels change are sent at the next bind; texels that are already there are not sent
  // again (a driver copies a texture that draws still read, or waits for them).
  void Write(size_t first, std::span<const glm::vec4> texels);
  const std::vector<glm::vec4>& Texels() const noexcept { return texels_; }
  // Times texels were sent to the GPU.
  int UploadCount() const noexcept { return uploads_; }

 protected:
  void Upload() override;

 private:
  std::vector<glm::vec4> texels_;  // whole rows
  int rowTexels_;
  int allocatedRows_ = 0;  // rows the GPU texture holds
  int uploads_ = 0;
  // The rows written since the last upload: [dirtyFrom, dirtyTo).
  int dirtyFrom_ = 0, dirtyTo_ = 0;
};

// Colour formats, numbered as content and settings store them. Float formats need float
// render targets (GpuCapabilities); without them they fall back to ARGB32.
enum class RenderTextureFormat : uint8_t {
  ARGB32 = 0,  // 8 bits a channel
  Depth = 1,   // no colour: a depth-only target
  ARGBHalf = 2,
  Shadowmap = 3,  // no colour: a depth-only target sampled with comparison
  RGB565 = 4,
  Default = 7,     // ARGB32
  DefaultHDR = 9,  // ARGBHalf
  RFloat = 14,
  RHalf = 15,
  R8 = 16,
  RGB111110Float = 22,
};

// Whether the device can draw into the format (Depth and Shadowmap always).
bool SupportsRenderTextureFormat(RenderTextureFormat format);
// Whether compute kernels can load and store the format as an image (needs compute; OpenGL ES
// has no half-float single-channel images).
bool SupportsRandomWriteFormat(RenderTextureFormat format);

struct RenderTextureDescriptor {
  int width = 1, height = 1;
  RenderTextureFormat colorFormat = RenderTextureFormat::ARGB32;
  int depthBufferBits = 0;  // 0, 16, 24 or 32 (32 means 24 bits of depth and 8 of stencil)
  bool sRGB = false;
  bool useMipMap = false;
  int mipCount = 0;  // levels of a mip-mapped target; 0 for the whole chain down to 1x1
  // Compute kernels may write it as an image (the format must allow it:
  // SupportsRandomWriteFormat).
  bool enableRandomWrite = false;
  // The depth texture compares when sampled (sampler2DShadow); a Shadowmap format implies it.
  bool shadowSampling = false;
  FilterMode filter = FilterMode::Bilinear;
  bool operator==(const RenderTextureDescriptor&) const = default;
};

class RenderTexture : public Texture {
  KESTO_TYPE(RenderTexture, Texture)

 public:
  RenderTexture() : RenderTexture(RenderTextureDescriptor{}) {}
  // Throws ArgumentOutOfRangeException for a size under 1x1 or unknown depth bits.
  explicit RenderTexture(const RenderTextureDescriptor& desc);
  ~RenderTexture() override;

  const RenderTextureDescriptor& Descriptor() const noexcept { return desc_; }
  bool HasColor() const noexcept {
    return desc_.colorFormat != RenderTextureFormat::Depth &&
           desc_.colorFormat != RenderTextureFormat::Shadowmap;
  }
  bool HasDepth() const noexcept { return desc_.depthBufferBits > 0; }
  // Makes the GPU objects now (they are otherwise made on first use).
  void Create();
  // Frees the GPU objects; the next use makes them again.
  void ReleaseGpuObjects();
  bool IsCreated() const noexcept { return Current(); }
  // A new size for a target that has no GPU objects yet (or any more); a created one throws
  // InvalidOperationException.
  void Resize(int width, int height) override;

  // Binds as the draw target (colour and depth).
  void BindTarget();
  uint32_t Framebuffer();
  // Binds the depth texture for sampling; colour is what Bind binds.
  void BindDepth(int unit);
  // Levels of the colour texture (1 without mip maps).
  int MipLevels() const noexcept;
  // The GL internal format of the colour texture.
  uint32_t ColorFormat() const;
  // GL names of the colour and depth textures, made first when needed; 0 when absent.
  uint32_t ColorName();
  uint32_t DepthName();
  // The pixels of the colour texture (RGBA8), bottom row first. Throws
  // InvalidOperationException for a depth-only target.
  Image ReadPixels(int mipLevel = 0);
  // The red channel of a float colour target (RFloat, RHalf, ARGBHalf), bottom row first.
  std::vector<float> ReadRedFloats(int mipLevel = 0);

  // Live render textures, for leak checks.
  static int LiveCount() noexcept;

 protected:
  void Upload() override;
  bool Made() const noexcept override { return framebuffer_ != 0; }

 private:
  RenderTextureDescriptor desc_;
  uint32_t depth_ = 0;  // depth texture
  uint32_t framebuffer_ = 0;
};

}  // namespace KestoEngine
