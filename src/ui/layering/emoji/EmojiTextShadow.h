// A drop shadow under the glyphs of the emoji text on its object, but not under its emoji.
#pragma once

#include <unordered_set>

#include "kesto/canvas/graphics/MeshEffects.h"

namespace EmojiTextSpace {

class EmojiText;

class EmojiTextShadow : public KestoEngine::BaseMeshEffect {
  KESTO_TYPE(EmojiTextShadow, KestoEngine::BaseMeshEffect)

 public:
  EmojiTextShadow() = default;
  static void Describe(KestoEngine::Fields<EmojiTextShadow>& fields);

  const KestoEngine::Color& effectColor() const noexcept { return m_EffectColor; }
  void SetEffectColor(const KestoEngine::Color& c);
  KestoEngine::Vector2 effectDistance() const noexcept { return m_EffectDistance; }
  // Each axis is held to -600..600.
  void SetEffectDistance(KestoEngine::Vector2 d);
  bool useGraphicAlpha() const noexcept { return m_UseGraphicAlpha; }
  void SetUseGraphicAlpha(bool on);

  void OnFirstFrame() override;
  void ModifyMesh(KestoEngine::VertexHelper& vh) override;
  // Inserts a shadow before each non-emoji vertex of [start, end) and moves the originals to
  // the end of the list, so they draw on top.
  void ApplyShadowZeroAlloc(std::vector<KestoEngine::UIVertex>& verts, KestoEngine::Color32 color,
                            size_t start, size_t end, float x, float y);

 private:
  KestoEngine::Color m_EffectColor{0, 0, 0, 0.5f};
  KestoEngine::Vector2 m_EffectDistance{1, -1};
  bool m_UseGraphicAlpha = true;
  KestoEngine::Handle<EmojiText> emojiText;
  std::unordered_set<int32_t> emojiIndexHash;
  std::vector<KestoEngine::UIVertex> stream_;
};

}  // namespace EmojiTextSpace
