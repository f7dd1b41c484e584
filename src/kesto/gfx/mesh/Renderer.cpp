/*
 * Keeps the enabled renderers in one list and answers what culling and drawing ask of each: a
 * mesh, a matrix, a material per sub-mesh and a world box. A box set by hand wins over a computed
 * one, and the computed one comes from the mesh's own box moved by the matrix, or from the line's
 * points. A mesh renderer looks its mesh up in the object's filter, while lines and sprites write
 * their own mesh inside MeshFor. A line is rebuilt for each camera that asks; a sprite is rebuilt
 * only when the values it was built from differ. MeshFor therefore has to run before a line's or
 * sprite's mesh is drawn.
 */
#include "kesto/gfx/mesh/Renderer.h"

#include <glm/geometric.hpp>

#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/shaders/TintedQuadShader.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Renderer)
KESTO_DEFINE_TYPE(MeshFilter)
KESTO_DEFINE_TYPE(MeshRenderer)
KESTO_DEFINE_TYPE(LineRenderer)
KESTO_DEFINE_TYPE(Sprite)
KESTO_DEFINE_TYPE(SpriteRenderer)

namespace {
// Made on first call, so it exists whatever the order in which static objects elsewhere are set
// up. The pointers own nothing: OnEnable adds them and OnDisable takes them out.
std::vector<Renderer*>& Enabled() {
  static std::vector<Renderer*> renderers;
  return renderers;
}

}  // namespace

// ---- Renderer -----------------------------------------------------------------------------------

void Renderer::Describe(Fields<Renderer>& fields) {
  fields
      .Add("sharedMaterials", &Renderer::sharedMaterials,
           "one material a sub-mesh; the last serves sub-meshes past the end")
      .Add("shadowCastingMode", &Renderer::shadowCastingMode,
           "Off casts no shadow; TwoSided casts from both faces")
      .Add("receiveShadows", &Renderer::receiveShadows,
           "false: drawn without the shadows that fall on it (it still casts its own)")
      .Add("renderingLayerMask", &Renderer::renderingLayerMask,
           "rendering layers it belongs to, one bit a layer")
      .Add("sortingLayerID", &Renderer::sortingLayerID,
           "sorting layer; lower layers draw first where draws sort by layer")
      .Add("sortingOrder", &Renderer::sortingOrder,
           "order within the sorting layer; higher draws later")
      .Add("rendererPriority", &Renderer::rendererPriority,
           "lower priorities draw first, after layer and order")
      .Add("lightmapIndex", &Renderer::lightmapIndex,
           "which baked lightmap it uses; -1: not lightmapped")
      .Add("lightmapScaleOffset", &Renderer::lightmapScaleOffset,
           "its rectangle in the lightmap: scale x, y and offset x, y");
}

Material* Renderer::GetSharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get();
}

// The index is held to the last slot: with two materials, sub-mesh 5 gets slot 1. A dead material
// or one without a shader gives null and does not fall back to another slot.
Material* Renderer::MaterialFor(int subMesh) const {
  if (sharedMaterials.empty()) return nullptr;
  size_t i = std::min(static_cast<size_t>(subMesh), sharedMaterials.size() - 1);
  Material* m = sharedMaterials[i].get();
  return Alive(m) && m->GetShader() ? m : nullptr;
}

// Dropping the copies makes the next GetMaterials clone the new list.
void Renderer::SetSharedMaterials(std::vector<Ref<Material>> materials) {
  sharedMaterials = std::move(materials);
  instances_.clear();
}

// Leaves exactly one slot, so by MaterialFor's rule this material serves every sub-mesh.
void Renderer::SetSharedMaterial(Ref<Material> m) {
  sharedMaterials.assign(1, std::move(m));
  instances_.clear();
}

// Clones the shared list and then puts the clones in its place, so that draws, which read
// sharedMaterials through MaterialFor, show edits made to the copies. The reference stays good
// only until the copies are next replaced or cleared.
const std::vector<Ref<Material>>& Renderer::GetMaterials() {
  // New copies whenever the shared list is no longer the copies made last (it was replaced).
  if (instances_.empty() || sharedMaterials != instances_) {
    instances_.clear();
    for (const Ref<Material>& m : sharedMaterials) {
      // An empty slot stays an empty slot, which keeps later materials matched to their
      // sub-meshes.
      Ref<Material> copy = m ? Material::Clone(*m) : nullptr;
      if (copy) copy->SetName(m->GetName() + " (Instance)");
      instances_.push_back(copy);
    }
    // Makes the two lists equal, which is how the next call knows that the copies are still in use
    // and makes no more.
    sharedMaterials = instances_;
  }
  return instances_;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }

