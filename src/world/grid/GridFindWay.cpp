#include "world/grid/GridFindWay.h"

#include <lzma.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "kesto/base/ArgumentRange.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"
#include "kesto/base/maths/Mathf.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(GridFindWay)

namespace {

constexpr int kDx[8] = {1, 0, -1, 0, -1, 1, 1, -1};
constexpr int kDy[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr int kMaxTaken = 1000000;
constexpr int kMaxStaleInARow = 10000;
constexpr int kMaxLinks = 9999;

void CheckSize(int32_t width, int32_t height) {
  CheckRange(width, 0, GridFindWay::kMaxSide, "width");
  CheckRange(height, 0, GridFindWay::kMaxSide, "height");
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Strict Base64 (standard alphabet, "=" padding): anything else is a FormatException.
void DecodeBase64(const std::string& text, std::vector<uint8_t>& out) {
  out.clear();
  if (text.size() % 4 != 0) throw FormatException("the grid mask is not Base64 text");
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      if (c == '=' && last && k >= 2) {
        v[k] = 0;
        ++pad;
        continue;
      }
      v[k] = pad ? -1 : Base64Value(c);
      if (v[k] < 0) throw FormatException("the grid mask is not Base64 text");
    }
    const uint32_t bits = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out.push_back(static_cast<uint8_t>(bits >> 16));
    if (pad < 2) out.push_back(static_cast<uint8_t>(bits >> 8));
    if (pad < 1) out.push_back(static_cast<uint8_t>(bits));
  }
}

// The k-th sample of the line from p toward q, at distance `length`, halves to even.
inline void Sample(int32_t px, int32_t py, int32_t qx, int32_t qy, double length, int64_t k,
                   int32_t& sx, int32_t& sy) {
  const double f = static_cast<double>(k) / length;
  sx = KestoEngine::Mathf::ToInt(KestoEngine::Mathf::RoundHalfEven(px + f * (double(qx) - px)));
  sy = KestoEngine::Mathf::ToInt(KestoEngine::Mathf::RoundHalfEven(py + f * (double(qy) - py)));
}

// Lines and searches take any 32-bit cell, and their maths is done in double or 64 bits. A
// walk that stops at the first blocked sample leaves the grid (everything outside it is
// blocked) within a grid's length of samples; the walks that pass blocked samples are first
// cut to the part of the line that lies in the grid.

inline double Distance(int32_t px, int32_t py, int32_t qx, int32_t qy) {
  const double dx = double(qx) - px;
  const double dy = double(qy) - py;
  return std::sqrt(dx * dx + dy * dy);
}

// Narrows [lo, hi] to the fractions f at which p + f * (q - p), on one axis, lies within a cell
// of the cells 0 .. side - 1 (the cell of slack covers rounding to the nearest cell).
void ClipAxis(int32_t p, int32_t q, int32_t side, double& lo, double& hi) {
  const double from = -1.0, to = double(side);
  const double d = double(q) - p;
  if (d == 0) {
    if (p < from || p > to) hi = lo - 1;
    return;
  }
  double a = (from - p) / d, b = (to - p) / d;
  if (a > b) std::swap(a, b);
  lo = std::max(lo, a);
  hi = std::min(hi, b);
}

}  // namespace

GridFindWay::GridFindWay(int32_t width, int32_t height) {
  CheckSize(width, height);
  Reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  cells_.resize(blockSize_);
}

void GridFindWay::Reserve(size_t length) {
  blockSize_ = length;
  blocks_.assign(length, 0);
  dynamicBlocks_.assign(length, 0);
}

