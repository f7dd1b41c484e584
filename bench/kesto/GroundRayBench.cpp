// 200 actors finding the ground under them on 100,000 triangles of hilly ground (a ray from
// 10,000 up into the shared 8-hit buffer), against the same rays cast straight through Bullet.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>

#include "kesto/base/Shutdown.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/physics/Physics.h"
#include "kesto/physics/PhysicsWorld.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "world/actors/MoveableObject.h"

using namespace KestoEngine;

namespace {

constexpr int kSide = 224;  // 2 x 223 x 223 = 99,458 triangles
constexpr int kActors = 200;

// Builds a grid of kSide x kSide points two units apart, covering 0 to 446 in x and z, with
// heights between -3 and 3. Points are stored row by row, so (x, z) is at z * kSide + x.
void MakeGround() {
  SceneManager::Register("ground-bench", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("ground-bench");
  Ref<Mesh> mesh(new Mesh());
  for (int z = 0; z < kSide; ++z)
    for (int x = 0; x < kSide; ++x)
      mesh->vertices.push_back({x * 2.0f, 3 * std::sin(x * 0.1f) * std::cos(z * 0.13f), z * 2.0f});
  std::vector<uint32_t> idx;
  for (int z = 0; z + 1 < kSide; ++z)
    for (int x = 0; x + 1 < kSide; ++x) {
      // The corners of one cell: for x = 1, z = 0 they are 1, 2, 225 and 226.
      const uint32_t a = z * kSide + x, b = a + 1, c = a + kSide, d = c + 1;
      // Two triangles share the edge b-c. Both turn the same way round, so the whole surface faces
      // one side.
      idx.insert(idx.end(), {a, c, b, b, c, d});
    }
  mesh->SetTriangles(idx);
  SceneObject* o = SceneObject::Create("ground").get();
  auto* m = o->AddComponent<MeshCollider>();
  m->sharedMesh = mesh;
  m->Rebuild();
}

// Twenty actors a row in ten rows. The last stands at x = 395.7, z = 385.3, so all of them are
// over the ground.
Vector3 ActorAt(int i) { return {10.0f + (i % 20) * 20.3f, 0, 10.0f + (i / 20) * 41.7f}; }

void BM_GroundRays200(benchmark::State& state) {
  MakeGround();
  // 200 actors, each asking for the ground under itself as it does when it walks.
  std::vector<Corvath::MoveableObject*> actors;
  for (int i = 0; i < kActors; ++i) {
    SceneObject* o = SceneObject::Create("actor").get();
    o->GetTransform()->SetPosition(ActorAt(i));
    actors.push_back(o->AddComponent<Corvath::MoveableObject>());
  }
  for (auto _ : state) {
    float sum = 0;
    for (Corvath::MoveableObject* m : actors) sum = std::max(sum, m->Height(0));
    benchmark::DoNotOptimize(sum);
  }
  Shutdown::Run();
}
BENCHMARK(BM_GroundRays200)->Unit(benchmark::kMicrosecond);

void BM_GroundRays200_baseline(benchmark::State& state) {
  MakeGround();
  // The rays below bypass Physics, so transforms are synced once here, before timing starts.
  Physics::SyncTransforms();
  btDiscreteDynamicsWorld& world = PhysicsWorld::World();
  for (auto _ : state) {
    float sum = 0;
    for (int i = 0; i < kActors; ++i) {
      const Vector3 p = ActorAt(i);
      const btVector3 from(p.x, 10000, p.z), to(p.x, -1e6f, p.z);
      // A new callback for each ray, since hits add up in it. They come in no set order, so the
      // loop below takes the highest.
      btCollisionWorld::AllHitsRayResultCallback cb(from, to);
      world.rayTest(from, to, cb);
      for (int h = 0; h < cb.m_hitPointWorld.size(); ++h)
        sum = std::max(sum, static_cast<float>(cb.m_hitPointWorld[h].y()));
    }
    benchmark::DoNotOptimize(sum);
  }
  Shutdown::Run();
}
BENCHMARK(BM_GroundRays200_baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
