/*
 * Keeps texture contents or settings on the CPU side and creates the GL objects when they are
 * first needed. Setters mostly change fields and raise dirty flags; Bind runs the kind's Upload,
 * which sends what changed and returns early when nothing did. A GL name belongs to the graphics
 * generation it was made in: once that number moves on, the old name is forgotten rather than
 * freed, and Upload makes and fills a new one. Render textures follow the same path but own a
 * depth texture and a framebuffer as well.
 */
#include "kesto/gfx/textures/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"
#include "kesto/gfx/device/Capabilities.h"
#include "kesto/gfx/device/GpuObjects.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/pipeline/QualitySettings.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Texture)
KESTO_DEFINE_TYPE(Texture2D)
KESTO_DEFINE_TYPE(Texture3D)
KESTO_DEFINE_TYPE(Cubemap)
KESTO_DEFINE_TYPE(FloatTexture)
KESTO_DEFINE_TYPE(RenderTexture)

namespace {
// Counts RenderTexture objects, whether or not their GL objects have been made.
int g_liveRenderTextures = 0;

// Float formats fall out of the switch when the GPU cannot render to them and end as 8-bit RGBA,
// so RFloat may become GL_RGBA8. The sRGB flag matters only for that last line, not for the
// formats returned earlier.
GLenum InternalFormat(RenderTextureFormat f, bool sRGB) {
  bool floats = GpuCapabilities::Get().supportsFloatTargets;
  switch (f) {
    case RenderTextureFormat::ARGBHalf:
    case RenderTextureFormat::DefaultHDR:
      if (floats) return GL_RGBA16F;
      break;
    case RenderTextureFormat::RGB111110Float:
      if (floats) return GL_R11F_G11F_B10F;
      break;
    case RenderTextureFormat::RFloat:
      if (floats) return GL_R32F;
      break;
    case RenderTextureFormat::RHalf:
      if (floats) return GL_R16F;
      break;
    case RenderTextureFormat::RGB565:
      return GL_RGB565;
    case RenderTextureFormat::R8:
      return GL_R8;
    default:
      break;
  }
  return sRGB ? GL_SRGB8_ALPHA8 : GL_RGBA8;
}

GLint GlWrap(WrapMode w) {
  switch (w) {
    case WrapMode::Clamp:
      return GL_CLAMP_TO_EDGE;
    case WrapMode::Mirror:
      return GL_MIRRORED_REPEAT;
    case WrapMode::Repeat:
      break;
  }
  return GL_REPEAT;
}

// Works on the texture bound to target. Magnifying has no mipmap modes in GL, so only the
// minifying filter changes with mipmaps. A mipmap filter on a texture without its chain would make
// it incomplete, so the flag must match the levels that exist.
void SetFilter(GLenum target, FilterMode f, bool mipmaps) {
  GLint mag = f == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  GLint min = mag;
  if (mipmaps)
    min = f == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
          : f == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                      : GL_LINEAR_MIPMAP_LINEAR;
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
}
}  // namespace

// ---- Texture ------------------------------------------------------------------------------------

Texture::~Texture() { FreeName(); }

void Texture::SetFilterMode(FilterMode mode) {
  filter_ = mode;
  // The GL parameters are set by the next Upload, so this needs no bound texture.
  samplerDirty_ = true;
}

void Texture::SetWrapMode(WrapMode mode) {
  wrap_ = mode;
  samplerDirty_ = true;
}

// True while the GL name can still be used: it was made, it belongs to the present generation and
// the device is open. The Upload methods recreate the texture when this is false.
bool Texture::Current() const noexcept {
  return Made() && generation_ == Graphics::Generation() && Graphics::IsOpen();
}

uint32_t Texture::MakeName() {
  FreeName();
  name_ = GpuObjects::MakeTexture();
  generation_ = Graphics::Generation();
  // A new GL texture starts with GL's default sampling parameters, so the stored filter and wrap
  // modes must be sent again. Pixel data is the caller's concern: Upload marks it dirty itself.
  samplerDirty_ = true;
  return name_;
}

void Texture::FreeName() {
  // In a later generation the same number could belong to another object, so a stale name is
  // dropped without a call to free it.
  if (generation_ == Graphics::Generation()) GpuObjects::Free(GpuObjectKind::Texture, name_);
  name_ = 0;
}

