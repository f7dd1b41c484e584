// What the layout system asks of an element: its minimum, preferred and flexible sizes per
// axis (a negative value: no say), and how strongly its answers count. Graphics answer with their
// content's size; layout groups with their children's.
#pragma once

namespace KestoEngine {

class UIRect;

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // Computes what the getters then report; horizontal first, then vertical.
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float MinWidth() { return -1; }
  virtual float PreferredWidth() { return -1; }
  virtual float FlexibleWidth() { return -1; }
  virtual float MinHeight() { return -1; }
  virtual float PreferredHeight() { return -1; }
  virtual float FlexibleHeight() { return -1; }
  virtual int LayoutPriority() { return 0; }
};

// The slot through which a UI rectangle that changed tells the layout system (set by it).
using LayoutDirtyHook = void (*)(UIRect* rect);
void SetLayoutDirtyHook(LayoutDirtyHook hook);
void MarkLayoutDirty(UIRect* rect);

}  // namespace KestoEngine
