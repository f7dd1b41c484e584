/*
 * Holds mesh data in CPU vectors, mirrors it lazily into a vertex array with one vertex and one
 * index buffer, and draws it by sub-mesh. Changes through the setters mark the mesh dirty; the
 * vertex streams can also be edited directly, and UploadMeshData is then needed to mark them.
 * Draw, DrawRuns and CullPieces each call Upload first, which checks the streams, sends them and
 * splits large triangle sub-meshes into boxed pieces. CullPieces turns the pieces that may be
 * visible into index runs for DrawRuns. The primitive builders append to the same streams.
 */
#include "kesto/gfx/mesh/Mesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <numbers>
#include <string>

#include "kesto/base/Exceptions.h"
#include "kesto/gfx/device/GpuObjects.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/mesh/InstanceBuffer.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Mesh)

namespace {
GLenum GlTopology(MeshTopology t) {
  switch (t) {
    case MeshTopology::Lines:
      return GL_LINES;
    case MeshTopology::LineStrip:
      return GL_LINE_STRIP;
    case MeshTopology::Points:
      return GL_POINTS;
    case MeshTopology::Triangles:
      break;
  }
  return GL_TRIANGLES;
}

template <class T>
size_t Bytes(const std::vector<T>& v) {
  return v.size() * sizeof(T);
}

// Appends one face with its own four vertices, so neighbouring faces share no normals and edges
// stay hard. `right` and `up` are half edges: the corner factors of -0.5 and 0.5 are doubled to -1
// and 1, so corner 0 lies at centre - right - up.
void AddQuadFace(Mesh& m, std::vector<uint32_t>& idx, Vector3 centre, Vector3 right, Vector3 up) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  Vector3 normal = glm::normalize(glm::cross(up, right));  // left-handed: towards the viewer
  const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    float sx = uvs[i].x - 0.5f, sy = uvs[i].y - 0.5f;
    m.vertices.push_back(centre + right * (sx * 2.0f) + up * (sy * 2.0f));
    m.normals.push_back(normal);
    m.uv.push_back(uvs[i]);
  }
  // Clockwise seen from the front, the engine's front face.
  for (uint32_t i : {0u, 3u, 2u, 0u, 2u, 1u}) idx.push_back(base + i);
}

// A sphere of radius r, its two halves pulled `stretch` apart along Y (a capsule of height
// 2r + stretch; 0 gives a sphere). Rows run from the bottom pole to the top one; a capsule has
// the equator twice, once for each rim of its straight part.
void AddLathe(Mesh& m, std::vector<uint32_t>& idx, float r, float stretch) {
  const int rings = 12, segments = 24;  // rings even, so the equator is a ring
  auto base = static_cast<uint32_t>(m.vertices.size());
  int rows = 0;
  auto addRow = [&](int ring, float shift, float v) {
    float phi = static_cast<float>(ring) / rings * std::numbers::pi_v<float>;
    // The row's first and last vertices share a position but have u 0 and 1, so the texture does
    // not run backwards across the seam. That makes 25 vertices a row.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / segments;
      float theta = u * 2.0f * std::numbers::pi_v<float>;
      Vector3 n(std::sin(phi) * std::sin(theta), -std::cos(phi), std::sin(phi) * std::cos(theta));
      m.vertices.push_back(n * r + Vector3(0, shift, 0));
      m.normals.push_back(n);
      m.uv.push_back({u, v});
    }
    ++rows;
  };
  const float height = 2 * r + stretch;
  for (int ring = 0; ring <= rings; ++ring) {
    float y = -std::cos(static_cast<float>(ring) / rings * std::numbers::pi_v<float>) * r;
    if (stretch > 0 && ring == rings / 2) {
      // Both rims use the same normals, shifted apart by the stretch. For r 0.5 and stretch 1 the
      // height is 2, and v is 0.25 at the lower rim and 0.75 at the upper one.
      addRow(ring, -0.5f * stretch, (0.5f * height - 0.5f * stretch) / height);
      addRow(ring, 0.5f * stretch, (0.5f * height + 0.5f * stretch) / height);
      continue;
    }
    float shift = stretch > 0 ? (ring < rings / 2 ? -0.5f : 0.5f) * stretch : 0.0f;
    addRow(ring, shift, (y + shift + 0.5f * height) / height);
  }
  for (int row = 0; row + 1 < rows; ++row)
    for (int s = 0; s < segments; ++s) {
      // `a` is a vertex of this row and `b` the one straight above it. Rows are counted rather
      // than rings, so a capsule's two equator rows get joined into its straight wall: 14 rows,
      // against 13 for a sphere.
      uint32_t a = base + static_cast<uint32_t>(row * (segments + 1) + s), b = a + segments + 1;
      for (uint32_t i : {a, a + 1, b, a + 1, b + 1, b}) idx.push_back(i);
    }
}

