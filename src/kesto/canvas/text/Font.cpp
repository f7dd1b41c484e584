/*
 * Rasterises glyphs with FreeType on demand and packs them into one atlas image. GetGlyph answers
 * from the cache or renders, packs and stores the glyph; when packing fails, Reset empties cache
 * and image together. Atlas uploads the image only if it changed, so it should be called after the
 * glyphs of a text were requested. Texture coordinates hold only until the next Reset, which
 * AtlasVersion reveals.
 */
#include "kesto/canvas/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "kesto/assets/AssetBundle.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Font)

namespace {
constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr int kFirstAtlasSize = 512;
constexpr int kLargestAtlasSize = 2048;
constexpr int kPadding = 1;  // clear pixels around each glyph, so neighbours never bleed

// Started on first use and shared by every face. If the start throws, the static stays
// uninitialised and the next call tries again.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) throw InvalidOperationException("FreeType did not start");
    return l;
  }();
  return lib;
}
}  // namespace

struct Font::Face {
  std::vector<uint8_t> bytes;  // FreeType reads the face from here for its whole life
  FT_Face face = nullptr;
  int size = -1;  // the pixel size set last
  // The body runs before the members are destroyed, so the face is closed while its bytes still
  // exist.
  ~Face() {
    if (face) FT_Done_Face(face);
  }
  void SetSize(int px) {
    if (px == size) return;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
    size = px;
  }
};

// Constructor and destructor are defined here because unique_ptr needs the complete Face to delete
// it.
Font::Font() = default;
Font::~Font() = default;

Ref<Font> Font::FromBytes(std::vector<uint8_t> bytes, std::string_view name) {
  auto face = std::make_unique<Face>();
  // The bytes move to their final place before FreeType is given their address. Later only the
  // owning pointer moves, so that address stays good.
  face->bytes = std::move(bytes);
  if (FT_New_Memory_Face(Library(), face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), 0,
                         &face->face) != 0)
    throw ContentException(std::string(name) + ": not a font FreeType can read");
  Ref<Font> f = MakeRef<Font>();
  f->SetName(std::string(name));
  f->face_ = std::move(face);
  f->Reset(kFirstAtlasSize);
  return f;
}

namespace {
struct Defaults {
  Ref<Font> builtIn;  // read from kDefaultFontPath on first use
  Ref<Font> chosen;   // SetDefault's; none: the built-in one
};

Defaults& D() {
  static Defaults* d = [] {
    auto* made = new Defaults();
    Shutdown::Register([made] {
      made->builtIn = nullptr;
      made->chosen = nullptr;
    });
    return made;
  }();
  return *d;
}
}  // namespace

Font* Font::BuiltIn() {
  Defaults& d = D();
  // A failed read stores nothing, so a later call looks for the file again.
  if (!d.builtIn) {
    std::ifstream in(kDefaultFontPath, std::ios::binary);
    if (!in)
      throw ContentException(std::string(kDefaultFontPath) +
                             ": the default font is missing; install fonts-wqy-microhei");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    d.builtIn = FromBytes(std::move(bytes), kBuiltInName);
  }
  return d.builtIn.get();
}

Font* Font::Default() {
  Defaults& d = D();
  if (d.chosen && !d.chosen->IsDestroyed()) return d.chosen.get();
  return BuiltIn();
}

void Font::SetDefault(Ref<Font> font) { D().chosen = std::move(font); }

void Font::RegisterLoaders() {
  auto load = [](const AssetSource& src) -> Ref<Asset> {
    // The temporary Ref<Font> lives until the returned Ref<Asset> has been made from its pointer.
    return FromBytes(std::vector<uint8_t>(src.bytes.begin(), src.bytes.end()), src.path).get();
  };
  AssetLoaders::Register(".ttf", load);
  AssetLoaders::Register(".otf", load);
  AssetLoaders::Register(".ttc", load);
  AssetBundle::RegisterBuiltin(kBuiltInName, [] { return Ref<Asset>(BuiltIn()); });
}

namespace {
// Fonts in bundles load as fonts, and content names the built-in one as "builtin:wqy-microhei".
const bool kRegistered = [] {
  Font::RegisterLoaders();
  return true;
}();
}  // namespace

void Font::Reset(int size) {
  // Cached glyphs carry coordinates into the old image, so they must go with it.
  glyphs_.clear();
  pixels_ = Image(size, size);
  // White everywhere: the glyphs are their coverage in alpha.
  for (size_t i = 0; i < pixels_.rgba.size(); i += 4)
    pixels_.rgba[i] = pixels_.rgba[i + 1] = pixels_.rgba[i + 2] = 255;
  shelfX_ = shelfY_ = shelfH_ = 0;
  pixelsDirty_ = true;
  ++atlasVersion_;
}

