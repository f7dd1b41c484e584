// A cell grid fitted to the ground, for editing data per cell of a scene. A derived grid
// supplies the cells; the grid keeps their corner heights, builds one coloured cell mesh and one
// outline mesh for every 64 x 64 cells under the child "SceneGridRoot", and fits the corners to
// the ground below them. Cell (row, column) is at index column + row x `column`; rows run along
// x, columns along z.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kesto/base/color/Color.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/scene/Component.h"

namespace KestoEngine {
class Transform;
}

namespace Corvath {

class AbstractSceneCell {
 public:
  virtual ~AbstractSceneCell() = default;
  // Corner heights over the grid's own height: left-top, right-top, left-bottom, right-bottom.
  float heightLT = 0, heightRT = 0, heightLB = 0, heightRB = 0;
  float HeightLT() const noexcept { return heightLT; }
  float HeightRT() const noexcept { return heightRT; }
  float HeightLB() const noexcept { return heightLB; }
  float HeightRB() const noexcept { return heightRB; }
};

class AbstractSceneGrid : public KestoEngine::ScriptComponent {
  KESTO_TYPE(AbstractSceneGrid, KestoEngine::ScriptComponent)

 public:
  using CellList = std::vector<std::unique_ptr<AbstractSceneCell>>;
  static constexpr int SegmentX = 64, SegmentY = 64;  // cells a mesh, along rows and columns

  static void Describe(KestoEngine::Fields<AbstractSceneGrid>& fields);

  int32_t Row() const noexcept { return row; }
  int32_t Column() const noexcept { return column; }
  const KestoEngine::Vector2& CellSize() const noexcept { return cellSize; }
  float baseHeight = 0;      // the ground's height where no ray hits
  int32_t groundMask = 256;  // layers the ground is on (8)
  bool editing = true;       // the grid meshes are shown

  virtual int32_t MaxRow() const { return 1280; }
  virtual int32_t MaxColumn() const { return 1280; }
  // The derived grid's cells, row by row.
  virtual CellList& Cells() = 0;
  virtual std::unique_ptr<AbstractSceneCell> CreateCell() = 0;

  // Sizes the cells to row x column (32 x 32 when either is 0), finds or makes the root and
  // builds the meshes.
  void Initialize();
  void ResizeData(int32_t newRow, int32_t newColumn);
  void BuildData(int32_t newRow, int32_t newColumn);
  void Resize(int32_t newRow, int32_t newColumn);
  // Grows by offsetX rows before and offsetR after, offsetY columns before and offsetC after;
  // the grid moves so that the old cells keep their place in the world.
  void Resize(int32_t offsetX, int32_t offsetY, int32_t offsetR, int32_t offsetC);
  void UpdateMesh();
  void FitToGround();
  // The highest ground under (x, z), else baseHeight.
  float PickHeight(float x, float z);
  AbstractSceneCell* GetCell(int32_t r, int32_t c);
  void FillGridColor(const std::function<KestoEngine::Color(AbstractSceneCell&)>& fill);
  void SetCellColor(int32_t r, int32_t c, KestoEngine::Color color);
  void UpdateCellHeight(int32_t r, int32_t c);
  void SetGridVisible(bool visible);
  KestoEngine::SceneObject* GetGridRoot();

  // The meshes of segment (segX, segY), for inspection.
  KestoEngine::Mesh* CellMesh(int segX, int segY) const;
  KestoEngine::Mesh* OutlineMesh(int segX, int segY) const;

 protected:
  AbstractSceneGrid() = default;
  int32_t row = 0, column = 0;
  KestoEngine::Vector2 cellSize{0.5f, 0.5f};

 private:
  int SegmentsX() const { return (row + SegmentX - 1) / SegmentX; }
  int SegmentsY() const { return (column + SegmentY - 1) / SegmentY; }
  // The segment of a cell and the cell's place among the segment's cells.
  bool Locate(int32_t r, int32_t c, size_t& segment, size_t& local) const;
  void Corners(int32_t r, int32_t c, KestoEngine::Vector3 out[4]);
  void EnsureRoot();

  KestoEngine::Handle<KestoEngine::Transform> gridRoot;
  std::vector<KestoEngine::Ref<KestoEngine::Mesh>> cellMeshes, outlineMeshes;
  std::vector<std::vector<KestoEngine::Vector3>> cellVertices, outlineVertices;
  std::vector<std::vector<KestoEngine::Color32>> cellColors;
};

}  // namespace Corvath