// A cylinder of radius 0.5 from y -1 to 1, with its two caps.
void AddCylinder(Mesh& m, std::vector<uint32_t>& idx) {
  const int segments = 24;
  auto side = static_cast<uint32_t>(m.vertices.size());
  for (int row = 0; row < 2; ++row)
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / segments;
      float theta = u * 2.0f * std::numbers::pi_v<float>;
      Vector3 n(std::sin(theta), 0, std::cos(theta));
      m.vertices.push_back(n * 0.5f + Vector3(0, row ? 1.0f : -1.0f, 0));
      m.normals.push_back(n);
      m.uv.push_back({u, static_cast<float>(row)});
    }
  for (int s = 0; s < segments; ++s) {
    uint32_t a = side + static_cast<uint32_t>(s), b = a + segments + 1;
    for (uint32_t i : {a, a + 1, b, a + 1, b + 1, b}) idx.push_back(i);
  }
  for (float y : {-1.0f, 1.0f}) {
    // The caps repeat the rim positions because their normals point along Y while the side's point
    // outwards. Each cap adds a centre and 25 rim vertices, so the whole cylinder has 50 + 2 * 26
    // = 102.
    auto centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({0, y, 0});
    m.normals.push_back({0, y, 0});
    m.uv.push_back({0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
      float theta = static_cast<float>(s) / segments * 2.0f * std::numbers::pi_v<float>;
      m.vertices.push_back({0.5f * std::sin(theta), y, 0.5f * std::cos(theta)});
      m.normals.push_back({0, y, 0});
      m.uv.push_back({0.5f + 0.5f * std::sin(theta), 0.5f + 0.5f * std::cos(theta)});
    }
    for (int s = 0; s < segments; ++s) {
      uint32_t a = centre + 1 + static_cast<uint32_t>(s);
      // Clockwise seen from outside: the top cap seen from above, the bottom from below.
      if (y > 0)
        for (uint32_t i : {centre, a, a + 1}) idx.push_back(i);
      else
        for (uint32_t i : {centre, a + 1, a}) idx.push_back(i);
    }
  }
}
}  // namespace

Mesh::~Mesh() { FreeGpu(); }

int Mesh::LiveCount() noexcept { return liveCount_; }

void Mesh::SetSubMeshCount(int count) {
  if (count < 1) throw ArgumentOutOfRangeException("a mesh has at least one sub-mesh");
  // Sub-meshes below the new count keep their indices, and added ones start empty.
  subMeshes_.resize(static_cast<size_t>(count));
  dirty_ = true;
}

// Replaces one sub-mesh's indices. The vertices must be in place first, since each index is
// checked against their present count, and a failed check leaves the mesh unchanged. The bounds
// are worked out again from the vertices, so a box meant to last has to be given through SetBounds
// after this call.
void Mesh::SetIndices(const std::vector<uint32_t>& indices, MeshTopology topology, int subMesh) {
  if (subMesh < 0 || subMesh >= SubMeshCount())
    throw ArgumentOutOfRangeException("sub-mesh " + std::to_string(subMesh) + " of " +
                                      std::to_string(SubMeshCount()));
  for (uint32_t i : indices)
    if (i >= vertices.size())
      throw ArgumentException("index " + std::to_string(i) + " is past the " +
                              std::to_string(vertices.size()) + " vertices of mesh " + GetName());
  SubMesh& s = subMeshes_[static_cast<size_t>(subMesh)];
  s.indices = indices;
  s.topology = topology;
  dirty_ = true;
  RecalculateBounds();
}

const std::vector<uint32_t>& Mesh::GetIndices(int subMesh) const {
  if (subMesh < 0 || subMesh >= SubMeshCount())
    throw ArgumentOutOfRangeException("no sub-mesh " + std::to_string(subMesh));
  return subMeshes_[static_cast<size_t>(subMesh)].indices;
}

MeshTopology Mesh::GetTopology(int subMesh) const {
  if (subMesh < 0 || subMesh >= SubMeshCount())
    throw ArgumentOutOfRangeException("no sub-mesh " + std::to_string(subMesh));
  return subMeshes_[static_cast<size_t>(subMesh)].topology;
}

