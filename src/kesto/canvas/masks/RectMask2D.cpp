/*
 * Cuts everything clippable below a mask to one axis-aligned rectangle. While enabled, the mask is
 * registered with CanvasPass; PerformClipping finds the batching canvas, works out the rectangle
 * in its space and hands it down through Walk. Disabling unregisters the mask and walks the same
 * subtree to lift the cut. Hit testing is separate and works in the mask's own local space.
 */
#include "kesto/canvas/masks/RectMask2D.h"

#include <algorithm>
#include <array>

#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/graphics/Graphic.h"
#include "kesto/scene/SceneObject.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(RectMask2D)

void RectMask2D::Describe(Fields<RectMask2D>& fields) {
  fields.Add("padding", &RectMask2D::padding, "inner margins in pixels: left, bottom, right, top");
}

Rect RectMask2D::ClipRectIn(Canvas* canvas) {
  UIRect* rt = GetUIRect();
  if (!rt) return Rect();
  Rect own = rt->GetRect();
  own = Rect::MinMax(own.x + padding.x, own.y + padding.y, own.XMax() - padding.z,
                     own.YMax() - padding.w);
  std::array<Vector3, 4> c{Vector3(own.x, own.y, 0), Vector3(own.x, own.YMax(), 0),
                           Vector3(own.XMax(), own.YMax(), 0), Vector3(own.XMax(), own.y, 0)};
  glm::mat4 toCanvas = canvas->GetTransform()->WorldToLocal() * rt->LocalToWorld();
  // The bounds start inside out, so the first corner replaces both. The result is the box around
  // the turned corners: a 100 by 100 mask rotated by 45 degrees clips to about 141 by 141.
  Vector2 lo(1e30f), hi(-1e30f);
  for (Vector3& p : c) {
    Vector2 q(toCanvas * glm::vec4(p, 1.0f));
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  Rect r = Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
  for (SceneObject* o = GetSceneObject()->GetParent(); o; o = o->GetParent())
    if (auto* m = o->GetComponent<RectMask2D>(); m && m->IsActiveAndEnabled()) {
      Rect p = m->ClipRectIn(canvas);
      r = Rect::MinMax(std::max(r.x, p.x), std::max(r.y, p.y), std::min(r.XMax(), p.XMax()),
                       std::min(r.YMax(), p.YMax()));
      break;  // that one has cut by its own parents already
    }
  return r;
}

// `top` is true only for the mask's own object, which keeps the walk from stopping at the very
// mask that started it.
void RectMask2D::Walk(SceneObject* o, Canvas* canvas, const Rect& rect, bool valid, bool top) {
  if (!top)
    if (auto* inner = o->GetComponent<RectMask2D>(); inner && inner->IsActiveAndEnabled())
      return;  // the inner mask cuts its own subtree
  // A nested canvas that sorts on its own batches its graphics in its own space.
  if (!top && canvas)
    if (auto* nested = o->GetComponent<Canvas>(); nested && nested != canvas &&
                                                  nested->IsActiveAndEnabled() &&
                                                  nested->BatchRoot() == nested) {
      // The rectangle is worked out anew, since numbers in the outer canvas's space mean nothing
      // in the nested one.
      const Rect inNested = valid ? ClipRectIn(nested) : rect;
      for (size_t i = 0; i < o->Components().size(); ++i) {
        Component* c = o->Components()[i].get();
        if (auto* g = As<MaskableGraphic>(c); g && !g->maskable) continue;
        if (auto* clip = dynamic_cast<IClippable*>(c)) clip->Clip(nested, inNested, valid);
      }
      for (size_t i = 0; i < o->Children().size(); ++i)
        Walk(o->Children()[i].get(), nested, inNested, valid, false);
      return;
    }
  for (size_t i = 0; i < o->Components().size(); ++i) {
    Component* c = o->Components()[i].get();
    // Only this graphic is passed over; its children are still walked.
    if (auto* g = As<MaskableGraphic>(c); g && !g->maskable) continue;
    if (auto* clip = dynamic_cast<IClippable*>(c)) clip->Clip(canvas, rect, valid);
  }
  for (size_t i = 0; i < o->Children().size(); ++i)
    Walk(o->Children()[i].get(), canvas, rect, valid, false);
}

void RectMask2D::PerformClipping() {
  Canvas* c = nullptr;
  for (SceneObject* o = GetSceneObject(); o && !c; o = o->GetParent())
    if (auto* k = o->GetComponent<Canvas>(); k && k->IsActiveAndEnabled()) c = k;
  if (!c) return;
  // Graphics are batched in the root's space, so the rectangle must be given in that space too.
  Canvas* root = c->BatchRoot();
  Walk(GetSceneObject(), root, ClipRectIn(root), true, true);
}

// Tests this mask's padded rectangle alone, edges included, and follows its rotation exactly.
// Without a rectangle every point passes; a point that cannot be brought into the rectangle's
// plane fails.
bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) {
  UIRect* rt = GetUIRect();
  if (!rt) return true;
  Vector2 local;
  if (!UIRectUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, eventCamera, local))
    return false;
  Rect r = rt->GetRect();
  return local.x >= r.x + padding.x && local.x <= r.XMax() - padding.z &&
         local.y >= r.y + padding.y && local.y <= r.YMax() - padding.w;
}

void RectMask2D::OnEnable() { CanvasPass::AddClipper(this); }

void RectMask2D::OnDisable() {
  CanvasPass::RemoveClipper(this);
  // With a null canvas the walk passes straight through nested canvases, so a Clip implementation
  // must accept a null canvas when `valid` is false.
  Walk(GetSceneObject(), nullptr, Rect(), false, true);
}

}  // namespace KestoEngine
