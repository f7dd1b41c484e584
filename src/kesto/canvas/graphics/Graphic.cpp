/*
 * Holds what one UI element draws, its mesh, material, clip and cull state, and rebuilds only the
 * parts marked dirty. Setters raise a flag and queue the graphic with CanvasPass, which later
 * calls Rebuild; buildVersion_ goes up whenever the drawn result may have changed. The canvas
 * above is looked up once and cached until the hierarchy or the enabled state changes.
 * MaskableGraphic adds a stencil-testing copy of the material when masks lie above it.
 */
#include "kesto/canvas/graphics/Graphic.h"

#include "kesto/canvas/masks/Mask.h"

#include <cmath>

#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/CanvasUpdate.h"
#include "kesto/canvas/LayoutElementInterface.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/UIRectUtility.h"
#include "kesto/canvas/graphics/UIMaterials.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/scene/SceneObject.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Graphic)
KESTO_DEFINE_TYPE(MaskableGraphic)

void Graphic::Describe(Fields<Graphic>& fields) {
  fields.Add("color", &Graphic::color_, "tint multiplied into the graphic's vertices")
      .Add("raycastTarget", &Graphic::raycastTarget, "the graphic takes pointer hits")
      .Add("material", &Graphic::material_, "material drawn with; none: the default UI material");
}

void MaskableGraphic::Describe(Fields<MaskableGraphic>& fields) {
  fields.Add("maskable", &MaskableGraphic::maskable, "masks above clip this graphic");
}

void Graphic::SetColor(const Color& c) {
  if (c.r == color_.r && c.g == color_.g && c.b == color_.b && c.a == color_.a) return;
  color_ = c;
  SetVerticesDirty();
}

void Graphic::SetTint(const Color& c) {
  if (c.r == tint_.r && c.g == tint_.g && c.b == tint_.b && c.a == tint_.a) return;
  tint_ = c;
  // The tint is not baked into the mesh, so no rebuild is queued; the version alone records the
  // change.
  ++buildVersion_;
}

Material* Graphic::GetMaterial() const {
  return material_ ? material_.get() : UIMaterials::DefaultMaterial();
}

void Graphic::SetMaterial(Ref<Material> m) {
  if (m == material_) return;
  material_ = std::move(m);
  SetMaterialDirty();
}

Texture* Graphic::MainTexture() const { return Texture2D::Default("white"); }

// Finds the nearest enabled canvas, starting at the graphic's own object. A search that finds none
// is cached as well, so canvasKnown_ has to be cleared whenever the answer could differ.
Canvas* Graphic::GetCanvas() {
  if (!canvasKnown_) {
    canvas_ = nullptr;
    for (SceneObject* o = GetSceneObject(); o; o = o->GetParent())
      if (auto* c = o->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) {
        canvas_ = c;
        break;
      }
    canvasKnown_ = true;
  }
  return canvas_.TryGet();
}

void Graphic::Queue() {
  // queued_ keeps the graphic to a single entry in the pass. An inactive graphic keeps its dirty
  // flag but is not queued; OnEnable marks everything and queues it then.
  if (queued_ || !IsActiveAndEnabled()) return;
  queued_ = true;
  CanvasPass::QueueGraphic(this);
}

void Graphic::SetVerticesDirty() {
  vertsDirty_ = true;
  Queue();
}
void Graphic::SetMaterialDirty() {
  materialDirty_ = true;
  Queue();
}
void Graphic::SetLayoutDirty() {
  if (IsActiveAndEnabled()) MarkLayoutDirty(GetUIRect());
}
void Graphic::SetAllDirty() {
  SetLayoutDirty();
  SetVerticesDirty();
  SetMaterialDirty();
}

void Graphic::TellCanvas() {
  if (Canvas* c = GetCanvas()) c->BatchRoot()->MarkDirty();
}

void Graphic::OnEnable() {
  // Canvases above may have changed while the graphic was disabled.
  canvasKnown_ = false;
  TellCanvas();
  SetAllDirty();
}

void Graphic::LeaveDrawOrder() {
  if (Canvas* c = drawnBy_.TryGet()) c->Forget(this);
  drawnBy_ = nullptr;
  depth_ = -1;
}

