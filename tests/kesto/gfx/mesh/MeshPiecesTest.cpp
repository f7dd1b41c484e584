// A large static mesh drawn in pieces: a draw leaves out the runs of triangles that cannot show,
// and the picture is the one the whole mesh draws.
#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>

#include "kesto/gfx/GfxTestSupport.h"
#include "kesto/gfx/device/GpuDraw.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/shaders/Shader.h"

namespace gfx_test {
namespace {

// Coloured by place, so that a missing or misplaced triangle shows.
const char* kByPlace = R"(@shader Test/ByPlace
@pass P
@cull Off
@vertex
out vec3 place;
void main() {
  place = kesto_Position;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec3 place;
out vec4 fragColor;
void main() { fragColor = vec4(fract(place.x * 0.37), fract(place.y * 0.53), place.z * 0.1, 1); }
)";

// A grid of `quads` x `quads` quads over [-4, 4] in x and y at z = 5, its triangles laid out in
// strips 16 quads wide so that each piece is a square patch; its height varies a little in z.
Ref<Mesh> Grid(int quads) {
  Ref<Mesh> m = MakeRef<Mesh>();
  const int n = quads + 1;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      m->vertices.push_back({-4 + 8 * fx / static_cast<float>(quads),
                             -4 + 8 * fy / static_cast<float>(quads),
                             5 + 0.3f * std::sin(fx * 0.7f) * std::cos(fy * 0.4f)});
    }
  std::vector<uint32_t> idx;
  for (int x0 = 0; x0 < quads; x0 += 16)
    for (int y = 0; y < quads; ++y)
      for (int x = x0; x < std::min(x0 + 16, quads); ++x) {
        const auto a = static_cast<uint32_t>(y * n + x), b = a + 1,
                   c = a + static_cast<uint32_t>(n), d = c + 1;
        idx.insert(idx.end(), {a, c, b, b, c, d});
      }
  m->SetTriangles(idx);
  m->UploadMeshData();
  return m;
}

class MeshPiecesTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    RenderTargets::SetCameraTarget(nullptr);
    material = MakeRef<Material>(Shader::Parse(kByPlace, "test/by_place.shader"));
  }
  Image Drawn(Mesh& mesh, const glm::mat4& model) {
    Ref<CommandBuffer> cb = MakeRef<CommandBuffer>();
    cb->SetRenderTarget(RenderTargetIdentifier::CameraTarget());
    cb->ClearRenderTarget(true, true, {0, 0, 0, 1});
    cb->Execute();
    EXPECT_TRUE(GpuDraw::Draw(mesh, 0, model, *material, 0));
    return Graphics::ReadScreen();
  }
  Ref<Material> material;
};

TEST_F(MeshPiecesTest, ADrawOfPartOfTheMeshShowsWhatTheWholeMeshShows) {
  Ref<Mesh> pieced = Grid(64), whole = Grid(64);
  // A box set by hand keeps a mesh whole.
  whole->SetBounds(whole->GetBounds());
  std::vector<Mesh::IndexRun> runs;
  OrthoView();
  // The view sees a quarter of the grid's width each way, moved and turned a little, so that
  // the edge of the view cuts through pieces.
  for (const glm::mat4& model :
       {glm::mat4(1), At(0.9f, -0.6f, 0), glm::rotate(At(-2.5f, 1.2f, 0), 0.4f, {0, 0, 1})}) {
    const glm::mat4 clip = GpuDraw::Projection() * GpuDraw::View() * model;
    ASSERT_TRUE(pieced->CullPieces(0, clip, runs));
    uint32_t drawn = 0;
    for (const Mesh::IndexRun& r : runs) drawn += r.count;
    EXPECT_GT(drawn, 0u);
    EXPECT_LT(drawn, pieced->GetIndices().size() / 2);
    EXPECT_FALSE(whole->CullPieces(0, clip, runs));
    const Image img = Drawn(*pieced, model);
    EXPECT_NE(img.At(kSize / 2, kSize / 2), Color32(0, 0, 0, 255));
    EXPECT_EQ(img.rgba, Drawn(*whole, model).rgba);
  }
}

TEST_F(MeshPiecesTest, AMeshWhollyOutsideTheViewMakesNoDrawCall) {
  Ref<Mesh> m = Grid(64);
  OrthoView();
  const int64_t before = GpuDraw::Stats().draws;
  const Image img = Drawn(*m, At(20, 0, 0));
  EXPECT_EQ(GpuDraw::Stats().draws, before);
  EXPECT_EQ(img.At(kSize / 2, kSize / 2), Color32(0, 0, 0, 255));
  Drawn(*m, glm::mat4(1));
  EXPECT_EQ(GpuDraw::Stats().draws, before + 1);
}

TEST_F(MeshPiecesTest, SmallSkinnedOrHandBoundedMeshesAreDrawnWhole) {
  std::vector<Mesh::IndexRun> runs;
  const glm::mat4 clip(1);
  EXPECT_FALSE(Grid(16)->CullPieces(0, clip, runs));  // 512 triangles: one piece's worth
  Ref<Mesh> skinned = Grid(64);
  skinned->boneWeights.assign(skinned->vertices.size(), Vector4(1, 0, 0, 0));
  skinned->boneIndices.assign(skinned->vertices.size(), Vector4(0));
  skinned->UploadMeshData();
  EXPECT_FALSE(skinned->CullPieces(0, clip, runs));
  Ref<Mesh> bounded = Grid(64);
  bounded->SetBounds(bounded->GetBounds());
  EXPECT_FALSE(bounded->CullPieces(0, clip, runs));
  // Its box worked out again, it is drawn in pieces after its next edit.
  bounded->RecalculateBounds();
  bounded->UploadMeshData();
  EXPECT_TRUE(bounded->CullPieces(0, clip, runs));
  EXPECT_TRUE(Grid(64)->CullPieces(0, clip, runs));
}

}  // namespace
}  // namespace gfx_test
