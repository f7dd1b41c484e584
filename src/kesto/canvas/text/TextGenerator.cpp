/*
 * Lays out text as quads, one line after another, with optional style tags. Layout decodes the
 * string to UTF-16 units, pairs the tags, places each unit and wraps lines, then measures them
 * and, if asked, emits vertices, character positions and line records. Each unit has one Item, so
 * character positions keep the numbering of the decoded text even where tags are hidden. Populate
 * and the two measuring methods all run Layout and overwrite the same results.
 */
#include "kesto/canvas/text/TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace KestoEngine {

namespace {

enum class TagKind : uint8_t { None, Bold, Italic, Size, Color, Material };

struct Tag {
  TagKind kind = TagKind::None;
  bool closing = false;
  int begin = 0, end = 0;  // UTF-16 units, end exclusive
  float size = 0;
  Color color;
  int material = 0;
};

// The styles in force at one point of the text. Sizes, colours and materials are stacks whose
// innermost entry wins; bold and italic only need a nesting count.
struct Style {
  int bold = 0, italic = 0;
  std::vector<float> sizes;
  std::vector<Color> colors;
  std::vector<int> materials;
};

// Malformed input never stops the decoding: it yields U+FFFD and reading goes on.
void DecodeUtf8(std::string_view s, std::vector<char16_t>& out) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int n;
    if (b < 0x80)
      cp = b, n = 1;
    else if ((b >> 5) == 0x6)
      cp = b & 0x1f, n = 2;
    else if ((b >> 4) == 0xe)
      cp = b & 0x0f, n = 3;
    else if ((b >> 3) == 0x1e)
      cp = b & 0x07, n = 4;
    else
      cp = 0xfffd, n = 1;
    // A sequence cut off by the end of the text gives up one byte; the bytes after it are then
    // read on their own.
    if (i + static_cast<size_t>(n) > s.size()) n = 1, cp = 0xfffd;
    for (int k = 1; k < n; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c >> 6) != 0x2) {
        cp = 0xfffd;
        // Only the bytes before the offending one are consumed, so that one is read again as a
        // start: E4 41 42 gives U+FFFD, A, B.
        n = k;
        break;
      }
      cp = (cp << 6) | (c & 0x3f);
    }
    i += static_cast<size_t>(n);
    // Code points beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, which splits into
    // D83D and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xd800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xdc00 + (cp & 0x3ff)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
}

std::optional<Color> NamedColor(std::string_view n) {
  struct Named {
    const char* name;
    Color c;
  };
  static const Named kNames[] = {
      {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},      {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},      {"lime", {0, 1, 0, 1}},       {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 1, 0, 1}},        {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"purple", {0.5f, 0, 0.5f, 1}},
  };
  // The match is exact and case-sensitive. An unknown name makes ParseTag reject the tag, which
  // then shows as text.
  for (const Named& c : kNames)
    if (n == c.name) return c.c;
  return std::nullopt;
}

// A tag starting at `at` ('<'), or None.
Tag ParseTag(const std::vector<char16_t>& u, int at) {
  Tag t;
  int close = at + 1;
  // Another '<' ends the search, so in "<<b>" the first sign is plain text and the second still
  // opens a tag. The length limit keeps a lone '<' from scanning the whole text.
  while (close < static_cast<int>(u.size()) && u[static_cast<size_t>(close)] != '>' &&
         u[static_cast<size_t>(close)] != '<' && close - at < 64)
    ++close;
  if (close >= static_cast<int>(u.size()) || u[static_cast<size_t>(close)] != '>') return t;
  std::string body;
  for (int i = at + 1; i < close; ++i) {
    char16_t c = u[static_cast<size_t>(i)];
    // All tag names are ASCII, and the check makes the narrowing to char below lossless.
    if (c > 0x7f) return t;
    body.push_back(static_cast<char>(c));
  }
  t.begin = at;
  t.end = close + 1;
  if (!body.empty() && body[0] == '/') {
    t.closing = true;
    body.erase(0, 1);
  }
  std::string name = body, value;
  if (auto eq = body.find('='); eq != std::string::npos) {
    name = body.substr(0, eq);
    value = body.substr(eq + 1);
    // Takes off one pair of equal quotes, so "red" in quotes reads as red. The length test keeps a
    // single quote from counting as its own partner.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
  }
  if (t.closing) {
    // A closing tag takes no value: "</color=red>" stays text.
    if (!value.empty()) return Tag{};
    t.kind = name == "b"          ? TagKind::Bold
             : name == "i"        ? TagKind::Italic
             : name == "size"     ? TagKind::Size
             : name == "color"    ? TagKind::Color
             : name == "material" ? TagKind::Material
                                  : TagKind::None;
    return t;
  }
  if ((name == "b" || name == "i") && value.empty()) {
    t.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
  } else if (name == "size" && !value.empty()) {
    char* stop = nullptr;
    float v = std::strtof(value.c_str(), &stop);
    // The whole value must be a number above zero, so "<size=12px>" is drawn as written.
    if (*stop != '\0' || v <= 0) return Tag{};
    t.kind = TagKind::Size;
    t.size = v;
  } else if (name == "color" && !value.empty()) {
    std::optional<Color> c = value[0] == '#' ? Color::ParseHex(value) : NamedColor(value);
    if (!c) return Tag{};
    t.kind = TagKind::Color;
    t.color = *c;
  } else if (name == "material" && !value.empty()) {
    char* stop = nullptr;
    long v = std::strtol(value.c_str(), &stop, 10);
    if (*stop != '\0' || v < 0 || v > 255) return Tag{};
    t.kind = TagKind::Material;
    t.material = static_cast<int>(v);
  }
  // The kind is still None when the name was not recognised, and Layout then treats the '<' as an
  // ordinary character.
  return t;
}