uint32_t Texture::GlTarget() const noexcept { return GL_TEXTURE_2D; }

// Sets parameters on whatever is bound to GlTarget(), so the texture must be bound first. The
// third wrap axis exists for volumes only.
void Texture::ApplySampler(bool mipmaps) {
  const GLenum target = GlTarget();
  SetFilter(target, filter_, mipmaps);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, GlWrap(wrap_));
  glTexParameteri(target, GL_TEXTURE_WRAP_T, GlWrap(wrap_));
  if (target == GL_TEXTURE_3D) glTexParameteri(target, GL_TEXTURE_WRAP_R, GlWrap(wrap_));
  samplerDirty_ = false;
}

// The answer for kinds that do not override it, such as volumes, cube maps and float textures.
void Texture::Resize(int, int) {
  throw InvalidOperationException(std::string("a ") + Type().name + " cannot change its size");
}

void Texture::Bind(int unit) {
  CheckAlive();
  // The unit is chosen before Upload because Upload may bind textures itself and would otherwise
  // disturb the unit that was active. The bind afterwards is still needed: Upload returns without
  // binding when nothing changed, and a render texture's Upload can leave its depth texture bound.
  GpuObjects::ActiveTextureUnit(static_cast<uint32_t>(unit));
  Upload();
  GpuObjects::BindTexture(GlTarget(), name_);
}

// ---- Texture2D ----------------------------------------------------------------------------------

Texture2D::Texture2D(int width, int height, bool mipmaps, bool linear)
    : image_(std::max(width, 1), std::max(height, 1)), mipmaps_(mipmaps), linear_(linear) {
  // The image is built before this check runs, which is why its sides are raised to 1 above: a
  // negative size must not reach the allocation.
  if (width < 1 || height < 1)
    throw ArgumentOutOfRangeException("a texture needs at least 1x1 pixels");
  width_ = width;
  height_ = height;
}

