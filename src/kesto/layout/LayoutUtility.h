// Reading an object's layout sizes: of all the layout elements on it, the answer of the highest
// priority that has one (an answer below zero is no answer). Without any, the sizes are 0 and the
// flexible size is 0.
#pragma once

namespace KestoEngine {

class UIRect;

class LayoutUtility {
 public:
  static float GetMinSize(UIRect* rect, int axis);
  static float GetPreferredSize(UIRect* rect, int axis);  // at least the minimum
  static float GetFlexibleSize(UIRect* rect, int axis);
  static float GetMinWidth(UIRect* r) { return GetMinSize(r, 0); }
  static float GetMinHeight(UIRect* r) { return GetMinSize(r, 1); }
  static float GetPreferredWidth(UIRect* r) { return GetPreferredSize(r, 0); }
  static float GetPreferredHeight(UIRect* r) { return GetPreferredSize(r, 1); }
};

}  // namespace KestoEngine
