/*
 * Draws a particle system by turning its live particles into one mesh of quads that face the
 * camera asking for it. The quads are written in world space, because the renderer reports an
 * identity matrix, and the one mesh is refilled for each camera. The system is looked up on the
 * same object and kept in a handle, and a shared built-in material stands in when the renderer has
 * none.
 */
#include "kesto/particles/ParticleSystemRenderer.h"

#include <glm/geometric.hpp>

#include "kesto/base/Shutdown.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/gfx/shaders/TintedQuadShader.h"
#include "kesto/particles/ParticleSystem.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(ParticleSystemRenderer)

namespace {

// A soft round spot: full in the middle, gone at the quad's inscribed circle.
const char* kParticleFragment = R"(void main() {
  fragColor = texture(_MainTex, uv) * tint * _Color;
  fragColor.a *= 1.0 - smoothstep(0.5, 1.0, length(uv - 0.5) * 2.0);
})";

Ref<Material>& DefaultSlot() {
  static Ref<Material> material;
  return material;
}

}  // namespace

ParticleSystemRenderer::ParticleSystemRenderer() : mesh_(MakeRef<Mesh>()) {
  mesh_->SetName("Particles");
  shadowCastingMode = ShadowCastingMode::Off;
  receiveShadows = false;
}

void ParticleSystemRenderer::Describe(Fields<ParticleSystemRenderer>& fields) {
  fields.Add("sizeScale", &ParticleSystemRenderer::sizeScale,
             "multiplies every particle's drawn size");
}

Material* ParticleSystemRenderer::DefaultMaterial() {
  Ref<Material>& slot = DefaultSlot();
  if (!slot) {
    static bool registered = false;
    // The flag outlives the material: after the shutdown callback has emptied the slot, a later
    // call makes a new material without registering a second callback.
    if (!registered) {
      registered = true;
      Shutdown::Register([] { DefaultSlot() = {}; });
    }
    slot = MakeRef<Material>(
        Shader::Parse(TintedQuadShaderSource("Particles/Default", "Particle", kParticleFragment),
                      "builtin/particles.shader"));
    slot->SetName("Default-Particle");
  }
  return slot.get();
}

Material* ParticleSystemRenderer::MaterialFor(int subMesh) const {
  Material* m = Renderer::MaterialFor(subMesh);
  return m ? m : DefaultMaterial();
}

// Looks the component up again whenever the handle yields nothing, so a system added later is
// still found. Null without an owner or without a system.
ParticleSystem* ParticleSystemRenderer::System() {
  ParticleSystem* p = system_.TryGet();
  if (!p && OwnerOrNull()) {
    p = GetSceneObject()->GetComponent<ParticleSystem>();
    system_ = p;
  }
  return p;
}

Bounds ParticleSystemRenderer::ComputeWorldBounds() {
  ParticleSystem* p = System();
  if (!p) return Bounds(GetTransform()->Position(), Vector3(0));
  return p->ParticleBounds();
}

Mesh* ParticleSystemRenderer::MeshFor(const Camera* camera) {
  ParticleSystem* p = System();
  if (!p) return nullptr;
  // Without a camera there is nothing to face, so the mesh comes back as the last camera left it.
  if (!camera) return mesh_.get();
  const ParticleArrays& a = p->Particles();
  const bool local = p->simulationSpace == ParticleSystemSimulationSpace::Local;
  const glm::mat4 toWorld = local ? p->GetTransform()->LocalToWorld() : glm::mat4(1.0f);
  Transform* eye = camera->GetTransform();
  const Vector3 right = eye->Right(), up = eye->Up();
  Mesh& m = *mesh_;
  const size_t n = a.count;
  m.vertices.resize(n * 4);
  m.uv.resize(n * 4);
  m.colors.resize(n * 4);
  m.normals.clear();
  m.tangents.clear();
  m.uv2.clear();
  // Scratch indices that keep their capacity between calls; the loop overwrites all n * 6 entries.
  static thread_local std::vector<uint32_t> idx;
  idx.resize(n * 6);
  static const Vector2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (size_t i = 0; i < n; ++i) {
    const Vector3 c = local ? Vector3(toWorld * glm::vec4(a.position[i], 1)) : a.position[i];
    const float size = p->SizeOf(i) * sizeScale;
    const Color32 colour = p->ColorOf(i).To32();
    for (int k = 0; k < 4; ++k) {
      // With a drawn size of 2, corner (0.5, 0.5) lands one unit right and one unit up from the
      // centre.
      m.vertices[i * 4 + k] = c + (right * corners[k].x + up * corners[k].y) * size;
      m.uv[i * 4 + k] = corners[k] + Vector2(0.5f);
      m.colors[i * 4 + k] = colour;
    }
    // Four vertices a particle: particle 1 has base 4 and the triangles 4, 6, 5 and 4, 7, 6.
    const auto base = static_cast<uint32_t>(i * 4);
    const uint32_t quad[6] = {base, base + 2, base + 1, base, base + 3, base + 2};
    for (int k = 0; k < 6; ++k) idx[i * 6 + k] = quad[k];
  }
  m.SetTriangles(idx);
  m.UploadMeshData();
  return mesh_.get();
}

}  // namespace KestoEngine