namespace {

void CheckSides(const char* what, int width, int height) {
  if (width < 1 || height < 1)
    throw ArgumentOutOfRangeException(std::string(what) + " needs at least 1x1 pixels, not " +
                                      std::to_string(width) + "x" + std::to_string(height));
}

TextureFormat CheckedFormat(TextureFormat format) {
  switch (format) {
    case TextureFormat::Alpha8:
    case TextureFormat::ARGB4444:
    case TextureFormat::RGB24:
    case TextureFormat::RGBA32:
    case TextureFormat::ARGB32:
    case TextureFormat::RGB565:
    case TextureFormat::RGBA4444:
    case TextureFormat::BGRA32:
    case TextureFormat::RG16:
    case TextureFormat::R8:
      return format;
  }
  throw ArgumentException("a texture made by code cannot have format " +
                          std::to_string(static_cast<int32_t>(format)));
}

// The 8-bit layout of a GraphicsFormat, and whether it is stored linear (not sRGB).
TextureFormat LayoutOf(GraphicsFormat format, bool& linear) {
  using G = GraphicsFormat;
  // Depends on the enum's order: the sRGB values must come before R8_UNorm and the other UNorm
  // values after it.
  linear = format >= G::R8_UNorm;
  switch (format) {
    case G::R8_SRGB:
    case G::R8_UNorm:
      return TextureFormat::R8;
    case G::R8G8_SRGB:
    case G::R8G8_UNorm:
      return TextureFormat::RG16;
    case G::R8G8B8_SRGB:
    case G::R8G8B8_UNorm:
      return TextureFormat::RGB24;
    case G::R8G8B8A8_SRGB:
    case G::R8G8B8A8_UNorm:
      return TextureFormat::RGBA32;
  }
  throw ArgumentException("a texture made by code cannot have graphics format " +
                          std::to_string(static_cast<int32_t>(format)));
}

// Levels a mip count asks for: 0 for the whole chain, 1 for none.
int MipLimit(int mipCount) {
  if (mipCount == -1) return 0;
  if (mipCount < 1)
    throw ArgumentException("a mip count is -1 (the whole chain) or 1 or more, not " +
                            std::to_string(mipCount));
  return mipCount;
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, int mipCount, bool linear)
    : Texture2D(width, height, mipCount != 1, linear) {
  // Recorded after checking; Upload sends RGBA8 pixels whatever the format. A mip count of 3 turns
  // mipmaps on with a limit of 3, -1 turns them on without a limit, and 0 is refused by MipLimit.
  format_ = CheckedFormat(format);
  mipLimit_ = MipLimit(mipCount);
}

Texture2D::Texture2D(int width, int height, GraphicsFormat format, int mipCount, int32_t flags)
    : Texture2D(width, height, false, false) {
  constexpr int32_t known = kTextureMipChain | kTextureDontInitializePixels |
                            kTextureDontUploadUponCreate | kTextureIgnoreMipmapLimit;
  if (flags & ~known)
    throw ArgumentException("unknown texture creation flags " + std::to_string(flags & ~known));
  // Also overwrites linear_, replacing the false given to the delegated constructor.
  format_ = LayoutOf(format, linear_);
  mipLimit_ = MipLimit(mipCount);
  // Mipmaps need both the flag and a count other than 1. Without the flag the count is still
  // checked, but the texture has one level.
  mipmaps_ = (flags & kTextureMipChain) != 0 && mipLimit_ != 1;
  ignoreTextureLimit_ = (flags & kTextureIgnoreMipmapLimit) != 0;
}

void Texture2D::Resize(int width, int height) {
  CheckAlive();
  CheckSides("a texture", width, height);
  // The old pixels are not kept: the new image starts as zeros, which is transparent black.
  image_ = Image(width, height);
  width_ = width;
  height_ = height;
  // The GPU texture is made again at the new size on the next use.
  FreeName();
  dirty_ = true;
}

Ref<Texture2D> Texture2D::Decode(std::span<const uint8_t> bytes, std::string_view name,
                                 bool mipmaps, bool linear) {
  Image img = Image::Decode(bytes, name);
  Ref<Texture2D> t = MakeRef<Texture2D>(img.width, img.height, mipmaps, linear);
  t->SetPixels(img);
  return t;
}

Texture2D* Texture2D::Default(std::string_view which) {
  struct Defaults {
    Ref<Texture2D> white, black, gray, bump;
  };
  // The lambda runs once, on the first call, and builds the four 1x1 textures. Later calls return
  // the same shared objects, so a change made to one shows wherever it is used.
  static Defaults* d = [] {
    static Defaults defaults;
    auto make = [](Color32 c) {
      // Made linear so that shaders read the bytes as stored. An sRGB texture would turn the
      // mid-grey 128 into about 0.22 instead of 0.5.
      Ref<Texture2D> t = MakeRef<Texture2D>(1, 1, false, true);
      t->SetPixel(0, 0, c);
      return t;
    };
    defaults.white = make({255, 255, 255, 255});
    defaults.black = make({0, 0, 0, 255});
    defaults.gray = make({128, 128, 128, 255});
    // A flat normal: 128 unpacks to 128 / 255 * 2 - 1, about 0, and 255 to 1, so it points
    // straight out of the surface.
    defaults.bump = make({128, 128, 255, 255});
    return &defaults;
  }();
  if (which == "black") return d->black.get();
  if (which == "gray" || which == "grey") return d->gray.get();
  if (which == "bump") return d->bump.get();
  // Any name not matched above gets white, without an error.
  return d->white.get();
}

void Texture2D::SetPixels(const Image& image) {
  if (image.width < 1 || image.height < 1)
    throw ArgumentException("SetPixels needs an image of at least 1x1");
  // The texture takes the image's size, which may differ from its own. The next Upload specifies
  // the storage again at that size, so the GL name can stay.
  image_ = image;
  width_ = image.width;
  height_ = image.height;
  dirty_ = true;
}

int Texture2D::MipMapCount() const noexcept {
  if (!mipmaps_) return 1;
  int n = 1;
  // Halves the longer side down to 1, rounding down as GL does: 256x64 gives 9 levels and 5x5
  // gives 3 (5, 2, 1). A limit of 4 would cut the 9 to 4.
  for (int s = std::max(width_, height_); s > 1; s /= 2) ++n;
  return mipLimit_ > 0 ? std::min(n, mipLimit_) : n;
}

void Texture2D::Apply() {
  CheckAlive();
  // Resends the pixels even if no setter marked them. With the device closed, the flag waits for
  // the next Upload.
  dirty_ = true;
  if (Graphics::IsOpen()) Upload();
}

void Texture2D::Upload() {
  // The quality setting is clamped so that at least one level remains: with 4 levels, a limit of
  // 10 becomes 3. Textures without mipmaps, or told to ignore the limit, use 0.
  int limit = mipmaps_ && !ignoreTextureLimit_
                  ? std::clamp(QualitySettings::Current().masterTextureLimit, 0, MipMapCount() - 1)
                  : 0;
  // The limit is compared too, so a changed quality setting reaches a texture whose pixels did not
  // change.
  if (Current() && !dirty_ && !samplerDirty_ && limit == baseLevel_) return;
  if (!Current()) {
    MakeName();
    dirty_ = true;
  }
  GpuObjects::BindTexture(GL_TEXTURE_2D, name_);
  if (dirty_) {
    // Unpack alignment is context-wide state, so it is set before sending instead of being
    // assumed. With 1, rows are read without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, linear_ ? GL_RGBA8 : GL_SRGB8_ALPHA8, width_, height_, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, image_.rgba.data());
    if (mipmaps_) {
      // GL counts a mipmapped texture as complete only when its levels up to the maximum exist.
      // Naming the last level lets a chain shortened by the mip limit still be sampled.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, MipMapCount() - 1);
      glGenerateMipmap(GL_TEXTURE_2D);
    }
    dirty_ = false;
  }
  if (samplerDirty_) ApplySampler(mipmaps_);
  // A texture limit of n skips the n largest mip levels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, limit);
  baseLevel_ = limit;
}

void Texture2D::RegisterLoaders() {
  auto load = [](const AssetSource& src) -> Ref<Asset> {
    // The Ref<Asset> is built before the temporary Ref<Texture2D> goes away at the end of the
    // statement. Mipmaps and colour space are left to Decode's defaults.
    return Decode(src.bytes, src.path).get();
  };
  AssetLoaders::Register(".png", load);
  AssetLoaders::Register(".jpg", load);
  AssetLoaders::Register(".jpeg", load);
}

// ---- Texture3D ----------------------------------------------------------------------------------

Texture3D::Texture3D(int width, int height, int depth) : depth_(depth) {
  if (width < 1 || height < 1 || depth < 1)
    throw ArgumentOutOfRangeException("a volume texture needs at least 1x1x1 voxels");
  width_ = width;
  height_ = height;
  voxels_.assign(
      static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(depth),
      Color32(0, 0, 0, 0));
}

// Voxels run along x, then y, then z, the order glTexImage3D reads. In a 4x3x2 volume, (1, 2, 1)
// gives (1 * 3 + 2) * 4 + 1 = 21.
size_t Texture3D::Index(int x, int y, int z) const {
  if (x < 0 || y < 0 || z < 0 || x >= width_ || y >= height_ || z >= depth_)
    throw IndexOutOfRangeException("voxel outside the volume");
  return (static_cast<size_t>(z) * static_cast<size_t>(height_) + static_cast<size_t>(y)) *
             static_cast<size_t>(width_) +
         static_cast<size_t>(x);
}

Color32 Texture3D::GetPixel(int x, int y, int z) const { return voxels_[Index(x, y, z)]; }

void Texture3D::SetPixel(int x, int y, int z, Color32 c) {
  voxels_[Index(x, y, z)] = c;
  // One changed voxel marks the whole volume, which the next Upload sends in full. Setting many
  // voxels before one Apply therefore costs a single upload.
  dirty_ = true;
}

void Texture3D::Apply() {
  CheckAlive();
  dirty_ = true;
  if (Graphics::IsOpen()) Upload();
}

uint32_t Texture3D::GlTarget() const noexcept { return GL_TEXTURE_3D; }

// Follows Texture2D's steps with one level and no sRGB conversion: the stored bytes are what
// shaders filter.
void Texture3D::Upload() {
  if (Current() && !dirty_ && !samplerDirty_) return;
  if (!Current()) {
    MakeName();
    dirty_ = true;
  }
  GpuObjects::BindTexture(GL_TEXTURE_3D, name_);
  if (dirty_) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, width_, height_, depth_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 voxels_.data());
    dirty_ = false;
  }
  // MakeName raised this flag for a new texture, so GL's default minifying filter, which expects
  // mipmaps, is replaced. Left in place, it would make this one-level texture incomplete.
  if (samplerDirty_) ApplySampler(false);
}

