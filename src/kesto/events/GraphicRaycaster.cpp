/*
 * Finds the graphics under a pointer for the event system. Enabled raycasters keep themselves in
 * one shared list, which the event system walks. A graphic raycaster collects matching graphics
 * from its canvas's subtree and turns each into a RaycastResult with the values needed for
 * sorting. Results are added in tree order; putting the front one first is left to the caller.
 */
#include "kesto/events/GraphicRaycaster.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/graphics/Graphic.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(BaseRaycaster)
KESTO_DEFINE_TYPE(GraphicRaycaster)

namespace {
std::vector<BaseRaycaster*>& Enabled() {
  static std::vector<BaseRaycaster*> list;
  return list;
}
}  // namespace

// Returns the live list, so it changes as raycasters are enabled or disabled.
const std::vector<BaseRaycaster*>& BaseRaycaster::All() { return Enabled(); }

void BaseRaycaster::OnEnable() { Enabled().push_back(this); }
void BaseRaycaster::OnDisable() {
  auto& l = Enabled();
  // Relies on OnEnable having added this raycaster, as the search result isn't checked.
  l.erase(std::find(l.begin(), l.end(), this));
}

std::string BaseRaycaster::ToString() const {
  if (!OwnerOrNull()) return Component::ToString();
  return "Name: " + GetSceneObject()->GetName() +
         "\neventCamera: " + (const_cast<BaseRaycaster*>(this)->EventCamera() ? "set" : "none");
}

void GraphicRaycaster::Describe(Fields<GraphicRaycaster>& fields) {
  fields.Add("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics,
             "graphics facing away from the camera take no pointer hits");
}

// Null stands for an overlay canvas, or for no canvas at all.
Camera* GraphicRaycaster::EventCamera() {
  Canvas* c = GetComponent<Canvas>();
  return c ? c->EventCamera() : nullptr;
}

// Walks depth first, adding an object's own graphics before those of its children. A graphic that
// fails a test is left out, but its children are still searched.
void GraphicRaycaster::Gather(SceneObject* o, Vector2 point, Camera* camera,
                              std::vector<Graphic*>& out) {
  // An inactive object ends the search of its whole subtree.
  if (!o->IsActiveInHierarchy()) return;
  for (const Ref<Component>& c : o->Components())
    if (auto* g = As<Graphic>(c.get());
        g && g->raycastTarget && g->Depth() >= 0 && !g->IsCulled() && g->Raycast(point, camera))
      out.push_back(g);
  for (const Ref<SceneObject>& child : o->Children()) {
    // A nested canvas answers for its own subtree, through its own raycaster or not at all.
    if (auto* nested = child->GetComponent<Canvas>(); nested && nested->IsActiveAndEnabled())
      continue;
    Gather(child.get(), point, camera, out);
  }
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->IsActiveAndEnabled()) return;
  Camera* cam = EventCamera();
  hits_.clear();
  Gather(GetSceneObject(), data.position, cam, hits_);
  for (Graphic* g : hits_) {
    Transform* t = g->GetTransform();
    Vector3 forward = t->Forward();
    // Without a camera the view direction is taken as +z.
    Vector3 camForward = cam ? cam->GetTransform()->Forward() : Vector3(0, 0, 1);
    // A graphic turned by 180 degrees has forward (0, 0, -1), which gives -1 against +z and is
    // skipped; one seen exactly edge-on gives 0 and is skipped too.
    if (ignoreReversedGraphics && glm::dot(camForward, forward) <= 0) continue;
    Canvas* gc = g->GetCanvas();
    // Sorting values come from the batch root of the graphic's canvas, or from this canvas when
    // the graphic has none.
    Canvas* root = gc ? gc->BatchRoot() : canvas;
    RaycastResult r;
    r.gameObject = g->GetSceneObject();
    r.module = this;
    r.depth = g->Depth();
    r.sortingLayer = root->SortingLayerID();
    r.sortingOrder = root->SortingOrder();
    r.overlay = cam == nullptr;
    r.cameraDepth = cam ? cam->depth : 0;
    // Measured along the camera's forward axis, not in a straight line: from z -10 looking along
    // +z, a graphic at x 3, z 5 is at distance 15.
    r.distance = cam ? glm::dot(t->Position() - cam->GetTransform()->Position(), camForward) : 0;
    r.screenPosition = data.position;
    r.worldPosition = t->Position();
    out.push_back(r);
  }
}

}  // namespace KestoEngine