glm::mat4 Renderer::LocalToWorld() { return GetTransform()->LocalToWorld(); }

Bounds Renderer::WorldBounds() { return boundsSet_ ? setBounds_ : ComputeWorldBounds(); }

Bounds Renderer::BoundsOf(const Mesh& mesh, const glm::mat4& localToWorld) {
  return boundsSet_ ? setBounds_ : ComputeBoundsOf(mesh, localToWorld);
}

// Three ways, cheapest first: the box set by hand, then for kinds whose box may depend on more
// than transform and mesh a fresh computation each time, and otherwise the kept box, redone when
// one of its four keys differs. The mesh's own box is a key because it can change while the mesh
// pointer and the transform stay the same.
Bounds Renderer::CullingBounds(const Mesh& mesh) {
  if (boundsSet_) return setBounds_;
  if (!boxFollowsTransform_) return ComputeBoundsOf(mesh, LocalToWorld());
  Transform* t = GetTransform();
  // Every change of the world matrix moves the version, so an equal version is a matrix that
  // was settled when the box was worked out and has not changed since.
  if (&mesh != kept_.mesh || t != kept_.transform || t->Version() != kept_.version ||
      !(mesh.GetBounds() == kept_.local)) {
    // The matrix is fetched before the version is stored, so the version kept with the box belongs
    // to the matrix the box was made from.
    const glm::mat4& m = t->LocalToWorld();
    kept_ = {&mesh, t, t->Version(), mesh.GetBounds(), ComputeBoundsOf(mesh, m)};
  }
  return kept_.world;
}

void Renderer::SetWorldBounds(const Bounds& bounds) {
  CheckAlive();
  setBounds_ = bounds;
  boundsSet_ = true;
}

// Asks for the mesh with no camera, so an override of MeshFor has to accept null. Without a mesh
// the result is a point at the renderer's position.
Bounds Renderer::ComputeWorldBounds() {
  Mesh* mesh = MeshFor(nullptr);
  if (!mesh) return Bounds(GetTransform()->Position(), Vector3(0));
  return ComputeBoundsOf(*mesh, LocalToWorld());
}

Bounds Renderer::ComputeBoundsOf(const Mesh& mesh, const glm::mat4& localToWorld) {
  return mesh.GetBounds().Transformed(Matrix4(localToWorld));
}

const std::vector<Renderer*>& Renderer::All() { return Enabled(); }

// The slot remembers the index in the list, which lets OnDisable remove the renderer without a
// search.
void Renderer::OnEnable() {
  slot_ = static_cast<int32_t>(Enabled().size());
  Enabled().push_back(this);
}

// The list's order is not kept: disabling A in A, B, C leaves C, B, with C's slot now 0. The first
// check makes a call on a renderer that is not in the list do nothing.
void Renderer::OnDisable() {
  auto& list = Enabled();
  if (slot_ < 0 || static_cast<size_t>(slot_) >= list.size() || list[slot_] != this) return;
  // Swap with the last: the list stays flat.
  list[slot_] = list.back();
  // The moved renderer must learn its new index, or its own OnDisable would not find it. When this
  // renderer is itself the last, the line changes nothing, and the reset of slot_ has to come
  // after it.
  list[slot_]->slot_ = slot_;
  list.pop_back();
  slot_ = -1;
  visible_ = false;
}

// ---- MeshFilter and MeshRenderer ----------------------------------------------------------------

void MeshFilter::Describe(Fields<MeshFilter>& fields) {
  fields.Add("mesh", &MeshFilter::mesh, "the mesh the object's mesh renderer draws");
}

// The filter is remembered through a handle and looked up again only when the handle gives
// nothing, so a filter added later is still found. The mesh is read from the filter on each call,
// so a swapped mesh shows at once.
Mesh* MeshRenderer::MeshFor(const Camera*) {
  MeshFilter* f = filter_.TryGet();
  if (!f) {
    f = OwnerOrNull() ? GetComponent<MeshFilter>() : nullptr;
    filter_ = f;
  }
  Mesh* m = f ? f->mesh.get() : nullptr;
  return Alive(m) ? m : nullptr;
}

// ---- LineRenderer -------------------------------------------------------------------------------

LineRenderer::LineRenderer() : mesh_(MakeRef<Mesh>()) { mesh_->SetName("Line"); }