// ---- Cubemap ------------------------------------------------------------------------------------

Cubemap::Cubemap(int size) {
  if (size < 1) throw ArgumentOutOfRangeException("a cube map needs faces of at least 1x1 texels");
  width_ = height_ = size;
  // Clamping keeps a lookup at a face's border from wrapping round to that face's opposite edge.
  wrap_ = WrapMode::Clamp;
  texels_.assign(6 * static_cast<size_t>(size) * static_cast<size_t>(size), Color32(0, 0, 0, 0));
}

size_t Cubemap::Index(CubemapFace face, int x, int y) const {
  const auto f = static_cast<size_t>(face);
  // A negative face becomes a huge number in the cast, so this one test catches both ends of the
  // range.
  if (f > 5) throw ArgumentOutOfRangeException("not a face of a cube map");
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw IndexOutOfRangeException("texel outside the cube map's face");
  const size_t side = static_cast<size_t>(width_);
  // Faces lie one after another, each row by row. With a side of 4, face 2 at (1, 3) gives (2 * 4
  // + 3) * 4 + 1 = 45.
  return (f * side + static_cast<size_t>(y)) * side + static_cast<size_t>(x);
}

Color32 Cubemap::GetPixel(CubemapFace face, int x, int y) const {
  return texels_[Index(face, x, y)];
}

