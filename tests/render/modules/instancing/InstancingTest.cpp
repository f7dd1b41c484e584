// The pipeline's own instanced batches: a thousand instances in one draw, each lit by its own
// lightmap cell, the cells of the scene the batch was registered in, and the registry's handles.
#include <glm/ext/matrix_transform.hpp>

#include "kesto/gfx/device/GpuDraw.h"
#include "kesto/gfx/lighting/LightingData.h"
#include "kesto/gfx/mesh/InstanceBuffer.h"
#include "render/RenderFixture.h"
#include "render/modules/instancing/GPUInstances.h"
#include "render/modules/instancing/RAZScene.h"

namespace render_test {
namespace {

using RazEngine::Modules::GPUInstances;
using RazEngine::Modules::GPUInstancing;

class Instancing : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    camera = MakeCamera();
    camera->orthographic = true;
    camera->orthographicSize = 1;  // two units over 64 pixels
    mesh = Mesh::CreatePrimitive(PrimitiveType::Quad);
    material = MakeRef<Material>(Ref<Shader>(Shader::Find("Corvath/InstancedLit")));
    // 1000 quads of 2 x 2 pixels, 32 to a row from the bottom left, 5 units ahead.
    for (int i = 0; i < kCount; ++i) {
      glm::mat4 m = glm::translate(
          glm::mat4(1), {-1 + (2 * (i % 32) + 1) / 32.0f, -1 + (2 * (i / 32) + 1) / 32.0f, 5});
      matrices.push_back(glm::scale(m, glm::vec3(1 / 16.0f)));
    }
  }
  void TearDown() override {
    LightingData::Reset();
    RenderTest::TearDown();
  }
  // A 4 x 4 lightmap whose cell k is (k * 16 + shift, 255 - k * 16, 128).
  static Ref<Texture2D> Lightmap(int shift) {
    auto t = MakeRef<Texture2D>(4, 4, false, true);
    t->SetFilterMode(FilterMode::Point);
    for (int k = 0; k < 16; ++k)
      t->SetPixel(k % 4, k / 4, Color32(k * 16 + shift, 255 - k * 16, 128, 255));
    t->Apply();
    return t;
  }
  static Color32 Cell(int k, int shift) { return Color32(k * 16 + shift, 255 - k * 16, 128, 255); }
  // Instance i reads the centre of cell i % 16 (a quad's second UVs are zero: the offset alone).
  static std::vector<glm::vec4> Offsets(int count) {
    std::vector<glm::vec4> st;
    for (int i = 0; i < count; ++i) {
      int k = i % 16;
      st.emplace_back(0, 0, (k % 4 + 0.5f) / 4, (k / 4 + 0.5f) / 4);
    }
    return st;
  }
  static Color32 At(const Image& img, int i) { return img.At(2 * (i % 32) + 1, 2 * (i / 32) + 1); }
  int32_t Add(std::vector<glm::vec4> st, int lightmapIndex = 0) {
    return GPUInstances::Instance().AddInstancing(mesh, material, matrices, false, lightmapIndex,
                                                  std::move(st));
  }

  static constexpr int kCount = 1000;
  Camera* camera = nullptr;
  Ref<Mesh> mesh;
  Ref<Material> material;
  std::vector<glm::mat4> matrices;
};

TEST_F(Instancing, AThousandInstancesInOneDrawShowTheirOwnCellsAlsoAfterASceneChange) {
  LightingData::Lightmaps() = {Lightmap(0)};
  int32_t first = Add(Offsets(kCount));
  Image img = Frame();
  for (int i : {0, 1, 15, 16, 517, 999}) EXPECT_EQ(At(img, i), Cell(i % 16, 0)) << i;
  int64_t draws = GpuDraw::Stats().draws;
  Frame();
  const int64_t withBatch = GpuDraw::Stats().draws - draws;
  // The next scene brings other lightmaps; its batches are lit by them.
  GPUInstances::Instance().RemoveInstancing(first);
  LightingData::Lightmaps() = {Lightmap(8)};
  Add(Offsets(kCount));
  img = Frame();
  for (int i : {0, 5, 999}) EXPECT_EQ(At(img, i), Cell(i % 16, 8)) << i;
  draws = GpuDraw::Stats().draws;
  GPUInstances::Instance().RemoveInstancing(first + 1);
  Frame();
  EXPECT_EQ(withBatch - (GpuDraw::Stats().draws - draws), 1);  // the whole batch: one draw
}

