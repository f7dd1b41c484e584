/*
 * Gives the graphic a material made from the 'UI/ClearZDepth' shader at creation.
 */
#include "ui/layering/sorting/ClearZDepthGraphic.h"

#include "kesto/base/Log.h"
#include "kesto/gfx/shaders/Shader.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(ClearZDepthGraphic)

void ClearZDepthGraphic::OnCreate() {
  Graphic::OnCreate();
  // A material set earlier is kept; a missing shader is logged and sets none.
  if (material_) return;
  Shader* shader = Shader::Find("UI/ClearZDepth");
  if (!shader) {
    Log::Error("[ClearZDepthGraphic] the shader 'UI/ClearZDepth' is not loaded");
    return;
  }
  SetMaterial(MakeRef<Material>(Ref<Shader>(shader)));
}

}  // namespace Corvath