void Cubemap::SetPixel(CubemapFace face, int x, int y, Color32 c) {
  texels_[Index(face, x, y)] = c;
  dirty_ = true;
}

void Cubemap::Apply() {
  CheckAlive();
  dirty_ = true;
  if (Graphics::IsOpen()) Upload();
}

uint32_t Cubemap::GlTarget() const noexcept { return GL_TEXTURE_CUBE_MAP; }

void Cubemap::Upload() {
  if (Current() && !dirty_ && !samplerDirty_) return;
  if (!Current()) {
    MakeName();
    dirty_ = true;
  }
  GpuObjects::BindTexture(GL_TEXTURE_CUBE_MAP, name_);
  if (dirty_) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const size_t face = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    // GL numbers the six face targets in a row from positive X, so face f of the array goes to
    // that target plus f. With a side of 4, face 2 starts at texel 32.
    for (GLenum f = 0; f < 6; ++f)
      glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_SRGB8_ALPHA8, width_, height_, 0,
                   GL_RGBA, GL_UNSIGNED_BYTE, texels_.data() + f * face);
    dirty_ = false;
  }
  if (samplerDirty_) ApplySampler(false);
}

// ---- FloatTexture -------------------------------------------------------------------------------

FloatTexture::FloatTexture(int rowTexels) : rowTexels_(rowTexels) {
  if (rowTexels < 1)
    throw ArgumentOutOfRangeException("a float texture needs rows of 1 texel or more");
  width_ = rowTexels;
  height_ = 1;
  // Point filtering returns a stored texel as it is, not a blend with its neighbours.
  filter_ = FilterMode::Point;
  wrap_ = WrapMode::Clamp;
}

