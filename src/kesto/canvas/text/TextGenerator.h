// Text layout: turns a string (UTF-8, with optional rich-text tags) into one quad a character,
// wrapped, aligned and cut to a box, with the position of every character and the start of
// every line, counted in UTF-16 units as the scripts count them.
//
// Tags: <b>, <i>, <size=N>, <color=#RRGGBB[AA]|name>, <material=N> (no effect on the canvas),
// each with its closing tag. A tag without its partner is plain text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/base/color/Color.h"
#include "kesto/base/geometry/Rect.h"
#include "kesto/canvas/graphics/VertexHelper.h"
#include "kesto/canvas/text/Font.h"

namespace KestoEngine {

enum class TextAnchor : uint8_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8
};
enum class HorizontalWrapMode : uint8_t { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : uint8_t { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
  Font* font = nullptr;
  Color color = Color::White();
  int fontSize = 14;
  float lineSpacing = 1.0f;
  bool richText = true;
  // Canvas pixels per unit: glyphs are rasterised this much larger and drawn back at size.
  float scaleFactor = 1.0f;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor textAnchor = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  Vector2 generationExtents{0.0f};
  Vector2 pivot{0.5f};
  // True: every UTF-16 unit gets a quad, line feeds, tabs and tags included (empty ones where
  // nothing shows). False: line feeds, tabs and matched tags get none; spaces keep theirs.
  bool quadPerCharacter = false;
};

struct UICharInfo {
  Vector2 cursorPos{0.0f};  // left edge, at the top of its line
  float charWidth = 0;
};

struct UILineInfo {
  int startCharIdx = 0;  // UTF-16 index of the line's first character
  float height = 0;
  float topY = 0;
};

class TextGenerator {
 public:
  // Lays the text out; the results stay until the next call.
  void Populate(std::string_view text, const TextGenerationSettings& settings);
  // Vertices four a quad, corners upper left, upper right, lower right, lower left.
  const std::vector<UIVertex>& Verts() const noexcept { return verts_; }
  // One a quad of Verts: the material index its <material=N> tag gives, 0 outside any. The UI
  // draws every quad with its one material; a text mesh draws each index with its own.
  const std::vector<int>& QuadMaterials() const noexcept { return quadMaterials_; }
  // One a UTF-16 unit of the text, and one past the end.
  const std::vector<UICharInfo>& Characters() const noexcept { return chars_; }
  const std::vector<UILineInfo>& Lines() const noexcept { return lines_; }
  // Characters whose lines fit the box.
  int CharacterCountVisible() const noexcept { return visible_; }
  Rect RectExtents() const noexcept { return extents_; }
  // Forgets the last layout, keeping the storage for the next one.
  void Invalidate();

  // The width the text needs on one line per line break, and the height it needs wrapped at
  // the settings' width.
  float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
  float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

 private:
  struct Item;
  void Layout(std::string_view text, const TextGenerationSettings& settings, bool emit);

  std::vector<UIVertex> verts_;
  std::vector<int> quadMaterials_;
  std::vector<UICharInfo> chars_;
  std::vector<UILineInfo> lines_;
  std::vector<char16_t> units_;
  Rect extents_;
  float widest_ = 0, height_ = 0;
  int visible_ = 0;
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
                 {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6},
                 {"LowerCenter", 7}, {"LowerRight", 8})
KESTO_ENUM_NAMES(KestoEngine::HorizontalWrapMode, {"Wrap", 0}, {"Overflow", 1})
KESTO_ENUM_NAMES(KestoEngine::VerticalWrapMode, {"Truncate", 0}, {"Overflow", 1})
