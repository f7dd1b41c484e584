/*
 * Turns the graphics under a canvas into one shared mesh whose sub-meshes are the batches, and
 * draws them directly onto the screen or through a renderer in the cameras' passes. NeedsBatching
 * compares remembered versions with the current ones and answers None, Patch or Full. PatchBatches
 * relies on the items, keys and index lists that the last BuildBatches left behind, so it may run
 * only right after an answer of Patch. Vertices are stored in canvas space with tint and group
 * alpha already multiplied in, so a change to either has to reach the mesh through a patch or a
 * build. Enabled canvases share one list, through which a change in the hierarchy marks them all
 * dirty.
 */
#include "kesto/canvas/Canvas.h"

#include "kesto/canvas/masks/Mask.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>

#include "kesto/canvas/CanvasScaler.h"
#include "kesto/canvas/CanvasUpdate.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/graphics/Graphic.h"
#include "kesto/canvas/graphics/UIMaterials.h"
#include "kesto/gfx/device/GpuDraw.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/scene/SceneObject.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Canvas)
KESTO_DEFINE_TYPE(CanvasBatches)
KESTO_DEFINE_TYPE(CanvasGroup)

namespace {
// Holds plain pointers and owns nothing: OnEnable adds a canvas and OnDisable takes it out. The
// list is made on first use, so it does not depend on the order in which static objects are set
// up.
std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> list;
  return list;
}

// Every canvas at and under an object hears that the tree of canvases changed.
void TellHierarchy(SceneObject* o) {
  // Both loops go by index and ask for the size again each round, so a callback that adds a
  // component or a child does not leave them with a broken iterator.
  for (size_t i = 0; i < o->Components().size(); ++i)
    if (auto* b = As<UIBehaviour>(o->Components()[i].get()))
      if (b->IsActiveAndEnabled()) b->OnCanvasHierarchyChanged();
  for (size_t i = 0; i < o->Children().size(); ++i) TellHierarchy(o->Children()[i].get());
}
}  // namespace

void Canvas::Describe(Fields<Canvas>& fields) {
  fields
      .Add("renderMode", &Canvas::renderMode, "ScreenSpaceOverlay, ScreenSpaceCamera or WorldSpace")
      .Add("worldCamera", &Canvas::worldCamera,
           "the camera of camera mode, and of screen points in world mode")
      .Add("planeDistance", &Canvas::planeDistance,
           "world units in front of the camera, in camera mode")
      .Add("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit,
           "sprite pixels that make one canvas unit")
      .Add("pixelPerfect", &Canvas::pixelPerfect,
           "snaps graphics to whole screen pixels, outside world mode")
      .Add("overrideSorting", &Canvas::overrideSorting_,
           "a nested canvas sorts by its own order and layer")
      .Add("sortingOrder", &Canvas::sortingOrder_, "draw order among canvases; higher draws on top")
      .Add("sortingLayerID", &Canvas::sortingLayerID_,
           "sorting layer; canvases sort by layer, then by order")
      .Add("scaleFactor", &Canvas::scaleFactor_,
           "screen pixels per canvas pixel, for a root canvas");
}

// This is the live list, not a copy. Enabling or disabling a canvas while walking it changes it,
// and removal moves the last entry into the gap, so its order means nothing.
const std::vector<Canvas*>& Canvas::All() { return Enabled(); }

void Canvas::ForceUpdateCanvases() { CanvasPass::Run(); }

// Disabled canvases above do not count, so a nested canvas becomes a root when the ones over it
// are switched off. A canvas without an owner also counts as a root.
bool Canvas::IsRootCanvas() const {
  SceneObject* o = OwnerOrNull();
  for (SceneObject* p = o ? o->GetParent() : nullptr; p; p = p->GetParent())
    if (auto* c = p->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return false;
  return true;
}

// Keeps overwriting the result on the way up, so the topmost enabled canvas wins, not the nearest.
// With none above, the canvas is its own root.
Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  for (SceneObject* p = GetSceneObject()->GetParent(); p; p = p->GetParent())
    if (auto* c = p->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) root = c;
  return root;
}

// Stops at the nearest enabled canvas above that overrides sorting or is a root. With root A,
// overriding B inside it and plain C inside B, C's graphics are batched by B, although its
// RootCanvas is A.
Canvas* Canvas::BatchRoot() {
  if (overrideSorting_) return this;
  for (SceneObject* p = GetSceneObject()->GetParent(); p; p = p->GetParent())
    if (auto* c = p->GetComponent<Canvas>(); c && c->IsActiveAndEnabled())
      if (c->overrideSorting_ || c->IsRootCanvas()) return c;
  return this;
}

