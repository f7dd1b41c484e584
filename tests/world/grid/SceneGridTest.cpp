// The editing grid a derived grid builds on: cells kept through resizes, one cell and one
// outline mesh a 64 x 64 segment, corners fitted to the ground, colours rounded half to even.
#include <gtest/gtest.h>

#include "kesto/base/Shutdown.h"
#include "kesto/physics/Collider.h"
#include "kesto/physics/Physics.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "world/grid/SceneGrid.h"

namespace Corvath {
namespace {

using namespace KestoEngine;

// A cell with a number of its own, so a test can tell a cell that was kept from one made anew.
// TestGrid hands the numbers out and IdAt reads them back; the tests resize, fit or colour that
// grid and then look at its cells, its segment meshes and its place in the world.
struct TestCell : AbstractSceneCell {
  int id = 0;
};

class TestGrid : public AbstractSceneGrid {
  KESTO_TYPE(TestGrid, AbstractSceneGrid)

 public:
  CellList cells;
  int made = 0;
  CellList& Cells() override { return cells; }
  // Numbers start at 1 because the count goes up before it is stored, so the id 0 of a plain
  // TestCell is not given out here.
  std::unique_ptr<AbstractSceneCell> CreateCell() override {
    auto c = std::make_unique<TestCell>();
    c->id = ++made;
    return c;
  }
  // Precondition: the cell lies inside the grid. GetCell gives null outside it, and the result is
  // used here unchecked.
  int IdAt(int r, int c) { return static_cast<TestCell*>(GetCell(r, c))->id; }
};
KESTO_DEFINE_TYPE(TestGrid)

class SceneGridTest : public testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Register("grid", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("grid");
    grid = SceneObject::Create("grid")->AddComponent<TestGrid>();
  }
  void TearDown() override { Shutdown::Run(); }
  TestGrid* grid = nullptr;
};

TEST_F(SceneGridTest, AnEmptyGridStartsAt32By32WithOneSegmentUnderItsRoot) {
  grid->Initialize();
  EXPECT_EQ(grid->Row(), 32);
  EXPECT_EQ(grid->Column(), 32);
  ASSERT_NE(grid->GetGridRoot(), nullptr);
  EXPECT_EQ(grid->GetGridRoot()->GetName(), "SceneGridRoot");
  Transform* root = grid->GetGridRoot()->GetTransform();
  ASSERT_EQ(root->ChildCount(), 2);
  EXPECT_EQ(root->GetChild(0)->GetSceneObject()->GetName(), "GridCell: 0-0");
  EXPECT_EQ(root->GetChild(0)->GetSceneObject()->GetTag(), "EditorOnly");
  EXPECT_EQ(root->GetChild(1)->GetSceneObject()->GetName(), "GridOutline: 0-0");
  Mesh* cells = grid->CellMesh(0, 0);
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(cells->vertices.size(), 32u * 32u * 4u);
  // Cell (1, 2): LT at (0.5, 0, 1), RT a row on, RB a row and a column on.
  const size_t first = (1 * 32 + 2) * 4;
  EXPECT_EQ(cells->vertices[first], Vector3(0.5f, 0, 1));
  EXPECT_EQ(cells->vertices[first + 1], Vector3(1, 0, 1));
  EXPECT_EQ(cells->vertices[first + 2], Vector3(1, 0, 1.5f));
  EXPECT_EQ(cells->GetIndices()[0], 2u);
  EXPECT_EQ(grid->OutlineMesh(0, 0)->GetTopology(), MeshTopology::Lines);
  // Eight indices a cell are four edges with two ends each.
  EXPECT_EQ(grid->OutlineMesh(0, 0)->GetIndices().size(), 32u * 32u * 8u);
  grid->SetGridVisible(false);
  EXPECT_FALSE(grid->GetGridRoot()->IsActiveSelf());
}

TEST_F(SceneGridTest, ResizingKeepsTheOldCellsInTheirPlace) {
  grid->Resize(2, 2);
  const int kept = grid->IdAt(1, 1);
  // 100 x 70 cells take 2 x 2 segments; the last one holds the remaining 100 - 64 = 36 rows and 70
  // - 64 = 6 columns, and there is no third row of segments.
  grid->Resize(100, 70);
  EXPECT_EQ(grid->IdAt(1, 1), kept);
  EXPECT_EQ(grid->CellMesh(1, 1)->vertices.size(), 36u * 6u * 4u) << "the last segment's cells";
  EXPECT_EQ(grid->CellMesh(2, 0), nullptr);
  // Two rows before and one column before: the grid moves back, old cells keep their world place.
  auto other = SceneObject::Create("marker");
  other->GetTransform()->SetParent(grid->GetTransform(), false);
  // The old cell (1, 1) becomes (1 + 2, 1 + 1) = (3, 2). With cells of 0.5 the grid moves by -2 *
  // 0.5 in x and -1 * 0.5 in z, and its child, the marker, must not move along.
  grid->Resize(2, 1, 0, 0);
  EXPECT_EQ(grid->Row(), 102);
  EXPECT_EQ(grid->Column(), 71);
  EXPECT_EQ(grid->IdAt(3, 2), kept);
  EXPECT_EQ(grid->GetTransform()->Position(), Vector3(-1, 0, -0.5f));
  EXPECT_EQ(other->GetTransform()->Position(), Vector3(0));
  EXPECT_EQ(grid->GetCell(102, 0), nullptr);
}

TEST_F(SceneGridTest, CornersFitTheHighestGroundAndColoursRoundHalfToEven) {
  grid->Resize(2, 2);
  auto ground = SceneObject::Create("ground");
  ground->SetLayer(8);
  // The box is 2 high and centred at -1, so it reaches from -2 up to 0, well above the base height
  // of -3.
  ground->GetTransform()->SetPosition({0.5f, -1, 0.5f});
  auto* box = ground->AddComponent<BoxCollider>();
  box->size = {1, 2, 1};  // top at 0, under the first cell's corners
  box->Rebuild();
  grid->baseHeight = -3;
  grid->FitToGround();
  EXPECT_NEAR(grid->GetCell(0, 0)->HeightLT(), 0, 1e-4);
  EXPECT_NEAR(grid->GetCell(1, 1)->HeightRB(), -3, 1e-4) << "no ground: the base height";
  EXPECT_NEAR(grid->CellMesh(0, 0)->vertices[0].y, 0, 1e-4);
  grid->SetCellColor(1, 0, Color(0.5f / 255 * 5, 2, -1, 1));  // 2.5 -> 2, clamped, clamped
  // In a grid two columns wide, cell (1, 0) is cell number 1 * 2 + 0 = 2, and its four vertices
  // start at 8.
  const Color32 c = grid->CellMesh(0, 0)->colors[2 * 4];
  EXPECT_EQ(c, Color32(2, 255, 0, 255));
  EXPECT_EQ(grid->CellMesh(0, 0)->colors[0], Color32(128, 128, 128, 255));
  // The height is written straight into the cell; UpdateCellHeight then carries it into the cell
  // mesh and the outline mesh, where the second cell's first corner is vertex 4.
  grid->GetCell(0, 1)->heightLT = 4;
  grid->UpdateCellHeight(0, 1);
  EXPECT_EQ(grid->CellMesh(0, 0)->vertices[4].y, 4);
  EXPECT_EQ(grid->OutlineMesh(0, 0)->vertices[4].y, 4);
}

}  // namespace
}  // namespace Corvath
