// The grid path finder of a scene map: a grid of cell types loaded from a packed mask, 8-way
// searches between cells, paths reduced to their turning points, line and cell-type queries,
// and blocks that scripts set and clear at run time.
//
// The search is the game's own and is kept as servers and scripts expect its waypoints: a
// first-in-first-out search that stops the first time the goal is next to an expanded cell, so
// it is not the shortest path, cuts corners and crosses border and obstacle-way cells.
#pragma once

#include <cstdint>
#include <vector>

#include "kesto/base/objects/Object.h"

namespace Corvath {

enum class GridCellType : int32_t {
  Obstacle = 0,
  Way = 1,
  Safe = 2,
  ObstacleWay = 3,
  Water = 4,
  Road = 5,
  WaterRipple = 6,
  ClientBlock = 7,
  Tunnel = 8,
  Border = 9,
  HighArea = 10,
};

struct GridPoint {
  int32_t X = 0;
  int32_t Y = 0;
};

// One cell's search state. A cell whose stamp is not the current search's counts as unreached
// (G 0, no parent, not expanded, no direction), so a search never resets the whole grid. A
// cell's coordinates follow from its index (x + y * width).
struct GridCell {
  int32_t G = 0;  // cost from the start; 0 = not reached
  int32_t Parent = -1;
  uint32_t stamp = 0;
  int16_t Block = 0;  // 1 once expanded
  int16_t Dir = -1;   // direction of the step into the cell
};

class GridFindWay final : public KestoEngine::Object {
  KESTO_TYPE(GridFindWay, KestoEngine::Object)

 public:
  static constexpr int32_t kMaxSide = 32767;

  GridFindWay() = default;
  // Reserves room for a map of this size; the map itself stays 0 x 0 until LoadData.
  GridFindWay(int32_t width, int32_t height);

  // Loads a map: Base64 text of a raw LZMA stream (5 property bytes, the data, an end marker)
  // that unpacks to width x height cell types, row after row. Throws on a bad size, bad Base64
  // or a stream under 5 bytes (the grid stays as it was), and on a corrupt stream or one that
  // unpacks past the reserved room (the grid is left empty). Dynamic blocks survive a load.
  void LoadData(int32_t width, int32_t height, const std::string& mask);

  bool FindWay(int32_t startX, int32_t startY, int32_t endX, int32_t endY,
               bool ignoreHighArea = false, bool ignoreBlock = false);
  // Reduces the last successful search's path to its turning points, ending it at the first
  // cell within `range` of the goal (range <= 0: at the goal).
  void GenerateInflexPoints(int32_t range);
  int32_t GetPathLenth() const noexcept { return static_cast<int32_t>(inflexPoints_.size()); }
  // Point 0 is the start. Throws ArgumentOutOfRangeException outside the path.
  GridPoint GetPathPoint(int32_t index) const;

  bool IsBlock(int32_t x, int32_t y, bool ignoreHighArea = false, bool ignoreBlock = false) const;
  bool IsWaterWay(int32_t x, int32_t y) const { return TypeIs(x, y, GridCellType::Water, false); }
  bool IsTunnelArea(int32_t x, int32_t y) const {
    return TypeIs(x, y, GridCellType::Tunnel, false);
  }
  bool IsBorder(int32_t x, int32_t y) const { return TypeIs(x, y, GridCellType::Border, false); }
  bool IsWaterRipple(int32_t x, int32_t y) const {
    return TypeIs(x, y, GridCellType::WaterRipple, false);
  }
  bool IsInSafeArea(int32_t x, int32_t y) const { return TypeIs(x, y, GridCellType::Safe, true); }
  bool IsHighArea(int32_t x, int32_t y) const { return TypeIs(x, y, GridCellType::HighArea, true); }
  // Obstacle outside the grid and under a dynamic block, else the loaded type.
  GridCellType GetCellType(int32_t x, int32_t y) const;
  // out = (x + offsetX * index, y + offsetY * index); true when out is not blocked.
  bool IsValidPos(int32_t x, int32_t y, int32_t offsetX, int32_t offsetY, int32_t index,
                  int32_t& outX, int32_t& outY) const;

  // Where an actor at (x, y) should head to come within `range` of (endX, endY).
  void GetTargetXY(int32_t x, int32_t y, int32_t endX, int32_t endY, int32_t range,
                   int32_t& targetX, int32_t& targetY, int32_t& targetRange) const;
  // The last free sample on the line from (x, y) toward the end, before the first blocked one.
  void GetLineEndXY(int32_t x, int32_t y, int32_t endX, int32_t endY, int32_t& targetX,
                    int32_t& targetY, bool ignoreHighArea = false, bool ignoreBlock = false) const;
  // The first free sample on the line from the end back toward (x, y).
  void GetLineEndXY2(int32_t x, int32_t y, int32_t endX, int32_t endY, int32_t& targetX,
                     int32_t& targetY, bool ignoreHighArea = false, bool ignoreBlock = false) const;
  bool IsWayLine(int32_t x, int32_t y, int32_t endX, int32_t endY, bool ignoreHighArea = false,
                 bool ignoreBlock = false) const;

  // Set or clear a run-time block by flat index (x + y * width): an x past the row marks a cell
  // of the next row.
  void SetBlock(int32_t x, int32_t y) { SetDynamic(x, y, 1); }
  void RevertBlock(int32_t x, int32_t y) { SetDynamic(x, y, 0); }
  void FindNearestValidPoint(int32_t x, int32_t y, int32_t range, int32_t& outX,
                             int32_t& outY) const;

  int32_t Width() const noexcept { return width_; }
  int32_t Height() const noexcept { return height_; }

 private:
  bool Inside(int32_t x, int32_t y) const noexcept {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  bool TypeIs(int32_t x, int32_t y, GridCellType type, bool outside) const;
  void SetDynamic(int32_t x, int32_t y, uint8_t value);
  void Reserve(size_t length);
  // Tries the 8 steps from the cell at `index`; true when one reaches the goal.
  bool Expand(int32_t index, bool ignoreHighArea, bool ignoreBlock);

  int32_t width_ = 0;
  int32_t height_ = 0;
  size_t blockSize_ = 0;
  int32_t cellSize_ = 0;
  std::vector<uint8_t> blocks_;
  std::vector<uint8_t> dynamicBlocks_;
  std::vector<GridCell> cells_;
  std::vector<int32_t> openList_;
  std::vector<uint8_t> compressStream_;
  std::vector<GridPoint> inflexPoints_;  // goal first
  int32_t startIndex_ = -1;
  int32_t endX_ = 0;
  int32_t endY_ = 0;
  uint32_t stamp_ = 0;
  // True only while the cells hold a search that reached its goal on the loaded map.
  bool pathFound_ = false;
};

}  // namespace Corvath