// The const_cast is needed because RootCanvas is not const; only a field is read through it. A
// nested overriding canvas answers with its own value, never its root's.
int Canvas::SortingOrder() const {
  if (overrideSorting_ || IsRootCanvas()) return sortingOrder_;
  return const_cast<Canvas*>(this)->RootCanvas()->sortingOrder_;
}
int Canvas::SortingLayerID() const {
  if (overrideSorting_ || IsRootCanvas()) return sortingLayerID_;
  return const_cast<Canvas*>(this)->RootCanvas()->sortingLayerID_;
}

// Goes through HierarchyChanged because the renderer holds a copy of the order, which BuildBatches
// refreshes. Writing the field alone would leave that copy old.
void Canvas::SetSortingOrder(int order) {
  sortingOrder_ = order;
  HierarchyChanged();
}
void Canvas::SetOverrideSorting(bool on) {
  if (overrideSorting_ == on) return;
  overrideSorting_ = on;
  HierarchyChanged();
}
// Zero and negative factors become 1, since PlaceOnScreen divides the screen size by this value.
// The comparison comes after that correction, so setting 0 on a canvas already at 1 does nothing.
void Canvas::SetScaleFactor(float f) {
  if (f <= 0) f = 1.0f;
  if (f == scaleFactor_) return;
  scaleFactor_ = f;
  dirty_ = true;
  // Text is laid out in whole pixels of the scaled font: what was measured at the old scale
  // no longer fits the new one.
  std::vector<Component*> graphics;
  GetSceneObject()->GetComponentsInChildren(TypeOf<Graphic>(), true, graphics);
  for (Component* g : graphics) static_cast<Graphic*>(g)->OnCanvasScaleChanged();
}

// The root's mode decides, so renderMode on a nested canvas has no effect here.
RenderMode Canvas::EffectiveMode() {
  Canvas* root = RootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera)
    return RenderMode::ScreenSpaceOverlay;
  return root->renderMode;
}

// A world canvas without a camera of its own falls back to the main camera. Only the root's
// worldCamera is asked.
Camera* Canvas::EventCamera() {
  if (EffectiveMode() == RenderMode::ScreenSpaceOverlay) return nullptr;
  Canvas* root = RootCanvas();
  if (Camera* c = root->worldCamera.TryGet()) return c;
  return Camera::Main();
}

// Marks every enabled canvas, not just this one: when a canvas moves or changes its override, its
// graphics leave one batch root and join another, and both must build again.
void Canvas::HierarchyChanged() {
  if (!IsActiveAndEnabled()) return;
  for (Canvas* c : Enabled()) c->dirty_ = true;
  TellHierarchy(GetSceneObject());
}

void Canvas::OnEnable() {
  // The slot is the canvas's index in the enabled list, which lets OnDisable remove it without a
  // search. It must be taken before the push.
  slot_ = static_cast<int32_t>(Enabled().size());
  Enabled().push_back(this);
  CanvasPass::Install();
  // The mesh is made once and kept while the canvas is disabled, so enabling again reuses it.
  if (!mesh_) {
    mesh_ = MakeRef<Mesh>();
    mesh_->SetName("Canvas batches");
  }
  dirty_ = true;
  HierarchyChanged();
}

void Canvas::OnDisable() {
  auto& list = Enabled();
  // Removes by moving the last canvas into this slot and correcting that canvas's own slot. If
  // this canvas is the last, it is moved onto itself, which is why slot_ becomes -1 only
  // afterwards.
  list[static_cast<size_t>(slot_)] = list.back();
  list[static_cast<size_t>(slot_)]->slot_ = slot_;
  list.pop_back();
  slot_ = -1;
  ReleaseBatches();
  if (CanvasBatches* r = renderer_.TryGet()) r->SetEnabled(false);
  // Marks and tells directly instead of through HierarchyChanged, which returns early for a canvas
  // that is not active and enabled.
  for (Canvas* c : Enabled()) c->dirty_ = true;
  TellHierarchy(GetSceneObject());
}

void Canvas::OnDestroy() { ReleaseBatches(); }
void Canvas::OnParentChanged() { HierarchyChanged(); }

// Gives back each material taken with Acquire, once per batch. Clearing the list makes a second
// call harmless, as when OnDestroy follows OnDisable. The remembered graphics go too, so no
// pointer to them is kept while nothing is drawn.
void Canvas::ReleaseBatches() {
  for (Batch& b : batches_) UIMaterials::Release(b.material);
  batches_.clear();
  drawn_.clear();
  drawnPop_.clear();
  drawnState_.clear();
}

// ---- placement ------------------------------------------------------------------------------

