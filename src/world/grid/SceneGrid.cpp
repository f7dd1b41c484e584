/*
 * Keeps the cells, their corner heights and the segment meshes of an editable ground grid in step.
 * Sizing changes the cell list along with row and column; UpdateMesh then discards the segment
 * objects under the root and builds them again from the cells. Edits to one cell go through Locate
 * instead, which finds its segment and vertices so that the kept copies can be patched and
 * uploaded to the existing mesh. The mesh, vertex and colour lists share one segment index, set by
 * the loop order in UpdateMesh. A rebuild turns the cells grey, so colours must be applied after
 * it.
 */
#include "world/grid/SceneGrid.h"

#include <algorithm>

#include "kesto/base/geometry/Ray.h"
#include "kesto/base/maths/Mathf.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/physics/Collider.h"
#include "kesto/physics/Physics.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(AbstractSceneGrid)

namespace {
const Color32 kGrey(128, 128, 128, 255);

// Gives null when the shader is not found; UpdateMesh then still makes the segment object, only
// without a material.
Ref<Material> EditorMaterial(const char* shader) {
  Shader* s = Shader::Find(shader);
  return s ? MakeRef<Material>(Ref<Shader>(s)) : nullptr;
}
}  // namespace

void AbstractSceneGrid::Describe(Fields<AbstractSceneGrid>& f) {
  f.Add("row", &AbstractSceneGrid::row, "rows of cells")
      .Add("column", &AbstractSceneGrid::column, "columns of cells")
      .Add("cellSize", &AbstractSceneGrid::cellSize, "size of a cell, world units")
      .Add("baseHeight", &AbstractSceneGrid::baseHeight, "ground height where no ray hits")
      .Add("groundMask", &AbstractSceneGrid::groundMask, "layers the ground is on, one bit a layer")
      .Add("editing", &AbstractSceneGrid::editing, "shows the grid meshes");
}

void AbstractSceneGrid::Initialize() {
  CellList& cells = Cells();
  // No cells counts as missing, whatever the sizes say.
  if (cells.empty() || cells.size() != static_cast<size_t>(row) * static_cast<size_t>(column)) {
    // One zero size replaces both: 0 x 50 becomes 32 x 32, not 32 x 50.
    if (row == 0 || column == 0) row = column = 32;
    ResizeData(row, column);
  }
  EnsureRoot();
  if (cellMeshes.size() != static_cast<size_t>(SegmentsX() * SegmentsY())) UpdateMesh();
  SetGridVisible(editing);
}

void AbstractSceneGrid::EnsureRoot() {
  if (gridRoot) return;
  // An existing child of this name is adopted before a new one is made, so a lost handle does not
  // lead to a second root.
  Transform* t = GetTransform()->Find("SceneGridRoot");
  if (!t) {
    Ref<SceneObject> o = SceneObject::Create("SceneGridRoot");
    t = o->GetTransform();
  }
  // The vertices are built in the grid's local space, so the root must add no offset or scale of
  // its own.
  t->SetParent(GetTransform(), false);
  t->SetLocalPosition(Vector3(0));
  t->SetLocalRotation(Rotation());
  t->SetLocalScale(Vector3(1));
  gridRoot = t;
}

// Moves surviving cells to their new index and creates the rest; cells outside the new size are
// destroyed with the old list. Meshes are not touched here, so Resize rebuilds them afterwards.
void AbstractSceneGrid::ResizeData(int32_t newRow, int32_t newColumn) {
  newRow = std::clamp(newRow, 0, MaxRow());
  newColumn = std::clamp(newColumn, 0, MaxColumn());
  CellList& cells = Cells();
  CellList next(static_cast<size_t>(newRow) * static_cast<size_t>(newColumn));
  for (int32_t r = 0; r < newRow; ++r)
    for (int32_t c = 0; c < newColumn; ++c) {
      auto& slot = next[static_cast<size_t>(c + r * newColumn)];
      // The old index uses the old `column`, which is why row and column are assigned only after
      // the loop. Going from 3 to 5 columns, cell (1, 2) moves from index 5 to index 7.
      const size_t old = static_cast<size_t>(c + r * column);
      if (r < row && c < column && old < cells.size() && cells[old])
        slot = std::move(cells[old]);
      else
        slot = CreateCell();
    }
  cells = std::move(next);
  row = newRow;
  column = newColumn;
}

