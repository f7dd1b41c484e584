// Draws the particles of the ParticleSystem on the same object as camera-facing quads, with each
// particle's colour and size now, through the renderer's material (a built-in alpha-blended one
// when it has none), in the transparent queue. Its box is the particles' box, so culling sees
// the system where its particles are.
#pragma once

#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/mesh/Renderer.h"

namespace KestoEngine {

class ParticleSystem;

class ParticleSystemRenderer : public Renderer {
  KESTO_TYPE(ParticleSystemRenderer, Renderer)

 public:
  ParticleSystemRenderer();
  static void Describe(Fields<ParticleSystemRenderer>& fields);

  // Multiplies every particle's size; the quads' corners are size / 2 from the centre.
  float sizeScale = 1;

  Mesh* MeshFor(const Camera* camera) override;
  Material* MaterialFor(int subMesh) const override;
  glm::mat4 LocalToWorld() override { return glm::mat4(1.0f); }

  // The built-in particle material: vertex colour times "_MainTex" times "_Color", faded to a
  // round spot, alpha-blended, no depth writes.
  static Material* DefaultMaterial();

 protected:
  Bounds ComputeWorldBounds() override;
  Bounds ComputeBoundsOf(const Mesh&, const glm::mat4&) override { return ComputeWorldBounds(); }

 private:
  ParticleSystem* System();
  Handle<ParticleSystem> system_;
  Ref<Mesh> mesh_;
};

}  // namespace KestoEngine