void Canvas::PlaceOnScreen() {
  if (CanvasScaler* s = GetComponent<CanvasScaler>(); s && s->IsActiveAndEnabled()) s->Handle();
  RenderMode mode = EffectiveMode();
  if (mode == RenderMode::WorldSpace) return;
  auto* rt = As<UIRect>(GetTransform());
  if (!rt) return;
  Camera* cam = mode == RenderMode::ScreenSpaceCamera ? worldCamera.TryGet() : nullptr;
  Vector2 pixels;
  if (cam) {
    pixels = Vector2(cam->PixelWidth(), cam->PixelHeight());
  } else if (Graphics::IsOpen()) {
    pixels = Vector2(Graphics::Device().Width(), Graphics::Device().Height());
  } else {
    pixels = Vector2(0.0f);
  }
  // Read after the scaler has run, so a factor set there counts at once. A 1920x1080 screen at
  // factor 2 gives a canvas of 960x540 units, and the scale of 2 set below brings it back to
  // 1920x1080 pixels.
  const float s = scaleFactor_;
  Vector2 size = pixels / s;
  if (rt->AnchorMin() != Vector2(0) || rt->AnchorMax() != Vector2(0)) {
    rt->SetAnchorMin(Vector2(0));
    rt->SetAnchorMax(Vector2(0));
  }
  rt->SetSizeDelta(size);
  Vector3 pos, scale;
  Rotation rot;
  if (cam) {
    Transform* ct = cam->GetTransform();
    // World height visible at the plane distance. An orthographic size of 5 gives 10 units; a 60
    // degree field of view at distance 100 gives 2 * 100 * tan(30°), about 115.5. Divided by the
    // pixel height, this is the world size of one pixel.
    float height = cam->orthographic
                       ? 2.0f * cam->orthographicSize
                       : 2.0f * planeDistance * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    float unit = pixels.y > 0 ? height / pixels.y : 1.0f;
    rot = ct->WorldRotation();
    // The position set is that of the pivot, so it is shifted from the view's centre by the
    // pivot's distance from the middle. A pivot of (0.5, 0.5) needs no shift.
    Vector2 pivotOffset = (rt->Pivot() - Vector2(0.5f)) * pixels * unit;
    pos = ct->Position() + ct->Forward() * planeDistance + ct->Right() * pivotOffset.x +
          ct->Up() * pivotOffset.y;
    scale = Vector3(unit * s);
  } else {
    // In overlay mode one world unit is one pixel with the origin in a corner, matching the
    // projection in DrawOverlay. A centred pivot on 1920x1080 lands at (960, 540).
    pos = Vector3(rt->Pivot() * pixels, 0.0f);
    scale = Vector3(s);
  }
  // Position, rotation and scale are written only when they differ, because NeedsBatching answers
  // a new transform version with a full build.
  if (rt->Position() != pos) rt->SetPosition(pos);
  if (rt->WorldRotation().q != rot.q) rt->SetRotation(rot);
  if (rt->LossyScale() != scale) {
    Transform* parent = rt->GetParent();
    Vector3 ps = parent ? parent->LossyScale() : Vector3(1);
    // The wanted scale is a world scale, so the parent's is divided out: 1 under a parent of scale
    // 2 becomes a local 0.5. The lower bound keeps a parent scaled to zero from causing a division
    // by zero.
    rt->SetLocalScale(scale / glm::max(ps, Vector3(1e-6f)));
  }
}

// ---- batching -------------------------------------------------------------------------------