// Copies texels in at the index first, growing the store by whole rows, and widens the range of
// rows that the next Upload sends. Nothing is marked when the same bytes are already there.
void FloatTexture::Write(size_t first, std::span<const glm::vec4> texels) {
  if (texels.empty()) return;
  const size_t row = static_cast<size_t>(rowTexels_);
  const size_t end = first + texels.size();
  int from = static_cast<int>(first / row);
  // The range is half open. With rows of 4, writing 5 texels at index 6 ends at 11, so from is 1
  // and to is 10 / 4 + 1 = 3: rows 1 and 2.
  const int to = static_cast<int>((end - 1) / row) + 1;
  if (end > texels_.size()) {
    // New rows start as zeros here and must reach the GPU as zeros too, whatever is written.
    from = std::min(from, static_cast<int>(texels_.size() / row));
    // Rounds up to a full row, since Upload sends whole rows: an end of 11 with rows of 4 gives 12
    // texels.
    texels_.resize((end + row - 1) / row * row, glm::vec4(0));
  } else if (std::memcmp(texels_.data() + first, texels.data(), texels.size_bytes()) == 0) {
    return;  // bitwise, so that a changed NaN or signed zero is sent too
  }
  std::memcpy(texels_.data() + first, texels.data(), texels.size_bytes());
  // Equal ends mean that nothing is waiting, so the range is taken as it is. Otherwise a single
  // range covers both: rows 0 to 1 and 7 to 8 merge into 0 to 8, and the rows between are sent
  // too.
  if (dirtyFrom_ == dirtyTo_) {
    dirtyFrom_ = from;
    dirtyTo_ = to;
  } else {
    dirtyFrom_ = std::min(dirtyFrom_, from);
    dirtyTo_ = std::max(dirtyTo_, to);
  }
}

void FloatTexture::Upload() {
  // At least one row, so that a texture never written to still gets storage.
  const int rows = std::max(1, static_cast<int>(texels_.size()) / rowTexels_);
  if (Current() && dirtyFrom_ == dirtyTo_ && rows <= allocatedRows_ && !samplerDirty_) return;
  if (!Current()) {
    MakeName();
    // The new name has no storage, so zero makes the branch below allocate it.
    allocatedRows_ = 0;
  }
  GpuObjects::BindTexture(GL_TEXTURE_2D, name_);
  if (rows > allocatedRows_) {
    // Room for twice the rows, so that a growing set of writers reallocates seldom.
    const int room = allocatedRows_ == 0 ? rows : std::max(rows, allocatedRows_ * 2);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, rowTexels_, room, 0, GL_RGBA, GL_FLOAT, nullptr);
    // Passing nullptr above left the new storage without contents, so the whole used part is
    // marked for sending. Going from 4 rows to 5 gives room for 8; going from 4 to 10 gives 10.
    // The height then reports the room, not the rows in use.
    allocatedRows_ = room;
    height_ = room;
    dirtyFrom_ = 0;
    dirtyTo_ = rows;
  }
  // An empty store still reaches this point with a range of one row, but has no texels to send.
  if (dirtyFrom_ < dirtyTo_ && !texels_.empty()) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyFrom_, rowTexels_, dirtyTo_ - dirtyFrom_, GL_RGBA,
                    GL_FLOAT, texels_.data() + static_cast<size_t>(dirtyFrom_) * rowTexels_);
    ++uploads_;
  }
  dirtyFrom_ = dirtyTo_ = 0;
  if (samplerDirty_) ApplySampler(false);
}

// Must agree with InternalFormat: the formats listed here are those that fall back to 8 bits there
// when float targets are missing.
bool SupportsRenderTextureFormat(RenderTextureFormat format) {
  switch (format) {
    case RenderTextureFormat::ARGBHalf:
    case RenderTextureFormat::DefaultHDR:
    case RenderTextureFormat::RGB111110Float:
    case RenderTextureFormat::RFloat:
    case RenderTextureFormat::RHalf:
      return GpuCapabilities::Get().supportsFloatTargets;
    default:
      return true;
  }
}

// A narrower list than the formats that can be rendered to: R8 and RHalf, for example, are refused
// here even when compute is available.
bool SupportsRandomWriteFormat(RenderTextureFormat format) {
  if (!GpuCapabilities::Get().supportsCompute) return false;
  switch (format) {
    case RenderTextureFormat::ARGB32:
    case RenderTextureFormat::Default:
    case RenderTextureFormat::RFloat:
    case RenderTextureFormat::ARGBHalf:    // rgba16f
    case RenderTextureFormat::DefaultHDR:  // rgba16f
      return true;
    default:
      return false;
  }
}

// ---- RenderTexture ------------------------------------------------------------------------------