TEST_F(Instancing, TooFewScaleOffsetsRepeatTheLastAndAMissingLightmapIsUnlit) {
  LightingData::Lightmaps() = {Lightmap(0)};
  Add(Offsets(20));  // instances 20 to 999 take instance 19's cell
  Image img = Frame();
  EXPECT_EQ(At(img, 19), Cell(3, 0));
  EXPECT_EQ(At(img, 500), Cell(3, 0));
  EXPECT_EQ(At(img, 999), Cell(3, 0));
  // An index past the list sets no texture but still samples: the default white texture.
  GPUInstances::Instance().RemoveInstancing(1);
  int32_t key = Add(Offsets(kCount), 5);
  img = Frame();
  EXPECT_EQ(At(img, 40), Color32(255, 255, 255, 255));
  EXPECT_FALSE(
      GPUInstances::Instance().Find(key)->propertyBlock.Has(PropertyIds::Get("kesto_Lightmap")));
}

TEST_F(Instancing, HandlesGrowForeverAndBuiltDataIsKeptWhileRegistered) {
  GPUInstances& g = GPUInstances::Instance();
  int32_t a = Add({}, -1);
  int32_t b = g.AddInstancing(mesh, material, matrices, true, -1, {});
  g.RemoveInstancing(a);
  g.RemoveInstancing(a);
  g.RemoveInstancing(99);
  int32_t c = Add({}, -1);
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(c, b + 1);
  EXPECT_EQ(g.Count(), 2u);
  Frame();
  const GPUInstancing* mirrored = g.Find(b);
  ASSERT_TRUE(mirrored);
  EXPECT_FALSE(mirrored->isDirty);
  EXPECT_EQ(mirrored->propertyBlock.GetFloat(GPUInstancing::CullModeId()), 1);
  const InstanceBuffer* built = mirrored->instances.get();
  Frame();
  EXPECT_EQ(mirrored->instances.get(), built);
  EXPECT_EQ(built->UploadCount(), 1);
  // A UI camera neither draws nor builds a fresh batch.
  camera->GetSceneObject()->SetTag("UICamera");
  int32_t d = Add({}, -1);
  Frame();
  EXPECT_TRUE(g.Find(d)->isDirty);
}

TEST_F(Instancing, TwoHundredBatchesOfFiveHundredAreTwoHundredDrawsBuiltOnce) {
  matrices.resize(500);
  Frame();
  int64_t draws = GpuDraw::Stats().draws;
  Frame();
  const int64_t empty = GpuDraw::Stats().draws - draws;
  std::vector<int32_t> keys;
  for (int b = 0; b < 200; ++b) keys.push_back(Add({}, -1));
  Frame();
  draws = GpuDraw::Stats().draws;
  Frame();
  EXPECT_EQ(GpuDraw::Stats().draws - draws - empty, 200);
  for (int32_t k : keys) EXPECT_EQ(GPUInstances::Instance().Find(k)->instances->UploadCount(), 1);
}

TEST_F(Instancing, ASceneComponentRegistersItsBatchesWhileEnabled) {
  auto o = SceneObject::Create("scene");
  auto* scene = o->AddComponent<RazEngine::Modules::RAZScene>();
  RazEngine::Modules::RAZScene::InstancingDrawItem item;
  item.mesh = mesh;
  item.material = material;
  item.matrices = matrices;
  scene->SetInstances({item, item});
  ASSERT_EQ(scene->instatncingKeys.size(), 2u);
  EXPECT_EQ(GPUInstances::Instance().Count(), 2u);
  const int32_t last = scene->instatncingKeys[1];
  o->SetActive(false);
  EXPECT_TRUE(scene->instatncingKeys.empty());
  EXPECT_EQ(GPUInstances::Instance().Count(), 0u);
  o->SetActive(true);
  EXPECT_EQ(scene->instatncingKeys.front(), last + 1);
}

}  // namespace
}  // namespace render_test
