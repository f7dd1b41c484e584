// 200 characters of 50 bones in a cross-fade between two clips that key every bone, up to their
// skin matrices, against a flat loop that samples, blends and multiplies the same keys; and
// 50,000 particles stepped by their system, against a plain array update of the same motion.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <vector>

#include "kesto/animation/Animator.h"
#include "kesto/animation/SkinnedMeshRenderer.h"
#include "kesto/base/Shutdown.h"
#include "kesto/particles/ParticleSystem.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

using namespace KestoEngine;

namespace {

constexpr int kCharacters = 200, kBones = 50, kKeys = 16;

// Bone i's parent: a chain of five limbs of ten bones from the root.
int ParentOf(int i) { return i == 0 ? -1 : (i % 10 == 1 ? 0 : i - 1); }

// Walks from the bone up to the root and puts each name in front, so bone 12 gives "b11/b12". The
// root adds nothing, and its own path is empty. The names must match the objects MakeCrowd
// creates.
std::string PathOf(int i) {
  std::string p;
  for (int b = i; b > 0; b = ParentOf(b)) p = "b" + std::to_string(b) + (p.empty() ? "" : "/" + p);
  return p;
}

// Bone 0 gets no track, so the track of bone b is at index b - 1; the baseline relies on this.
Ref<AnimationClip> Clip(const char* name, float phase) {
  Ref<AnimationClip> c = MakeRef<AnimationClip>();
  c->SetName(name);
  c->length = 1;
  for (int b = 1; b < kBones; ++b) {
    BoneTrack t;
    t.path = PathOf(b);
    for (int k = 0; k < kKeys; ++k) {
      // Dividing by kKeys - 1 puts the last key exactly at the clip's length: 15 / 15 = 1.
      const float time = static_cast<float>(k) / (kKeys - 1);
      const float a = std::sin((time + phase) * 6.28f + b) * 0.5f;
      t.positionTimes.push_back(time);
      t.positions.emplace_back(0, 0.1f + 0.01f * a, 0);
      t.rotationTimes.push_back(time);
      t.rotations.push_back(glm::angleAxis(a, glm::vec3(1, 0, 0)));
    }
    c->tracks.push_back(std::move(t));
  }
  return c;
}

// The animators and skins are plain pointers to components of scene objects, which the crowd does
// not own; they must not be used after Shutdown::Run.
struct Crowd {
  Ref<AnimatorController> controller;
  std::vector<Animator*> animators;
  std::vector<SkinnedMeshRenderer*> skins;
};

Crowd MakeCrowd() {
  SceneManager::Register("bench", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("bench");
  Crowd crowd;
  crowd.controller = MakeRef<AnimatorController>();
  // The different phases give the two clips different poses at the same time, so blending them has
  // something to do. The states below find the clips by these names.
  crowd.controller->clips = {Clip("walk", 0), Clip("run", 0.3f)};
  crowd.controller->layers.resize(1);
  for (const char* s : {"Walk", "Run"}) {
    AnimatorState st;
    st.name = s;
    st.clip = s[0] == 'W' ? "walk" : "run";
    crowd.controller->layers[0].states.push_back(st);
  }
  Ref<Mesh> mesh = MakeRef<Mesh>();
  mesh->bindposes.assign(kBones, glm::mat4(1.0f));
  for (int c = 0; c < kCharacters; ++c) {
    auto root = SceneObject::Create("character");
    std::vector<Transform*> bones{root->GetTransform()};
    // A parent's index is always lower than its child's, so bones already holds the parent when
    // the child is attached.
    for (int b = 1; b < kBones; ++b) {
      auto o = SceneObject::Create("b" + std::to_string(b));
      o->GetTransform()->SetParent(bones[static_cast<size_t>(ParentOf(b))], false);
      bones.push_back(o->GetTransform());
    }
    auto* skin = root->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = mesh;
    // Bones go in by index with the root first, the order the bind poses and the final
    // SkinMatrices index use.
    for (Transform* t : bones) skin->bones.emplace_back(t);
    auto* a = root->AddComponent<Animator>();
    a->SetController(crowd.controller);
    crowd.animators.push_back(a);
    crowd.skins.push_back(skin);
  }
  return crowd;
}

void StartFades(Crowd& crowd) {
  for (Animator* a : crowd.animators) {
    a->Play("Walk");
    a->Update(0.01f);
    // A fade far longer than the run, so that every frame blends both clips.
    a->CrossFadeInFixedTime(StringToHash("Run"), 1e6f);
  }
}

void BM_AnimatorCrossFade(benchmark::State& state) {
  Crowd crowd = MakeCrowd();
  StartFades(crowd);
  float checksum = 0;
  for (auto _ : state) {
    for (Animator* a : crowd.animators) a->Update(1.0f / 60);
    // Column 3, row 1 is the y translation of the last bone. Reading it inside the loop times the
    // skin matrices along with the animators.
    for (SkinnedMeshRenderer* s : crowd.skins) checksum += s->SkinMatrices()[kBones - 1][3][1];
  }
  benchmark::DoNotOptimize(checksum);
  // Lets go of the controller and the component pointers before the scene is shut down.
  crowd = {};
  Shutdown::Run();
}
BENCHMARK(BM_AnimatorCrossFade)->Unit(benchmark::kMicrosecond);

// The plain way: keys in flat arrays, one loop a bone that samples both clips, blends, builds the
// local matrix, multiplies by the parent's world matrix and the bind pose.
void BM_AnimatorCrossFade_baseline(benchmark::State& state) {
  // One list of times serves both positions and rotations, since Clip gives them the same key
  // times; one search then finds both.
  struct Keys {
    std::vector<float> times;
    std::vector<glm::vec3> pos;
    std::vector<glm::quat> rot;
  };
  std::vector<Keys> clips[2];
  for (int c = 0; c < 2; ++c) {
    Ref<AnimationClip> clip = Clip(c ? "run" : "walk", c ? 0.3f : 0);
    // Slot 0 stays empty for the root, so that the clips are indexed by bone number.
    clips[c].resize(kBones);
    for (int b = 1; b < kBones; ++b) {
      const BoneTrack& t = clip->tracks[static_cast<size_t>(b - 1)];
      clips[c][static_cast<size_t>(b)] = {t.positionTimes, t.positions, t.rotations};
    }
  }
  std::vector<glm::mat4> world(kBones), skin(static_cast<size_t>(kCharacters * kBones));
  std::vector<glm::mat4> bind(kBones, glm::mat4(1.0f));
  std::vector<float> times(kCharacters, 0.01f);
  // Finds the first key after t, steps back one and blends towards the next. With keys every 1/15,
  // t = 0.5 finds key 8, so it blends keys 7 and 8 with f = 0.5. At or past the last key, i is 14,
  // j is 15 and f is clamped to 1.
  auto sample = [](const Keys& k, float t, glm::vec3& p, glm::quat& r) {
    auto it = std::upper_bound(k.times.begin(), k.times.end(), t);
    size_t i = std::min<size_t>(static_cast<size_t>(it - k.times.begin()), k.times.size() - 1);
    i = i == 0 ? 0 : i - 1;
    const size_t j = std::min(i + 1, k.times.size() - 1);
    const float span = k.times[j] - k.times[i];
    const float f = span > 0 ? std::clamp((t - k.times[i]) / span, 0.0f, 1.0f) : 0;
    p = glm::mix(k.pos[i], k.pos[j], f);
    r = glm::normalize(k.rot[i] * (1 - f) + k.rot[j] * f);
  };
  float checksum = 0;
  for (auto _ : state) {
    for (int c = 0; c < kCharacters; ++c) {
      float& t = times[static_cast<size_t>(c)];
      // Wraps the time at the clips' length of one second, so they loop.
      t = std::fmod(t + 1.0f / 60, 1.0f);
      world[0] = glm::mat4(1.0f);
      for (int b = 1; b < kBones; ++b) {
        glm::vec3 p0, p1;
        glm::quat r0, r1;
        sample(clips[0][static_cast<size_t>(b)], t, p0, r0);
        sample(clips[1][static_cast<size_t>(b)], t, p1, r1);
        // A quaternion and its negative are the same rotation. Without the flip, two nearly equal
        // rotations of opposite sign would almost cancel in the blend.
        if (glm::dot(r0, r1) < 0) r1 = -r1;
        const glm::quat r = glm::normalize(r0 * 0.5f + r1 * 0.5f);
        const glm::mat4 local =
            glm::translate(glm::mat4(1.0f), glm::mix(p0, p1, 0.5f)) * glm::mat4_cast(r);
        // Bones run in index order, so the parent's world matrix already belongs to this
        // character; world is reused for the next one.
        world[static_cast<size_t>(b)] = world[static_cast<size_t>(ParentOf(b))] * local;
        // All characters share one array, 50 slots each: character 2, bone 3 is at 103.
        skin[static_cast<size_t>(c * kBones + b)] =
            world[static_cast<size_t>(b)] * bind[static_cast<size_t>(b)];
      }
      checksum += skin[static_cast<size_t>(c * kBones + kBones - 1)][3][1];
    }
  }
  benchmark::DoNotOptimize(checksum);
}
BENCHMARK(BM_AnimatorCrossFade_baseline)->Unit(benchmark::kMicrosecond);

constexpr int kParticles = 50000;

void BM_Particles(benchmark::State& state) {
  SceneManager::Register("bench", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("bench");
  auto o = SceneObject::Create("fx");
  auto* p = o->AddComponent<ParticleSystem>();
  p->maxParticles = kParticles;
  p->rateOverTime = 0;
  p->shapeType = ParticleShapeType::Sphere;
  p->gravityModifier = 0.5f;
  p->startLifetime = {1e6f, 1e6f};  // none dies: the count stays put
  p->Emit(kParticles);
  for (auto _ : state) p->Step(1.0f / 60);
  benchmark::DoNotOptimize(p->Particles().position[0]);
  Shutdown::Run();
}
BENCHMARK(BM_Particles)->Unit(benchmark::kMicrosecond);

// The same motion over plain arrays: age, the end-of-life test, gravity and position.
void BM_Particles_baseline(benchmark::State& state) {
  std::vector<glm::vec3> pos(kParticles), vel(kParticles, glm::vec3(0.1f, 1, 0.2f));
  std::vector<float> age(kParticles, 0), life(kParticles, 1e6f);
  // Half gravity, to match gravityModifier above; each step changes the vertical speed by about
  // -0.082.
  const float dt = 1.0f / 60, fall = -9.81f * 0.5f * dt;
  size_t count = kParticles;
  for (auto _ : state) {
    // The index moves on only past a living particle. A dead one is overwritten by the last living
    // one, which must then be aged and tested in the same slot.
    for (size_t i = 0; i < count;) {
      age[i] += dt;
      if (age[i] >= life[i]) {
        // Lowered first, so that count is the index of the last living particle: with 5 alive,
        // slot 4 moves into the gap.
        --count;
        pos[i] = pos[count];
        vel[i] = vel[count];
        age[i] = age[count];
        life[i] = life[count];
        continue;
      }
      // Speed changes before position, so the move already uses this step's fall.
      vel[i].y += fall;
      pos[i] += vel[i] * dt;
      ++i;
    }
  }
  benchmark::DoNotOptimize(pos[0]);
}
BENCHMARK(BM_Particles_baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