Canvas::Rebatch Canvas::NeedsBatching() {
  // Must come before anything else is read: after Forget, items may hold a null graphic, and the
  // dirty flag keeps them from being used. A moved canvas needs a full build because each vertex
  // was stored relative to it.
  if (dirty_ || GetTransform()->Version() != ownVersion_) return Rebatch::Full;
  Rebatch r = Rebatch::None;
  for (const Drawn& d : drawnState_) {
    Graphic* g = d.graphic;
    if (g->GetTransform()->Version() != d.transformVersion) return Rebatch::Full;
    if (g->BuildVersion() == d.buildVersion) continue;
    // Only a graphic that keeps its key and fits its room can be rewritten in place; anything
    // else may move it between batches.
    if (d.item < 0 || g->IsCulled()) return Rebatch::Full;
    const Item& it = items_[static_cast<size_t>(d.item)];
    const VertexHelper& vh = g->Geometry();
    const auto vertices = static_cast<uint32_t>(vh.Vertices().size());
    const auto indices = static_cast<uint32_t>(vh.Indices().size());
    // A graphic that no longer draws anything has to leave its batch, which only a full build
    // does.
    if (indices == 0) return Rebatch::Full;
    if (vertices > it.vertexCapacity || indices > it.indexCapacity) {
      // Outgrown: the next build keeps half as much again for it.
      g->vertexRoom_ = vertices + vertices / 2;
      g->indexRoom_ = indices + indices / 2;
      return Rebatch::Full;
    }
    if (!(KeyOf(g) == keys_[static_cast<size_t>(it.key)])) return Rebatch::Full;
    // A box that changes may come to overlap graphics it did not, or stop overlapping ones it
    // did: fine while every overlap still draws in the order the layers give.
    Vector2 lo(1e30f), hi(-1e30f);
    for (const UIVertex& v : vh.Vertices()) {
      const Vector2 p(it.toCanvas * glm::vec4(v.position, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    const bool inside = lo.x >= it.lo.x && lo.y >= it.lo.y && hi.x <= it.hi.x && hi.y <= it.hi.y;
    if (!inside && !KeepsOrder(static_cast<size_t>(d.item), lo, hi)) return Rebatch::Full;
    // The loop goes on, since a later graphic may still demand a full build. Patch is returned
    // only when every changed graphic passed all the tests.
    r = Rebatch::Patch;
  }
  return r;
}

bool Canvas::KeepsOrder(size_t i, Vector2 lo, Vector2 hi) const {
  const Item& it = items_[i];
  for (size_t j = 0; j < items_.size(); ++j) {
    if (j == i) continue;
    const Item& o = items_[j];
    // Touching edges count as apart, as when the layers were made.
    if (o.hi.x <= lo.x || o.lo.x >= hi.x || o.hi.y <= lo.y || o.lo.y >= hi.y) continue;
    // With the same key an equal layer is enough, because tree order is kept inside a batch. With
    // different keys the layers must differ: an earlier graphic of another key in layer 1 needs
    // this one in layer 2 or higher.
    const int apart = o.key == it.key ? 0 : 1;
    // An earlier graphic must lie below it, a later one above it.
    if (j < i ? o.layer + apart > it.layer : o.layer < it.layer + apart) return false;
  }
  return true;
}

// `instead` replaces only the material, so a mask's pop keeps the texture and clipping of its
// graphic. The clip rectangle is left empty when there is no clipping.
Canvas::Key Canvas::KeyOf(Graphic* g, Material* instead) {
  Key key{instead ? instead : g->MaterialForRendering(), g->MainTexture(), g->HasClipRect(),
          g->HasClipRect() ? g->ClipRect() : Rect()};
  if (!key.material) key.material = UIMaterials::DefaultMaterial();
  return key;
}

void Canvas::WriteVertices(Graphic* g, const glm::mat4& m, size_t at, Vector2& lo, Vector2& hi) {
  Mesh& mesh = *mesh_;
  // Worked out once per graphic, since AlphaOf climbs the whole parent chain. A group alpha of 0.5
  // and a tint alpha of 0.8 give 0.4, so a vertex alpha of 255 is stored as 102.
  const float alpha = CanvasGroup::AlphaOf(g->GetSceneObject()) * g->Tint().a;
  const Color& tint = g->Tint();
  const bool tinted = tint.r != 1.0f || tint.g != 1.0f || tint.b != 1.0f;
  lo = Vector2(1e30f);
  hi = Vector2(-1e30f);
  // Decided once before the loop, because each push changes the size it is compared with. The four
  // vertex arrays grow and are rewritten together, so one index fits them all.
  const bool append = at == mesh.vertices.size();
  for (const UIVertex& v : g->Geometry().Vertices()) {
    Vector3 p(m * glm::vec4(v.position, 1.0f));
    lo = glm::min(lo, Vector2(p));
    hi = glm::max(hi, Vector2(p));
    Color32 c = v.color;
    if (tinted) {
      c.r = static_cast<uint8_t>(std::lround(c.r * std::clamp(tint.r, 0.0f, 1.0f)));
      c.g = static_cast<uint8_t>(std::lround(c.g * std::clamp(tint.g, 0.0f, 1.0f)));
      c.b = static_cast<uint8_t>(std::lround(c.b * std::clamp(tint.b, 0.0f, 1.0f)));
    }
    if (alpha < 1.0f) c.a = static_cast<uint8_t>(std::lround(c.a * std::max(alpha, 0.0f)));
    if (append) {
      mesh.vertices.push_back(p);
      mesh.colors.push_back(c);
      mesh.uv.push_back(Vector2(v.uv0));
      mesh.uv2.push_back(Vector2(v.uv1));
    } else {
      mesh.vertices[at] = p;
      mesh.colors[at] = c;
      mesh.uv[at] = Vector2(v.uv0);
      mesh.uv2[at] = Vector2(v.uv1);
      ++at;
    }
  }
}

// Must be called before a graphic goes away, as the next build still writes to the graphics in
// drawn_. Entries there become null instead of being erased, which keeps drawn_ and drawnPop_ in
// step.
void Canvas::Forget(Graphic* g) {
  std::replace(drawn_.begin(), drawn_.end(), g, static_cast<Graphic*>(nullptr));
  std::erase_if(drawnState_, [g](const Drawn& d) { return d.graphic == g; });
  for (Item& it : items_)
    if (it.graphic == g) it.graphic = nullptr;
  dirty_ = true;
}

// Geometry indices count from the graphic's own first vertex and are shifted to its place in the
// mesh: 0, 1, 2 with firstVertex 8 become 8, 9, 10. A build appends to the list; a patch
// overwrites the same stretch, so later graphics keep their places.
void Canvas::WriteIndices(const Item& it) {
  std::vector<uint32_t>& list = indexLists_[static_cast<size_t>(it.subMesh)];
  const std::vector<uint32_t>& own = it.graphic->Geometry().Indices();
  uint32_t at = it.firstIndex;
  const bool append = at == list.size();
  for (uint32_t v : own) {
    if (append)
      list.push_back(it.firstVertex + v);
    else
      list[at++] = it.firstVertex + v;
  }
  // The rest of the room: triangles of one point, which cover nothing.
  for (size_t k = own.size(); k < it.indexCapacity; ++k) {
    if (append)
      list.push_back(it.firstVertex);
    else
      list[at++] = it.firstVertex;
  }
}

void Canvas::PatchBatches() {
  ++batchPatches_;
  for (Drawn& d : drawnState_) {
    Graphic* g = d.graphic;
    // The same test as in NeedsBatching, so exactly the graphics checked there are rewritten. That
    // check also guarantees that d.item is not -1 here.
    if (g->BuildVersion() == d.buildVersion) continue;
    d.buildVersion = g->BuildVersion();
    Item& it = items_[static_cast<size_t>(d.item)];
    WriteVertices(g, it.toCanvas, it.firstVertex, it.lo, it.hi);  // inside its room
    WriteIndices(it);
    changedLists_[static_cast<size_t>(it.subMesh)] = 1;
  }
  // Each touched sub-mesh is handed over once, however many of its graphics changed, and its flag
  // is cleared for the next patch.
  for (size_t i = 0; i < changedLists_.size(); ++i) {
    if (!changedLists_[i]) continue;
    changedLists_[i] = 0;
    mesh_->SetIndices(indexLists_[i], MeshTopology::Triangles, static_cast<int>(i));
  }
  mesh_->UploadMeshData();
}

// `top` is true only for the batch root itself, which would otherwise be skipped when it overrides
// sorting. Nested canvases without override are walked like any other object, so their graphics
// join this root's batches.
void Canvas::Collect(SceneObject* o, bool top) {
  if (!o->IsActiveInHierarchy()) return;
  if (!top) {
    if (auto* c = o->GetComponent<Canvas>(); c && c->IsActiveAndEnabled() && c->overrideSorting_)
      return;  // batched on its own
  }
  Graphic* masking = nullptr;
  for (const Ref<Component>& comp : o->Components())
    if (auto* g = As<Graphic>(comp.get()); g && g->IsActiveAndEnabled()) {
      g->depth_ = static_cast<int>(drawn_.size());
      g->drawnBy_ = this;
      drawn_.push_back(g);
      drawnPop_.push_back(false);
      // With several graphics on one object the last enabled one is remembered, and it is drawn a
      // second time for the mask's pop.
      masking = g;
    }
  for (const Ref<SceneObject>& child : o->Children()) Collect(child.get(), false);
  // After its children a mask takes its stencil bit back off.
  if (auto* m = o->GetComponent<Mask>(); m && masking && m->MaskEnabled() && m->PopDraw()) {
    drawn_.push_back(masking);
    drawnPop_.push_back(true);
  }
}

void Canvas::BuildBatches() {
  ++batchBuilds_;
  dirty_ = false;
  // Graphics that left the tree must not keep an old depth; Collect numbers the remaining ones
  // again.
  for (Graphic* g : drawn_)
    if (g) g->depth_ = -1;
  drawn_.clear();
  drawnPop_.clear();
  Collect(GetSceneObject(), true);
  drawnState_.clear();
  // The old batches are set aside and released only after the new ones have acquired their
  // materials. A material used by both builds therefore keeps a count above zero in the counted
  // cache.
  old_.swap(batches_);
  batches_.clear();

  Mesh& mesh = *mesh_;
  mesh.vertices.clear();
  mesh.colors.clear();
  mesh.uv.clear();
  mesh.uv2.clear();
  mesh.normals.clear();
  mesh.tangents.clear();
  const glm::mat4 toCanvas = GetTransform()->WorldToLocal();
  ownVersion_ = GetTransform()->Version();

  // 1. Every drawn graphic's vertices in canvas space, in tree order, with its batch key and box.
  items_.clear();
  keys_.clear();
  for (size_t d = 0; d < drawn_.size(); ++d) {
    Graphic* g = drawn_[d];
    if (!g) continue;
    const bool pop = drawnPop_[d];
    Material* popMaterial = nullptr;
    if (pop) {
      auto* m = g->GetComponent<Mask>();
      popMaterial = m ? m->PopMaterial() : nullptr;
      if (!popMaterial) continue;
    }
    Transform* t = g->GetTransform();
    // A pop is never patched in place: any change to its graphic batches again.
    drawnState_.push_back({g, t->Version(), g->BuildVersion(), -1});
    const VertexHelper& vh = g->Geometry();
    // Checked after the graphic was recorded in drawnState_, so one that is empty or culled now is
    // still watched and brings a full build when it changes.
    if (vh.CurrentIndexCount() == 0 || g->IsCulled()) continue;
    Key key = KeyOf(g, popMaterial);
    int keyIndex = -1;
    // Keys are numbered in order of first use, which the sort below uses as its order inside a
    // layer.
    for (size_t k = 0; k < keys_.size() && keyIndex < 0; ++k)
      if (keys_[k] == key) keyIndex = static_cast<int>(k);
    if (keyIndex < 0) {
      keyIndex = static_cast<int>(keys_.size());
      keys_.push_back(key);
    }
    Item it;
    it.graphic = g;
    it.key = keyIndex;
    it.toCanvas = toCanvas * t->LocalToWorld();
    it.firstVertex = static_cast<uint32_t>(mesh.vertices.size());
    const auto vertices = static_cast<uint32_t>(vh.Vertices().size());
    it.vertexCapacity = pop ? vertices : std::max(vertices, g->vertexRoom_);
    it.indexCapacity = static_cast<uint32_t>(vh.Indices().size());
    if (!pop) it.indexCapacity = std::max(it.indexCapacity, g->indexRoom_);
    WriteVertices(g, it.toCanvas, mesh.vertices.size(), it.lo, it.hi);
    // The room past its own vertices, filled with copies of its last one.
    if (vertices == 0) it.vertexCapacity = 0;  // triangles without vertices: the mesh refuses them
    // Copies of a real vertex leave the mesh bounds as they are, where zeros could stretch them.
    // With 4 vertices and room for 6, two copies are added.
    for (uint32_t k = vertices; k < it.vertexCapacity; ++k) {
      mesh.vertices.push_back(mesh.vertices.back());
      mesh.colors.push_back(mesh.colors.back());
      mesh.uv.push_back(mesh.uv.back());
      mesh.uv2.push_back(mesh.uv2.back());
    }
    if (!pop) drawnState_.back().item = static_cast<int>(items_.size());
    items_.push_back(it);
  }

  // 2. Layers: a graphic lies one layer above the highest earlier one it overlaps that draws
  // with another key, and in the same layer as one of its own key. Inside a layer nothing of
  // another key overlaps, so the layer's graphics may be grouped by key without changing the
  // picture. Boxes are found through a coarse grid of the canvas.
  LayerByOverlap();

  // 3. Layer by layer, key by key (in order of first use), tree order inside.
  order_.resize(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) order_[i] = static_cast<uint32_t>(i);
  // The sort must be stable: graphics with equal layer and key may overlap, and their tree order
  // decides which is on top.
  std::stable_sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
    const Item& x = items_[a];
    const Item& y = items_[b];
    if (x.layer != y.layer) return x.layer < y.layer;
    return x.key < y.key;
  });
  int subMeshes = 0;
  int lastKey = -1;
  for (uint32_t i : order_) {
    const Item& it = items_[i];
    // Only a change of key starts a batch, not a change of layer. The sequence (layer 0, key 0),
    // (layer 0, key 1), (layer 1, key 1) gives two batches, because the last two are neighbours
    // with the same key.
    if (it.key != lastKey) {
      const Key& k = keys_[static_cast<size_t>(it.key)];
      if (static_cast<size_t>(subMeshes) >= indexLists_.size()) indexLists_.emplace_back();
      indexLists_[static_cast<size_t>(subMeshes)].clear();
      batches_.push_back(
          {UIMaterials::Acquire(k.material, k.texture, k.clip, k.clipped), subMeshes++, it.key});
      lastKey = it.key;
    }
    Item& placed = items_[i];
    placed.subMesh = subMeshes - 1;
    placed.firstIndex =
        static_cast<uint32_t>(indexLists_[static_cast<size_t>(subMeshes - 1)].size());
    WriteIndices(placed);
  }
  for (Batch& b : old_) UIMaterials::Release(b.material);
  old_.clear();

  changedLists_.assign(static_cast<size_t>(subMeshes), 0);
  // The mesh keeps at least one sub-mesh. With nothing to draw it gets an empty index list, so
  // triangles of the last build do not stay behind.
  mesh.SetSubMeshCount(std::max(1, subMeshes));
  if (subMeshes == 0) mesh.SetIndices({}, MeshTopology::Triangles, 0);
  for (int i = 0; i < subMeshes; ++i)
    mesh.SetIndices(indexLists_[static_cast<size_t>(i)], MeshTopology::Triangles, i);
  mesh.UploadMeshData();
  mesh.RecalculateBounds();

  // Camera and world canvases draw through a renderer in the cameras' passes.
  bool viaRenderer = EffectiveMode() != RenderMode::ScreenSpaceOverlay && !batches_.empty();
  CanvasBatches* r = renderer_.TryGet();
  // The renderer is added the first time it is needed. Later it is only switched off, for instance
  // when the canvas becomes an overlay or has no batches.
  if (viaRenderer && !r) {
    r = GetSceneObject()->AddComponent<CanvasBatches>();
    r->canvas_ = this;
    renderer_ = r;
  }
  if (r) {
    r->SetEnabled(viaRenderer);
    r->sortingOrder = SortingOrder();
    r->sortingLayerID = SortingLayerID();
  }
}

// Items are visited in tree order and entered in the grid after their own layer is known, so each
// sees only earlier ones. If A and C share a key and B lies over A and under C, the layers are 0,
// 1, 2; if C does not touch B, it gets 0 and joins A's batch.
void Canvas::LayerByOverlap() {
  if (items_.empty()) return;
  Vector2 lo(1e30f), hi(-1e30f);
  for (const Item& it : items_) lo = glm::min(lo, it.lo), hi = glm::max(hi, it.hi);
  constexpr int kCells = 32;  // a side
  // The lower bound avoids dividing by zero when all boxes lie on one line. A content width of 960
  // gives cells 30 wide, so a box from 0 to 45 covers columns 0 and 1.
  const Vector2 cell = glm::max((hi - lo) / float(kCells), Vector2(1e-3f));
  auto cellOf = [&](Vector2 p) {
    glm::ivec2 c((p - lo) / cell);
    // The clamp brings the far edge, which works out to cell 32, back into the last cell, 31.
    return glm::clamp(c, glm::ivec2(0), glm::ivec2(kCells - 1));
  };
  grid_.resize(kCells * kCells);
  for (auto& g : grid_) g.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& it = items_[i];
    glm::ivec2 a = cellOf(it.lo), b = cellOf(it.hi);
    int layer = 0;
    for (int y = a.y; y <= b.y; ++y)
      for (int x = a.x; x <= b.x; ++x)
        for (uint32_t j : grid_[static_cast<size_t>(y * kCells + x)]) {
          const Item& o = items_[j];
          // Touching edges count as apart: neighbours in a row stay in one batch.
          if (o.hi.x <= it.lo.x || o.lo.x >= it.hi.x || o.hi.y <= it.lo.y || o.lo.y >= it.hi.y)
            continue;
          layer = std::max(layer, o.key == it.key ? o.layer : o.layer + 1);
        }
    it.layer = layer;
    for (int y = a.y; y <= b.y; ++y)
      for (int x = a.x; x <= b.x; ++x)
        grid_[static_cast<size_t>(y * kCells + x)].push_back(static_cast<uint32_t>(i));
  }
}

