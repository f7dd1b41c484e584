/*
 * Answers size queries for a UI rectangle by scanning the components on its object and choosing
 * one answer by priority, then by value. The queries share that scan and differ in the getter they
 * hand it.
 */
#include "kesto/layout/LayoutUtility.h"

#include <algorithm>

#include "kesto/canvas/LayoutElementInterface.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/scene/SceneObject.h"

namespace KestoEngine {

namespace {
template <class F>
float Read(UIRect* rect, float fallback, F&& get) {
  if (!rect) return 0;
  float best = fallback;
  int bestPriority = -1000000;
  for (const Ref<Component>& c : rect->GetSceneObject()->Components()) {
    auto* e = dynamic_cast<ILayoutElement*>(c.get());
    if (!e || !c->IsActiveAndEnabled()) continue;
    float v = get(*e);
    // Dropped before priorities are compared, so an element of priority 5 answering -1 leaves the
    // result to one of priority 1 answering 30.
    if (v < 0) continue;
    int p = e->LayoutPriority();
    if (p > bestPriority) {
      best = v;
      bestPriority = p;
    } else if (p == bestPriority && v > best) {
      best = v;
    }
  }
  return best;
}
}  // namespace

float LayoutUtility::GetMinSize(UIRect* rect, int axis) {
  return Read(rect, 0,
              [axis](ILayoutElement& e) { return axis == 0 ? e.MinWidth() : e.MinHeight(); });
}

float LayoutUtility::GetPreferredSize(UIRect* rect, int axis) {
  float pref = Read(rect, 0, [axis](ILayoutElement& e) {
    return axis == 0 ? std::max(e.MinWidth(), e.PreferredWidth())
                     : std::max(e.MinHeight(), e.PreferredHeight());
  });
  // The element that wins the preferred size need not be the one that sets the minimum: preferred
  // 20 at priority 2 beside a minimum of 50 at priority 1 reads 20 above and 50 here.
  return std::max(pref, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(UIRect* rect, int axis) {
  return Read(rect, 0, [axis](ILayoutElement& e) {
    return axis == 0 ? e.FlexibleWidth() : e.FlexibleHeight();
  });
}

}  // namespace KestoEngine