void AbstractSceneGrid::BuildData(int32_t newRow, int32_t newColumn) {
  if (!Cells().empty()) return;
  // With both sizes at zero, ResizeData finds no old cell to carry over and creates each one.
  row = column = 0;
  ResizeData(newRow, newColumn);
}

void AbstractSceneGrid::Resize(int32_t newRow, int32_t newColumn) {
  if (Cells().empty())
    BuildData(newRow, newColumn);
  else
    ResizeData(newRow, newColumn);
  UpdateMesh();
}

void AbstractSceneGrid::Resize(int32_t offsetX, int32_t offsetY, int32_t offsetR, int32_t offsetC) {
  const int32_t newRow = std::clamp(row + offsetX + offsetR, 0, MaxRow());
  const int32_t newColumn = std::clamp(column + offsetY + offsetC, 0, MaxColumn());
  CellList& cells = Cells();
  CellList next(static_cast<size_t>(newRow) * static_cast<size_t>(newColumn));
  for (int32_t r = 0; r < newRow; ++r)
    for (int32_t c = 0; c < newColumn; ++c) {
      // Negative offsets cut rows or columns off the front. With offsetX = 2, old row 0 becomes
      // row 2, and the new rows 0 and 1 have a negative oldR and get fresh cells.
      const int32_t oldR = r - offsetX, oldC = c - offsetY;
      auto& slot = next[static_cast<size_t>(c + r * newColumn)];
      const size_t old = static_cast<size_t>(oldC + oldR * column);
      if (oldR >= 0 && oldR < row && oldC >= 0 && oldC < column && cells[old])
        slot = std::move(cells[old]);
      else
        slot = CreateCell();
    }
  cells = std::move(next);
  row = newRow;
  column = newColumn;
  if (offsetX != 0 || offsetY != 0) {
    // The grid moves; its other children stay where they are in the world.
    Transform* t = GetTransform();
    // World positions are recorded before the grid moves, because moving it carries its children
    // along. The root is left out since it has to follow the grid. With cells 0.5 wide and offsetX
    // = 2 the grid shifts by -1 in x, which puts the old first row back where it was.
    std::vector<std::pair<Transform*, Vector3>> keep;
    for (int i = 0; i < t->ChildCount(); ++i)
      if (Transform* child = t->GetChild(i); child != gridRoot.TryGet())
        keep.emplace_back(child, child->Position());
    t->SetPosition(t->Position() + Vector3(-cellSize.x * static_cast<float>(offsetX), 0,
                                           -cellSize.y * static_cast<float>(offsetY)));
    for (auto& [child, at] : keep) child->SetPosition(at);
  }
  UpdateMesh();
}

void AbstractSceneGrid::Corners(int32_t r, int32_t c, Vector3 out[4]) {
  AbstractSceneCell* cell = GetCell(r, c);
  // A missing cell borrows the heights of cell (0, 0), and lies flat at 0 when that is missing
  // too.
  if (!cell) cell = GetCell(0, 0);
  const AbstractSceneCell none;
  const AbstractSceneCell& h = cell ? *cell : none;
  const float x0 = cellSize.x * static_cast<float>(r), x1 = cellSize.x * static_cast<float>(r + 1);
  const float z0 = cellSize.y * static_cast<float>(c), z1 = cellSize.y * static_cast<float>(c + 1);
  // UpdateMesh builds its index lists on this order around the cell, so the two must change
  // together.
  out[0] = Vector3(x0, h.heightLT, z0);  // LT
  out[1] = Vector3(x1, h.heightRT, z0);  // RT
  out[2] = Vector3(x1, h.heightRB, z1);  // RB
  out[3] = Vector3(x0, h.heightLB, z1);  // LB
}

