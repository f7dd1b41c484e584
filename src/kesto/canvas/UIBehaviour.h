// The base of the UI's components: it hears when its rectangle changes size, when the canvas
// above it changes, and when its parent changes.
#pragma once

#include "kesto/scene/Component.h"

namespace KestoEngine {

class UIRect;

class UIBehaviour : public ScriptComponent {
  KESTO_TYPE(UIBehaviour, ScriptComponent)

 public:
  // Enabled and on an active object.
  bool IsActive() const noexcept { return IsActiveAndEnabled(); }
  // The object's UI rectangle, or null when its transform is a plain one.
  UIRect* GetUIRect() const;

  virtual void OnRectDimensionsChange() {}
  virtual void OnCanvasHierarchyChanged() {}

 protected:
  UIBehaviour() = default;
};

}  // namespace KestoEngine
