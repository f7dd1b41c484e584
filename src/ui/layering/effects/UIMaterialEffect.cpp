/*
 * Lets several effect components on one object share one material and rework its mesh. For the
 * material, a feeder's Refresh goes through Write, which changes its part of the
 * UIMaterialEffect's key; a changed key gives the old material back, and GetModifiedMaterial later
 * fetches the new one from UIEffectMaterials. For the mesh, RunMeshPass lends a pooled vertex list
 * to an effect's Modify and writes the result back. UIClipModifier stands apart and sets a clip
 * keyword on its own copy of the material it is handed.
 */
#include "ui/layering/effects/UIMaterialEffect.h"

#include <algorithm>

#include "kesto/base/maths/Mathf.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "ui/layering/effects/EffectValues.h"
#include "ui/layering/effects/UIVertexListPool.h"

namespace Corvath {

using EffectValues::Near;
using EffectValues::SetChanged;

using namespace KestoEngine;

KESTO_DEFINE_TYPE(UIMaterialEffect)
KESTO_DEFINE_TYPE(UIEffectFeeder)
KESTO_DEFINE_TYPE(UIBlur)
KESTO_DEFINE_TYPE(UIGrayscale)
KESTO_DEFINE_TYPE(UIInnerBevel)
KESTO_DEFINE_TYPE(UIOverlayTexture)
KESTO_DEFINE_TYPE(UIClipModifier)

namespace {
void MarkVertices(const Component& c) {
  if (auto* g = c.GetSceneObject()->GetComponent<Graphic>()) g->SetVerticesDirty();
}
}  // namespace

// Replaces the mesh with the list that modify returns, which may be another buffer than the one
// lent; null leaves the mesh as it was. Inactive effects and empty meshes are skipped, so modify
// gets a call just when there is work.
void RunMeshPass(const UIBehaviour& effect, VertexHelper& vh,
                 const std::function<std::vector<UIVertex>*(std::vector<UIVertex>&)>& modify) {
  if (!effect.IsActiveAndEnabled() || vh.CurrentVertCount() == 0) return;
  UIVertexListPool::List list = UIVertexListPool::Get();
  vh.GetUIVertexStream(*list);
  if (std::vector<UIVertex>* out = modify(*list)) {
    vh.Clear();
    vh.AddUIVertexTriangleStream(*out);
  }
  // Given back last, since out may point to this very list.
  UIVertexListPool::Release(std::move(list));
}

// ---- UIMaterialEffect ------------------------------------------------------------------------

void UIMaterialEffect::OnCreate() {
  UIBehaviour::OnCreate();
  graphic_ = GetComponent<Graphic>();
}

void UIMaterialEffect::Release() {
  if (!material_) return;
  Material* m = material_;
  // Cleared before Free, so a second Release finds nothing and the reference is given back once.
  material_ = nullptr;
  UIEffectMaterials::Free(m);
}

void UIMaterialEffect::SetMaterialKey(const UIEffectMaterialKey& key) {
  // An equal key keeps the material and its reference. Otherwise the old one is given back here,
  // and the next GetModifiedMaterial while enabled takes one for the new key.
  if (key.Equals(materialKey_)) return;
  materialKey_ = key;
  Release();
}

void UIMaterialEffect::MarkDirty() {
  if (Graphic* g = graphic_.TryGet()) g->SetMaterialDirty();
}

void UIMaterialEffect::OnDestroy() {
  // The shared material goes with its last holder, also when that holder is destroyed.
  Release();
  UIBehaviour::OnDestroy();
}

Ref<Material> UIMaterialEffect::GetModifiedMaterial(const Ref<Material>& base) {
  // Disabling does not give the reference back; it stays held until the key changes or the
  // component is destroyed.
  if (!IsEnabled()) return base;
  if (material_ && material_->IsDestroyed()) material_ = nullptr;
  // Get returns null for a key without an effect; base then passes through, and the next call asks
  // again.
  if (!material_) material_ = UIEffectMaterials::Get(materialKey_);
  return material_ ? Ref<Material>(material_) : base;
}

// ---- feeders ---------------------------------------------------------------------------------

void UIEffectFeeder::Write(const std::function<void(UIEffectMaterialKey&)>& write) {
  // The first write finds the object's UIMaterialEffect or adds one, so that feeders on the same
  // object meet at one key.
  if (!materialEffect) {
    SceneObject* o = GetSceneObject();
    UIMaterialEffect* e = o->GetComponent<UIMaterialEffect>();
    materialEffect = e ? e : o->AddComponent<UIMaterialEffect>();
  }
  UIMaterialEffect* e = materialEffect.TryGet();
  if (!e) return;
  // Starts from the current key so that the other feeders' fields survive; a fresh key would
  // switch their effects off.
  UIEffectMaterialKey key = e->MaterialKey();
  write(key);
  e->SetMaterialKey(key);
  e->MarkDirty();
}

void UIEffectFeeder::WriteIfPresent(const std::function<void(UIEffectMaterialKey&)>& write) {
  // Clearing must not add a UIMaterialEffect just to write an empty value into it.
  if (materialEffect.TryGet()) Write(write);
}

void UIBlur::Describe(Fields<UIBlur>& fields) {
  fields.Add("blur", &UIBlur::blur, "blur level, whole numbers 0-255; 0: none");
}

void UIBlur::SetBlur(float v) {
  SetChanged(blur, v, [this] { Refresh(); });
}

void UIBlur::Refresh() {
  // Whole pixels, kept to one byte as the key stores it.
  const float d = static_cast<float>(static_cast<uint8_t>(Mathf::ToInt<int64_t>(blur) & 0xFF));
  // d is the low byte of the whole number, so a blur of 300 reaches the key as 300 & 0xFF = 44.
  Write([d](UIEffectMaterialKey& k) { k.BlurDistance = d; });
}

void UIGrayscale::Describe(Fields<UIGrayscale>& fields) {
  fields.Add("grayscale", &UIGrayscale::grayscale, "grey level, 0 (none) to 255 (full grey)");
}

void UIGrayscale::SetGrayScale(int32_t v) {
  SetChanged(grayscale, v, [this] { Refresh(); });
}

void UIGrayscale::Refresh() {
  const uint8_t g = static_cast<uint8_t>(grayscale & 0xFF);
  Write([g](UIEffectMaterialKey& k) { k.GrayScale = g; });
}

void UIGrayscale::OnDestroy() {
  // Takes out the grey alone; the effects of other feeders stay in the key.
  WriteIfPresent([](UIEffectMaterialKey& k) { k.GrayScale = 0; });
  UIEffectFeeder::OnDestroy();
}

void UIInnerBevel::Describe(Fields<UIInnerBevel>& fields) {
  fields.Add("highlightColor", &UIInnerBevel::highlightColor, "colour of the lit inner edge")
      .Add("highlightColorMode", &UIInnerBevel::highlightColorMode,
           "how the highlight meets the colour: Blend, Additive or Screen")
      .Add("shadowColor", &UIInnerBevel::shadowColor, "colour of the shaded inner edge")
      .Add("shadowColorMode", &UIInnerBevel::shadowColorMode,
           "how the shadow meets the colour: Blend, Additive or Screen")
      .Add("bevelDirectionAndDepth", &UIInnerBevel::bevelDirectionAndDepth,
           "the bevel's light direction x, y and depth in pixels");
}

void UIInnerBevel::SetHighlightColor(const Color& c) {
  SetChanged(highlightColor, c, [this] { Refresh(); });
}
void UIInnerBevel::SetHighlightColorMode(ColorModeEnum m) {
  SetChanged(highlightColorMode, m, [this] { Refresh(); });
}
void UIInnerBevel::SetShadowColor(const Color& c) {
  SetChanged(shadowColor, c, [this] { Refresh(); });
}
void UIInnerBevel::SetShadowColorMode(ColorModeEnum m) {
  SetChanged(shadowColorMode, m, [this] { Refresh(); });
}
void UIInnerBevel::SetBevelDirectionAndDepth(Vector2 v) {
  SetChanged(bevelDirectionAndDepth, v, [this] { Refresh(); });
}

void UIInnerBevel::Refresh() {
  Write([this](UIEffectMaterialKey& k) {
    // Follows the enabled state, which lets OnEnable and OnDisable share this method. Below, a
    // bevel direction of (5, 10) becomes an offset of (0.01, 0.02).
    k.EnableInnerBevel = IsEnabled();
    k.HighlightColor = highlightColor;
    k.HighlightColorMode = highlightColorMode;
    k.ShadowColor = shadowColor;
    k.ShadowColorMode = shadowColorMode;
    k.HighlightOffset = bevelDirectionAndDepth / 500.0f;
  });
}

void UIInnerBevel::OnEnable() {
  MarkVertices(*this);
  Refresh();
}

void UIInnerBevel::OnDisable() {
  MarkVertices(*this);
  Refresh();
}

void UIInnerBevel::ModifyMesh(VertexHelper& vh) {
  RunMeshPass(*this, vh, [this](std::vector<UIVertex>& v) { return Modify(v); });
}

std::vector<UIVertex>* UIInnerBevel::Modify(std::vector<UIVertex>& verts) {
  auto normalise = [](Vector4 d) {
    const float len = glm::length(d);
    return len > 1e-5f ? d / len : Vector4(0);
  };
  const size_t count = verts.size();
  // Whole quads only: a last group of fewer than six vertices stays as it is.
  for (size_t i = 0; i + 6 <= count; i += 6) {
    // The two edges that meet at the quad's second vertex, as unit directions in texture space.
    // With uv0 (0.1, 0.9), (0.3, 0.9) and (0.3, 0.6) on the first three vertices, d1 is (1, 0) and
    // d2 is (0, 1), so the quad's six tangents become (1, 0, 0, 1).
    const Vector4 d1 = normalise(verts[i + 1].uv0 - verts[i].uv0);
    const Vector4 d2 = normalise(verts[i + 1].uv0 - verts[i + 2].uv0);
    for (size_t k = i; k < i + 6; ++k) {
      verts[k].tangent = Vector4(d1.x, d1.y, d2.x, d2.y);
      if (glm::dot(verts[k].uv1, verts[k].uv1) < 1e-10f) verts[k].uv1 = Vector4(1, 1, 0, 0);
    }
  }
  return &verts;
}

void UIOverlayTexture::Describe(Fields<UIOverlayTexture>& fields) {
  fields
      .Add("overlayTexture", &UIOverlayTexture::overlayTexture, "the texture laid over the graphic")
      .Add("colorMode", &UIOverlayTexture::colorMode,
           "how it meets the colour: Blend, Additive or Screen")
      .Add("textureMode", &UIOverlayTexture::textureMode,
           "area it spans: Local, GlobalTextArea or GlobalFullRect")
      .Add("speed", &UIOverlayTexture::speed, "the overlay speed handed to the effect shader");
}

void UIOverlayTexture::SetOverlayTexture(Ref<Texture> t) {
  if (t.get() == overlayTexture.get()) return;
  overlayTexture = std::move(t);
  Refresh();
}
void UIOverlayTexture::SetColorMode(ColorModeEnum m) {
  SetChanged(colorMode, m, [this] { Refresh(); });
}
void UIOverlayTexture::SetSpeed(float v) {
  SetChanged(speed, v, [this] { Refresh(); });
}
void UIOverlayTexture::SetTextureMode(TextureModeEnum m) {
  if (m == textureMode) return;
  textureMode = m;
  // The mode changes the uv1 coordinates and not the key, so the vertices are marked and the
  // material is kept.
  MarkVertices(*this);
}

void UIOverlayTexture::Refresh() {
  Write([this](UIEffectMaterialKey& k) {
    k.OverlayTexture = overlayTexture;
    k.OverlayColorMode = colorMode;
    k.OverlaySpeed = speed;
  });
}

void UIOverlayTexture::OnEnable() {
  MarkVertices(*this);
  Refresh();
}

void UIOverlayTexture::OnDisable() {
  MarkVertices(*this);
  // Colour mode and speed stay in the key, which describes no overlay once the texture is gone.
  WriteIfPresent([](UIEffectMaterialKey& k) { k.OverlayTexture = nullptr; });
}

void UIOverlayTexture::ModifyMesh(VertexHelper& vh) {
  RunMeshPass(*this, vh, [this](std::vector<UIVertex>& v) { return Modify(v); });
}

std::vector<UIVertex>* UIOverlayTexture::Modify(std::vector<UIVertex>& verts) {
  if (textureMode == TextureModeEnum::Local) {
    // Two triangles going round the quad from (0, 1), so that each quad spans the whole texture;
    // this relies on groups of six vertices.
    static constexpr float kCorner[6][2] = {{0, 1}, {1, 1}, {1, 0}, {1, 0}, {0, 0}, {0, 1}};
    for (size_t i = 0; i < verts.size(); ++i)
      verts[i].uv1 = Vector4(kCorner[i % 6][0], kCorner[i % 6][1], 0, 0);
    return &verts;
  }
  if (verts.empty()) return &verts;
  float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  if (textureMode == TextureModeEnum::GlobalTextArea) {
    xMin = yMin = 1e30f;
    xMax = yMax = -1e30f;
    for (const UIVertex& v : verts) {
      xMin = std::min(xMin, v.position.x), xMax = std::max(xMax, v.position.x);
      yMin = std::min(yMin, v.position.y), yMax = std::max(yMax, v.position.y);
    }
  } else {
    UIRect* rt = GetUIRect();
    if (!rt) return nullptr;
    const Rect r = rt->GetRect();
    xMin = r.x, xMax = r.XMax(), yMin = r.y, yMax = r.YMax();
  }
  const float w = xMax - xMin, h = yMax - yMin;
  // A box without width or height has no overlay coordinates to give: the mesh stays.
  if (!(w > 0) || !(h > 0)) return nullptr;
  // The box maps to 0-1 with v rising upwards. With xMin -100, yMax 50 and a box 200 wide and 100
  // high, a vertex at (0, 25) gets u = 0.5 and v = 1 - 25 / 100 = 0.75. Vertices outside the
  // rectangle get values outside 0-1.
  for (UIVertex& v : verts)
    v.uv1 = Vector4((v.position.x - xMin) / w, 1 - (yMax - v.position.y) / h, 0, 0);
  return &verts;
}

// ---- UIClipModifier --------------------------------------------------------------------------

Ref<Material> UIClipModifier::GetModifiedMaterial(const Ref<Material>& base) {
  if (!base) return base;
  // The keyword goes on a copy because base may be shared with other graphics. The copy is reused
  // while the same base comes in; source_ holds a reference to it, so a new material cannot take
  // its address and pass for the old one.
  if (base != source_ || !copy_) {
    source_ = base;
    copy_ = Material::Clone(*base);
    copy_->EnableKeyword("ENABLE_UI_CLIP");
  }
  return copy_;
}

void UIClipModifier::OnDestroy() {
  copy_ = nullptr;
  source_ = nullptr;
  UIBehaviour::OnDestroy();
}

}  // namespace Corvath
