// Instanced draws from data kept on the GPU, constant buffers read as uniform blocks, mirrored
// culling and the oblique projection of a mirror's camera.
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "kesto/gfx/GfxTestSupport.h"
#include "kesto/gfx/device/GpuDraw.h"
#include "kesto/gfx/mesh/InstanceBuffer.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/gfx/shaders/ConstantBuffer.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace gfx_test {
namespace {

// Each instance takes its colour from its first stream, or from slot gl_InstanceID of a block.
const char* kPerInstance = R"(@shader Test/PerInstance
@keywords _FROM_BLOCK
@pass P
@ztest Always
@cull Off
@vertex
layout(std140) uniform TestColors { vec4 colors[1023]; };
out vec4 color;
void main() {
#ifdef _FROM_BLOCK
  color = colors[gl_InstanceID];
#else
  color = kesto_InstanceData0;
#endif
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec4 color;
out vec4 fragColor;
void main() { fragColor = color; }
)";

const char* kCulled = R"(@shader Test/Culled
@pass P
@ztest Always
@cull Back
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
out vec4 fragColor;
void main() { fragColor = vec4(1, 1, 1, 1); }
)";

class InstanceBufferTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    RenderTargets::SetCameraTarget(nullptr);
    OrthoView();
    quad = Mesh::CreatePrimitive(PrimitiveType::Quad);
    material = MakeRef<Material>(Shader::Parse(kPerInstance, "test/per_instance.shader"));
    // 1000 quads, each over one pixel of a 32-wide grid from the bottom left, coloured by its
    // column and row.
    for (int i = 0; i < kCount; ++i) {
      float x = -1 + (2 * (i % 32) + 1) / 64.0f, y = -1 + (2 * (i / 32) + 1) / 64.0f;
      matrices.push_back(At(x, y, 5, 1.5f / 32));
      colors.push_back({(i % 32) * 8 / 255.0f, (i / 32) * 8 / 255.0f, 1, 1});
    }
  }
  void TearDown() override {
    ConstantBuffer::ClearGlobals();
    GpuDraw::SetInvertCulling(false);
  }
  // The colour instance i was given, as it reads back.
  Color32 Expected(int i) const { return Color32((i % 32) * 8, (i / 32) * 8, 255, 255); }
  Color32 Pixel(const Image& img, int i) const { return img.At(i % 32, i / 32); }

  static constexpr int kCount = 1000;
  Ref<Mesh> quad;
  Ref<Material> material;
  std::vector<glm::mat4> matrices;
  std::vector<glm::vec4> colors;
};

TEST_F(InstanceBufferTest, AThousandInstancesAreOneDrawAndTheirDataIsSentOnce) {
  auto instances = MakeRef<InstanceBuffer>();
  instances->SetMatrices(matrices);
  instances->SetStream(0, colors);
  Ref<CommandBuffer> cb = MakeRef<CommandBuffer>();
  cb->SetRenderTarget(RenderTargetIdentifier::CameraTarget());
  cb->ClearRenderTarget(true, true, {0, 0, 0, 1});
  cb->DrawMeshInstanced(quad.get(), 0, material.get(), 0, instances);
  int64_t draws = GpuDraw::Stats().draws;
  cb->Execute();
  cb->Execute();
  EXPECT_EQ(GpuDraw::Stats().draws - draws, 2);
  EXPECT_EQ(instances->UploadCount(), 1);
  Image img = Graphics::ReadScreen();
  for (int i : {0, 31, 32, 517, 999}) EXPECT_EQ(Pixel(img, i), Expected(i)) << i;
  EXPECT_EQ(img.At(8, 31), Color32(0, 0, 0, 255));  // past the thousandth
  // A stream shorter than the instances reads zero past its end.
  instances->SetStream(0, std::span(colors).first(10));
  cb->Execute();
  img = Graphics::ReadScreen();
  EXPECT_EQ(Pixel(img, 9), Expected(9));
  EXPECT_EQ(Pixel(img, 10).b, 0);
  EXPECT_EQ(instances->UploadCount(), 2);
  std::vector<glm::mat4> tooMany(1024);
  EXPECT_THROW(instances->SetMatrices(tooMany), ArgumentException);
}