void Graphic::OnDisable() {
  LeaveDrawOrder();
  // Calls the hook directly, as SetLayoutDirty does nothing for an inactive graphic.
  MarkLayoutDirty(GetUIRect());
  // The pass holds plain pointers, so a graphic has to leave the queue before it can go away.
  if (queued_) CanvasPass::UnqueueGraphic(this);
  queued_ = false;
  // Must come before the cache is cleared, so that the canvas that was drawing the graphic is the
  // one told.
  TellCanvas();
  canvasKnown_ = false;
}

void Graphic::OnDestroy() {
  LeaveDrawOrder();
  if (queued_) CanvasPass::UnqueueGraphic(this);
  queued_ = false;
}

void Graphic::OnParentChanged() {
  // Clip and cull state came from the former ancestors; a clipper above the new parent sets it
  // again.
  SetClipRect(Rect(), false);
  SetCulled(false);
  // The first call reaches the cached canvas of the old place, the second, after the reset, the
  // canvas of the new one. Both have to batch again.
  TellCanvas();
  canvasKnown_ = false;
  TellCanvas();
  SetAllDirty();
}

void Graphic::OnCanvasHierarchyChanged() {
  canvasKnown_ = false;
  TellCanvas();
  SetMaterialDirty();
}

void Graphic::OnRectDimensionsChange() {
  SetLayoutDirty();
  SetVerticesDirty();
}

