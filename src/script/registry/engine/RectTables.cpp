// The engine's rectangle (a value) and rectangle offsets (an object) as scripts see them.
#include "kesto/base/geometry/Rect.h"
#include "kesto/base/geometry/RectOffset.h"
#include "script/registry/LuaBinder.h"
#include "tolk/binding/Binder.h"

namespace Corvath {

using namespace KestoEngine;

void RegisterRectTable(tolk::Binder& b) {
  using R = Rect;
  b.Class<R>("Rect", "KestoEngine.Rect")
      .Function<[](R& r, float x, float y, float w, float h) { r.Set(x, y, w, h); }>(
          "Set", {"x", "y", "width", "height"})
      .Function<[](const R& r, Vector2 p) { return r.Contains(p); },
                [](const R& r, Vector3 p) { return r.Contains(p); },
                [](const R& r, Vector3 p, bool allowInverse) {
                  return r.Contains(p, allowInverse);
                }>("Contains", {"point", "allowInverse"})
      .Function<[](const R& r) { return r.HashCode(); }>("GetHashCode")
      .Function<[](const R& r, const R& other) { return r == other; },
                // Any value that is no rectangle differs.
                [](const R&, tolk::Variant) { return false; }>("Equals", {"other"})
      .Function<[](const R& r) { return r.ToString(); },
                [](const R& r, std::string format) { return r.ToString(format); },
                [](const R& r, std::string format, tolk::Variant) { return r.ToString(format); }>(
          "ToString", {"format", "formatProvider"})
      .Constructor<[] { return R{}; },
                   [](float x, float y, float w, float h) { return R(x, y, w, h); },
                   [](Vector2 position, Vector2 size) { return R(position, size); }>(
          {"x", "y", "width", "height"})
      .Equality()
      .Variable<[] { return R::Zero(); }>("zero")
      .Variable<&R::x>("x")
      .Variable<&R::y>("y")
      .Variable<&R::width>("width")
      .Variable<&R::height>("height")
      .Variable<&R::Position, &R::SetPosition>("position")
      .Variable<&R::Center, &R::SetCenter>("center")
      .Variable<&R::Min, &R::SetMin>("min")
      .Variable<&R::Max, &R::SetMax>("max")
      .Variable<&R::Size, &R::SetSize>("size");
}

void RegisterRectOffsetTable(tolk::Binder& b) {
  using O = RectOffset;
  b.Class<O, Object>("RectOffset", "KestoEngine.RectOffset")
      .Function<[](const O& o) { return o.ToString(); },
                [](const O& o, std::string format) { return o.ToString(format); },
                [](const O& o, std::string format, tolk::Variant) { return o.ToString(format); }>(
          "ToString", {"format", "formatProvider"})
      .Function<[](const O& o, Rect r) { return o.Add(r); }>("Add", {"rect"})
      .Function<[](const O& o, Rect r) { return o.Remove(r); }>("Remove", {"rect"})
      .Constructor<&tolk::bind::New<O>, &tolk::bind::New<O, int32_t, int32_t, int32_t, int32_t>>(
          {"left", "right", "top", "bottom"})
      .Variable<&O::left>("left")
      .Variable<&O::right>("right")
      .Variable<&O::top>("top")
      .Variable<&O::bottom>("bottom")
      .Variable<[](const O& o) { return o.Horizontal(); }>("horizontal")
      .Variable<[](const O& o) { return o.Vertical(); }>("vertical");
}

}  // namespace Corvath
