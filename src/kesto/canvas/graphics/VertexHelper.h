// The vertices a UI graphic fills, and the helper it fills them through. A vertex carries a
// position, a normal, a tangent, a byte colour and four texture coordinates of four floats; mesh
// effects read and rewrite them before the canvas batches them.
#pragma once

#include <cstdint>
#include <vector>

#include "kesto/base/color/Color.h"
#include "kesto/base/maths/Vector.h"

namespace KestoEngine {

struct UIVertex {
  Vector3 position{0.0f};
  Vector3 normal{0.0f, 0.0f, -1.0f};
  Vector4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
  Color32 color{255, 255, 255, 255};
  Vector4 uv0{0.0f}, uv1{0.0f}, uv2{0.0f}, uv3{0.0f};

  static UIVertex Simple(Vector3 p, Color32 c, Vector2 uv) {
    UIVertex v;
    v.position = p;
    v.color = c;
    v.uv0 = Vector4(uv, 0.0f, 0.0f);
    return v;
  }
};

// The byte colour of a vertex tinted `c`: each channel clamped to 0..1 and rounded to 8 bits,
// halves away from zero.
Color32 VertexColor(const Color& c);

class VertexHelper {
 public:
  void Clear() {
    verts_.clear();
    indices_.clear();
  }
  int CurrentVertCount() const noexcept { return static_cast<int>(verts_.size()); }
  int CurrentIndexCount() const noexcept { return static_cast<int>(indices_.size()); }

  void AddVert(const UIVertex& v) { verts_.push_back(v); }
  void AddVert(Vector3 p, Color32 c, Vector2 uv) { verts_.push_back(UIVertex::Simple(p, c, uv)); }
  // Throws ArgumentOutOfRangeException for an index past the vertices added.
  void AddTriangle(int a, int b, int c);
  // Four corners as given, drawn as the triangles 0,1,2 and 2,3,0.
  void AddUIVertexQuad(const UIVertex (&quad)[4]);
  // Throws ArgumentOutOfRangeException outside [0, CurrentVertCount).
  void PopulateUIVertex(UIVertex& out, int index) const;
  void SetUIVertex(const UIVertex& v, int index);

  // As a flat triangle list (three vertices a triangle), which effects that copy geometry
  // (shadows, outlines) work on; AddUIVertexTriangleStream replaces the contents with one.
  void GetUIVertexStream(std::vector<UIVertex>& out) const;
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

  const std::vector<UIVertex>& Vertices() const noexcept { return verts_; }
  const std::vector<uint32_t>& Indices() const noexcept { return indices_; }
  std::vector<UIVertex>& MutableVertices() noexcept { return verts_; }

  void Swap(VertexHelper& other) noexcept {
    verts_.swap(other.verts_);
    indices_.swap(other.indices_);
  }

 private:
  std::vector<UIVertex> verts_;
  std::vector<uint32_t> indices_;
};

}  // namespace KestoEngine
