// The grid path finder's table. Out-parameters take a placeholder and come back as extra results.
#include "script/registry/LuaBinder.h"
#include "tolk/binding/Binder.h"
#include "world/grid/GridFindWay.h"

using namespace KestoEngine;

namespace Corvath {

// Binds a grid path finder to Lua: construction by width and height, loading a mask, path search,
// cell queries and cell edits. Calls with trailing flags are bound once per argument count; the
// short lambdas leave the remaining flags to the C++ defaults, and the full form binds the member
// itself. A found path is read point by point by index, not returned as a list.
void RegisterGridFindWayTable(tolk::Binder& b) {
  using G = GridFindWay;
  using I = int32_t;
  // FindWay takes four to six arguments: FindWay(0, 0, 5, 5) leaves both flags at their defaults,
  // and a fifth argument sets ignoreHighArea alone. To set ignoreBlock, a script must give
  // ignoreHighArea as well.
  b.Class<G, Object>("GridFindWay", "GridFindWay")
      .Constructor<[](I width, I height) { return MakeRef<G>(width, height); }>({"width", "height"})
      .Function<&G::LoadData>("LoadData", {"width", "height", "mask"})
      .Function<[](G& g, I sx, I sy, I ex, I ey) { return g.FindWay(sx, sy, ex, ey); },
                [](G& g, I sx, I sy, I ex, I ey, bool high) {
                  return g.FindWay(sx, sy, ex, ey, high);
                },
                &G::FindWay>("FindWay",
                             {"startX", "startY", "endX", "endY", "ignoreHighArea", "ignoreBlock"})
      .Function<&G::GenerateInflexPoints>("GenerateInflexPoints", {"range"})
      .Function<&G::GetPathLenth>("GetPathLenth")
      .Function<[](G& g, I index, I& x, I& y) {
        // The index is passed on as given, with no shift from Lua's counting from one. The point
        // is split into two integers so that scripts need no GridPoint type.
        const GridPoint p = g.GetPathPoint(index);
        x = p.X;
        y = p.Y;
      }>("GetPathPoint", {"index", "x", "y"})
      .Function<&G::IsWaterWay>("IsWaterWay", {"x", "y"})
      .Function<[](G& g, I x, I y) { return g.IsBlock(x, y); },
                [](G& g, I x, I y, bool high) { return g.IsBlock(x, y, high); }, &G::IsBlock>(
          "IsBlock", {"x", "y", "ignoreHighArea", "ignoreBlock"})
      .Function<&G::IsInSafeArea>("IsInSafeArea", {"x", "y"})
      .Function<&G::IsHighArea>("IsHighArea", {"x", "y"})
      .Function<&G::GetTargetXY>(
          "GetTargetXY", {"x", "y", "endX", "endY", "range", "targetX", "targetY", "targetRange"})
      .Function<[](G& g, I x, I y, I ex, I ey, I& tx, I& ty) {
        // The outputs come before the flags, so their placeholders are arguments five and six in
        // every form; ignoreHighArea is the seventh and ignoreBlock the eighth.
        g.GetLineEndXY(x, y, ex, ey, tx, ty);
      },
                [](G& g, I x, I y, I ex, I ey, I& tx, I& ty, bool high) {
                  g.GetLineEndXY(x, y, ex, ey, tx, ty, high);
                },
                &G::GetLineEndXY>("GetLineEndXY", {"x", "y", "endX", "endY", "targetX", "targetY",
                                                   "ignoreHighArea", "ignoreBlock"})
      .Function<[](G& g, I x, I y, I ex, I ey, I& tx, I& ty) {
        // Same argument layout as GetLineEndXY; only the member called differs.
        g.GetLineEndXY2(x, y, ex, ey, tx, ty);
      },
                [](G& g, I x, I y, I ex, I ey, I& tx, I& ty, bool high) {
                  g.GetLineEndXY2(x, y, ex, ey, tx, ty, high);
                },
                &G::GetLineEndXY2>("GetLineEndXY2", {"x", "y", "endX", "endY", "targetX", "targetY",
                                                     "ignoreHighArea", "ignoreBlock"})
      .Function<[](G& g, I x, I y, I ex, I ey) { return g.IsWayLine(x, y, ex, ey); },
                [](G& g, I x, I y, I ex, I ey, bool high) {
                  // There are no outputs here, so the flags are arguments five and six.
                  return g.IsWayLine(x, y, ex, ey, high);
                },
                &G::IsWayLine>("IsWayLine",
                               {"x", "y", "endX", "endY", "ignoreHighArea", "ignoreBlock"})
      .Function<&G::SetBlock>("SetBlock", {"x", "y"})
      .Function<&G::RevertBlock>("RevertBlock", {"x", "y"})
      .Function<&G::IsWaterRipple>("IsWaterRipple", {"x", "y"})
      .Function<&G::FindNearestValidPoint>("FindNearestValidPoint",
                                           {"x", "y", "range", "out_x", "out_y"})
      .Variable<&G::Width>("Width")
      .Variable<&G::Height>("Height");
}

}  // namespace Corvath
