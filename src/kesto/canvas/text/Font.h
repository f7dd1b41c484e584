// Fonts: a FreeType face and the glyph atlas its text draws from. Glyphs are rasterised on
// first use at each pixel size and style (bold is thickened, italic slanted) and packed into one
// texture (white, coverage in alpha). A full atlas grows up to 2048 pixels square, then starts
// again empty; every text of the font then rebuilds (AtlasRebuilt).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kesto/assets/Asset.h"
#include "kesto/base/Callback.h"
#include "kesto/base/maths/Vector.h"
#include "kesto/gfx/textures/Texture.h"

namespace KestoEngine {

enum class FontStyle : uint8_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// One glyph at one size: its box relative to the pen on the baseline (pixels, Y up), its
// advance and where it sits in the atlas.
struct GlyphInfo {
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  float advance = 0;
  Vector2 uvMin{0}, uvMax{0};
};

struct FontAtlasTag;

class Font : public Asset {
  KESTO_TYPE(Font, Asset)

 public:
  Font();
  ~Font() override;

  // A font from TrueType or OpenType bytes (collections: the first face). Throws
  // ContentException naming the file when FreeType cannot read it.
  static Ref<Font> FromBytes(std::vector<uint8_t> bytes, std::string_view name);
  // The font of every UI text whose own font is unset: the one SetDefault chose, else the
  // built-in CJK font. Throws ContentException when that is needed and not installed.
  static Font* Default();
  // Process-wide until shutdown; none goes back to the built-in font.
  static void SetDefault(Ref<Font> font);
  // The built-in CJK font, content's "builtin:wqy-microhei".
  static Font* BuiltIn();
  static constexpr const char* kBuiltInName = "wqy-microhei";
  // Loaders for ".ttf", ".otf" and ".ttc" files in bundles; registered at start-up.
  static void RegisterLoaders();

  // The glyph of a code point at a pixel size; false when the face has none (the caller draws
  // the replacement). Rasterises into the atlas on first use.
  bool GetGlyph(char32_t codePoint, int pixelSize, FontStyle style, GlyphInfo& out);
  // Pixels above and below the baseline, and from one baseline to the next, at a size.
  float Ascent(int pixelSize) const;
  float LineHeight(int pixelSize) const;

  // The atlas, with every glyph asked for so far sent to the GPU.
  Texture2D* Atlas();
  // Grows each time the atlas starts again empty.
  uint32_t AtlasVersion() const noexcept { return atlasVersion_; }
  Callback<FontAtlasTag, void(Font*)>& AtlasRebuilt() noexcept { return atlasRebuilt_; }

 private:
  struct Face;
  struct Key {
    char32_t codePoint;
    int size;
    FontStyle style;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const noexcept {
      return (static_cast<size_t>(k.codePoint) * 1315423911u) ^ (static_cast<size_t>(k.size) << 3) ^
             static_cast<size_t>(k.style);
    }
  };
  bool Pack(int w, int h, int& x, int& y);
  void Reset(int size);

  std::unique_ptr<Face> face_;
  std::unordered_map<Key, GlyphInfo, KeyHash> glyphs_;
  Image pixels_;
  Ref<Texture2D> atlas_;
  Callback<FontAtlasTag, void(Font*)> atlasRebuilt_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  uint32_t atlasVersion_ = 0;
  bool pixelsDirty_ = true;
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::FontStyle, {"Normal", 0}, {"Bold", 1}, {"Italic", 2},
                 {"BoldAndItalic", 3})
