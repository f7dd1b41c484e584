// Meshes: vertex streams and index lists (one a sub-mesh) made at run time, from primitives or
// from glTF models, and drawn from GPU buffers that follow their edits.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <span>
#include <vector>

#include "kesto/assets/Asset.h"
#include "kesto/base/color/Color.h"
#include "kesto/base/geometry/Bounds.h"

namespace KestoEngine {

class InstanceBuffer;

enum class MeshTopology : uint8_t { Triangles = 0, Lines = 1, LineStrip = 2, Points = 3 };
// The engine's six shapes, numbered as scripts see them.
enum class PrimitiveType : int32_t {
  Sphere = 0,
  Capsule = 1,
  Cylinder = 2,
  Cube = 3,
  Plane = 4,
  Quad = 5
};

// The attribute locations every shader's vertex stage reads.
enum VertexAttribute : uint32_t {
  kAttribPosition = 0,
  kAttribNormal = 1,
  kAttribTangent = 2,
  kAttribUV0 = 3,
  kAttribUV1 = 4,
  kAttribColor = 5,
  kAttribBoneWeights = 6,
  kAttribBoneIndices = 7,
};

class Mesh : public Asset {
  KESTO_TYPE(Mesh, Asset)

 public:
  Mesh() = default;
  ~Mesh() override;

  // A unit primitive centred on the origin: a quad in the XY plane facing -Z (towards a camera
  // that looks along +Z), a cube, a 10x10 plane in XZ facing up, a sphere of radius 0.5, and a
  // capsule and a cylinder of radius 0.5 and height 2 along Y.
  static Ref<Mesh> CreatePrimitive(PrimitiveType type);

  // Vertex streams. Every stream but positions may be empty, or as long as positions.
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector4> tangents;
  std::vector<Vector2> uv;
  std::vector<Vector2> uv2;
  std::vector<Color32> colors;
  // Skinning: up to four bones a vertex, their weights and their indices (whole numbers, into
  // the skinned renderer's bones), and one bind pose a bone (the bone's world-to-local matrix at
  // binding time, relative to the mesh). Both streams are empty or as long as positions.
  std::vector<Vector4> boneWeights;
  std::vector<Vector4> boneIndices;
  std::vector<glm::mat4> bindposes;
  bool HasSkin() const noexcept { return !boneWeights.empty(); }

  int SubMeshCount() const noexcept { return static_cast<int>(subMeshes_.size()); }
  void SetSubMeshCount(int count);
  // Throws ArgumentException for an index past the vertex count, and
  // ArgumentOutOfRangeException for a sub-mesh that does not exist.
  void SetIndices(const std::vector<uint32_t>& indices, MeshTopology topology, int subMesh = 0);
  const std::vector<uint32_t>& GetIndices(int subMesh = 0) const;
  MeshTopology GetTopology(int subMesh = 0) const;
  // Shorthand for triangle lists.
  void SetTriangles(const std::vector<uint32_t>& indices, int subMesh = 0) {
    SetIndices(indices, MeshTopology::Triangles, subMesh);
  }

  const Bounds& GetBounds() const noexcept { return bounds_; }
  // Replaces the box culling uses, until the next RecalculateBounds. A mesh whose box is set
  // by hand (a shader that moves its vertices, say) is always drawn whole.
  void SetBounds(const Bounds& bounds);
  void RecalculateBounds();
  // Empties every stream and sub-mesh.
  void Clear();
  // Marks the streams changed after editing the public vectors; throws ArgumentException
  // when a stream's length differs from the vertex count.
  void UploadMeshData();

  // Binds the vertex array, sending changed data first. Draws one sub-mesh, `instances` times,
  // with per-instance attributes from `perInstance` when given.
  void Draw(int subMesh, int instances = 1, InstanceBuffer* perInstance = nullptr);
  // A static triangle sub-mesh of at least kPiecedTriangles triangles is drawn in pieces: runs
  // of kPieceTriangles triangles in index order, each with the box of its vertices, so that a
  // draw leaves out the runs wholly outside its view (a terrain in a small shadow cascade). A
  // mesh that lays its triangles out in compact patches of that many culls best.
  static constexpr int kPieceTriangles = 512;
  static constexpr int kPiecedTriangles = 8 * kPieceTriangles;
  struct IndexRun {
    uint32_t first = 0, count = 0;     // in the sub-mesh's indices
    uint32_t lowest = 0, highest = 0;  // the vertices they name
  };
  // False when the sub-mesh is drawn whole. Otherwise true, with `runs` the runs of indices
  // whose pieces may show through `objectToClip` (neighbours merged; empty when none can).
  // Sends changed data first.
  bool CullPieces(int subMesh, const glm::mat4& objectToClip, std::vector<IndexRun>& runs);
  // Whether the sub-mesh may be drawn in pieces: the cheap test before CullPieces.
  bool MayBePieced(int subMesh) const noexcept {
    if (subMesh < 0 || subMesh >= SubMeshCount() || boundsSet_ || HasSkin()) return false;
    const SubMesh& s = subMeshes_[static_cast<size_t>(subMesh)];
    return s.topology == MeshTopology::Triangles &&
           s.indices.size() >= size_t{kPiecedTriangles} * 3;
  }
  // Draws runs of a sub-mesh's indices, once each.
  void DrawRuns(int subMesh, std::span<const IndexRun> runs);
  // Live meshes, for leak checks.
  static int LiveCount() noexcept;

 private:
  struct Piece {
    IndexRun run;
    Vector3 min{0}, max{0};  // the box of its vertices
  };
  struct SubMesh {
    std::vector<uint32_t> indices;
    MeshTopology topology = MeshTopology::Triangles;
    uint32_t firstIndex = 0;    // in the GPU index buffer
    std::vector<Piece> pieces;  // empty: drawn whole
  };
  void MakePieces(SubMesh& s) const;
  const SubMesh& CheckedSubMesh(int subMesh) const;
  void CheckStreams() const;
  void Upload();
  void FreeGpu();

  std::vector<SubMesh> subMeshes_ = std::vector<SubMesh>(1);
  Bounds bounds_;
  uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
  uint32_t generation_ = 0;
  bool dirty_ = true;
  bool boundsSet_ = false;
  static inline int liveCount_ = 0;
  // Counts the meshes alive, whichever constructor made them.
  struct Counted {
    Counted() { ++liveCount_; }
    ~Counted() { --liveCount_; }
  } counted_;
};

}  // namespace KestoEngine