void AbstractSceneGrid::UpdateMesh() {
  EnsureRoot();
  // The loop ends only because DestroyImmediate removes the child at once. It empties the root
  // completely, so nothing else should be parented there.
  Transform* root = gridRoot.TryGet();
  while (root->ChildCount() > 0) DestroyImmediate(root->GetChild(0)->GetSceneObject());
  cellMeshes.clear();
  outlineMeshes.clear();
  cellVertices.clear();
  outlineVertices.clear();
  cellColors.clear();
  for (int sx = 0; sx < SegmentsX(); ++sx)
    for (int sy = 0; sy < SegmentsY(); ++sy) {
      // The last segment may be partial: 100 rows give two segments, rows 0 to 63 and 64 to 99.
      const int32_t r0 = sx * SegmentX, r1 = std::min(row, r0 + SegmentX);
      const int32_t c0 = sy * SegmentY, c1 = std::min(column, c0 + SegmentY);
      std::vector<Vector3> vertices;
      std::vector<uint32_t> triangles, lines;
      for (int32_t r = r0; r < r1; ++r)
        for (int32_t c = c0; c < c1; ++c) {
          // Each cell has four vertices of its own, even where neighbours touch, so one cell can
          // be recoloured without bleeding into the next.
          const auto first = static_cast<uint32_t>(vertices.size());
          Vector3 corner[4];
          Corners(r, c, corner);
          vertices.insert(vertices.end(), corner, corner + 4);
          for (uint32_t i : {2u, 1u, 0u, 0u, 3u, 2u}) triangles.push_back(first + i);
          for (uint32_t i : {0u, 1u, 1u, 2u, 2u, 3u, 3u, 0u}) lines.push_back(first + i);
        }
      const std::string suffix = std::to_string(sx) + "-" + std::to_string(sy);
      auto make = [&](const std::string& name, const std::vector<uint32_t>& indices,
                      MeshTopology topology, const char* shader, bool collide) {
        auto mesh = MakeRef<Mesh>();
        mesh->SetName(name);
        mesh->vertices = vertices;
        mesh->colors.assign(vertices.size(), kGrey);
        mesh->SetIndices(indices, topology);
        mesh->RecalculateBounds();
        mesh->UploadMeshData();
        Ref<SceneObject> o = SceneObject::Create(name);
        o->SetTag("EditorOnly");
        o->GetTransform()->SetParent(root, false);
        auto* renderer = o->AddComponent<MeshRenderer>();
        if (collide) o->AddComponent<MeshCollider>()->sharedMesh = mesh;
        o->AddComponent<MeshFilter>()->mesh = mesh;
        if (Ref<Material> m = EditorMaterial(shader)) renderer->SetSharedMaterial(m);
        return mesh;
      };
      cellMeshes.push_back(make("GridCell: " + suffix, triangles, MeshTopology::Triangles,
                                "Corvath/Editor/GridCell", true));
      outlineMeshes.push_back(make("GridOutline: " + suffix, lines, MeshTopology::Lines,
                                   "Corvath/Editor/GridOutline", false));
      cellColors.emplace_back(vertices.size(), kGrey);
      outlineVertices.push_back(vertices);
      // The move comes last because `make` reads `vertices` by reference and the colour and
      // outline lists need its size and contents.
      cellVertices.push_back(std::move(vertices));
    }
}

float AbstractSceneGrid::PickHeight(float x, float z) {
  const Ray down(Vector3(x, 10000, z), Vector3(0, -1, 0));
  bool any = false;
  // `any` is needed because 0 is a valid height: a single hit at -3 must return -3, not the
  // starting 0.
  float best = 0;
  for (const PhysicsHit& hit : Physics::RaycastAll(down, 100000, groundMask)) {
    // The grid's own cells are not the ground.
    SceneObject* o = hit.collider ? hit.collider->GetSceneObject() : nullptr;
    Transform* parent = o ? o->GetTransform()->GetParent() : nullptr;
    if (parent == GetTransform()) continue;
    if (!any || hit.point.y > best) best = hit.point.y;
    any = true;
  }
  return any ? best : baseHeight;
}

void AbstractSceneGrid::FitToGround() {
  const Vector3 origin = GetTransform()->Position();
  for (int32_t r = 0; r < row; ++r)
    for (int32_t c = 0; c < column; ++c) {
      AbstractSceneCell* cell = GetCell(r, c);
      if (!cell) continue;
      // Samples in world space and stores the height relative to the grid: ground at 5 under a
      // grid at 2 gives 3. Neighbouring cells sample the same points on a shared edge, so their
      // edges meet.
      auto at = [&](int32_t dr, int32_t dc) {
        return PickHeight(origin.x + cellSize.x * static_cast<float>(r + dr),
                          origin.z + cellSize.y * static_cast<float>(c + dc)) -
               origin.y;
      };
      cell->heightLT = at(0, 0);
      cell->heightRT = at(1, 0);
      cell->heightLB = at(0, 1);
      cell->heightRB = at(1, 1);
    }
  UpdateMesh();
}

