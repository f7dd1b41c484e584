// Scene objects of the engine's six shapes: a mesh filter with the shared built-in mesh, a mesh
// renderer with the primitive material and a collider that fits (box, sphere, capsule; a mesh
// collider for the cylinder, the plane and the quad).
#pragma once

#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/scene/SceneObject.h"

namespace KestoEngine {

class Primitives {
 public:
  // A new object named after the shape, in the active scene. Throws ArgumentException for a
  // number that is not one of the six shapes.
  static Ref<SceneObject> Create(PrimitiveType type);
  // The material new primitives draw with; the render pipeline sets its lit one. Without one
  // they get a plain white unlit material.
  static void SetMaterial(Ref<Material> material);
  static Material* GetMaterial();
};

}  // namespace KestoEngine