void LineRenderer::Describe(Fields<LineRenderer>& fields) {
  fields.Add("positions", &LineRenderer::positions, "the line's points, in order")
      .Add("startWidth", &LineRenderer::startWidth, "width at the first point, in world units")
      .Add("endWidth", &LineRenderer::endWidth, "width at the last point, in world units")
      .Add("startColor", &LineRenderer::startColor, "colour at the first point")
      .Add("endColor", &LineRenderer::endColor, "colour at the last point")
      .Add("useWorldSpace", &LineRenderer::useWorldSpace,
           "positions are world points; false: in the object's space")
      .Add("loop", &LineRenderer::loop, "joins the last point back to the first");
}

// World points need no matrix, so the object's movement leaves such a line where it is.
glm::mat4 LineRenderer::LocalToWorld() {
  return useWorldSpace ? glm::mat4(1) : GetTransform()->LocalToWorld();
}

// Works from the points and not from the mesh, since the mesh holds the strip of whichever camera
// asked last.
Bounds LineRenderer::ComputeWorldBounds() {
  if (positions.empty()) return Bounds(GetTransform()->Position(), Vector3(0));
  glm::mat4 m = LocalToWorld();
  // Starts as a point at the first position, so the box grows around the line's points alone.
  Bounds b(Vector3(m * glm::vec4(positions[0], 1)), Vector3(0));
  for (const Vector3& p : positions) b.Encapsulate(Vector3(m * glm::vec4(p, 1)));
  // Room for the strip's width on every side: widths 0.1 and 0.4 add 0.2 to each extent.
  float w = std::max(startWidth, endWidth) * 0.5f;
  b.extents += Vector3(w);
  return b;
}

// Builds two vertices a point, pushed apart at right angles to both the line and the view, and two
// triangles between neighbouring points. All cameras share the one mesh, so the strip suits the
// last camera asked and must be drawn before the next one asks.
Mesh* LineRenderer::MeshFor(const Camera* camera) {
  size_t n = positions.size();
  if (n < 2) return nullptr;
  if (!camera) return mesh_.get();  // bounds only; WorldBounds does not read the mesh
  glm::mat4 toWorld = LocalToWorld();
  // The strip is built in the space of the positions, because the draw applies LocalToWorld to it;
  // the camera is brought into that space to match.
  glm::mat4 toLocal = glm::inverse(toWorld);
  Vector3 eye = Vector3(toLocal * glm::vec4(camera->GetTransform()->Position(), 1));
  std::vector<Vector3> pts(positions);
  if (loop) pts.push_back(positions[0]);
  size_t count = pts.size();
  mesh_->Clear();
  std::vector<uint32_t> idx;
  for (size_t i = 0; i < count; ++i) {
    // Runs from 0 to 1 by point number, not by length: three points get 0, 0.5 and 1, and a loop's
    // closing point makes it four. At least two points are certain here, so the divisor is not
    // zero.
    float t = static_cast<float>(i) / static_cast<float>(count - 1);
    // The last point has no next one and takes the direction of the segment that ends at it.
    Vector3 dir = i + 1 < count ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
    Vector3 side = glm::cross(dir, eye - pts[i]);
    float len = glm::length(side);
    // The cross product is zero when two points coincide or the line runs straight at the camera;
    // a fixed direction then avoids dividing by zero.
    side = len > 0 ? side / len : Vector3(0, 1, 0);
    float half = (startWidth + (endWidth - startWidth) * t) * 0.5f;
    Color c = Color::Lerp(startColor, endColor, t);
    mesh_->vertices.push_back(pts[i] - side * half);
    mesh_->vertices.push_back(pts[i] + side * half);
    mesh_->colors.push_back(c.To32());
    mesh_->colors.push_back(c.To32());
    mesh_->uv.push_back({t, 0});
    mesh_->uv.push_back({t, 1});
    if (i + 1 < count) {
      auto a = static_cast<uint32_t>(i * 2);
      // Point i owns vertices 2i and 2i + 1, so for i = 1 the triangles are 2, 3, 5 and 2, 5, 4.
      for (uint32_t k : {a, a + 1, a + 3, a, a + 3, a + 2}) idx.push_back(k);
    }
  }
  mesh_->SetTriangles(idx);
  return mesh_.get();
}

// ---- Sprite and SpriteRenderer ------------------------------------------------------------------

Ref<Sprite> Sprite::Create(Ref<Texture2D> texture, const ViewRect& rect, Vector2 pivot,
                           float pixelsPerUnit) {
  if (!texture) throw ArgumentNullException("a sprite needs a texture");
  // GetSize divides by this value.
  if (pixelsPerUnit <= 0) throw ArgumentOutOfRangeException("pixelsPerUnit must be positive");
  Ref<Sprite> s = MakeRef<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit;
  return s;
}

