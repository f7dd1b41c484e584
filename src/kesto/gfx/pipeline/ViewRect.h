// A rectangle from the bottom left: a camera's viewport (in fractions or pixels) or a sprite's
// part of its texture (in pixels).
#pragma once

#include "kesto/base/objects/Fields.h"

namespace KestoEngine {

struct ViewRect {
  static constexpr const char* kRecordName = "Rect";
  float x = 0, y = 0, width = 1, height = 1;
  static void Describe(Fields<ViewRect>& fields) {
    fields.Add("x", &ViewRect::x, "left edge, as a fraction of the target")
        .Add("y", &ViewRect::y, "bottom edge, as a fraction of the target")
        .Add("width", &ViewRect::width, "width, as a fraction of the target")
        .Add("height", &ViewRect::height, "height, as a fraction of the target");
  }
  bool operator==(const ViewRect&) const = default;
};

}  // namespace KestoEngine
