// The built-in shapes: their size, and faces that turn outward the way the engine culls.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "kesto/gfx/mesh/Mesh.h"

namespace gfx_test {

using namespace KestoEngine;

// Builds the primitives in the table and compares their bounds with the expected half sizes around
// the origin. It then takes the indices in threes and checks winding against the normals: the
// cross product of two edges must lie on the same side as the sum of the three vertex normals.
TEST(Primitives, EveryShapeHasItsSizeAndFrontFacesThatPointOutward) {
  struct Case {
    PrimitiveType type;
    Vector3 extents;  // half sizes of the bounds
  };
  const Case cases[] = {
      {PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}}, {PrimitiveType::Capsule, {0.5f, 1, 0.5f}},
      {PrimitiveType::Cylinder, {0.5f, 1, 0.5f}},  {PrimitiveType::Cube, {0.5f, 0.5f, 0.5f}},
      {PrimitiveType::Plane, {5, 0, 5}},           {PrimitiveType::Quad, {0.5f, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Ref<Mesh> m = Mesh::CreatePrimitive(c.type);
    const Bounds& b = m->GetBounds();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(b.extents[axis], c.extents[axis], 1e-4f);
      EXPECT_NEAR(b.center[axis], 0, 1e-4f);
    }
    ASSERT_EQ(m->normals.size(), m->vertices.size());
    const auto& idx = m->GetIndices();
    ASSERT_EQ(idx.size() % 3, 0u);
    int degenerate = 0;
    for (size_t i = 0; i < idx.size(); i += 3) {
      Vector3 p0 = m->vertices[idx[i]], p1 = m->vertices[idx[i + 1]], p2 = m->vertices[idx[i + 2]];
      Vector3 face = glm::cross(p1 - p0, p2 - p0);
      if (glm::length(face) < 1e-7f) {
        ++degenerate;  // the poles' slivers
        continue;
      }
      Vector3 n = m->normals[idx[i]] + m->normals[idx[i + 1]] + m->normals[idx[i + 2]];
      ASSERT_GT(glm::dot(face, n), 0) << "triangle " << i / 3 << " faces inward";
    }
    // Both sides count indices, so fewer than about a quarter of the triangles may be slivers.
    // With 6 indices the limit is 6 / 4 = 1, which allows none.
    EXPECT_LT(degenerate * 3, static_cast<int>(idx.size()) / 4);
  }
}

}  // namespace gfx_test