TEST_F(InstanceBufferTest, AGlobalConstantBufferFeedsTheBlockOfItsName) {
  material->EnableKeyword("_FROM_BLOCK");
  auto block = MakeRef<ConstantBuffer>(kCount, 16);
  block->SetData(std::span<const glm::vec4>(colors));
  auto instances = MakeRef<InstanceBuffer>();
  instances->SetMatrices(matrices);
  Ref<CommandBuffer> cb = MakeRef<CommandBuffer>();
  cb->SetRenderTarget(RenderTargetIdentifier::CameraTarget());
  cb->ClearRenderTarget(true, true, {0, 0, 0, 1});
  cb->SetGlobalConstantBuffer(PropertyIds::Get("TestColors"), block, 0, block->SizeInBytes());
  cb->DrawMeshInstanced(quad.get(), 0, material.get(), 0, instances);
  cb->Execute();
  Image img = Graphics::ReadScreen();
  for (int i : {0, 33, 640, 999}) EXPECT_EQ(Pixel(img, i), Expected(i)) << i;
  std::vector<uint8_t> tooLong(kCount * 16 + 1);
  EXPECT_THROW(block->SetData(std::span<const uint8_t>(tooLong)), ArgumentException);
}

TEST_F(InstanceBufferTest, InvertedCullingDrawsTheBackFacesInstead) {
  Ref<Material> m = MakeRef<Material>(Shader::Parse(kCulled, "test/culled.shader"));
  // A quad faces -Z; seen from the far side (mirrored in X) its front faces are its backs.
  glm::mat4 flipped = glm::scale(glm::translate(glm::mat4(1), {0, 0, 5}), {-1, 1, 1});
  auto draw = [&](bool invert) {
    Ref<CommandBuffer> cb = MakeRef<CommandBuffer>();
    cb->SetRenderTarget(RenderTargetIdentifier::CameraTarget());
    cb->ClearRenderTarget(true, true, {0, 0, 0, 1});
    cb->SetInvertCulling(invert);
    cb->DrawMesh(quad.get(), flipped, m.get());
    cb->Execute();
    return Graphics::ReadScreen().At(32, 32);
  };
  EXPECT_EQ(draw(false), Color32(0, 0, 0, 255));
  EXPECT_EQ(draw(true), Color32(255, 255, 255, 255));
  EXPECT_EQ(draw(false), Color32(0, 0, 0, 255));
}

TEST_F(InstanceBufferTest, TheObliqueNearPlaneLiesOnTheClipPlane) {
  auto o = SceneObject::Create("cam");
  auto* camera = o->AddComponent<Camera>();
  camera->nearClipPlane = 0.3f;
  camera->farClipPlane = 100;
  // A plane 4 units ahead, tilted: points with 0.6y + 0.8z >= 4 stay.
  const glm::vec3 n(0, 0.6f, 0.8f);
  const glm::mat4 p = camera->CalculateObliqueMatrix({n, -4});
  auto ndcZ = [&](glm::vec3 v) {
    glm::vec4 c = p * glm::vec4(v, 1);
    return c.z / c.w;
  };
  for (glm::vec3 on : {glm::vec3(0, 0, 5), glm::vec3(1, 1, 4.25f), glm::vec3(-2, -1, 5.75f)})
    EXPECT_NEAR(ndcZ(on), -1, 1e-4) << on.y;
  EXPECT_LT(ndcZ({0, 0, 4.9f}), -1);  // in front of the plane: clipped
  float behind = ndcZ({0, 0, 10});
  EXPECT_GT(behind, -1);
  EXPECT_LT(behind, 1);
  // The x and y of the projection are left alone.
  const glm::mat4 plain = camera->ProjectionMatrix();
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(p[c][0], plain[c][0]);
    EXPECT_EQ(p[c][1], plain[c][1]);
    EXPECT_EQ(p[c][3], plain[c][3]);
  }
}

}  // namespace
}  // namespace gfx_test