void Mesh::SetBounds(const Bounds& bounds) {
  bounds_ = bounds;
  boundsSet_ = true;
  // Piece boxes come from the stored vertices and could cull parts that the caller's box is meant
  // to keep. With no pieces, CullPieces reports false and the sub-mesh is drawn whole; MakePieces
  // makes none while boundsSet_ holds.
  for (SubMesh& s : subMeshes_) s.pieces.clear();
}

// Fits the box to all vertices, including ones that no index uses, and gives up a box set by
// SetBounds. An empty mesh gets the default box.
void Mesh::RecalculateBounds() {
  boundsSet_ = false;
  if (vertices.empty()) {
    bounds_ = Bounds();
    return;
  }
  Vector3 lo = vertices[0], hi = vertices[0];
  for (const Vector3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  tangents.clear();
  uv.clear();
  uv2.clear();
  colors.clear();
  boneWeights.clear();
  boneIndices.clear();
  bindposes.clear();
  // One empty sub-mesh stays, keeping the rule that a mesh has at least one.
  subMeshes_.assign(1, SubMesh{});
  bounds_ = Bounds();
  dirty_ = true;
}

// Lets a stream be either empty or exactly as long as the vertices. Indices are checked again
// although SetIndices did so, because the vertex list may have shrunk since; MakePieces relies on
// this when it looks vertices up by index.
void Mesh::CheckStreams() const {
  size_t n = vertices.size();
  auto check = [&](size_t size, const char* stream) {
    if (size != 0 && size != n)
      throw ArgumentException(std::string("mesh ") + GetName() + ": " + stream + " has " +
                              std::to_string(size) + " entries for " + std::to_string(n) +
                              " vertices");
  };
  check(normals.size(), "normals");
  check(tangents.size(), "tangents");
  check(uv.size(), "uv");
  check(uv2.size(), "uv2");
  check(colors.size(), "colors");
  check(boneWeights.size(), "boneWeights");
  check(boneIndices.size(), "boneIndices");
  if (boneWeights.size() != boneIndices.size())
    throw ArgumentException("mesh " + GetName() +
                            ": bone weights and bone indices differ in count");
  for (const SubMesh& s : subMeshes_)
    for (uint32_t i : s.indices)
      if (i >= n)
        throw ArgumentException("mesh " + GetName() + ": an index is past the vertex count");
}

// To be called after editing the streams directly. It checks them and refits the bounds, dropping
// a box from SetBounds; the copy to the GPU waits for the next Upload.
void Mesh::UploadMeshData() {
  CheckStreams();
  RecalculateBounds();
  dirty_ = true;
}

// Frees the objects only if they belong to the current generation; older names are just forgotten.
// The zeros make the next Upload create new ones.
void Mesh::FreeGpu() {
  if (generation_ == Graphics::Generation()) {
    GpuObjects::Free(GpuObjectKind::VertexArray, vao_);
    GpuObjects::Free(GpuObjectKind::Buffer, vbo_);
    GpuObjects::Free(GpuObjectKind::Buffer, ibo_);
  }
  vao_ = vbo_ = ibo_ = 0;
}

void Mesh::Upload() {
  if (vao_ && generation_ == Graphics::Generation() && !dirty_) return;
  // Checked before any GL call, so a mesh that fails keeps its earlier buffers and stays dirty.
  CheckStreams();
  if (!vao_ || generation_ != Graphics::Generation()) {
    // Has to come before generation_ is updated: FreeGpu compares it to tell whether the old names
    // may still be freed.
    FreeGpu();
    generation_ = Graphics::Generation();
    vao_ = GpuObjects::MakeVertexArray();
    vbo_ = GpuObjects::MakeBuffer();
    ibo_ = GpuObjects::MakeBuffer();
  }
  // Bound first because the attribute pointers and the index buffer binding below are recorded in
  // the bound vertex array.
  GpuObjects::BindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The streams lie one after another in a single buffer, not interleaved. With 100 vertices,
  // normals start at byte 1200 and, without tangents, uv at byte 2400.
  size_t total = Bytes(vertices) + Bytes(normals) + Bytes(tangents) + Bytes(uv) + Bytes(uv2) +
                 Bytes(colors) + Bytes(boneWeights) + Bytes(boneIndices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total), nullptr, GL_STATIC_DRAW);
  size_t offset = 0;
  auto stream = [&](const auto& data, GLuint location, GLint size, GLenum type, bool norm,
                    const float* fallback) {
    if (data.empty()) {
      glDisableVertexAttribArray(location);
      // A missing stream is read as one constant for every vertex. That value is context state and
      // not part of the vertex array, so a location needs the same fallback in every mesh.
      glVertexAttrib4fv(location, fallback);
      return;
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                    static_cast<GLsizeiptr>(Bytes(data)), data.data());
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, type, norm ? GL_TRUE : GL_FALSE, 0,
                          reinterpret_cast<const void*>(offset));
    offset += Bytes(data);
  };
  static const float zero[4] = {0, 0, 0, 1}, up[4] = {0, 1, 0, 0}, tangent[4] = {1, 0, 0, 1},
                     white[4] = {1, 1, 1, 1};
  stream(vertices, kAttribPosition, 3, GL_FLOAT, false, zero);
  stream(normals, kAttribNormal, 3, GL_FLOAT, false, up);
  stream(tangents, kAttribTangent, 4, GL_FLOAT, false, tangent);
  stream(uv, kAttribUV0, 2, GL_FLOAT, false, zero);
  stream(uv2, kAttribUV1, 2, GL_FLOAT, false, zero);
  stream(colors, kAttribColor, 4, GL_UNSIGNED_BYTE, true, white);
  static const float unweighted[4] = {0, 0, 0, 0};
  stream(boneWeights, kAttribBoneWeights, 4, GL_FLOAT, false, unweighted);
  stream(boneIndices, kAttribBoneIndices, 4, GL_FLOAT, false, unweighted);
  std::vector<uint32_t> all;
  for (SubMesh& s : subMeshes_) {
    // All sub-meshes share one index buffer. After a first sub-mesh of 36 indices, the second has
    // firstIndex 36, which is byte 144 when drawn.
    s.firstIndex = static_cast<uint32_t>(all.size());
    all.insert(all.end(), s.indices.begin(), s.indices.end());
    MakePieces(s);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(Bytes(all)), all.data(),
               GL_STATIC_DRAW);
  dirty_ = false;
}