RenderTexture::RenderTexture(const RenderTextureDescriptor& desc) : desc_(desc) {
  if (desc.width < 1 || desc.height < 1)
    throw ArgumentOutOfRangeException("a render texture needs at least 1x1 pixels, not " +
                                      std::to_string(desc.width) + "x" +
                                      std::to_string(desc.height));
  int bits = desc.depthBufferBits;
  if (bits != 0 && bits != 16 && bits != 24 && bits != 32)
    throw ArgumentOutOfRangeException("depth bits must be 0, 16, 24 or 32, not " +
                                      std::to_string(bits));
  // Shadowmap implies comparison sampling even if the descriptor did not ask for it. This changes
  // the stored copy, which Upload reads.
  if (desc.colorFormat == RenderTextureFormat::Shadowmap) desc_.shadowSampling = true;
  if (desc.mipCount < 0) throw ArgumentOutOfRangeException("mipCount must be 0 or more");
  if (!HasColor() && bits == 0)
    throw ArgumentException("a depth-only render texture needs depth bits");
  width_ = desc.width;
  height_ = desc.height;
  filter_ = desc.filter;
  wrap_ = WrapMode::Clamp;
  // Counted last, because a constructor that throws is not followed by the destructor that counts
  // down.
  ++g_liveRenderTextures;
}

void RenderTexture::Resize(int width, int height) {
  CheckAlive();
  CheckSides("a render texture", width, height);
  // Upload allocates with glTexStorage2D, whose storage cannot change size afterwards, so resizing
  // is allowed only before creation.
  if (IsCreated())
    throw InvalidOperationException("render texture " + GetName() +
                                    " is created: it cannot change its size");
  // The size is held in the descriptor and in the base class, and the two must stay equal.
  desc_.width = width_ = width;
  desc_.height = height_ = height;
}

RenderTexture::~RenderTexture() {
  // Must happen here, since the base destructor knows only the colour texture's name, not the
  // depth texture or the framebuffer.
  ReleaseGpuObjects();
  --g_liveRenderTextures;
}

int RenderTexture::LiveCount() noexcept { return g_liveRenderTextures; }

void RenderTexture::Create() {
  CheckAlive();
  Upload();
}

// Applies FreeName's generation rule to the two extra objects. The names are cleared in either
// case, so a stale number cannot be used after a new device opens.
void RenderTexture::ReleaseGpuObjects() {
  if (generation_ == Graphics::Generation()) {
    GpuObjects::Free(GpuObjectKind::Texture, depth_);
    GpuObjects::Free(GpuObjectKind::Framebuffer, framebuffer_);
  }
  depth_ = framebuffer_ = 0;
  FreeName();
}

