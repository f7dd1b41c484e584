// Mesh effects that re-lay a text's glyphs after layout: UILetterSpacing widens or narrows the
// space between letters, keeping each line's alignment and passing over rich-text tags;
// UITextExpand spreads each line so that the text fills a width. Both expect one quad a UTF-16
// unit of the text (the text's quadPerCharacter setting).
#pragma once

#include <string>
#include <vector>

#include "kesto/canvas/graphics/MeshEffects.h"
#include "kesto/canvas/text/UIText.h"

namespace Corvath {

class UILetterSpacing : public KestoEngine::BaseMeshEffect {
  KESTO_TYPE(UILetterSpacing, KestoEngine::BaseMeshEffect)

 public:
  static constexpr const char* RegexTags =
      "<b>|</b>|<i>|</i>|<size=.*?>|</size>|<color=.*?>|</color>|<material=.*?>|</material>";
  static constexpr int N = 6;
  struct Match {
    size_t index, length;
  };

  UILetterSpacing() = default;
  static void Describe(KestoEngine::Fields<UILetterSpacing>& fields);
  float Spacing() const noexcept { return spacing; }
  void SetSpacing(float v);
  void ModifyMesh(KestoEngine::VertexHelper& vh) override;
  std::vector<KestoEngine::UIVertex>* Modify(std::vector<KestoEngine::UIVertex>& verts,
                                             KestoEngine::UIText& text, float spacing);
  // The rich-text tags of a line, in order, and its length without them.
  static void GetRegexMatchedTags(std::u16string_view text, std::vector<Match>& out,
                                  size_t& lengthWithoutTags);

 private:
  float spacing = 0;
  std::vector<Match> matches_;
};

class UITextExpand : public KestoEngine::BaseMeshEffect {
  KESTO_TYPE(UITextExpand, KestoEngine::BaseMeshEffect)

 public:
  static constexpr int N = 6;
  UITextExpand() = default;
  static void Describe(KestoEngine::Fields<UITextExpand>& fields);
  float fitWidth = -1;  // 0 or less: the rectangle's width
  // Gaps given no extra room: s names the gap after character s of a line; a negative s the
  // gap after character (length - 1 + s).
  std::vector<int32_t> skips;
  void ModifyMesh(KestoEngine::VertexHelper& vh) override;
  std::vector<KestoEngine::UIVertex>* Modify(std::vector<KestoEngine::UIVertex>& verts,
                                             KestoEngine::UIText& text, float spacing);
  bool IsSkip(int index, int length) const;
};

// 0 for the left alignments, 0.5 for the centred ones, 1 for the right ones.
float AlignmentFactor(KestoEngine::TextAnchor a);

}  // namespace Corvath