// Cuts a large triangle sub-mesh into runs of whole triangles, each with its box and its lowest
// and highest vertex. Skinned meshes get none, as bones move vertices out of boxes made from the
// stored positions. The last piece may be shorter, and run.first counts from the sub-mesh's start,
// not the shared buffer's.
void Mesh::MakePieces(SubMesh& s) const {
  s.pieces.clear();
  const size_t per = size_t{kPieceTriangles} * 3;
  if (s.topology != MeshTopology::Triangles || HasSkin() || boundsSet_ ||
      s.indices.size() < size_t{kPiecedTriangles} * 3)
    return;
  for (size_t first = 0; first < s.indices.size(); first += per) {
    const size_t end = std::min(s.indices.size(), first + per);
    Piece p;
    p.run.first = static_cast<uint32_t>(first);
    p.run.count = static_cast<uint32_t>(end - first);
    p.run.lowest = p.run.highest = s.indices[first];
    p.min = p.max = vertices[s.indices[first]];
    for (size_t i = first; i < end; ++i) {
      const uint32_t v = s.indices[i];
      p.run.lowest = std::min(p.run.lowest, v);
      p.run.highest = std::max(p.run.highest, v);
      p.min = glm::min(p.min, vertices[v]);
      p.max = glm::max(p.max, vertices[v]);
    }
    s.pieces.push_back(p);
  }
}

const Mesh::SubMesh& Mesh::CheckedSubMesh(int subMesh) const {
  CheckAlive();
  if (subMesh < 0 || subMesh >= SubMeshCount())
    throw ArgumentOutOfRangeException("mesh " + GetName() + " has no sub-mesh " +
                                      std::to_string(subMesh));
  return subMeshes_[static_cast<size_t>(subMesh)];
}

namespace {
// Whether a box lies wholly on the far side of one face of the clip volume: then nothing in it
// can reach the screen, whatever the rest of the draw does.
bool OutsideClip(const glm::mat4& toClip, const Vector3& lo, const Vector3& hi) {
  glm::vec4 c[8];
  for (int i = 0; i < 8; ++i)
    c[i] = toClip * glm::vec4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1);
  // Each test is linear in x, y, z and w, so if all eight corners pass it, the whole box does.
  // Nothing is divided by w, so corners behind the camera need no special case. A box whose
  // corners lie past different faces is kept, even if it misses the screen.
  for (int axis = 0; axis < 3; ++axis) {
    bool below = true, above = true;
    for (const glm::vec4& p : c) {
      below = below && p[axis] < -p.w;
      above = above && p[axis] > p.w;
    }
    if (below || above) return true;
  }
  return false;
}
}  // namespace

