#include "kesto/animation/SkinPoses.h"

#include <gtest/gtest.h>

#include <vector>

#include "../gfx/SceneTestSupport.h"
#include "kesto/animation/Animation.h"
#include "kesto/animation/ModelInstance.h"
#include "kesto/animation/SkinnedMeshRenderer.h"
#include "kesto/gfx/mesh/GltfModel.h"
#include "kesto/gfx/pipeline/Culling.h"
#include "kesto/scene/Transform.h"

namespace gfx_test {
namespace {

using namespace KestoEngine;

constexpr const char* kSimpleSkin = "/usr/share/assimp/models/glTF2/simple_skin/simple_skin.gltf";

class SkinPosesDrawTest : public SceneTest {};

// Runs are handed out first fit, freed runs join their neighbours, and a free run at the end
// gives its bones back.
TEST(SkinPosesTest, RunsAreReusedJoinedAndGivenBack) {
  SkinPoses poses;
  const int a = poses.Reserve(12), b = poses.Reserve(5), c = poses.Reserve(7);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 12);
  EXPECT_EQ(c, 17);
  poses.Free(b, 5);
  EXPECT_EQ(poses.Reserve(3), 12);  // in the freed run
  EXPECT_EQ(poses.Reserve(3), 24);  // two bones are left there: too few
  poses.Free(a, 12);
  poses.Free(12, 3);
  EXPECT_EQ(poses.Reserve(17), 0);  // 0..14 and 15..16 joined
  poses.Free(0, 17);
  poses.Free(24, 3);
  EXPECT_EQ(poses.Extent(), 24);  // c still ends there
  poses.Free(c, 7);
  EXPECT_EQ(poses.Extent(), 0);
  EXPECT_THROW(poses.Reserve(0), ArgumentOutOfRangeException);
}

struct Actor {
  SkinnedMeshRenderer* skin;
  Transform* node;
};

// Models of the simple skin at the given x positions, each sampled at its own clip time.
std::vector<Actor> Actors(const Ref<GltfModel>& model, Material* material,
                          const std::vector<float>& xs, const std::vector<float>& times) {
  std::vector<Actor> actors;
  for (size_t i = 0; i < xs.size(); ++i) {
    auto root = SceneObject::Create("model");
    root->GetTransform()->SetPosition({xs[i], 0, 0});
    std::vector<SceneObject*> nodes = ModelInstance::Build(*model, material, root->GetTransform());
    auto* anim = root->AddComponent<Animation>();
    anim->model = model;
    ClipState* s = anim->States()[0].get();
    anim->Play(s->GetName());
    s->time = times[i];
    anim->Sample();
    actors.push_back({nodes[0]->GetComponent<SkinnedMeshRenderer>(), nodes[0]->GetTransform()});
  }
  return actors;
}

struct Coverage {
  int litLeftHalf = 0, litRightHalf = 0, differ = 0;  // of the screen
};

// Draws the actors on the GPU, then their meshes baked on the CPU in their place, and compares
// the pixels each covers.
Coverage GpuAgainstBake(const std::vector<Actor>& actors, const Ref<Material>& white) {
  auto cam = SceneObject::Create("cam");
  cam->AddComponent<Camera>()->fieldOfView = 60;
  cam->GetTransform()->SetPosition({0.2f, 1, -4});
  RenderPipelineManager::RenderFrame();
  Image gpu = Graphics::ReadScreen();
  for (const Actor& a : actors) {
    Ref<Mesh> baked = MakeRef<Mesh>();
    a.skin->BakeMesh(*baked);
    a.skin->SetEnabled(false);
    auto plain = SceneObject::Create("plain");
    plain->GetTransform()->SetParent(a.node, false);
    plain->AddComponent<MeshFilter>()->mesh = baked;
    plain->AddComponent<MeshRenderer>()->SetSharedMaterial(white);
  }
  RenderPipelineManager::RenderFrame();
  Image cpu = Graphics::ReadScreen();
  Coverage c;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const bool lit = gpu.At(x, y).r > 128;
      (x < kSize / 2 ? c.litLeftHalf : c.litRightHalf) += lit;
      c.differ += lit != (cpu.At(x, y).r > 128);
    }
  return c;
}

