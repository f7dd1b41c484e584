// The budgeted modules scale with their budgets, not with what is registered: a frame of bounds
// culling and of scene distance culling with 10,000 entries against the same with 2,000; and
// 200 instanced batches of 500 drawn from data kept on the GPU, against the same matrices sent
// with every draw.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <glm/ext/matrix_transform.hpp>

#include "kesto/base/Shutdown.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/mesh/InstanceBuffer.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "render/PipelineContent.h"
#include "render/PipelineContext.h"
#include "render/modules/culling/WebGLBoundsCullings.h"
#include "render/modules/effects/Effects.h"
#include "render/modules/effects/RAZEffect.h"
#include "render/settings/QelRenderPipelineAsset.h"
#include "world/scene/SceneOptimize.h"

using namespace KestoEngine;

namespace {

// Each Run function does its set-up, times one repeated call and ends with Shutdown::Run, so that
// the next benchmark sets up its own content. The benchmarks come in pairs that share a Run
// function and differ in one argument: the number of entries, or whether the instance matrices are
// kept in buffers. No frame loop runs here; the module's per-frame method is called directly, so
// its cost is measured alone. Quiet answers the bounds culling callbacks with a constant, which
// keeps observer work out of the result.
struct Quiet : RazEngine::Modules::IBoundsCullingObserver {
  int32_t OnCullingInvoke(bool, int32_t) override { return 0; }
};

void RunBoundsCulling(benchmark::State& state, int entries) {
  SceneManager::Register("bench", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("bench");
  Ref<RazEngine::QelRenderPipelineAsset> asset =
      RazEngine::QelRenderPipelineAsset::CreateWithDefaults();
  RazEngine::PipelineContext context(asset.get());
  context.AssemblySetting();
  auto cam = SceneObject::Create("cam");
  context.camera = cam->AddComponent<Camera>();
  // Registered by address with every entry, so it has to outlive the timed loop and the shutdown
  // that follows.
  Quiet quiet;
  auto& m = RazEngine::Modules::WebGLBoundsCullings::Instance();
  // Rows of 100, one unit apart: entry 250 stands at (50, 0, 2). The value after the 0 cycles
  // through 0, 0.05 and 0.1.
  for (int i = 0; i < entries; ++i)
    m.AddCullingBounds({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)}, {1, 1, 1}, 0,
                       (i % 3) * 0.05f, &quiet, i);
  for (auto _ : state) m.CullingInWeb(context);
  Shutdown::Run();
}

void BM_BoundsCullingFrame10000(benchmark::State& state) { RunBoundsCulling(state, 10000); }
BENCHMARK(BM_BoundsCullingFrame10000);
// The name repeats 10000 to pair with the benchmark above, but this one runs 2,000 entries. Times
// close to each other mean the cost does not follow the number registered.
void BM_BoundsCullingFrame10000_baseline(benchmark::State& state) { RunBoundsCulling(state, 2000); }
BENCHMARK(BM_BoundsCullingFrame10000_baseline);

void RunDistanceCulling(benchmark::State& state, int entries) {
  SceneManager::Register("bench", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("bench");
  auto cam = SceneObject::Create("cam");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  auto main = SceneObject::Create("Main");
  auto models = SceneObject::Create("Models");
  models->GetTransform()->SetParent(main->GetTransform());
  Ref<Mesh> cube = Mesh::CreatePrimitive(PrimitiveType::Cube);
  // Rows of 100, three units apart: object 250 stands at (150, 0, 6). A row spans 297 units
  // against culling distances of 40, so the objects can't all be within range at once.
  for (int i = 0; i < entries; ++i) {
    auto o = SceneObject::Create("obj");
    o->GetTransform()->SetParent(models->GetTransform());
    o->GetTransform()->SetPosition(
        {static_cast<float>(i % 100) * 3, 0, static_cast<float>(i / 100) * 3});
    o->AddComponent<MeshFilter>()->mesh = cube;
    o->AddComponent<MeshRenderer>();
  }
  auto* s = main->AddComponent<Corvath::SceneOptimize>();
  auto* distances = cam->AddComponent<Corvath::CameraCullingDistance>();
  distances->cullDistances.assign(32, 40);
  s->cullingDistance = distances;
  s->centerPoint = cam->GetTransform();
  for (auto _ : state) s->UpdateCull();
  Shutdown::Run();
}

void BM_DistanceCullingFrame10000(benchmark::State& state) { RunDistanceCulling(state, 10000); }
BENCHMARK(BM_DistanceCullingFrame10000);
void BM_DistanceCullingFrame10000_baseline(benchmark::State& state) {
  RunDistanceCulling(state, 2000);
}
BENCHMARK(BM_DistanceCullingFrame10000_baseline);

void RunEffectBudget(benchmark::State& state, int entries) {
  SceneManager::Register("bench", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("bench");
  Ref<RazEngine::QelRenderPipelineAsset> asset =
      RazEngine::QelRenderPipelineAsset::CreateWithDefaults();
  asset->modulesSetting.Get().effect.useCulling = true;
  RazEngine::PipelineContext context(asset.get());
  context.AssemblySetting();
  Ref<Mesh> quad = Mesh::CreatePrimitive(PrimitiveType::Quad);
  for (int i = 0; i < entries; ++i) {
    auto o = SceneObject::Create("fx");
    o->GetTransform()->SetPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
    o->AddComponent<MeshFilter>()->mesh = quad;
    auto* r = o->AddComponent<MeshRenderer>();
    // The object is inactive while the effect is added, so the effect's renderer list is already
    // filled when the object becomes active.
    o->SetActive(false);
    o->AddComponent<RazEngine::Modules::RAZEffect>()->cullingRendererList.push_back({r, 1});
    o->SetActive(true);
  }
  // The warm-up below makes 10,000 / 50 + 2 = 202 calls, or 42 for 2,000 entries. That reaches
  // every effect as long as one call handles at least 50; a smaller budget per call would need
  // more.
  auto& effects = RazEngine::Modules::Effects::Instance();
  // Every effect visited once: culling on, boxes registered; from then on they are at rest.
  for (int i = 0; i < entries / 50 + 2; ++i) effects.UpdateCulling(context);
  for (auto _ : state) effects.UpdateCulling(context);
  Shutdown::Run();
}

void BM_EffectBudgetFrame10000(benchmark::State& state) { RunEffectBudget(state, 10000); }
BENCHMARK(BM_EffectBudgetFrame10000);
void BM_EffectBudgetFrame10000_baseline(benchmark::State& state) { RunEffectBudget(state, 2000); }
BENCHMARK(BM_EffectBudgetFrame10000_baseline);

constexpr int kBatches = 200, kPerBatch = 500;

// A grid of 25 by 20 tiny quads, each batch 0.01 further away than the one before. In batch 10,
// instance 130 has column 5 and row 5, so it stands at (-0.7, -0.5, 5.1). The scale is applied to
// the vertices before the translation, so it does not shrink the spacing.
std::vector<glm::mat4> Batch(int b) {
  std::vector<glm::mat4> m;
  for (int i = 0; i < kPerBatch; ++i)
    m.push_back(glm::scale(glm::translate(glm::mat4(1), {(i % 25) * 0.1f - 1.2f,
                                                         (i / 25) * 0.1f - 1.0f, 5 + b * 0.01f}),
                           glm::vec3(0.002f)));
  return m;
}

void RunInstanced(benchmark::State& state, bool kept) {
  if (!Graphics::IsOpen()) Graphics::Open({.headless = true, .width = 16, .height = 16});
  RazEngine::PipelineContent::Load(RazEngine::PipelineContent::DefaultDir());
  Ref<Mesh> quad = Mesh::CreatePrimitive(PrimitiveType::Quad);
  Ref<Material> m = MakeRef<Material>(Ref<Shader>(Shader::Find("Corvath/InstancedLit")));
  std::vector<std::vector<glm::mat4>> matrices;
  std::vector<Ref<InstanceBuffer>> buffers;
  // Both forms of the data are built whichever variant runs, so the set-up is the same and the
  // recorded draws alone differ.
  for (int b = 0; b < kBatches; ++b) {
    matrices.push_back(Batch(b));
    buffers.push_back(MakeRef<InstanceBuffer>());
    buffers.back()->SetMatrices(matrices.back());
  }
  Ref<CommandBuffer> cmd = MakeRef<CommandBuffer>("instances");
  cmd->SetRenderTarget(RenderTargetIdentifier::CameraTarget());
  for (int b = 0; b < kBatches; ++b) {
    // Sent with the draws, the matrices come to 200 x 500 x 64 bytes, or 6.4 MB, for each
    // execution.
    if (kept)
      cmd->DrawMeshInstanced(quad.get(), 0, m.get(), 0, buffers[static_cast<size_t>(b)]);
    else
      cmd->DrawMeshInstanced(quad.get(), 0, m.get(), 0, matrices[static_cast<size_t>(b)]);
  }
  // One untimed run, so that work done on first use stays out of the measurement.
  cmd->Execute();
  glFinish();
  for (auto _ : state) {
    cmd->Execute();
    // Waits for the GPU, so an iteration covers the drawing itself and not just the queueing of
    // commands.
    glFinish();
  }
  Shutdown::Run();
}

void BM_InstancedBatches200x500(benchmark::State& state) { RunInstanced(state, true); }
BENCHMARK(BM_InstancedBatches200x500)->Unit(benchmark::kMicrosecond);
void BM_InstancedBatches200x500_baseline(benchmark::State& state) { RunInstanced(state, false); }
BENCHMARK(BM_InstancedBatches200x500_baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