// Returns false when there are no pieces and the caller should draw the whole sub-mesh. True with
// empty `runs` means that nothing of it can be seen.
bool Mesh::CullPieces(int subMesh, const glm::mat4& objectToClip, std::vector<IndexRun>& runs) {
  CheckedSubMesh(subMesh);
  // Pieces are only rebuilt in Upload, so after a change of indices they would be out of date
  // without this call.
  Upload();
  const SubMesh& s = subMeshes_[static_cast<size_t>(subMesh)];
  runs.clear();
  if (s.pieces.empty()) return false;
  for (const Piece& p : s.pieces) {
    if (OutsideClip(objectToClip, p.min, p.max)) continue;
    // Pieces that follow each other are joined to save draw calls: runs 0 to 299 and 300 to 599
    // become one of 600 indices. A culled piece between them leaves a gap and starts a new run.
    if (!runs.empty() && runs.back().first + runs.back().count == p.run.first) {
      IndexRun& r = runs.back();
      r.count += p.run.count;
      r.lowest = std::min(r.lowest, p.run.lowest);
      r.highest = std::max(r.highest, p.run.highest);
    } else {
      runs.push_back(p.run);
    }
  }
  return true;
}

void Mesh::DrawRuns(int subMesh, std::span<const IndexRun> runs) {
  const SubMesh& s = CheckedSubMesh(subMesh);
  Upload();
  GpuObjects::BindVertexArray(vao_);
  for (const IndexRun& r : runs) {
    // Runs that no longer fit the sub-mesh, such as ones kept from before its indices were
    // replaced, are skipped.
    if (r.count == 0 || size_t{r.first} + r.count > s.indices.size()) continue;
    // The lowest and highest vertex are a promise to GL that the run's indices stay between them,
    // which is why joining runs widens both. The offset adds the sub-mesh's start and is in bytes,
    // 4 an index.
    glDrawRangeElements(GlTopology(s.topology), r.lowest, r.highest, static_cast<GLsizei>(r.count),
                        GL_UNSIGNED_INT,
                        reinterpret_cast<const void*>((size_t{s.firstIndex} + r.first) * 4));
  }
}

void Mesh::Draw(int subMesh, int instances, InstanceBuffer* perInstance) {
  const SubMesh& s = CheckedSubMesh(subMesh);
  Upload();
  GpuObjects::BindVertexArray(vao_);
  if (s.indices.empty() || instances < 1) return;
  // Attach writes to the bound vertex array, so this mesh's own has to be bound already.
  if (perInstance) perInstance->Attach();
  glDrawElementsInstanced(GlTopology(s.topology), static_cast<GLsizei>(s.indices.size()),
                          GL_UNSIGNED_INT, reinterpret_cast<const void*>(size_t{s.firstIndex} * 4),
                          instances);
  // The vertex array outlives the draw; without this, a later draw of the mesh without instance
  // data would still read this buffer.
  if (perInstance) InstanceBuffer::Detach();
}

Ref<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
  Ref<Mesh> m = MakeRef<Mesh>();
  std::vector<uint32_t> idx;
  // Half edges, as AddQuadFace expects: the quad is 1 by 1, and the plane, with them scaled by 10,
  // is 10 by 10.
  const Vector3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
  switch (type) {
    case PrimitiveType::Quad:
      m->SetName("Quad");
      AddQuadFace(*m, idx, Vector3(0), x, y);
      break;
    case PrimitiveType::Plane:
      m->SetName("Plane");
      AddQuadFace(*m, idx, Vector3(0), x * 10.0f, z * 10.0f);
      break;
    case PrimitiveType::Cube:
      m->SetName("Cube");
      // In each call cross(up, right) has to point out of the cube; swapping the two vectors would
      // turn the face inside out.
      AddQuadFace(*m, idx, -z, x, y);   // front, facing -Z
      AddQuadFace(*m, idx, z, -x, y);   // back
      AddQuadFace(*m, idx, x, z, y);    // right
      AddQuadFace(*m, idx, -x, -z, y);  // left
      AddQuadFace(*m, idx, y, x, z);    // top
      AddQuadFace(*m, idx, -y, x, -z);  // bottom
      break;
    case PrimitiveType::Sphere:
      m->SetName("Sphere");
      AddLathe(*m, idx, 0.5f, 0.0f);
      break;
    case PrimitiveType::Capsule:
      m->SetName("Capsule");
      // Two half-spheres of radius 0.5 around a straight part of 1 give a height of 2, the same as
      // the cylinder's.
      AddLathe(*m, idx, 0.5f, 1.0f);
      break;
    case PrimitiveType::Cylinder:
      m->SetName("Cylinder");
      AddCylinder(*m, idx);
      break;
  }
  // Comes last, once the vertices that the indices refer to exist.
  m->SetTriangles(idx);
  return m;
}

}  // namespace KestoEngine
