// The clickable areas of an emoji text: during each mesh build, the rectangles its button spans
// cover, merged along a line, one list a button index; and the click test against them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "kesto/base/geometry/Rect.h"
#include "kesto/base/maths/Vector.h"
#include "ui/layering/emoji/EmojiTextUtil.h"

namespace EmojiTextSpace {

class EmojiText;

class EmojiTextButtonBuilder {
 public:
  // A rectangle with y at its top edge and the height running down, in the text's local units.
  struct Area {
    KestoEngine::Rect rect;
    int32_t lastGlyph;  // the glyph last merged into it
  };
  using Areas = std::vector<std::pair<int32_t, std::vector<Area>>>;  // in first-use order

  void SetEmojiHandleID(int32_t handleID, EmojiText* emojiText);
  void Clear();
  // vertIndex is the last vertex of the glyph's quad; corners are generator positions.
  void AddButtonRect(int32_t vertIndex, KestoEngine::Vector3 topLeft,
                     KestoEngine::Vector3 bottomRight);
  // pressPosition in the text's local units; each area grows about its centre by scale.
  bool IsClickButton(KestoEngine::Vector2 pressPosition, KestoEngine::Vector2 scale,
                     int32_t& index) const;
  const Areas& ButtonRects() const noexcept { return buttonRects_; }

 private:
  int32_t emojiHandleID_ = -1;
  EmojiText* curText_ = nullptr;
  Areas buttonRects_;
};

}  // namespace EmojiTextSpace