void Canvas::DrawOverlay() {
  GraphicsDevice& dev = Graphics::Device();
  const int w = dev.Width(), h = dev.Height();
  glBindFramebuffer(GL_FRAMEBUFFER, dev.ScreenFramebuffer());
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);  // a camera's pass may leave its own viewport cut
  GpuDraw::SetViewProjection(glm::mat4(1.0f),
                             glm::ortho(0.0f, float(w), 0.0f, float(h), -100000.0f, 100000.0f));
  // Overlays sit over everything: no depth test; the stencil starts empty for their masks.
  RenderStateBlock over;
  over.mask = kStateDepth;
  over.zWrite = false;
  over.zTest = CompareFunction::Always;
  // glClear obeys the stencil write mask, so all bits are opened first; a mask left by earlier
  // drawing could keep old values in the buffer.
  glStencilMask(0xff);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  // The calls above changed GL state directly, so GpuDraw must not rely on what it set before.
  GpuDraw::InvalidateState();
  const glm::mat4& m = GetTransform()->LocalToWorld();
  for (const Batch& b : batches_)
    GpuDraw::Draw(*mesh_, b.subMesh, m, *b.material, 0, nullptr, &over);
}

// ---- the batches' renderer ------------------------------------------------------------------

CanvasBatches::CanvasBatches() {
  // The sub-meshes are in painting order, lower layers first. Drawing them in another order could
  // put a background over its text.
  keepSubMeshOrder_ = true;
  shadowCastingMode = ShadowCastingMode::Off;
  receiveShadows = false;
}

