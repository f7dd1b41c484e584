// A ring buffer of footprint quads in one mesh: each new footprint takes the next slot (the
// oldest goes first), its four corners carrying the time it expires and its fade-out, which the
// footprint shader reads from the second texture coordinates.
#pragma once

#include <vector>

#include "kesto/assets/Content.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/scene/Component.h"

namespace Corvath {

class Footprint final : public KestoEngine::DataAsset {
  KESTO_TYPE(Footprint, KestoEngine::DataAsset)

 public:
  Footprint() = default;
  static void Describe(KestoEngine::Fields<Footprint>& fields);
  KestoEngine::Ref<KestoEngine::Material> material;
  KestoEngine::Vector2 uv1{0, 0}, uv2{1, 0}, uv3{0, 1}, uv4{1, 1};
  KestoEngine::Vector2 size{0.15f, 0.5f};  // width, length
  float duration = 5, fadeout = 1;         // seconds
  float groundOffset = 0.02f;
};

class FootprintMesh final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(FootprintMesh, KestoEngine::ScriptComponent)

 public:
  FootprintMesh() = default;
  void Initialize(int maxCount, KestoEngine::Ref<KestoEngine::Material> material);
  void AddFootprint(const KestoEngine::Vector3& pos, const KestoEngine::Vector3& fwd,
                    const KestoEngine::Vector3& rht, const Footprint& footprint);

  KestoEngine::Ref<KestoEngine::Mesh> mesh;
  std::vector<KestoEngine::Vector3> vertices, normals;
  std::vector<KestoEngine::Vector2> uvs, times;
  std::vector<uint32_t> triangles;
  int footprintIndex = 0, maxFootprints = 64;
};

}  // namespace Corvath