void GridFindWay::LoadData(int32_t width, int32_t height, const std::string& mask) {
  CheckSize(width, height);
  DecodeBase64(mask, compressStream_);
  if (compressStream_.size() < 5) throw Exception("input .lzma is too short");

  const size_t length = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (blockSize_ < length) {
    Reserve(length);
    Log::Error(
        "[GridFindWay] LoadData，内存严重问题!!! 请预先构建一个足够大的数，防止扩充，{0} {1}",
        width, height);
  }

  // Whatever happens below, the old map and any search on it are gone.
  pathFound_ = false;
  inflexPoints_.clear();
  width_ = height_ = cellSize_ = 0;

  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
  if (lzma_properties_decode(&filters[0], nullptr, compressStream_.data(), 5) != LZMA_OK)
    throw FormatException("the grid mask's coder properties are not valid");
  // The header may ask for a dictionary of up to 4 GiB; one as large as all that may be unpacked
  // decodes the same stream, so no mask makes the decoder allocate more than the grid.
  auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
  options->dict_size = std::min<uint64_t>(
      options->dict_size, std::max<uint64_t>(LZMA_DICT_SIZE_MIN, uint64_t{blockSize_} + 1));
  lzma_stream stream = LZMA_STREAM_INIT;
  lzma_ret ret = lzma_raw_decoder(&stream, filters);
  free(filters[0].options);
  if (ret != LZMA_OK) throw FormatException("the grid mask's coder cannot start");

  stream.next_in = compressStream_.data() + 5;
  stream.avail_in = compressStream_.size() - 5;
  stream.next_out = blocks_.data();
  stream.avail_out = blockSize_;
  ret = lzma_code(&stream, LZMA_FINISH);
  const size_t decoded = blockSize_ - stream.avail_out;
  bool tooLarge = false;
  if (ret != LZMA_STREAM_END && stream.avail_out == 0) {
    // The room is full before the end marker: one more byte tells an exact fit from a map
    // that unpacks past the reserved room.
    uint8_t extra = 0;
    stream.next_out = &extra;
    stream.avail_out = 1;
    ret = lzma_code(&stream, LZMA_FINISH);
    tooLarge = stream.avail_out == 0;
  }
  lzma_end(&stream);
  if (tooLarge)
    throw Exception("[GridFindWay] LoadData: the grid unpacks to more than the " +
                    std::to_string(blockSize_) + " cells reserved");
  if (ret != LZMA_STREAM_END) throw FormatException("the grid mask's packed data is corrupt");

  if (decoded != length)
    Log::Error("[GridFindWay] LoadData，严重Bug!!!，格子数据有问题 {0} {1} {2}", blockSize_, width,
               height);

  width_ = width;
  height_ = height;
  cellSize_ = static_cast<int32_t>(length);
  if (cells_.size() < length) {
    Log::Error(
        "[GridFindWay] LoadData，GridCell 内存严重问题!!! 请预先构建一个足够大的数，防止扩充，{0} "
        "{1}",
        width, height);
    cells_.resize(length);
  }
}

// ---- cell queries -----------------------------------------------------------------------------

bool GridFindWay::IsBlock(int32_t x, int32_t y, bool ignoreHighArea, bool ignoreBlock) const {
  if (!Inside(x, y)) return true;
  if (ignoreBlock) return false;
  const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * width_;
  if (dynamicBlocks_[i]) return true;
  switch (static_cast<GridCellType>(blocks_[i])) {
    case GridCellType::Obstacle:
    case GridCellType::ObstacleWay:
    case GridCellType::ClientBlock:
    case GridCellType::Border:
      return true;
    case GridCellType::HighArea:
      return !ignoreHighArea;
    default:
      return false;
  }
}

bool GridFindWay::TypeIs(int32_t x, int32_t y, GridCellType type, bool outside) const {
  if (!Inside(x, y)) return outside;
  return blocks_[static_cast<size_t>(x) + static_cast<size_t>(y) * width_] ==
         static_cast<uint8_t>(type);
}

GridCellType GridFindWay::GetCellType(int32_t x, int32_t y) const {
  if (!Inside(x, y)) return GridCellType::Obstacle;
  const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * width_;
  if (dynamicBlocks_[i]) return GridCellType::Obstacle;
  return static_cast<GridCellType>(blocks_[i]);
}

bool GridFindWay::IsValidPos(int32_t x, int32_t y, int32_t offsetX, int32_t offsetY, int32_t index,
                             int32_t& outX, int32_t& outY) const {
  // Saturated: a point past the 32-bit range is as far outside the grid as one at its end.
  outX = KestoEngine::Mathf::ToInt(double(x) + double(offsetX) * index);
  outY = KestoEngine::Mathf::ToInt(double(y) + double(offsetY) * index);
  return !IsBlock(outX, outY);
}

void GridFindWay::SetDynamic(int32_t x, int32_t y, uint8_t value) {
  const int64_t index = static_cast<int64_t>(x) + static_cast<int64_t>(y) * width_;
  if (index >= 0 && static_cast<size_t>(index) < blockSize_)
    dynamicBlocks_[static_cast<size_t>(index)] = value;
}

// ---- search -----------------------------------------------------------------------------------

