// The graphic of a window's "UIClearZDepth" canvas: it covers its rectangle and resets depth
// there to the far plane, drawing no colour.
#pragma once

#include "kesto/canvas/graphics/Graphic.h"

namespace Corvath {

class ClearZDepthGraphic : public KestoEngine::Graphic {
  KESTO_TYPE(ClearZDepthGraphic, KestoEngine::Graphic)

 public:
  ClearZDepthGraphic() = default;
  void OnCreate() override;
};

}  // namespace Corvath