float Font::Ascent(int px) const {
  FT_Face f = face_->face;
  // Font units scaled to pixels: an ascender of 900 in an em of 1000 gives 18 at 20 pixels.
  return static_cast<float>(f->ascender) * static_cast<float>(px) /
         static_cast<float>(f->units_per_EM);
}
float Font::LineHeight(int px) const {
  FT_Face f = face_->face;
  return static_cast<float>(f->height) * static_cast<float>(px) /
         static_cast<float>(f->units_per_EM);
}

// Fills shelves from left to right. In an atlas 512 wide, a box 20 wide at x 500 closes the shelf
// and starts the next one above its tallest box; the room left on the closed shelf is not used
// again.
bool Font::Pack(int w, int h, int& x, int& y) {
  if (shelfX_ + w > pixels_.width) {
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfY_ + h > pixels_.height || w > pixels_.width) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

bool Font::GetGlyph(char32_t cp, int px, FontStyle style, GlyphInfo& out) {
  // Clamped before the key is made, so sizes 500 and 600 share one entry.
  px = std::clamp(px, 1, 500);
  Key key{cp, px, style};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) {
    out = it->second;
    return true;
  }
  FT_Face f = face_->face;
  FT_UInt index = FT_Get_Char_Index(f, cp);
  // Index 0 is FreeType's answer for a missing character. Failures are not cached.
  if (index == 0) return false;
  face_->SetSize(px);
  // Embedded bitmaps are refused because thickening and slanting need an outline.
  if (FT_Load_Glyph(f, index, FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = f->glyph;
  float extra = 0;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) {
      // In 64ths of a pixel, at least one whole pixel: size 24 gives 64, size 48 gives 128, or 2
      // pixels. The advance grows by the same amount.
      FT_Pos strength = std::max<FT_Pos>(64, px * 64 / 24);
      FT_Outline_Embolden(&slot->outline, strength);
      extra = static_cast<float>(strength) / 64.0f;
    }
    if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) {
      FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};  // x += 0.22 y
      FT_Outline_Transform(&slot->outline, &shear);
    }
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bm = slot->bitmap;
  GlyphInfo g;
  g.advance = static_cast<float>(slot->advance.x) / 64.0f + extra;
  int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  // A blank glyph such as a space takes no atlas room; its box stays zero and only its advance
  // counts.
  if (w > 0 && h > 0) {
    int x = 0, y = 0;
    if (!Pack(w + 2 * kPadding, h + 2 * kPadding, x, y)) {
      // Full: a larger atlas, or the largest one empty again; its texts then rebuild.
      Reset(std::min(pixels_.width * 2, kLargestAtlasSize));
      if (!Pack(w + 2 * kPadding, h + 2 * kPadding, x, y)) return false;
      // The copy keeps the handlers alive if one of them changes the subscription. They run while
      // the FreeType slot still holds this glyph, so they must not request another from this font
      // here.
      Callback<FontAtlasTag, void(Font*)> keep = atlasRebuilt_;
      if (keep) keep(this);
    }
    x += kPadding;
    y += kPadding;
    // The bitmap's first row is its top; the atlas's first row is its bottom.
    for (int row = 0; row < h; ++row) {
      const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
      int ay = y + (h - 1 - row);
      for (int col = 0; col < w; ++col)
        pixels_.rgba[(static_cast<size_t>(ay) * pixels_.width + x + col) * 4 + 3] = src[col];
    }
    pixelsDirty_ = true;
    g.minX = static_cast<float>(slot->bitmap_left);
    g.maxX = g.minX + static_cast<float>(w);
    g.maxY = static_cast<float>(slot->bitmap_top);
    g.minY = g.maxY - static_cast<float>(h);
    const float aw = static_cast<float>(pixels_.width), ah = static_cast<float>(pixels_.height);
    // The coordinates leave out the padding, so a quad covers the bitmap alone.
    g.uvMin = Vector2(static_cast<float>(x) / aw, static_cast<float>(y) / ah);
    g.uvMax = Vector2(static_cast<float>(x + w) / aw, static_cast<float>(y + h) / ah);
  }
  glyphs_.emplace(key, g);
  out = g;
  return true;
}

Texture2D* Font::Atlas() {
  if (!atlas_) atlas_ = MakeRef<Texture2D>(pixels_.width, pixels_.height, false, true);
  if (pixelsDirty_) {
    atlas_->SetPixels(pixels_);
    pixelsDirty_ = false;
  }
  return atlas_.get();
}

}  // namespace KestoEngine