SpriteRenderer::SpriteRenderer() : mesh_(MakeRef<Mesh>()) { mesh_->SetName("Sprite"); }

void SpriteRenderer::Describe(Fields<SpriteRenderer>& fields) {
  fields.Add("sprite", &SpriteRenderer::sprite, "the sprite drawn")
      .Add("color", &SpriteRenderer::color, "tint multiplied into the sprite")
      .Add("flipX", &SpriteRenderer::flipX, "mirrors the sprite left to right")
      .Add("flipY", &SpriteRenderer::flipY, "mirrors the sprite top to bottom");
}

Material* SpriteRenderer::DefaultMaterial() {
  // Built once, on first use, and shared by every sprite renderer without materials. The static
  // reference inside keeps it alive, so callers may hold the plain pointer.
  static Material* m = [] {
    static Ref<Material> keep = MakeRef<Material>(
        Shader::Parse(TintedQuadShaderSource(
                          "Sprites/Default", "Sprite",
                          "void main() { fragColor = texture(_MainTex, uv) * tint * _Color; }"),
                      "<sprite shader>"));
    return keep.get();
  }();
  return m;
}

// Only an empty list gets the built-in material; a list whose chosen slot is unusable still gives
// null.
Material* SpriteRenderer::MaterialFor(int subMesh) const {
  return sharedMaterials.empty() ? DefaultMaterial() : Renderer::MaterialFor(subMesh);
}

// A rect of 200 by 100 pixels at 100 pixels per unit gives 2 by 1 world units.
Vector2 SpriteRenderer::GetSize() const {
  if (size_) return *size_;
  if (!Alive(sprite.get())) return Vector2(0.0f);
  return Vector2(sprite->rect.width, sprite->rect.height) / sprite->pixelsPerUnit;
}

void SpriteRenderer::SetSize(Vector2 size) { size_ = size; }

// Needs a live sprite with a texture, which MeshFor checks before calling.
void SpriteRenderer::Rebuild() {
  Sprite& s = *sprite;
  const Vector2 size = GetSize();
  float w = size.x, h = size.y;
  // Puts the pivot at the object's origin: a 2 by 1 quad with pivot 0.5, 0.5 starts at -1, -0.5.
  float x0 = -s.pivot.x * w, y0 = -s.pivot.y * h;
  float tw = static_cast<float>(s.texture->Width()), th = static_cast<float>(s.texture->Height());
  // Pixels become fractions of the texture: a rect from x 64, 64 wide, in a 256 wide texture spans
  // 0.25 to 0.5.
  float u0 = s.rect.x / tw, v0 = s.rect.y / th;
  float u1 = (s.rect.x + s.rect.width) / tw, v1 = (s.rect.y + s.rect.height) / th;
  // Flipping swaps texture coordinates only, so the quad keeps its place and its winding.
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);
  mesh_->Clear();
  mesh_->vertices = {{x0, y0, 0}, {x0 + w, y0, 0}, {x0 + w, y0 + h, 0}, {x0, y0 + h, 0}};
  mesh_->uv = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  mesh_->colors.assign(4, color.To32());
  mesh_->SetTriangles({0, 3, 2, 0, 2, 1});
  // The picture goes through the draw's values, so the shared material stays as it is.
  MaterialPropertyBlock block;
  // SetPropertyBlock replaces the whole block, so the values already set on this renderer are
  // copied first and survive.
  if (const MaterialPropertyBlock* own = PropertyBlock()) block = *own;
  block.SetTexture(PropertyIds::Get("_MainTex"), s.texture);
  SetPropertyBlock(block);
  // What MeshFor compares on the next call; a value that shapes the quad but is not recorded here
  // would not trigger a rebuild.
  builtFor_ = sprite.get();
  builtSize_ = size;
  builtColor_ = color;
  builtFlipX_ = flipX;
  builtFlipY_ = flipY;
}

Mesh* SpriteRenderer::MeshFor(const Camera*) {
  if (!Alive(sprite.get()) || !sprite->texture) return nullptr;
  // The size is compared through GetSize, so SetSize, a new rect size or new pixels per unit all
  // count as a change.
  if (builtFor_ != sprite.get() || builtFlipX_ != flipX || builtFlipY_ != flipY ||
      !(builtColor_ == color) || !(builtSize_ == GetSize()))
    Rebuild();
  return mesh_.get();
}

}  // namespace KestoEngine
