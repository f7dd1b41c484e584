/*
 * Gives the non-emoji quads of a text mesh a drop shadow. ModifyMesh pulls the mesh out as a
 * triangle list, ApplyShadowZeroAlloc rewrites that list in place, and the result replaces the
 * mesh. The setters store their value and call Touch.
 */
#include "ui/layering/emoji/EmojiTextShadow.h"

#include <algorithm>

#include "kesto/scene/SceneObject.h"
#include "ui/layering/emoji/EmojiText.h"

namespace EmojiTextSpace {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(EmojiTextShadow)

void EmojiTextShadow::Describe(Fields<EmojiTextShadow>& fields) {
  fields.Add("effectColor", &EmojiTextShadow::m_EffectColor, "colour of the shadow")
      .Add("effectDistance", &EmojiTextShadow::m_EffectDistance,
           "offset of the shadow in pixels, each axis within -600..600")
      .Add("useGraphicAlpha", &EmojiTextShadow::m_UseGraphicAlpha,
           "the shadow's alpha is multiplied by the text's");
}

void EmojiTextShadow::SetEffectColor(const Color& c) {
  m_EffectColor = c;
  Touch();
}

void EmojiTextShadow::SetEffectDistance(Vector2 d) {
  d.x = std::clamp(d.x, -600.0f, 600.0f);
  d.y = std::clamp(d.y, -600.0f, 600.0f);
  const Vector2 diff = d - m_EffectDistance;
  // The test is on the squared length, so a move shorter than 0.00001 after clamping is dropped
  // without a Touch.
  if (diff.x * diff.x + diff.y * diff.y < 1e-10f) return;
  m_EffectDistance = d;
  Touch();
}

void EmojiTextShadow::SetUseGraphicAlpha(bool on) {
  m_UseGraphicAlpha = on;
  Touch();
}

void EmojiTextShadow::OnFirstFrame() { emojiText = GetSceneObject()->GetComponent<EmojiText>(); }

void EmojiTextShadow::ModifyMesh(VertexHelper& vh) {
  if (!IsActiveAndEnabled()) return;
  vh.GetUIVertexStream(stream_);
  ApplyShadowZeroAlloc(stream_, m_EffectColor.To32(), 0, stream_.size(), m_EffectDistance.x,
                       m_EffectDistance.y);
  vh.Clear();
  vh.AddUIVertexTriangleStream(stream_);
}

void EmojiTextShadow::ApplyShadowZeroAlloc(std::vector<UIVertex>& verts, Color32 color,
                                           size_t start, size_t end, float x, float y) {
  // Found on the first frame; a text built before that is looked up here.
  if (!emojiText) emojiText = GetSceneObject()->GetComponent<EmojiText>();
  EmojiText* text = emojiText.TryGet();
  if (!text) return;
  emojiIndexHash.clear();
  for (int32_t q : text->EmojiQuadOrdinals()) emojiIndexHash.insert(q);
  // Each vertex adds at most one copy, so twice the size is enough and the loop does not
  // reallocate.
  verts.reserve(verts.size() * 2);
  // Fixed before the list grows, so the loop does not reach the copies it appends.
  end = std::min(end, verts.size());
  for (size_t i = start; i < end; ++i) {
    // A quad takes six vertices in a triangle list: vertices 12 to 17 belong to quad 2.
    if (emojiIndexHash.count(static_cast<int32_t>(i / 6))) continue;
    UIVertex v = verts[i];
    verts.push_back(v);
    v.position.x += x;
    v.position.y += y;
    const uint8_t alpha = v.color.a;
    v.color = color;
    // With both alphas at 128 the shadow gets 128 * 128 / 255 = 64.
    if (m_UseGraphicAlpha) v.color.a = static_cast<uint8_t>(color.a * alpha / 255);
    verts[i] = v;
  }
}

}  // namespace EmojiTextSpace