// Scripts written without spaces, where a line may break on either side of a character. It sees
// single UTF-16 units, so ideographs stored as surrogate pairs do not count.
bool IsCjk(char16_t c) {
  return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) ||
         (c >= 0xf900 && c <= 0xfaff) || (c >= 0xff00 && c <= 0xffef) ||
         (c >= 0x3000 && c <= 0x303f);
}

}  // namespace

// One UTF-16 unit of the text as laid out.
struct TextGenerator::Item {
  char32_t cp = 0;
  int line = 0;
  float x = 0;        // pen position from the line's start, units
  float advance = 0;  // units
  float size = 0;     // pixel size of its line height
  GlyphInfo glyph;
  Color32 color;
  int material = 0;  // the <material=N> it lies in; 0 outside any
  bool hasGlyph = false;
  bool hidden = false;  // a matched tag, or the second half of a surrogate pair
};

// Fills the members from scratch on each call. With `emit` false it stops once widest_ and height_
// are known, leaving vertices, characters and lines empty.
void TextGenerator::Layout(std::string_view text, const TextGenerationSettings& s, bool emit) {
  verts_.clear();
  quadMaterials_.clear();
  chars_.clear();
  lines_.clear();
  widest_ = height_ = 0;
  visible_ = 0;
  extents_ = Rect();
  Font* font = s.font ? s.font : Font::Default();
  // Glyphs are rasterised at the scaled size and their measures divided by the scale again, so
  // positions stay in layout units while the pixels match the screen.
  const float scale = s.scaleFactor > 0 ? s.scaleFactor : 1.0f;
  DecodeUtf8(text, units_);
  const int n = static_cast<int>(units_.size());

  // Matched tags: an opening tag pairs with the next closing tag of its kind at its level.
  std::vector<Tag> tagAt(static_cast<size_t>(n));
  if (s.richText) {
    std::vector<Tag> open;
    for (int i = 0; i < n; ++i) {
      if (units_[static_cast<size_t>(i)] != '<') continue;
      Tag t = ParseTag(units_, i);
      if (t.kind == TagKind::None) continue;
      if (!t.closing) {
        open.push_back(t);
      } else {
        // Searches from the innermost open tag outwards and drops any opened inside the match. In
        // "<b><i></b></i>" the bold pair matches, while both italic tags remain visible text.
        for (int k = static_cast<int>(open.size()) - 1; k >= 0; --k)
          if (open[static_cast<size_t>(k)].kind == t.kind) {
            Tag o = open[static_cast<size_t>(k)];
            tagAt[static_cast<size_t>(o.begin)] = o;
            tagAt[static_cast<size_t>(t.begin)] = t;
            open.resize(static_cast<size_t>(k));
            break;
          }
      }
    }
  }

  std::vector<Item> items(static_cast<size_t>(n));
  Style style;
  // With overflow the width is infinite, so the wrap test below can never succeed.
  const float maxWidth = s.horizontalOverflow == HorizontalWrapMode::Wrap
                             ? s.generationExtents.x
                             : std::numeric_limits<float>::infinity();
  int line = 0, lineStart = 0;
  float pen = 0;
  int lastBreak = -1;  // a unit of this line before which the line may break
  std::vector<int> lineStarts{0};
  auto sizeNow = [&] { return style.sizes.empty() ? float(s.fontSize) : style.sizes.back(); };
  auto startLine = [&](int at) {
    ++line;
    lineStarts.push_back(at);
    lineStart = at;
    pen = 0;
    lastBreak = -1;
  };
  for (int i = 0; i < n; ++i) {
    Item& it = items[static_cast<size_t>(i)];
    it.line = line;
    it.x = pen;
    it.size = sizeNow();
    const Tag& tag = tagAt[static_cast<size_t>(i)];
    if (tag.kind != TagKind::None) {
      // The units of a tag take the current line and pen position but no advance, so a caret
      // inside the tag has a place to stand.
      for (int k = tag.begin; k < tag.end; ++k) {
        Item& h = items[static_cast<size_t>(k)];
        h.line = line, h.x = pen, h.size = sizeNow(), h.hidden = true;
      }
      // Popping cannot meet an empty stack: only matched pairs reach this point, properly nested
      // and with the opening tag first.
      switch (tag.kind) {
        case TagKind::Bold:
          style.bold += tag.closing ? -1 : 1;
          break;
        case TagKind::Italic:
          style.italic += tag.closing ? -1 : 1;
          break;
        case TagKind::Size:
          if (tag.closing)
            style.sizes.pop_back();
          else
            style.sizes.push_back(tag.size);
          break;
        case TagKind::Color:
          if (tag.closing)
            style.colors.pop_back();
          else
            style.colors.push_back(tag.color);
          break;
        case TagKind::Material:
          if (tag.closing)
            style.materials.pop_back();
          else
            style.materials.push_back(tag.material);
          break;
        default:
          break;
      }
      // The loop's own increment then lands on the first unit after the tag.
      i = tag.end - 1;
      continue;
    }
    char16_t u = units_[static_cast<size_t>(i)];
    if (u >= 0xdc00 && u <= 0xdfff && i > 0) {
      it.hidden = true;  // carried by the unit before it
      continue;
    }
    char32_t cp = u;
    if (u >= 0xd800 && u <= 0xdbff && i + 1 < n) {
      char16_t lo = units_[static_cast<size_t>(i + 1)];
      if (lo >= 0xdc00 && lo <= 0xdfff)
        cp = 0x10000 + ((char32_t(u) - 0xd800) << 10) + (lo - 0xdc00);
    }
    it.cp = cp;
    it.color = VertexColor(style.colors.empty() ? s.color : style.colors.back());
    it.material = style.materials.empty() ? 0 : style.materials.back();
    if (cp == '\n') {
      // The newline itself stays on the line it ends; the new line begins with the unit after it.
      startLine(i + 1);
      continue;
    }
    const int px = std::max(1, static_cast<int>(std::lround(it.size * scale)));
    FontStyle fs = s.fontStyle;
    if (style.bold > 0) fs = fs == FontStyle::Italic ? FontStyle::BoldAndItalic : FontStyle::Bold;
    if (style.italic > 0) fs = fs == FontStyle::Bold ? FontStyle::BoldAndItalic : FontStyle::Italic;
    if (cp == '\t') {
      GlyphInfo space;
      font->GetGlyph(' ', px, fs, space);
      // Tab stops lie four spaces apart, and the lower bound keeps the division sound. With a stop
      // of 20, a pen at 33 advances 7 to reach 40, and a pen already at 20 also moves on to 40.
      float stop = std::max(1.0f, space.advance * 4.0f / scale);
      it.advance = (std::floor(pen / stop) + 1) * stop - pen;
    } else {
      it.hasGlyph = font->GetGlyph(cp, px, fs, it.glyph);
      // A missing glyph takes the width of a space and shows nothing, as hasGlyph remains false.
      if (!it.hasGlyph) font->GetGlyph(' ', px, fs, it.glyph);
      it.advance = it.glyph.advance / scale;
    }
    // Break before this unit when it would cross the box, at the last chance on the line.
    bool breakable = i > lineStart && ((units_[static_cast<size_t>(i - 1)] == ' ') || IsCjk(u) ||
                                       IsCjk(units_[static_cast<size_t>(i - 1)]));
    // A line may break after a space or beside a CJK character, but not before its first unit,
    // which would leave an empty line.
    if (breakable) lastBreak = i;
    // Spaces may hang over the edge without wrapping. The first unit of a line stays even if it is
    // wider than the box, so each line makes progress.
    if (cp != ' ' && pen + it.advance > maxWidth && i > lineStart) {
      // Without an earlier chance the word is split right here. With width 50 and advances of 10,
      // "abc defg" overflows at e: the break goes before d at x 40, so d moves to 0 and e to 10 on
      // the new line.
      int at = lastBreak > lineStart ? lastBreak : i;
      float shift = items[static_cast<size_t>(at)].x;
      startLine(at);
      for (int k = at; k < i; ++k) {
        Item& m = items[static_cast<size_t>(k)];
        m.line = line;
        m.x -= shift;
      }
      pen = it.x - shift;
      it.line = line;
      it.x = pen;
    }
    pen += it.advance;
  }

  // Line metrics, then the lines that fit.
  const int lineCount = line + 1;
  std::vector<float> lineHeight(static_cast<size_t>(lineCount), 0.0f), ascent(lineHeight),
      lineWidth(lineHeight);
  for (int i = 0; i < n; ++i) {
    const Item& it = items[static_cast<size_t>(i)];
    auto l = static_cast<size_t>(it.line);
    lineHeight[l] =
        std::max(lineHeight[l], font->LineHeight(static_cast<int>(std::lround(it.size))));
    ascent[l] = std::max(ascent[l], font->Ascent(static_cast<int>(std::lround(it.size))));
    // Spaces do not extend the width themselves, so trailing ones do not shift centred or
    // right-aligned text; inner ones count through the character that follows.
    if (!it.hidden && it.cp != ' ' && it.cp != '\n' && it.cp != '\t')
      lineWidth[l] = std::max(lineWidth[l], it.x + it.advance);
  }
  for (int l = 0; l < lineCount; ++l) {
    auto i = static_cast<size_t>(l);
    // A line without units, such as the one after a final newline or that of an empty text, takes
    // its height from the default font size.
    if (lineHeight[i] == 0) {
      lineHeight[i] = font->LineHeight(s.fontSize);
      ascent[i] = font->Ascent(s.fontSize);
    }
    lineHeight[i] *= s.lineSpacing;
  }
  int kept = lineCount;
  if (s.verticalOverflow == VerticalWrapMode::Truncate) {
    float total = 0;
    kept = 0;
    for (int l = 0; l < lineCount; ++l) {
      total += lineHeight[static_cast<size_t>(l)];
      // Only whole lines are kept: lines of 20 in a box of 50 leave two. The small tolerance keeps
      // rounding from dropping a line that just fits.
      if (total > s.generationExtents.y + 0.001f) break;
      kept = l + 1;
    }
  }
  float total = 0;
  for (int l = 0; l < kept; ++l) total += lineHeight[static_cast<size_t>(l)];
  // Width and height cover all lines, including those truncation leaves out; only `total` is
  // limited to the kept ones.
  for (int l = 0; l < lineCount; ++l)
    widest_ = std::max(widest_, lineWidth[static_cast<size_t>(l)]);
  for (int l = 0; l < lineCount; ++l) height_ += lineHeight[static_cast<size_t>(l)];
  if (!emit) return;

  const Vector2 ext = s.generationExtents;
  // The origin is the pivot: a pivot of 0.5, 0.5 in a box of 100 by 40 puts the lower left corner
  // at -50, -20.
  const Rect box(-s.pivot * ext, ext);
  const auto anchor = static_cast<int>(s.textAnchor);
  // The anchor counts across rows of three. Value 5 is column 2 and row 1, so the text is flush
  // right and vertically centred.
  const float hAlign = static_cast<float>(anchor % 3) * 0.5f;
  // NOLINTNEXTLINE(bugprone-integer-division): the anchor's row, a whole number
  const float vAlign = static_cast<float>(anchor / 3) * 0.5f;
  std::vector<float> lineTop(static_cast<size_t>(lineCount));
  // When the text is taller than the box the spare height is negative, and centred text spills
  // over both edges equally: 60 in a box of 40 starts 10 above the top.
  float top = box.YMax() - (ext.y - total) * vAlign;
  for (int l = 0; l < lineCount; ++l) {
    lineTop[static_cast<size_t>(l)] = top;
    lines_.push_back({lineStarts[static_cast<size_t>(l)], lineHeight[static_cast<size_t>(l)], top});
    top -= lineHeight[static_cast<size_t>(l)];
  }
  // One line record remains even if no line fits. The tops of all lines stay in lineTop, since the
  // character positions below need them.
  lines_.resize(static_cast<size_t>(std::max(kept, 1)));

  verts_.reserve(static_cast<size_t>(n) * 4);
  quadMaterials_.clear();
  chars_.reserve(static_cast<size_t>(n) + 1);
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
  for (int i = 0; i < n; ++i) {
    const Item& it = items[static_cast<size_t>(i)];
    auto l = static_cast<size_t>(it.line);
    const float x0 = box.x + (ext.x - lineWidth[l]) * hAlign;
    // Added before the truncation test, so every unit has a position whether it is drawn or not.
    chars_.push_back({Vector2(x0 + it.x, lineTop[l]), it.hidden ? 0.0f : it.advance});
    if (it.line >= kept) continue;
    ++visible_;
    const float baseline = lineTop[l] - ascent[l] * s.lineSpacing;
    bool control = it.cp == '\n' || it.cp == '\t';
    // With quadPerCharacter set, hidden and control units also get a quad of zero size, so quad i
    // belongs to unit i throughout the kept lines.
    if ((it.hidden || control) && !s.quadPerCharacter) continue;
    Vector3 lo(x0 + it.x, baseline, 0), hi = lo;
    Vector2 uvLo(0), uvHi(0);
    if (!it.hidden && !control && it.hasGlyph && it.glyph.maxX > it.glyph.minX) {
      lo = Vector3(x0 + it.x + it.glyph.minX / scale, baseline + it.glyph.minY / scale, 0);
      hi = Vector3(x0 + it.x + it.glyph.maxX / scale, baseline + it.glyph.maxY / scale, 0);
      uvLo = it.glyph.uvMin;
      uvHi = it.glyph.uvMax;
      // The first drawn glyph sets the bounds; starting from the zeros would wrongly pull the
      // origin into the extents.
      if (!any) minX = lo.x, minY = lo.y, maxX = hi.x, maxY = hi.y, any = true;
      minX = std::min(minX, lo.x), minY = std::min(minY, lo.y);
      maxX = std::max(maxX, hi.x), maxY = std::max(maxY, hi.y);
    }
    Color32 c = it.hidden ? VertexColor(s.color) : it.color;
    // The corners run clockwise from the top left, the order that AddUIVertexQuad's two triangles
    // expect.
    verts_.push_back(UIVertex::Simple(Vector3(lo.x, hi.y, 0), c, Vector2(uvLo.x, uvHi.y)));
    verts_.push_back(UIVertex::Simple(Vector3(hi.x, hi.y, 0), c, Vector2(uvHi.x, uvHi.y)));
    verts_.push_back(UIVertex::Simple(Vector3(hi.x, lo.y, 0), c, Vector2(uvHi.x, uvLo.y)));
    verts_.push_back(UIVertex::Simple(Vector3(lo.x, lo.y, 0), c, Vector2(uvLo.x, uvLo.y)));
    quadMaterials_.push_back(it.material);
  }
  {
    // One closing entry marks the caret position after the last unit. After a final newline that
    // is the start of the next line; for an empty text it is the box's top left corner.
    float endX = box.x, endY = box.YMax();
    if (n > 0) {
      const Item& last = items[static_cast<size_t>(n - 1)];
      auto l = static_cast<size_t>(last.line);
      bool newline = last.cp == '\n' && !last.hidden;
      size_t endLine = newline ? l + 1 : l;
      if (endLine < lineTop.size()) {
        endY = lineTop[endLine];
        endX =
            box.x + (ext.x - lineWidth[endLine]) * hAlign + (newline ? 0 : last.x + last.advance);
      }
    }
    chars_.push_back({Vector2(endX, endY), 0});
  }
  extents_ = any ? Rect::MinMax(minX, minY, maxX, maxY) : Rect();
}

