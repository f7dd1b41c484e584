/*
 * Collects the vertices and triangle indices of a UI mesh and turns them into a flat triangle list
 * and back. Methods taking an index check it before changing anything, so one that throws leaves
 * the contents as they were.
 */
#include "kesto/canvas/graphics/VertexHelper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kesto/base/Exceptions.h"

namespace KestoEngine {

namespace {
void CheckIndex(int i, int count) {
  if (i < 0 || i >= count)
    throw ArgumentOutOfRangeException("vertex index " + std::to_string(i) + " outside [0, " +
                                      std::to_string(count) + ")");
}
}  // namespace

Color32 VertexColor(const Color& c) {
  auto b = [](float f) {
    return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
  };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void VertexHelper::AddTriangle(int a, int b, int c) {
  int n = CurrentVertCount();
  CheckIndex(a, n);
  CheckIndex(b, n);
  CheckIndex(c, n);
  indices_.push_back(static_cast<uint32_t>(a));
  indices_.push_back(static_cast<uint32_t>(b));
  indices_.push_back(static_cast<uint32_t>(c));
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
  auto start = static_cast<uint32_t>(verts_.size());
  for (const UIVertex& v : quad) verts_.push_back(v);
  // With 4 vertices already present, the new quad adds the indices 4, 5, 6, 6, 7, 4.
  for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) indices_.push_back(start + i);
}

void VertexHelper::PopulateUIVertex(UIVertex& out, int index) const {
  CheckIndex(index, CurrentVertCount());
  out = verts_[static_cast<size_t>(index)];
}

void VertexHelper::SetUIVertex(const UIVertex& v, int index) {
  CheckIndex(index, CurrentVertCount());
  verts_[static_cast<size_t>(index)] = v;
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& out) const {
  out.clear();
  out.reserve(indices_.size());
  // Shared corners are copied, so a quad of 4 vertices and 6 indices comes out as 6 vertices.
  for (uint32_t i : indices_) out.push_back(verts_[i]);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
  // The stream must not be this helper's own vertex list, which is emptied before the copy.
  Clear();
  verts_ = stream;
  indices_.resize(stream.size());
  for (size_t i = 0; i < stream.size(); ++i) indices_[i] = static_cast<uint32_t>(i);
}

}  // namespace KestoEngine