Rect Graphic::GetPixelAdjustedRect() {
  UIRect* rt = GetUIRect();
  if (!rt) return Rect();
  Rect r = rt->GetRect();
  Canvas* c = GetCanvas();
  if (!c || !c->pixelPerfect || c->EffectiveMode() == RenderMode::WorldSpace) return r;
  float s = c->RootCanvas()->ScaleFactor();
  // Rounds in screen pixels and converts back: at scale 2, 10.3 becomes 20.6, then 21, then 10.5.
  auto snap = [s](float v) { return std::round(v * s) / s; };
  return Rect::MinMax(snap(r.x), snap(r.y), snap(r.XMax()), snap(r.YMax()));
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  Rect r = GetPixelAdjustedRect();
  Color32 c = VertexColor(color_);
  // Corners lower left, upper left, upper right, lower right.
  vh.AddVert(Vector3(r.x, r.y, 0), c, Vector2(0, 0));
  vh.AddVert(Vector3(r.x, r.YMax(), 0), c, Vector2(0, 1));
  vh.AddVert(Vector3(r.XMax(), r.YMax(), 0), c, Vector2(1, 1));
  vh.AddVert(Vector3(r.XMax(), r.y, 0), c, Vector2(1, 0));
  // The two triangles share the diagonal from lower left to upper right and wind the same way.
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

Ref<Material> Graphic::ModifiedMaterial() {
  Ref<Material> m(GetMaterial());
  SceneObject* o = GetSceneObject();
  // Modifiers form a chain in component order, each receiving the material the one before it
  // returned.
  for (size_t i = 0; i < o->Components().size(); ++i)
    if (auto* mod = dynamic_cast<IMaterialModifier*>(o->Components()[i].get()))
      m = mod->GetModifiedMaterial(m);
  return m;
}

void Graphic::Rebuild() {
  // Cleared before any work, as are the dirty flags below, so a change made during the rebuild
  // queues the graphic again for the next pass.
  queued_ = false;
  if (!IsActiveAndEnabled()) return;
  if (vertsDirty_) {
    vertsDirty_ = false;
    OnPopulateMesh(geometry_);
    // Every modifier runs, enabled or not: each decides for itself whether to act.
    SceneObject* o = GetSceneObject();
    for (size_t i = 0; i < o->Components().size(); ++i)
      if (auto* mod = dynamic_cast<IMeshModifier*>(o->Components()[i].get()))
        mod->ModifyMesh(geometry_);
    ++buildVersion_;
  }
  if (materialDirty_) {
    materialDirty_ = false;
    renderMaterial_ = ModifiedMaterial();
    ++buildVersion_;
  }
}

void Graphic::SetClipRect(const Rect& r, bool valid) {
  // While clipping is off the rectangle has no effect, so a different one does not count as a
  // change.
  if (valid == clipValid_ && (!valid || r == clipRect_)) return;
  clipValid_ = valid;
  clipRect_ = r;
  ++buildVersion_;
}

void Graphic::SetCulled(bool culled) {
  if (culled == culled_) return;
  culled_ = culled;
  ++buildVersion_;
}

void Graphic::Clip(Canvas* canvas, const Rect& rect, bool valid) {
  SetClipRect(rect, valid);
  if (!valid || !canvas) return SetCulled(false);
  // The graphic's box in the canvas's space, against the cut.
  const VertexHelper& vh = geometry_;
  // With no vertices there is no box to test, and the graphic counts as not culled.
  if (vh.CurrentVertCount() == 0) return SetCulled(false);
  // Goes from the graphic's space to the world and on into the canvas's space, in which the cut is
  // given.
  glm::mat4 m = canvas->GetTransform()->WorldToLocal() * GetTransform()->LocalToWorld();
  // The box starts inside out, so the first vertex sets both corners.
  Vector2 lo(1e30f), hi(-1e30f);
  for (const UIVertex& v : vh.Vertices()) {
    Vector2 p(m * glm::vec4(v.position, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Culled only when wholly outside. Against a cut from 0 to 100, a box starting at x 100 still
  // touches and is kept, while one starting at 101 is culled.
  SetCulled(hi.x < rect.x || lo.x > rect.XMax() || hi.y < rect.y || lo.y > rect.YMax());
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) {
  if (!IsActiveAndEnabled()) return false;
  UIRect* rt = GetUIRect();
  if (!rt || !UIRectUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera))
    return false;
  SceneObject* o = GetSceneObject();
  if (!CanvasGroup::BlocksRaycasts(o)) return false;
  // Filters are asked from the graphic's own object up to the top of the tree, and a single
  // refusal ends the hit. Disabled components have no say.
  for (; o; o = o->GetParent())
    for (size_t i = 0; i < o->Components().size(); ++i) {
      Component* c = o->Components()[i].get();
      if (!c->IsActiveAndEnabled()) continue;
      if (auto* f = dynamic_cast<ICanvasRaycastFilter*>(c))
        if (!f->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    }
  return true;
}

Ref<Material> MaskableGraphic::ModifiedMaterial() {
  Ref<Material> m = Graphic::ModifiedMaterial();
  // Gives back the copy held from the last rebuild before taking another, so the graphic holds at
  // most one.
  StencilMaterial::Remove(maskMaterial_);
  maskMaterial_ = nullptr;
  // The graphic a mask draws with writes the stencil; the others below it test it.
  auto* own = GetComponent<Mask>();
  const bool masking = own && own->MaskEnabled();
  stencilDepth_ = maskable ? Mask::StencilDepth(GetTransform()) : 0;
  // Unmasked graphics and the mask's own graphic use the plain material. So do depths above 8,
  // since depth 8 already fills eight bits with 255.
  if (stencilDepth_ <= 0 || masking || stencilDepth_ > 8) return m;
  // One bit for each mask above: depth 3 gives (1 << 3) - 1 = 7. The Equal test passes only where
  // all three bits are set, and Keep leaves the stencil unchanged for later graphics.
  const int bits = (1 << stencilDepth_) - 1;
  maskMaterial_ = StencilMaterial::Add(
      m.get(), {bits, StencilOp::Keep, CompareFunction::Equal, bits, 0, false});
  return maskMaterial_;
}

void MaskableGraphic::OnDisable() {
  Graphic::OnDisable();
  StencilMaterial::Remove(maskMaterial_);
  maskMaterial_ = nullptr;
  // The stencil copy is gone, so the next rebuild has to derive the material afresh.
  SetMaterialDirty();
}

void MaskableGraphic::OnDestroy() {
  Graphic::OnDestroy();
  StencilMaterial::Remove(maskMaterial_);
  maskMaterial_ = nullptr;
}

}  // namespace KestoEngine