// A camera-mode canvas shows only in its root's camera, while a world canvas shows in every camera
// that asks. A null camera skips that comparison and gets the mesh.
Mesh* CanvasBatches::MeshFor(const Camera* camera) {
  Canvas* c = canvas_.TryGet();
  if (!c || !c->IsActiveAndEnabled() || c->batches_.empty()) return nullptr;
  RenderMode mode = c->EffectiveMode();
  if (mode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (mode == RenderMode::ScreenSpaceCamera && camera &&
      camera != c->RootCanvas()->worldCamera.TryGet())
    return nullptr;
  return c->mesh_.get();
}

// Returns null for a sub-mesh without a batch, such as the empty one kept when nothing is drawn.
Material* CanvasBatches::MaterialFor(int subMesh) const {
  Canvas* c = canvas_.TryGet();
  if (!c) return nullptr;
  for (const Canvas::Batch& b : c->batches_)
    if (b.subMesh == subMesh) return b.material.get();
  return nullptr;
}

Bounds CanvasBatches::ComputeWorldBounds() {
  // The whole canvas at its centre: every batch of it sorts at the same distance.
  Canvas* c = canvas_.TryGet();
  // Without its canvas the renderer reports a box of no size at its own position.
  if (!c) return Bounds(GetTransform()->Position(), Vector3(0));
  return c->mesh_->GetBounds().Transformed(Matrix4(LocalToWorld()));
}

// ---- canvas groups --------------------------------------------------------------------------

void CanvasGroup::Describe(Fields<CanvasGroup>& fields) {
  fields.Add("alpha", &CanvasGroup::alpha_, "multiplies the alpha of every graphic below, 0-1")
      .Add("interactable", &CanvasGroup::interactable,
           "false makes every selectable below non-interactable")
      .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts,
           "false lets pointer hits pass through the graphics below")
      .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups,
           "the groups above no longer act on this one's elements");
}