bool GridFindWay::Expand(int32_t index, bool ignoreHighArea, bool ignoreBlock) {
  GridCell* const cells = cells_.data();
  const uint8_t* const types = blocks_.data();
  const uint8_t* const dynamic = dynamicBlocks_.data();
  const int32_t w = width_;
  const int32_t cx = index % w;
  const int32_t cy = index / w;
  const int32_t goal = endX_ + endY_ * w;
  GridCell& current = cells[index];
  current.Block = 1;
  for (int dir = 0; dir < 8; ++dir) {
    const int32_t nx = cx + kDx[dir];
    const int32_t ny = cy + kDy[dir];
    if (!Inside(nx, ny)) continue;
    const int32_t ni = nx + ny * w;
    // Obstacles, client blocks and run-time blocks are never entered; high areas only when
    // asked. Every other type is, borders and obstacle ways included.
    const uint8_t type = dynamic[ni] ? 0 : types[ni];
    if (type == static_cast<uint8_t>(GridCellType::Obstacle) ||
        type == static_cast<uint8_t>(GridCellType::ClientBlock))
      continue;
    if (type == static_cast<uint8_t>(GridCellType::HighArea) && !ignoreHighArea) continue;
    // The start is never entered again: with ignoreBlock it could be, and its parent would then
    // close the path into a loop.
    if (ni == startIndex_) continue;
    GridCell& n = cells[ni];
    const bool fresh = n.stamp != stamp_;
    if (!fresh && n.Block == 1 && !ignoreBlock) continue;
    if (ni == goal) {
      n.stamp = stamp_;
      n.G = fresh ? 0 : n.G;
      n.Block = fresh ? 0 : n.Block;  // NOLINT(bugprone-narrowing-conversions): 0 or its own value
      n.Parent = index;
      n.Dir = static_cast<int16_t>(dir);
      return true;
    }
    const int32_t g = current.G + (type == static_cast<uint8_t>(GridCellType::Road) ? 10 : 15);
    if (!fresh && n.G != 0 && g >= n.G) continue;
    if (fresh) {
      n.stamp = stamp_;
      n.Block = 0;
    }
    n.G = g;
    n.Parent = index;
    n.Dir = static_cast<int16_t>(dir);
    openList_.push_back(ni);
  }
  return false;
}

bool GridFindWay::FindWay(int32_t startX, int32_t startY, int32_t endX, int32_t endY,
                          bool ignoreHighArea, bool ignoreBlock) {
  pathFound_ = false;
  inflexPoints_.clear();
  if (!Inside(startX, startY) || !Inside(endX, endY)) return false;
  if (startX == endX && startY == endY) return false;
  if (IsBlock(startX, startY, ignoreHighArea, ignoreBlock) ||
      IsBlock(endX, endY, ignoreHighArea, ignoreBlock))
    return false;

  endX_ = endX;
  endY_ = endY;
  openList_.clear();
  if (++stamp_ == 0) {
    // The stamp wrapped: no old stamp may match a new search.
    for (GridCell& c : cells_) c.stamp = 0;
    stamp_ = 1;
  }
  startIndex_ = startX + startY * width_;
  GridCell& start = cells_[static_cast<size_t>(startIndex_)];
  start = GridCell{0, -1, stamp_, 0, -1};

  int32_t current = startIndex_;
  size_t head = 0;
  int taken = 0;
  for (;;) {
    if (Expand(current, ignoreHighArea, ignoreBlock)) {
      pathFound_ = true;
      return true;
    }
    int stale = 0;
    for (;;) {
      if (head == openList_.size()) return false;
      const int32_t next = openList_[head++];
      if (cells_[static_cast<size_t>(next)].Block == 1 && !ignoreBlock) {
        if (++stale >= kMaxStaleInARow) return false;
        continue;
      }
      if (++taken >= kMaxTaken) return false;
      current = next;
      break;
    }
  }
}

void GridFindWay::GenerateInflexPoints(int32_t range) {
  inflexPoints_.clear();
  if (!pathFound_) return;
  const int32_t goal = endX_ + endY_ * width_;
  const GridCell& goalCell = cells_[static_cast<size_t>(goal)];
  if (goalCell.stamp != stamp_) return;

  int32_t walkStart = goal;
  if (range > 0) {
    const int64_t r2 = static_cast<int64_t>(range) * range;
    int32_t at = goal;
    for (int links = 0; links < kMaxLinks; ++links) {
      const int32_t parent = cells_[static_cast<size_t>(at)].Parent;
      if (parent < 0) break;
      const int64_t dx = parent % width_ - endX_;
      const int64_t dy = parent / width_ - endY_;
      if (dx * dx + dy * dy > r2) break;
      at = parent;
    }
    walkStart = at;
  }

  int16_t before = -1;
  int32_t at = walkStart;
  for (int visited = 0; at >= 0 && visited < kMaxLinks; ++visited) {
    const GridCell& c = cells_[static_cast<size_t>(at)];
    if (c.Dir != before) inflexPoints_.push_back({at % width_, at / width_});
    before = c.Dir;
    at = c.Parent;
  }

  const int count = static_cast<int>(inflexPoints_.size());
  for (int i = 0; i < count - 2;) {
    const GridPoint& p = inflexPoints_[i];
    const GridPoint& q = inflexPoints_[i + 2];
    if (IsWayLine(p.X, p.Y, q.X, q.Y)) {
      inflexPoints_[i + 1] = {-1, -1};
      i += 2;
    } else {
      i += 1;
    }
  }
  std::erase_if(inflexPoints_, [](const GridPoint& p) { return p.X < 0 || p.Y < 0; });
}

