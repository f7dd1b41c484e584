/*
 * Collects button rectangles while the mesh is built and tests presses against them afterwards.
 * Each glyph quad is looked up by its ordinal under the text's handle; those in a button span
 * extend the latest area of that index or open a new one. The handle must be set first, and the
 * areas cleared before each build.
 */
#include "ui/layering/emoji/EmojiTextButtonBuilder.h"

#include "ui/layering/emoji/EmojiText.h"

namespace EmojiTextSpace {

using namespace KestoEngine;

void EmojiTextButtonBuilder::SetEmojiHandleID(int32_t handleID, EmojiText* emojiText) {
  emojiHandleID_ = handleID;
  curText_ = emojiText;
}

void EmojiTextButtonBuilder::Clear() {
  for (auto& [index, list] : buttonRects_) list.clear();
  buttonRects_.clear();
}

void EmojiTextButtonBuilder::AddButtonRect(int32_t vertIndex, Vector3 topLeft,
                                           Vector3 bottomRight) {
  // Quads without width cover nothing clickable and would otherwise start or stretch an area.
  if (bottomRight.x - topLeft.x <= 0) return;
  const int32_t g = vertIndex / 4;
  int32_t b = -1;
  if (!EmojiTextUtil::TryGetButtonIndex(emojiHandleID_, g, b)) return;
  const float u = curText_ ? 1.0f / curText_->PixelsPerUnit() : 1.0f;
  const Rect r(topLeft.x * u, topLeft.y * u, bottomRight.x * u - topLeft.x * u,
               topLeft.y * u - bottomRight.y * u);
  std::vector<Area>* list = nullptr;
  for (auto& [index, areas] : buttonRects_)
    if (index == b) list = &areas;
  if (!list) list = &buttonRects_.emplace_back(b, std::vector<Area>()).second;
  // A span of one index may start again later in the text: its glyphs join the rectangle only
  // when they are on the line of the glyph merged last.
  if (!list->empty() && EmojiTextUtil::IsSameLine(emojiHandleID_, g, list->back().lastGlyph)) {
    Area& p = list->back();
    // The width runs to the new glyph's right edge, gap included: an area at x 10 joined by a
    // glyph at 20 of width 6 becomes 16 wide.
    p.rect.width = r.x - p.rect.x + r.width;
    if (r.height > p.rect.height) {
      p.rect.y = r.y;
      p.rect.height = r.height;
    }
    p.lastGlyph = g;
    return;
  }
  list->push_back({r, g});
}

bool EmojiTextButtonBuilder::IsClickButton(Vector2 press, Vector2 scale, int32_t& index) const {
  index = -1;
  for (const auto& [b, areas] : buttonRects_) {
    index = b;
    for (const Area& a : areas) {
      const Rect& r = a.rect;
      // Growth is split between both sides: scale 1.5 on a width of 40 adds 20, 10 to the left and
      // 10 to the right.
      const float ex = (scale.x - 1) * r.width, ey = (scale.y - 1) * r.height;
      if (r.x - ex / 2 <= press.x && press.x <= r.x + r.width + ex / 2 &&
          r.y - r.height - ey / 2 <= press.y && press.y <= r.y + ey / 2)
        return true;
    }
  }
  return false;
}

}  // namespace EmojiTextSpace
