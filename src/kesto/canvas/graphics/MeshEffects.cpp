/*
 * Draws tinted, offset copies of a graphic's triangles underneath it. ModifyMesh reads the
 * helper's vertices into the flat list stream_, ApplyShadow grows that list with copies, and the
 * result is handed back to the helper. The setters call Touch, which marks the graphic's vertices
 * dirty so that its next rebuild runs the effect again.
 */
#include "kesto/canvas/graphics/MeshEffects.h"

#include <algorithm>
#include <cmath>

#include "kesto/scene/SceneObject.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(BaseMeshEffect)
KESTO_DEFINE_TYPE(Shadow)
KESTO_DEFINE_TYPE(Outline)

void BaseMeshEffect::Touch() {
  if (auto* g = GetComponent<Graphic>()) g->SetVerticesDirty();
}

void Shadow::Describe(Fields<Shadow>& fields) {
  fields.Add("effectColor", &Shadow::effectColor_, "colour of the shadow or outline copy")
      .Add("effectDistance", &Shadow::effectDistance_,
           "offset of the copy in pixels, each axis within -600..600")
      .Add("useGraphicAlpha", &Shadow::useGraphicAlpha,
           "the copy's alpha is multiplied by the graphic's");
}

void Shadow::SetEffectColor(const Color& c) {
  effectColor_ = c;
  Touch();
}

void Shadow::SetEffectDistance(Vector2 d) {
  // Kept within the engine's range, so that a runaway tween cannot send vertices far away.
  d = glm::clamp(d, Vector2(-600.0f), Vector2(600.0f));
  effectDistance_ = d;
  Touch();
}

void Shadow::ApplyShadow(std::vector<UIVertex>& stream, Color32 color, size_t start, size_t end,
                         float x, float y) {
  stream.reserve(stream.size() + (end - start));
  // The original moves to the end of the list and its old slot becomes the copy, so drawing in
  // list order puts the copy underneath. For the range 0 to 6, slots 0-5 end up as the shadow and
  // 6-11 as the originals.
  for (size_t i = start; i < end; ++i) {
    UIVertex v = stream[i];
    stream.push_back(v);
    v.position.x += x;
    v.position.y += y;
    Color32 c = color;
    // stream[i] still holds the original here, as its slot is overwritten only below. Alpha 128
    // over a graphic alpha of 128 gives 16384 / 255 = 64.
    if (useGraphicAlpha) c.a = static_cast<uint8_t>((c.a * stream[i].color.a) / 255);
    v.color = c;
    stream[i] = v;
  }
}

void Shadow::ModifyMesh(VertexHelper& vh) {
  if (!IsActive()) return;
  vh.GetUIVertexStream(stream_);
  ApplyShadow(stream_, VertexColor(effectColor_), 0, stream_.size(), effectDistance_.x,
              effectDistance_.y);
  vh.AddUIVertexTriangleStream(stream_);
}

void Outline::ModifyMesh(VertexHelper& vh) {
  if (!IsActive()) return;
  vh.GetUIVertexStream(stream_);
  const size_t n = stream_.size();
  const Color32 c = VertexColor(EffectColor());
  const Vector2 d = EffectDistance();
  // Four copies, each drawn before the original: the shadows first, the graphic last.
  size_t start = 0, end = n;
  ApplyShadow(stream_, c, start, end, d.x, d.y);
  // The range moves on to the originals just appended, so an earlier copy is not offset again. For
  // n = 6 the ranges start at 0, 6, 12 and 18, and the list ends with 30 vertices.
  start = end, end = stream_.size();
  ApplyShadow(stream_, c, start, end, d.x, -d.y);
  start = end, end = stream_.size();
  ApplyShadow(stream_, c, start, end, -d.x, d.y);
  start = end, end = stream_.size();
  ApplyShadow(stream_, c, start, end, -d.x, -d.y);
  vh.AddUIVertexTriangleStream(stream_);
}

}  // namespace KestoEngine