void RenderTexture::Upload() {
  // The size and formats of a created target are fixed, so the sampling parameters are all that
  // may need sending again.
  if (Current()) {
    if (samplerDirty_ && HasColor()) {
      GpuObjects::BindTexture(GL_TEXTURE_2D, name_);
      ApplySampler(desc_.useMipMap);
    }
    return;
  }
  ReleaseGpuObjects();
  // Set here because a depth-only target never calls MakeName, which otherwise records the
  // generation.
  generation_ = Graphics::Generation();
  framebuffer_ = GpuObjects::MakeFramebuffer();
  // Stays bound when creation ends, so code that calls a method leading here must bind its own
  // target afterwards.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  if (HasColor()) {
    MakeName();
    GpuObjects::BindTexture(GL_TEXTURE_2D, name_);
    GLenum internal = InternalFormat(desc_.colorFormat, desc_.sRGB);
    glTexStorage2D(GL_TEXTURE_2D, MipLevels(), internal, width_, height_);
    ApplySampler(desc_.useMipMap);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name_, 0);
  } else {
    // With no colour attachment, drawing and reading of colour are switched off. Some GL versions
    // would otherwise report the framebuffer as incomplete.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }
  if (HasDepth()) {
    depth_ = GpuObjects::MakeTexture();
    GpuObjects::BindTexture(GL_TEXTURE_2D, depth_);
    // 32 bits means 24 for depth and 8 for stencil, so a request for 24 gets no stencil. The
    // attachment point below must match this choice.
    bool stencil = desc_.depthBufferBits == 32;
    GLenum internal = stencil                       ? GL_DEPTH24_STENCIL8
                      : desc_.depthBufferBits == 16 ? GL_DEPTH_COMPONENT16
                                                    : GL_DEPTH_COMPONENT24;
    glTexStorage2D(GL_TEXTURE_2D, 1, internal, width_, height_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling then compares a reference depth with the stored one and returns the result, 1 where
    // the reference is less or equal. Linear filtering, which replaces the nearest filter set
    // above, can blend neighbouring results into softer edges.
    if (desc_.shadowSampling) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER,
                           stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                           GL_TEXTURE_2D, depth_, 0);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw InvalidOperationException("render texture " + GetName() + " (" + std::to_string(width_) +
                                    "x" + std::to_string(height_) +
                                    ") is not a complete framebuffer");
}

void RenderTexture::BindTarget() {
  CheckAlive();
  Upload();
  // Needed even after Upload, which returns without binding the framebuffer when the target
  // already exists.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
}

uint32_t RenderTexture::Framebuffer() {
  CheckAlive();
  Upload();
  return framebuffer_;
}

void RenderTexture::BindDepth(int unit) {
  CheckAlive();
  Upload();
  // Chosen after Upload, whose own texture binds may replace what was bound before. The depth
  // texture must be the last one bound on this unit.
  GpuObjects::ActiveTextureUnit(static_cast<uint32_t>(unit));
  GpuObjects::BindTexture(GL_TEXTURE_2D, depth_);
}

int RenderTexture::MipLevels() const noexcept {
  if (!desc_.useMipMap) return 1;
  int full = 1;
  for (int s = std::max(width_, height_); s > 1; s /= 2) ++full;
  // A 256x128 target has 9 possible levels: mipCount 4 gives 4, while 0 or 20 gives 9. The cap
  // matters because glTexStorage2D rejects more levels than the size allows.
  return desc_.mipCount > 0 ? std::min(desc_.mipCount, full) : full;
}

// The GL format really used, after any fallback to 8 bits.
uint32_t RenderTexture::ColorFormat() const {
  return InternalFormat(desc_.colorFormat, desc_.sRGB);
}

uint32_t RenderTexture::ColorName() {
  CheckAlive();
  // Makes the texture if needed, so the name is valid on return. It can change when the graphics
  // generation does, so callers should ask again rather than keep it.
  Upload();
  return name_;
}

uint32_t RenderTexture::DepthName() {
  CheckAlive();
  Upload();
  return depth_;
}

Image RenderTexture::ReadPixels(int mipLevel) {
  CheckAlive();
  if (!HasColor())
    throw InvalidOperationException("render texture " + GetName() + " has no colour");
  if (mipLevel < 0 || mipLevel >= MipLevels())
    throw ArgumentOutOfRangeException("render texture " + GetName() + " has no mip level " +
                                      std::to_string(mipLevel));
  Upload();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  if (mipLevel == 0) return Graphics::ReadPixels(0, 0, width_, height_);
  // The level is attached for the read, then level 0 again.
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name_, mipLevel);
  // Level sizes halve and round down but stay at least 1: a 256x64 target reads 32x8 at level 3
  // and 1x1 at level 8.
  Image img =
      Graphics::ReadPixels(0, 0, std::max(1, width_ >> mipLevel), std::max(1, height_ >> mipLevel));
  // The same framebuffer serves BindTarget, so a smaller level left attached would receive later
  // drawing.
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name_, 0);
  return img;
}

// Reads a level as floats, without the 8-bit rounding of an Image, and keeps the red channel. Rows
// come bottom first, as GL returns them.
std::vector<float> RenderTexture::ReadRedFloats(int mipLevel) {
  CheckAlive();
  if (!HasColor() || mipLevel < 0 || mipLevel >= MipLevels())
    throw ArgumentOutOfRangeException("render texture " + GetName() + " has no colour level " +
                                      std::to_string(mipLevel));
  Upload();
  const int w = std::max(1, width_ >> mipLevel), h = std::max(1, height_ >> mipLevel);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name_, mipLevel);
  std::vector<float> rgba(static_cast<size_t>(w) * h * 4);
  // Four floats a pixel make each row a multiple of 4 bytes, so this alignment adds no padding and
  // the vector's size fits exactly.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_FLOAT, rgba.data());
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name_, 0);
  std::vector<float> red(static_cast<size_t>(w) * h);
  // Red is the first of four floats, so pixel 2 comes from index 8.
  for (size_t i = 0; i < red.size(); ++i) red[i] = rgba[i * 4];
  return red;
}

}  // namespace KestoEngine
