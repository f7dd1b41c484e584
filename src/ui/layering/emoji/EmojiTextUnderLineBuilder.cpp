/*
 * Draws underlines as plain quads while a text mesh is being filled. AddUnderLine is fed glyph
 * quads in ascending order and collects their rectangles in one shared static state; a wrap or the
 * end of a span hands them to CreateLine, which adds the quad. Clear has to come before a build,
 * or rectangles and colour left from an earlier one would join the new text's first run.
 */
#include "ui/layering/emoji/EmojiTextUnderLineBuilder.h"

#include "kesto/canvas/text/Font.h"
#include "ui/layering/emoji/EmojiText.h"
#include "ui/layering/emoji/EmojiTextUtil.h"

namespace EmojiTextSpace {

using namespace KestoEngine;

namespace {
struct State {
  Color curLineColor = Color::White();
  bool lineColorDirty = true;
  std::vector<Rect> lineRectDir;
  int32_t curEmojiHandleID = 0;
  EmojiText* curText = nullptr;
  UIVertex m_TempVerts[4];
};
State& S() {
  static State* s = new State();
  return *s;
}
}  // namespace

void EmojiTextUnderLineBuilder::Clear() {
  State& s = S();
  s.lineRectDir.clear();
  s.curText = nullptr;
  s.curEmojiHandleID = 0;
  s.lineColorDirty = true;
}

void EmojiTextUnderLineBuilder::AddUnderLine(int32_t handle, EmojiText* text, int32_t verIndex,
                                             const std::vector<UIVertex>& verts,
                                             VertexHelper& toFill) {
  State& s = S();
  s.curText = text;
  s.curEmojiHandleID = handle;
  const int32_t g = verIndex / 4;
  int32_t line = -1;
  if (verIndex < 3 || static_cast<size_t>(verIndex) >= verts.size()) return;
  if (!EmojiTextUtil::TryGetUnderLineIndex(handle, g, line)) return;
  // For verIndex 7, g is 1 and the corners read are vertices 4, 5 and 6.
  const UIVertex& tl = verts[static_cast<size_t>(verIndex - 3)];
  const UIVertex& tr = verts[static_cast<size_t>(verIndex - 2)];
  const UIVertex& br = verts[static_cast<size_t>(verIndex - 1)];
  // The first glyph of a span sets the colour. A wrap leaves the flag alone, so the rest of the
  // span keeps that colour on the next line.
  if (s.lineColorDirty) {
    s.curLineColor = tl.color.ToColor();
    s.lineColorDirty = false;
  }
  const Rect r(tl.position.x, tl.position.y, tr.position.x - tl.position.x,
               tr.position.y - br.position.y);
  if (!s.lineRectDir.empty() && !EmojiTextUtil::IsSameLine(handle, g, g - 1)) {
    CreateLine(s.lineRectDir, toFill, s.curLineColor);
    s.lineRectDir.clear();
  }
  s.lineRectDir.push_back(r);
  int32_t next = -1;
  // The parser takes the underline layer off emoji, so this lookup fails in front of one and the
  // run ends there.
  if (EmojiTextUtil::TryGetUnderLineIndex(handle, g + 1, next) && next == line) return;
  CreateLine(s.lineRectDir, toFill, s.curLineColor);
  s.lineRectDir.clear();
  s.lineColorDirty = true;
}

void EmojiTextUnderLineBuilder::CreateLine(const std::vector<Rect>& list, VertexHelper& toFill,
                                           const Color& color) {
  State& s = S();
  if (list.empty() || !s.curText) return;
  const float left = list.front().x;
  float y = list.front().y, h = list.front().height;
  for (size_t i = 1; i < list.size(); ++i)
    if (list[i].height > h) {
      h = list[i].height;
      y = list[i].y;
    }
  // With the first glyph at x 10 and the last at x 50, 8 wide, the width is 48, gaps included.
  const float width = (list.back().x - left) + list.back().width;
  EmojiText& t = *s.curText;
  Font* font = t.GetFont() ? t.GetFont() : Font::Default();
  GlyphInfo glyph;
  if (!font->GetGlyph(U'_', t.GetFontSize(), t.fontStyle, glyph)) return;
  float shift = 0;
  if (t.lineMode() == LineMode::Middle) shift = -h / 2;
  if (t.lineMode() == LineMode::Under) shift = -h;
  float top = y + shift + t.lineOffset();
  if (t.Is_textOffect()) top += t.TextOffect_line();
  // The font's own underscore sets the thickness, so it follows size and style.
  const float thickness = t.lineScale() * (glyph.maxY - glyph.minY);
  const Vector3 corners[4] = {{left, top, 0},
                              {left + width, top, 0},
                              {left + width, top - thickness, 0},
                              {left, top - thickness, 0}};
  const Color32 c = color.To32();
  const float u = 1.0f / t.PixelsPerUnit();
  for (int k = 0; k < 4; ++k) {
    s.m_TempVerts[k].position = corners[k] * u;
    s.m_TempVerts[k].color = c;
    s.m_TempVerts[k].uv0 = Vector4(0);
  }
  toFill.AddUIVertexQuad(s.m_TempVerts);
}

}  // namespace EmojiTextSpace
