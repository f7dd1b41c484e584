// Grid path finding: a search across a 1024 x 1024 maze against a plain queue search with the
// same rules and results, and a short search on that grid against the same on 64 x 64.
#include <benchmark/benchmark.h>
#include <lzma.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "core/text/StringUtil.h"
#include "world/grid/GridFindWay.h"

using namespace Corvath;

namespace {

// A random maze: a quarter of the cells walls, a tenth road, the corners and the middle row
// open. A cell's type depends only on its place relative to the middle, so grids of two sizes
// look the same around their middles.
std::vector<uint8_t> Maze(int side) {
  std::vector<uint8_t> cells(static_cast<size_t>(side) * side);
  const int m = side / 2;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Offsets left of or above the middle are negative and wrap to large unsigned values, which
      // is well defined. At the middle both are 0, so h stays 0 and r = 0 makes a wall, until the
      // loop below opens it.
      uint32_t h =
          static_cast<uint32_t>(x - m) * 73856093u ^ static_cast<uint32_t>(y - m) * 19349663u;
      h ^= h >> 13;
      h *= 0x5bd1e995u;
      h ^= h >> 15;
      const float r = static_cast<float>(h % 1000) / 1000;
      cells[static_cast<size_t>(x) + static_cast<size_t>(y) * side] = r < 0.25f   ? 0
                                                                      : r < 0.35f ? 5
                                                                                  : 1;
    }
  cells.front() = cells.back() = 1;
  // Opens 21 cells, the exact span ShortSearch crosses: x from 22 to 42 for a side of 64. A side
  // under 21 would run off the row.
  for (int x = m - 10; x <= m + 10; ++x)
    cells[static_cast<size_t>(x) + static_cast<size_t>(m) * side] = 1;
  return cells;
}

std::string Pack(const std::vector<uint8_t>& cells) {
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 1);
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  // The raw encoder writes no header, so the five LZMA1 property bytes go in front of the stream.
  std::string out(5, '\0');
  uint32_t size = 0;
  lzma_properties_size(&size, &filters[0]);
  lzma_properties_encode(&filters[0], reinterpret_cast<uint8_t*>(out.data()));
  lzma_stream s = LZMA_STREAM_INIT;
  if (lzma_raw_encoder(&s, filters) != LZMA_OK) std::abort();
  // The spare 4096 bytes leave room for data that does not shrink, since the single lzma_code call
  // must finish the stream or the program aborts.
  std::string packed(cells.size() + 4096, '\0');
  s.next_in = cells.data();
  s.avail_in = cells.size();
  s.next_out = reinterpret_cast<uint8_t*>(packed.data());
  s.avail_out = packed.size();
  if (lzma_code(&s, LZMA_FINISH) != LZMA_STREAM_END) std::abort();
  packed.resize(packed.size() - s.avail_out);
  lzma_end(&s);
  return StringUtil::ToBase64Str(out + packed);
}

// The same search written plainly: every cell reset before each search, a deque for the queue.
struct PlainSearch {
  int w, h;
  const std::vector<uint8_t>& cells;
  // In g, 0 means not reached yet, which works because a step costs at least 10. A parent of -1
  // marks the start or an unreached cell.
  std::vector<int32_t> g, parent;
  std::vector<int8_t> dir;
  std::vector<uint8_t> done;
  std::deque<int32_t> queue;

  PlainSearch(int side, const std::vector<uint8_t>& c) : w(side), h(side), cells(c) {}