// Two renderers in different poses read their own runs of the one texture both draws bind: each
// covers the pixels its pose baked on the CPU covers.
TEST_F(SkinPosesDrawTest, SkinnedRenderersShareOneTextureAndEachDrawsItsOwnPose) {
  RenderPipelineManager::SetPipeline(
      MakeRef<QueuePipeline>(kSortCommonOpaque, RenderQueueRange::All()));
  Ref<Material> white = UnlitWhite();
  std::vector<Actor> actors =
      Actors(GltfModel::LoadFile(kSimpleSkin), white.get(), {-1.2f, 1.4f}, {1, 0});
  EXPECT_EQ(&actors[0].skin->BoneTexture(), &actors[1].skin->BoneTexture());
  const Coverage c = GpuAgainstBake(actors, white);
  EXPECT_GT(c.litLeftHalf, 30);
  EXPECT_GT(c.litRightHalf, 30);
  EXPECT_LE(c.differ, 12);  // edge pixels may round either way
}

// A vertex weighted to a bone past the mesh's bind poses keeps that share at its bind pose on the
// GPU, as the baked mesh does.
TEST_F(SkinPosesDrawTest, ABonePastTheBindPosesLeavesItsShareAtTheBindPose) {
  RenderPipelineManager::SetPipeline(
      MakeRef<QueuePipeline>(kSortCommonOpaque, RenderQueueRange::All()));
  Ref<Material> white = UnlitWhite();
  Ref<GltfModel> model = GltfModel::LoadFile(kSimpleSkin);
  std::vector<Actor> actors = Actors(model, white.get(), {0}, {1});
  Mesh* mesh = actors[0].skin->sharedMesh.get();
  ASSERT_GE(mesh->bindposes.size(), 2u);
  mesh->bindposes.resize(1);
  const Coverage c = GpuAgainstBake(actors, white);
  EXPECT_GT(c.litLeftHalf + c.litRightHalf, 60);
  EXPECT_LE(c.differ, 12);
}

// A renderer that no longer has a skinned mesh gives its run of the shared texture back.
TEST_F(SkinPosesDrawTest, ARendererWithoutASkinnedMeshGivesItsRunBack) {
  Ref<Material> white = UnlitWhite();
  std::vector<Actor> actors =
      Actors(GltfModel::LoadFile(kSimpleSkin), white.get(), {-1.2f, 1.4f}, {1, 0});
  auto cam = SceneObject::Create("cam");
  Camera* camera = cam->AddComponent<Camera>();
  for (const Actor& a : actors) a.skin->MeshFor(camera);
  const int held = SkinPoses::Shared()->Extent();
  ASSERT_GT(held, 0);
  actors[1].skin->sharedMesh = nullptr;
  actors[1].skin->MeshFor(camera);
  EXPECT_LT(SkinPoses::Shared()->Extent(), held);
  actors[0].skin->SetEnabled(false);
  EXPECT_EQ(SkinPoses::Shared()->Extent(), 0);
}

// A cull whose draws take other rendering layers still marks a skinned renderer it sees, but
// leaves it out of its results and works out no pose for it; a cull that takes it does both.
TEST_F(SkinPosesDrawTest, ACullThatDrawsOtherLayersSeesASkinButPosesItNot) {
  Ref<Material> white = UnlitWhite();
  std::vector<Actor> actors = Actors(GltfModel::LoadFile(kSimpleSkin), white.get(), {0}, {1});
  actors[0].skin->renderingLayerMask = 1;
  auto cam = SceneObject::Create("cam");
  cam->GetTransform()->SetPosition({0, 1, -4});
  CullingParameters params;
  ASSERT_TRUE(CullingParameters::FromCamera(*cam->AddComponent<Camera>(), params));
  CullingResults results;
  params.renderingLayerMask = 2;
  CullingSystem::Cull(params, results);
  EXPECT_TRUE(actors[0].skin->IsVisible());
  EXPECT_TRUE(results.renderers.empty());
  EXPECT_EQ(SkinPoses::Shared()->Extent(), 0);
  params.renderingLayerMask = 3;
  CullingSystem::Cull(params, results);
  ASSERT_EQ(results.renderers.size(), 1u);
  EXPECT_EQ(results.renderers[0].renderer, actors[0].skin);
  EXPECT_GT(SkinPoses::Shared()->Extent(), 0);
  // All layers take every renderer, even one of none (it still counts among shadow casters).
  actors[0].skin->renderingLayerMask = 0;
  params.renderingLayerMask = 0xffffffffu;
  CullingSystem::Cull(params, results);
  EXPECT_EQ(results.renderers.size(), 1u);
}

}  // namespace
}  // namespace gfx_test