GridPoint GridFindWay::GetPathPoint(int32_t index) const {
  const int32_t count = GetPathLenth();
  KestoEngine::CheckRange(index, 0, count - 1, "index");
  return inflexPoints_[static_cast<size_t>(count - 1 - index)];
}

// ---- lines ------------------------------------------------------------------------------------

bool GridFindWay::IsWayLine(int32_t x, int32_t y, int32_t endX, int32_t endY, bool ignoreHighArea,
                            bool ignoreBlock) const {
  if (IsBlock(endX, endY, ignoreHighArea, ignoreBlock)) return false;
  if (x == endX && y == endY) return true;
  const double length = Distance(x, y, endX, endY);
  for (int64_t k = 1; k < length; ++k) {
    int32_t sx, sy;
    Sample(x, y, endX, endY, length, k, sx, sy);
    if (IsBlock(sx, sy, ignoreHighArea, ignoreBlock)) return false;
  }
  return true;
}

void GridFindWay::GetLineEndXY(int32_t x, int32_t y, int32_t endX, int32_t endY, int32_t& targetX,
                               int32_t& targetY, bool ignoreHighArea, bool ignoreBlock) const {
  targetX = x;
  targetY = y;
  const double length = Distance(x, y, endX, endY);
  for (int64_t k = 1; k < length; ++k) {
    int32_t sx, sy;
    Sample(x, y, endX, endY, length, k, sx, sy);
    if (IsBlock(sx, sy, ignoreHighArea, ignoreBlock)) return;
    targetX = sx;
    targetY = sy;
  }
}

void GridFindWay::GetLineEndXY2(int32_t x, int32_t y, int32_t endX, int32_t endY, int32_t& targetX,
                                int32_t& targetY, bool ignoreHighArea, bool ignoreBlock) const {
  targetX = x;
  targetY = y;
  // This walk passes blocked samples: only the samples in the grid can end it.
  const double length = Distance(x, y, endX, endY);
  double lo = 0, hi = 1;
  ClipAxis(endX, x, width_, lo, hi);
  ClipAxis(endY, y, height_, lo, hi);
  if (lo > hi) return;
  const auto first = static_cast<int64_t>(std::floor(lo * length));
  const auto last = static_cast<int64_t>(std::ceil(hi * length));
  for (int64_t k = first; k <= last && k < length; ++k) {
    int32_t sx, sy;
    Sample(endX, endY, x, y, length, k, sx, sy);
    if (!IsBlock(sx, sy, ignoreHighArea, ignoreBlock)) {
      targetX = sx;
      targetY = sy;
      return;
    }
  }
}

void GridFindWay::GetTargetXY(int32_t x, int32_t y, int32_t endX, int32_t endY, int32_t range,
                              int32_t& targetX, int32_t& targetY, int32_t& targetRange) const {
  const double dx = double(endX) - x;
  const double dy = double(endY) - y;
  if (double(range) * range >= dx * dx + dy * dy) {
    targetX = x;
    targetY = y;
    targetRange = 0;
    return;
  }
  targetX = endX;
  targetY = endY;
  targetRange = range;
  const double length = Distance(endX, endY, x, y);
  for (int64_t k = 1; targetRange >= 2; ++k) {
    int32_t sx, sy;
    Sample(endX, endY, x, y, length, k, sx, sy);
    if (IsBlock(sx, sy)) break;
    targetX = sx;
    targetY = sy;
    --targetRange;
  }
}

void GridFindWay::FindNearestValidPoint(int32_t x, int32_t y, int32_t range, int32_t& outX,
                                        int32_t& outY) const {
  outX = x;
  outY = y;
  if (!IsBlock(x, y) || width_ <= 0 || height_ <= 0) return;
  // The ring of radius i can touch the grid only from the ring through the grid's nearest cell
  // to the ring through its farthest, at most a grid's side apart.
  const int64_t px = x, py = y, w = width_, h = height_;
  const int64_t nearest = std::max({int64_t{1}, -px, px - (w - 1), -py, py - (h - 1)});
  const int64_t farthest = std::max({px, (w - 1) - px, py, (h - 1) - py});
  const int64_t last = std::min<int64_t>(range, farthest);
  for (int64_t i = nearest; i <= last; ++i) {
    const int64_t tries[8][2] = {{px + i, py},     {px + i, py + i}, {px, py + i},
                                 {px - i, py},     {px - i, py - i}, {px, py - i},
                                 {px + i, py - i}, {px - i, py + i}};
    for (const auto& t : tries)
      if (t[0] >= 0 && t[0] < w && t[1] >= 0 && t[1] < h &&
          !IsBlock(static_cast<int32_t>(t[0]), static_cast<int32_t>(t[1]))) {
        outX = static_cast<int32_t>(t[0]);
        outY = static_cast<int32_t>(t[1]);
        return;
      }
  }
}

}  // namespace Corvath
