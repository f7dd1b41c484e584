/*
 * Keeps footprints as quads in one mesh, in a ring with a fixed number of slots. Each new print
 * fills the next slot, overwriting the oldest once the ring is full, and then the whole arrays go
 * to the mesh again. Nothing here removes an expired print: its end time and fade length travel
 * with its vertices in uv2.
 */
#include "world/scene/FootprintMesh.h"

#include "kesto/base/Time.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/scene/SceneObject.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(Footprint)
KESTO_DEFINE_TYPE(FootprintMesh)

void Footprint::Describe(Fields<Footprint>& f) {
  f.Add("material", &Footprint::material, "the footprint's material")
      .Add("uv1", &Footprint::uv1, "texture coordinate of the first corner")
      .Add("uv2", &Footprint::uv2, "texture coordinate of the second corner")
      .Add("uv3", &Footprint::uv3, "texture coordinate of the third corner")
      .Add("uv4", &Footprint::uv4, "texture coordinate of the fourth corner")
      .Add("size", &Footprint::size, "width and length of a print, world units")
      .Add("duration", &Footprint::duration, "seconds a print lasts")
      .Add("fadeout", &Footprint::fadeout, "seconds a print takes to fade at its end")
      .Add("groundOffset", &Footprint::groundOffset, "units above the ground a print is drawn");
}

void FootprintMesh::Initialize(int maxCount, Ref<Material> material) {
  // At least one slot, because footprintIndex wraps modulo this count.
  maxFootprints = std::max(1, maxCount);
  SceneObject* o = GetSceneObject();
  auto* renderer = o->GetComponent<MeshRenderer>();
  if (!renderer) renderer = o->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(std::move(material));
  const size_t n = static_cast<size_t>(maxFootprints) * 4;
  vertices.assign(n, Vector3(0));
  normals.assign(n, Vector3(0, 1, 0));
  uvs.assign(n, Vector2(0));
  times.assign(n, Vector2(0));
  // Zero indices give triangles without area, so slots not yet used draw nothing.
  triangles.assign(static_cast<size_t>(maxFootprints) * 6, 0);
  auto* filter = o->GetComponent<MeshFilter>();
  if (!filter) filter = o->AddComponent<MeshFilter>();
  if (!filter->mesh) filter->mesh = MakeRef<Mesh>();
  mesh = filter->mesh;
  mesh->SetName("Footprints Mesh");
  footprintIndex = 0;
}

void FootprintMesh::AddFootprint(const Vector3& pos, const Vector3& fwd, const Vector3& rht,
                                 const Footprint& f) {
  // The first print sets up the mesh with its own material; later prints do not change it.
  if (!mesh) Initialize(maxFootprints, f.material);
  const float w = f.size.x / 2, l = f.size.y / 2;
  const Vector3 o = Vector3(0, 1, 0) * f.groundOffset;
  // Slot 2 owns vertices 8 to 11 and indices 12 to 17.
  const size_t v = static_cast<size_t>(footprintIndex) * 4;
  vertices[v] = pos + fwd * l - rht * w + o;
  vertices[v + 1] = pos + fwd * l + rht * w + o;
  vertices[v + 2] = pos - fwd * l - rht * w + o;
  vertices[v + 3] = pos - fwd * l + rht * w + o;
  uvs[v] = f.uv1;
  uvs[v + 1] = f.uv2;
  uvs[v + 2] = f.uv3;
  uvs[v + 3] = f.uv4;
  // At level time 100, a duration of 10 and a fadeout of 2 give (110, 2). All four corners get the
  // same pair, so it stays constant across the quad.
  const Vector2 expiry(static_cast<float>(Time::TimeSinceLevelLoad()) + f.duration, f.fadeout);
  for (size_t i = 0; i < 4; ++i) {
    normals[v + i] = Vector3(0, 1, 0);
    times[v + i] = expiry;
  }
  const auto b = static_cast<uint32_t>(v);
  const size_t t = static_cast<size_t>(footprintIndex) * 6;
  // The triangles share the diagonal b + 1 to b + 2 and wind the same way, so both face the same
  // side.
  const uint32_t tri[6] = {b, b + 1, b + 2, b + 2, b + 1, b + 3};
  std::copy(tri, tri + 6, triangles.begin() + static_cast<ptrdiff_t>(t));
  // With 3 slots the fourth print replaces the first, even if that one has time left.
  footprintIndex = (footprintIndex + 1) % maxFootprints;
  mesh->vertices = vertices;
  mesh->normals = normals;
  mesh->uv = uvs;
  mesh->uv2 = times;
  mesh->SetTriangles(triangles);
  mesh->UploadMeshData();
  mesh->RecalculateBounds();
}

}  // namespace Corvath