void TextGenerator::Invalidate() {
  verts_.clear();
  quadMaterials_.clear();
  chars_.clear();
  lines_.clear();
  units_.clear();
  extents_ = Rect();
  widest_ = height_ = 0;
  visible_ = 0;
}

void TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
  Font* font = settings.font ? settings.font : Font::Default();
  // Read before Layout, because its glyph requests may restart the atlas and raise the version.
  // Quads emitted before that point would carry coordinates of the old image.
  uint32_t version = font->AtlasVersion();
  Layout(text, settings, true);
  // The atlas started again while laying out: the earlier glyphs moved.
  if (font->AtlasVersion() != version) Layout(text, settings, true);
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& s) {
  TextGenerationSettings one = s;
  one.horizontalOverflow = HorizontalWrapMode::Overflow;
  one.verticalOverflow = VerticalWrapMode::Overflow;
  // This also clears quads from an earlier Populate, so a generator used for measuring must be
  // populated again before its vertices are drawn.
  Layout(text, one, false);
  return widest_;
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& s) {
  // The caller's wrap mode and box width are kept, as they decide how many lines there are; only
  // truncation is lifted.
  TextGenerationSettings wrapped = s;
  wrapped.verticalOverflow = VerticalWrapMode::Overflow;
  Layout(text, wrapped, false);
  return height_;
}

}  // namespace KestoEngine