// The list keeps ownership. Resizing moves the owning pointers, so a returned cell stays valid
// until a resize drops it.
AbstractSceneCell* AbstractSceneGrid::GetCell(int32_t r, int32_t c) {
  if (r < 0 || c < 0 || r >= row || c >= column) return nullptr;
  CellList& cells = Cells();
  const size_t i = static_cast<size_t>(c + r * column);
  return i < cells.size() ? cells[i].get() : nullptr;
}

bool AbstractSceneGrid::Locate(int32_t r, int32_t c, size_t& segment, size_t& local) const {
  if (r < 0 || c < 0 || r >= row || c >= column) return false;
  const int sx = r / SegmentX, sy = c / SegmentY;
  segment = static_cast<size_t>(sx * SegmentsY() + sy);
  const int32_t c0 = sy * SegmentY, c1 = std::min(column, c0 + SegmentY);
  // The stride is the segment's real width, which is smaller in a partial last segment. With 100
  // columns, cell (70, 90) is in segment 1 * 2 + 1 = 3 at (70 - 64) * 36 + (90 - 64) = 242, so its
  // vertices start at 968.
  local = static_cast<size_t>((r - sx * SegmentX) * (c1 - c0) + (c - c0));
  return segment < cellMeshes.size();
}

void AbstractSceneGrid::SetCellColor(int32_t r, int32_t c, Color color) {
  size_t segment = 0, local = 0;
  if (!Locate(r, c, segment, local)) return;
  auto channel = [](float v) {
    return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f));
  };
  const Color32 c32(channel(color.r), channel(color.g), channel(color.b), channel(color.a));
  std::vector<Color32>& colors = cellColors[segment];
  // Colouring all four vertices alike gives the cell a flat colour.
  for (size_t k = 0; k < 4; ++k) colors[local * 4 + k] = c32;
  Mesh& mesh = *cellMeshes[segment];
  mesh.colors = colors;
  mesh.UploadMeshData();
}

void AbstractSceneGrid::FillGridColor(const std::function<Color(AbstractSceneCell&)>& fill) {
  for (int32_t r = 0; r < row; ++r)
    for (int32_t c = 0; c < column; ++c)
      if (AbstractSceneCell* cell = GetCell(r, c)) SetCellColor(r, c, fill(*cell));
}

// Moves only this cell's vertices in both meshes and leaves colours alone. Neighbours have their
// own copies of the shared corners, so they need their own call after their heights change.
void AbstractSceneGrid::UpdateCellHeight(int32_t r, int32_t c) {
  size_t segment = 0, local = 0;
  if (!Locate(r, c, segment, local)) return;
  Vector3 corner[4];
  Corners(r, c, corner);
  for (auto* list : {&cellVertices[segment], &outlineVertices[segment]})
    std::copy(corner, corner + 4, list->begin() + static_cast<std::ptrdiff_t>(local * 4));
  for (auto& [mesh, vertices] : {std::pair{cellMeshes[segment], &cellVertices[segment]},
                                 std::pair{outlineMeshes[segment], &outlineVertices[segment]}}) {
    mesh->vertices = *vertices;
    mesh->RecalculateBounds();
    mesh->UploadMeshData();
  }
}

// Does nothing without a live root, and leaves `editing` unchanged.
void AbstractSceneGrid::SetGridVisible(bool visible) {
  if (Transform* root = gridRoot.TryGet()) root->GetSceneObject()->SetActive(visible);
}

SceneObject* AbstractSceneGrid::GetGridRoot() {
  Transform* root = gridRoot.TryGet();
  return root ? root->GetSceneObject() : nullptr;
}

Mesh* AbstractSceneGrid::CellMesh(int segX, int segY) const {
  const size_t i = static_cast<size_t>(segX * SegmentsY() + segY);
  // The segY bound matters beyond the size check: with two segments along y, (0, 2) would
  // otherwise return the mesh of (1, 0).
  return segX >= 0 && segY >= 0 && segY < SegmentsY() && i < cellMeshes.size() ? cellMeshes[i].get()
                                                                               : nullptr;
}

Mesh* AbstractSceneGrid::OutlineMesh(int segX, int segY) const {
  const size_t i = static_cast<size_t>(segX * SegmentsY() + segY);
  return segX >= 0 && segY >= 0 && segY < SegmentsY() && i < outlineMeshes.size()
             ? outlineMeshes[i].get()
             : nullptr;
}

}  // namespace Corvath
