#include "kesto/animation/SkinPoses.h"

#include <gtest/gtest.h>

#include <vector>

#include "../gfx/SceneTestSupport.h"
#include "kesto/animation/Animation.h"
#include "kesto/animation/ModelInstance.h"
#include "kesto/animation/SkinnedMeshRenderer.h"
#include "kesto/gfx/mesh/GltfModel.h"
#include "kesto/scene/Transform.h"

namespace gfx_test {
namespace {

using namespace KestoEngine;

constexpr const char* kSimpleSkin = "/usr/share/assimp/models/glTF2/simple_skin/simple_skin.gltf";

Ref<Material> White() {
  return MakeRef<Material>(Shader::Parse(R"(@shader Test/White
@pass Forward
@cull Off
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
out vec4 c;
void main() { c = vec4(1.0); }
)",
                                         "test/white.shader"));
}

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

// Two renderers in different poses read their own runs of the one texture both draws bind: each
// covers the pixels its pose baked on the CPU covers.
TEST_F(SkinPosesDrawTest, SkinnedRenderersShareOneTextureAndEachDrawsItsOwnPose) {
  RenderPipelineManager::SetPipeline(
      MakeRef<QueuePipeline>(kSortCommonOpaque, RenderQueueRange::All()));
  Ref<Material> white = White();
  Ref<GltfModel> model = GltfModel::LoadFile(kSimpleSkin);
  struct Actor {
    SkinnedMeshRenderer* skin;
    Transform* node;
  };
  std::vector<Actor> actors;
  const float times[] = {1, 0};
  const float xs[] = {-1.2f, 1.4f};
  for (int i = 0; i < 2; ++i) {
    auto root = SceneObject::Create("model");
    root->GetTransform()->SetPosition({xs[i], 0, 0});
    std::vector<SceneObject*> nodes =
        ModelInstance::Build(*model, white.get(), root->GetTransform());
    auto* anim = root->AddComponent<Animation>();
    anim->model = model;
    ClipState* s = anim->States()[0].get();
    anim->Play(s->GetName());
    s->time = times[i];
    anim->Sample();
    actors.push_back({nodes[0]->GetComponent<SkinnedMeshRenderer>(), nodes[0]->GetTransform()});
  }
  EXPECT_EQ(&actors[0].skin->BoneTexture(), &actors[1].skin->BoneTexture());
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
  int lit[2] = {0, 0}, differ = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      lit[x < kSize / 2] += gpu.At(x, y).r > 128;
      differ += (gpu.At(x, y).r > 128) != (cpu.At(x, y).r > 128);
    }
  EXPECT_GT(lit[0], 30);
  EXPECT_GT(lit[1], 30);
  EXPECT_LE(differ, 12);  // edge pixels may round either way
}

}  // namespace
}  // namespace gfx_test