  // Spreads in queue order, not by cost, and stops once the end is seen as a neighbour, so the
  // path need not be the cheapest. The start must lie inside the grid. It is never entered as a
  // neighbour, so equal start and end use up the queue and return false.
  bool Find(int sx, int sy, int ex, int ey) {
    static constexpr int dx[8] = {1, 0, -1, 0, -1, 1, 1, -1};
    static constexpr int dy[8] = {0, 1, 0, -1, 1, 1, -1, -1};
    const size_t n = cells.size();
    g.assign(n, 0);
    parent.assign(n, -1);
    dir.assign(n, -1);
    done.assign(n, 0);
    queue.clear();
    const int start = sx + sy * w;
    int cur = start;
    for (;;) {
      done[cur] = 1;
      const int cx = cur % w, cy = cur / w;
      for (int d = 0; d < 8; ++d) {
        const int nx = cx + dx[d], ny = cy + dy[d];
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const int ni = nx + ny * w;
        const uint8_t t = cells[ni];
        if (t == 0 || t == 7 || t == 10 || ni == start || done[ni]) continue;
        if (nx == ex && ny == ey) {
          parent[ni] = cur;
          dir[ni] = static_cast<int8_t>(d);
          return true;
        }
        const int cost = g[cur] + (t == 5 ? 10 : 15);
        // Ties keep the earlier parent. A cell at 30 reached again at 25 is rewritten and queued a
        // second time; the done test after the pop drops the extra entry.
        if (g[ni] != 0 && cost >= g[ni]) continue;
        g[ni] = cost;
        parent[ni] = cur;
        dir[ni] = static_cast<int8_t>(d);
        queue.push_back(ni);
      }
      for (;;) {
        if (queue.empty()) return false;
        cur = queue.front();
        queue.pop_front();
        if (!done[cur]) break;
      }
    }
  }
  // Follows parents back to the start's -1 and counts both ends. After a search, a cell that was
  // not reached gives 1.
  int PathLength(int ex, int ey) const {
    int n = 0;
    for (int at = ex + ey * w; at >= 0; at = parent[at]) ++n;
    return n;
  }
};

struct Fixture {
  int side;
  std::vector<uint8_t> cells;
  GridFindWay grid;
  explicit Fixture(int s) : side(s), cells(Maze(s)), grid(s, s) {
    grid.LoadData(s, s, Pack(cells));
  }
};

Fixture& Big() {
  // Built on first use and kept until exit, so making and packing the maze stays outside the timed
  // loops.
  static Fixture f(1024);
  return f;
}
Fixture& Small() {
  static Fixture f(64);
  return f;
}

void BM_GridSearchAcross1024(benchmark::State& state) {
  Fixture& f = Big();
  PlainSearch plain(f.side, f.cells);
  // One untimed run checks that both searches agree on whether a path exists; the paths themselves
  // are not compared.
  const bool want = plain.Find(0, 0, f.side - 1, f.side - 1);
  if (f.grid.FindWay(0, 0, f.side - 1, f.side - 1) != want) {
    state.SkipWithError("the two searches disagree");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(f.grid.FindWay(0, 0, f.side - 1, f.side - 1));
}
BENCHMARK(BM_GridSearchAcross1024)->Unit(benchmark::kMillisecond);

void BM_GridSearchAcross1024_baseline(benchmark::State& state) {
  Fixture& f = Big();
  PlainSearch plain(f.side, f.cells);
  for (auto _ : state) benchmark::DoNotOptimize(plain.Find(0, 0, f.side - 1, f.side - 1));
}
BENCHMARK(BM_GridSearchAcross1024_baseline)->Unit(benchmark::kMillisecond);

// About 20 cells from the middle: what a tap-to-walk asks for.
void ShortSearch(benchmark::State& state, Fixture& f) {
  const int m = f.side / 2;
  int found = 0;
  for (auto _ : state) {
    found += f.grid.FindWay(m - 10, m, m + 10, m);
    f.grid.GenerateInflexPoints(0);
  }
  // Tested once after the loop, so the check adds no branch to the timed work.
  if (!found) state.SkipWithError("no path");
}
void BM_GridSearch20On1024(benchmark::State& state) { ShortSearch(state, Big()); }
BENCHMARK(BM_GridSearch20On1024);
void BM_GridSearch20On64_baseline(benchmark::State& state) { ShortSearch(state, Small()); }
BENCHMARK(BM_GridSearch20On64_baseline);

}  // namespace
