// The underlines of an emoji text: during its mesh build, the glyph rectangles of each line span
// are gathered into runs, one a laid-out line, and each run gets one quad hung from the top of
// its tallest glyph. Its state belongs to the build in progress.
#pragma once

#include <cstdint>
#include <vector>

#include "kesto/base/color/Color.h"
#include "kesto/base/geometry/Rect.h"
#include "kesto/canvas/graphics/VertexHelper.h"

namespace EmojiTextSpace {

class EmojiText;

class EmojiTextUnderLineBuilder {
 public:
  static void Clear();
  // For the last vertex (verIndex % 4 == 3) of a plain glyph quad, after the quad was added.
  static void AddUnderLine(int32_t emojiHandleID, EmojiText* text, int32_t verIndex,
                           const std::vector<KestoEngine::UIVertex>& verts,
                           KestoEngine::VertexHelper& toFill);
  static void CreateLine(const std::vector<KestoEngine::Rect>& list,
                         KestoEngine::VertexHelper& toFill, const KestoEngine::Color& color);
};

}  // namespace EmojiTextSpace