void CanvasGroup::SetAlpha(float a) {
  a = std::clamp(a, 0.0f, 1.0f);
  // Compared after clamping, so setting 1.5 on a group already at 1 does not cause a build.
  if (a == alpha_) return;
  alpha_ = a;
  Touch();
}

void CanvasGroup::Touch() {
  // The batch root is marked, not the nearest canvas, because its mesh holds the vertex colours
  // the alpha was multiplied into.
  if (Canvas* c = GetSceneObject()->GetComponentInParent<Canvas>()) c->BatchRoot()->MarkDirty();
}
void CanvasGroup::OnEnable() { Touch(); }
void CanvasGroup::OnDisable() { Touch(); }

// Starts at the object itself and multiplies upwards: groups of 0.5 and 0.5 give 0.25. If the
// lower one ignores its parents, its own alpha still counts, the climb ends there and the result
// is 0.5.
float CanvasGroup::AlphaOf(SceneObject* o) {
  float a = 1.0f;
  for (; o; o = o->GetParent())
    for (const Ref<Component>& c : o->Components())
      if (auto* g = As<CanvasGroup>(c.get()); g && g->IsActiveAndEnabled()) {
        a *= g->alpha_;
        if (g->ignoreParentGroups) return a;
      }
  return a;
}

// The nearest group is asked first. One that refuses decides at once, even if it ignores its
// parents; one that allows and ignores them hides any refusal further up.
bool CanvasGroup::BlocksRaycasts(SceneObject* o) {
  for (; o; o = o->GetParent())
    for (const Ref<Component>& c : o->Components())
      if (auto* g = As<CanvasGroup>(c.get()); g && g->IsActiveAndEnabled()) {
        if (!g->blocksRaycasts) return false;
        if (g->ignoreParentGroups) return true;
      }
  return true;
}

// Follows the same climb as BlocksRaycasts, and an object without groups is interactable.
bool CanvasGroup::Interactable(SceneObject* o) {
  for (; o; o = o->GetParent())
    for (const Ref<Component>& c : o->Components())
      if (auto* g = As<CanvasGroup>(c.get()); g && g->IsActiveAndEnabled()) {
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) return true;
      }
  return true;
}

}  // namespace KestoEngine
