// Actors' looks: a frame of spring bones for 500 actors of ten chains of five bones against the
// same for 50 (the cost should grow with the actors, at most 12 times), and a skin part swap
// through the caches and the bone-array pool against the plain way that looks every name up
// again and makes a new bone array each time.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "kesto/animation/SkinnedMeshRenderer.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "world/looks/ActorRender.h"
#include "world/looks/ChangeSkin.h"
#include "world/looks/Ravelbone.h"

using namespace KestoEngine;
using namespace Corvath;

namespace {

const char* const kRoots[] = {"Bone107", "Bone091", "Bone095", "Bone099", "Bone071",
                              "Bone078", "Bone082", "Bone086", "Bone075", "Bone110"};

Transform* Node(const std::string& name, Transform* parent, Vector3 at) {
  auto o = SceneObject::Create(name);
  o->GetTransform()->SetParent(parent, false);
  o->GetTransform()->SetLocalPosition(at);
  return o->GetTransform();
}

void Stage() {
  SceneManager::Register("bench", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("bench");
}

// An actor with the thighs and ten chains of five bones, set up and swinging as it walks.
void Actor(int i) {
  auto actor = SceneObject::Create("actor");
  actor->GetTransform()->SetPosition(
      {static_cast<float>(i % 40) * 2, 0, static_cast<float>(i / 40) * 2});
  Transform* bip = Node("Bip001", actor->GetTransform(), {});
  Transform* spine = Node("Bip001 Spine", Node("Bip001 Pelvis", bip, {0, 1, 0}), {0, 0.2f, 0});
  Node("Bip001 L Thigh", spine, {0.1f, -0.2f, 0});
  Node("Bip001 R Thigh", spine, {-0.1f, -0.2f, 0});
  for (int c = 0; c < 10; ++c) {
    Transform* t = Node(kRoots[c], bip, {0.1f * c - 0.5f, 1.6f, -0.2f});
    for (int b = 0; b < 4; ++b) t = Node(kRoots[c] + std::to_string(b), t, {0, -0.15f, -0.02f});
  }
  actor->AddComponent<Ravelbone>()->InitRavelbone(RoleType::Man);
}

void SpringFrames(benchmark::State& state, int actors) {
  Stage();
  for (int i = 0; i < actors; ++i) Actor(i);
  // Frames of a thirtieth of a second on the engine's clocks: the bones' 60 steps a second make
  // two steps a frame.
  Time::SetFrameStep(1.0f / 30);
  FrameLoop::Tick();
  std::vector<Transform*> roots;
  for (const Ref<SceneObject>& o : SceneManager::GetActiveScene()->Roots())
    roots.push_back(o->GetTransform());
  for (auto _ : state) {
    for (Transform* t : roots) t->Translate({0.01f, 0, 0});
    FrameLoop::Tick();
  }
  Time::SetFrameStep(std::nullopt);
  Shutdown::Run();
}

void BM_SpringBones500Actors(benchmark::State& state) { SpringFrames(state, 500); }
BENCHMARK(BM_SpringBones500Actors)->Unit(benchmark::kMicrosecond);

void BM_SpringBones500Actors_baseline(benchmark::State& state) { SpringFrames(state, 50); }
BENCHMARK(BM_SpringBones500Actors_baseline)->Unit(benchmark::kMicrosecond);

// A character of 60 bones with a body renderer, and a part skinned to 60 bones of those names.
struct Swap {
  ChangeSkin* skin = nullptr;
  SkinnedMeshRenderer* body = nullptr;
  ActorRender* part = nullptr;
  Swap() {
    auto hero = SceneObject::Create("Hero");
    Transform* t = hero->GetTransform();
    auto p = SceneObject::Create("Part");
    auto* ps = p->AddComponent<SkinnedMeshRenderer>();
    ps->sharedMesh = MakeRef<Mesh>();
    for (int i = 0; i < 60; ++i) {
      t = Node("bone" + std::to_string(i), i % 10 == 0 ? hero->GetTransform() : t, {0, 0.1f, 0});
      ps->bones.emplace_back(SceneObject::Create("bone" + std::to_string(59 - i))->GetTransform());
    }
    auto b = SceneObject::Create("HeroBody");
    b->GetTransform()->SetParent(hero->GetTransform(), false);
    body = b->AddComponent<SkinnedMeshRenderer>();
    hero->AddComponent<ActorRender>()->SetMaterialQuality(MATERIAL_QUALITY_HIGH);
    skin = hero->AddComponent<ChangeSkin>();
    part = p->AddComponent<ActorRender>();
    ActorRender::RenderItem item;
    item.highMaterial = MakeRef<Material>();
    part->SetRenderList({item});
  }
};

void BM_PartSwap(benchmark::State& state) {
  Stage();
  Swap s;
  for (auto _ : state) s.skin->ChangeBody(s.part);
  Shutdown::Run();
}
BENCHMARK(BM_PartSwap)->Unit(benchmark::kMicrosecond);

// The plain way: the part's bone names and the character's paths looked up at every swap, and a
// new bone array each time.
void BM_PartSwap_baseline(benchmark::State& state) {
  Stage();
  Swap s;
  auto* part = s.part->GetSceneObject()->GetComponent<SkinnedMeshRenderer>();
  for (auto _ : state) {
    std::map<std::string, std::string> paths;
    std::vector<std::pair<Transform*, std::string>> stack{{s.skin->GetTransform(), ""}};
    while (!stack.empty()) {
      auto [node, path] = stack.back();
      stack.pop_back();
      for (int i = 0; i < node->ChildCount(); ++i) {
        Transform* c = node->GetChild(i);
        const std::string p = path.empty() ? c->GetSceneObject()->GetName()
                                           : path + "/" + c->GetSceneObject()->GetName();
        paths.emplace(c->GetSceneObject()->GetName(), p);
        stack.push_back({c, p});
      }
    }
    std::vector<Handle<Transform>> bones(part->bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
      auto it = paths.find(part->bones[i]->GetSceneObject()->GetName());
      if (it != paths.end()) bones[i] = s.skin->GetTransform()->Find(it->second);
    }
    s.body->bones = bones;
    s.body->sharedMesh = part->sharedMesh;
    s.body->SetSharedMaterials({s.part->renderList.First()->highMaterial});
  }
  Shutdown::Run();
}
BENCHMARK(BM_PartSwap_baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
