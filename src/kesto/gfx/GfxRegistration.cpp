// Registers the asset loaders of the graphics layer at start-up.
#include "kesto/gfx/ComputeShader.h"
#include "kesto/gfx/GltfModel.h"
#include "kesto/gfx/Material.h"
#include "kesto/gfx/Shader.h"
#include "kesto/gfx/Texture.h"

namespace KestoEngine {
namespace {
const bool kRegistered = [] {
  Texture2D::RegisterLoaders();
  Shader::RegisterLoader();
  Material::RegisterLoader();
  GltfModel::RegisterLoaders();
  ComputeShader::RegisterLoader();
  return true;
}();
}  // namespace
}  // namespace KestoEngine
