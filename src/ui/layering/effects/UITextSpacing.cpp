/*
 * Spreads the letters of a text by shifting their quads sideways in the triangle stream. Letter
 * spacing applies a given step and follows the text generator's lines and the rich-text tags;
 * expansion works out the step that fills a width and splits the text at line breaks alone. Both
 * hold the step in font sizes and use AlignmentFactor to decide which part of a line stays put.
 * Both also count one quad per UTF-16 unit, so the walk over the characters and the quad index
 * must advance together.
 */
#include "ui/layering/effects/UITextSpacing.h"

#include <algorithm>

#include "core/text/Utf8.h"
#include "kesto/base/Log.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/scene/SceneObject.h"
#include "ui/layering/effects/EffectValues.h"
#include "ui/layering/effects/UIMaterialEffect.h"

namespace Corvath {

using EffectValues::Near;
using EffectValues::SetChanged;

using namespace KestoEngine;

KESTO_DEFINE_TYPE(UILetterSpacing)
KESTO_DEFINE_TYPE(UITextExpand)

namespace {

// The generator's line starts are used as indices into this string, so the unit matters. A code
// point above 0xFFFF takes two: 0x1F600 less 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
// DecodeUtf8 advances i; the loop has no step of its own.
std::u16string Utf16(const std::string& s) {
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t cp = DecodeUtf8(s, i);
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

// The caller must first check that 6 * quad + 5 lies within the list.
void Shift(std::vector<UIVertex>& verts, size_t quad, float dx) {
  for (size_t k = 6 * quad; k < 6 * quad + 6; ++k) verts[k].position.x += dx;
}

}  // namespace

// The share of a line's added width that is taken back to the left: none keeps the left end in
// place, half the middle, all of it the right end.
float AlignmentFactor(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return 1;
    default:
      return 0;
  }
}

// ---- UILetterSpacing -------------------------------------------------------------------------

void UILetterSpacing::Describe(Fields<UILetterSpacing>& fields) {
  fields.Add("spacing", &UILetterSpacing::spacing, "extra space between letters, in font sizes");
}

void UILetterSpacing::SetSpacing(float v) {
  SetChanged(spacing, v, [this] { Touch(); });
}

// Matches come out in ascending order without overlap, which lets Modify walk them with one index.
// Bold tags around "Hi" give {0, 3} and {5, 4} and a length of 9 - 7 = 2. A value tag with no '>'
// before the line ends counts as plain text.
void UILetterSpacing::GetRegexMatchedTags(std::u16string_view t, std::vector<Match>& out,
                                          size_t& lengthWithoutTags) {
  out.clear();
  // The pattern's alternatives in order; a value (".*?") runs to the first '>' on its line.
  struct Alt {
    std::u16string_view text;
    bool value;
  };
  static constexpr Alt kAlts[] = {
      {u"<b>", false},       {u"</b>", false},       {u"<i>", false},    {u"</i>", false},
      {u"<size=", true},     {u"</size>", false},    {u"<color=", true}, {u"</color>", false},
      {u"<material=", true}, {u"</material>", false}};
  size_t removed = 0;
  for (size_t i = 0; i < t.size();) {
    size_t len = 0;
    for (const Alt& alt : kAlts) {
      if (t.substr(i, alt.text.size()) != alt.text) continue;
      if (!alt.value) {
        len = alt.text.size();
        break;
      }
      for (size_t j = i + alt.text.size(); j < t.size() && t[j] != u'\n'; ++j)
        if (t[j] == u'>') {
          len = j + 1 - i;
          break;
        }
      if (len) break;
    }
    if (len) {
      out.push_back({i, len});
      removed += len;
      i += len;
    } else {
      ++i;
    }
  }
  lengthWithoutTags = t.size() - removed;
}

void UILetterSpacing::ModifyMesh(VertexHelper& vh) {
  // RunMeshPass makes this test too; made here first, it keeps a disabled effect from logging the
  // warning below.
  if (!IsActiveAndEnabled() || vh.CurrentVertCount() == 0) return;
  auto* text = GetSceneObject()->GetComponent<UIText>();
  if (!text) {
    Log::Warning("LetterSpacing: Missing Text component");
    return;
  }
  RunMeshPass(*this, vh,
              [this, text](std::vector<UIVertex>& v) { return Modify(v, *text, spacing); });
}

std::vector<UIVertex>* UILetterSpacing::Modify(std::vector<UIVertex>& verts, UIText& text,
                                               float sp) {
  const TextGenerator& gen = text.CachedTextGenerator();
  const auto& lines = gen.Lines();
  const std::u16string all = Utf16(text.GetText());
  const int visible = gen.CharacterCountVisible();
  const float letterOffset = static_cast<float>(text.GetFontSize()) * sp;
  const float a = AlignmentFactor(text.GetAlignment());
  // Quad index over the whole text; it runs on from one line to the next.
  size_t g = 0;
  for (size_t li = 0; li < lines.size(); ++li) {
    const size_t start =
        std::min(all.size(), static_cast<size_t>(std::max(0, lines[li].startCharIdx)));
    const size_t end =
        li + 1 < lines.size()
            ? std::min(all.size(), static_cast<size_t>(std::max(0, lines[li + 1].startCharIdx)))
            : all.size();
    const std::u16string_view generated(all.data() + start, end > start ? end - start : 0);
    std::u16string line(generated);
    size_t lengthWithoutTags = line.size();
    // A line the box cuts short keeps its visible part and one space; never less than none.
    const size_t left = static_cast<size_t>(std::max<int64_t>(0, int64_t{visible} - int64_t(g)));
    if (line.size() > left) {
      line.resize(left);
      line.push_back(u' ');
      lengthWithoutTags = left + 1;
    }
    matches_.clear();
    if (text.supportRichText) GetRegexMatchedTags(line, matches_, lengthWithoutTags);
    // Read from the uncut line: a trailing space or break adds no visible gap, so alignment leaves
    // it out.
    const int e = !generated.empty() && (generated.back() == u' ' || generated.back() == u'\n');
    if (line.empty()) continue;
    // For a centred "Hi" with a line break and a letterOffset of 2, the length is 3 and e is 1, so
    // this is -0.5 * 2 * 1 = -1 and the letters move by -1 and +1.
    const float lineOffset =
        -a * letterOffset * (static_cast<float>(lengthWithoutTags) - 1 - static_cast<float>(e));
    int c = 0;
    size_t next = 0;
    for (size_t j = 0; j < line.size();) {
      // Jumps to the tag's last character. The common step below then shifts that quad and raises
      // c again, so a tag uses up its quads but adds no spacing.
      if (text.supportRichText && next < matches_.size() && matches_[next].index == j) {
        const size_t len = matches_[next].length;
        j += len - 1;
        g += len - 1;
        c -= 1;
        ++next;
      }
      // When the mesh has fewer quads than the text has characters, the shifts made so far are
      // kept.
      if (6 * g + 5 >= verts.size()) return &verts;
      Shift(verts, g, lineOffset + letterOffset * static_cast<float>(c));
      ++j, ++g, ++c;
    }
  }
  return &verts;
}

// ---- UITextExpand ----------------------------------------------------------------------------

void UITextExpand::Describe(Fields<UITextExpand>& fields) {
  fields
      .Add("fitWidth", &UITextExpand::fitWidth,
           "width the lines are spread to; 0 or less: the rectangle's")
      .Add("skips", &UITextExpand::skips,
           "gaps given no extra room; negative counts from the line's end");
}

// index names the gap after that character, counted within its line. In a line of 5, -1 matches
// index 3, the last of the four gaps.
bool UITextExpand::IsSkip(int index, int length) const {
  for (int32_t s : skips)
    if ((s >= 0 && index == s) || (s < 0 && index == length - 1 + s)) return true;
  return false;
}

void UITextExpand::ModifyMesh(VertexHelper& vh) {
  if (!IsActiveAndEnabled() || vh.CurrentVertCount() == 0) return;
  auto* text = GetSceneObject()->GetComponent<UIText>();
  if (!text) {
    Log::Warning("LetterSpacing: Missing Text component");
    return;
  }
  UIRect* rt = GetSceneObject()->GetComponent<UIRect>();
  if (!rt) {
    Log::Warning("LetterSpacing: Missing UIRect component");
    return;
  }
  const float width = fitWidth > 0 ? fitWidth : rt->Size().x;
  const float extra = width - text->PreferredWidth();
  // A text already wider than the target is left alone, not squeezed.
  if (extra < 0) return;
  const int64_t gaps =
      static_cast<int64_t>(Utf16(text->GetText()).size()) - 1 - static_cast<int64_t>(skips.size());
  const int size = text->GetFontSize();
  if (gaps <= 0 || size == 0) return;  // a font size of 0 has no unit to spread in
  // Five letters, no skips, 80 pixels of extra room and a font size of 20 give 80 / 4 / 20 = 1.
  // Modify multiplies by the font size again, so each gap grows by 20 pixels.
  const float sp = extra / static_cast<float>(gaps) / static_cast<float>(size);
  RunMeshPass(*this, vh,
              [this, text, sp](std::vector<UIVertex>& v) { return Modify(v, *text, sp); });
}

std::vector<UIVertex>* UITextExpand::Modify(std::vector<UIVertex>& verts, UIText& text, float sp) {
  const float step = static_cast<float>(text.GetFontSize()) * sp;
  const float a = AlignmentFactor(text.GetAlignment());
  const std::u16string all = Utf16(text.GetText());
  size_t c = 0;
  size_t lineStart = 0;
  while (lineStart <= all.size()) {
    size_t lineEnd = all.find(u'\n', lineStart);
    if (lineEnd == std::u16string::npos) lineEnd = all.size();
    const int n = static_cast<int>(lineEnd - lineStart);
    if (n > 0) {
      // Three centred letters with a step of 10 give a shift of 10, so they move by -10, 0 and 10.
      const float shift = a * step * static_cast<float>(n - 1);
      int f = 0;
      for (int j = 0; j < n; ++j) {
        // For an empty list size() - 1 wraps to a huge number and the first test is false; the
        // second catches it. Null drops the shifts already made, where UILetterSpacing keeps them.
        if (6 * c + 5 > verts.size() - 1 || verts.size() < 6) return nullptr;
        Shift(verts, c, step * static_cast<float>(f) - shift);
        // After a skipped gap f stays the same, so the next letter moves by as much as this one.
        if (!IsSkip(j, n)) ++f;
        ++c;
      }
    }
    ++c;  // the line break's quad
    // A text ending in a break goes round once more with lineStart equal to size(), finds an empty
    // line and leaves here.
    if (lineEnd == all.size()) break;
    lineStart = lineEnd + 1;
  }
  return &verts;
}

}  // namespace Corvath
