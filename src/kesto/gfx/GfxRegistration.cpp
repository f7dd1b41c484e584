// Registers the asset loaders and built-in assets of the graphics layer at start-up.
#include "kesto/assets/AssetBundle.h"
#include "kesto/gfx/mesh/GltfModel.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/shaders/ComputeShader.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/gfx/textures/Texture.h"

namespace KestoEngine {
namespace {
const bool kRegistered = [] {
  Texture2D::RegisterLoaders();
  Shader::RegisterLoader();
  Material::RegisterLoader();
  GltfModel::RegisterLoaders();
  ComputeShader::RegisterLoader();
  // A picture that content names as a sprite is a sprite of the whole picture, pivot centred.
  AssetLoaders::RegisterView(TypeOf<Sprite>(), [](const Ref<Asset>& from) -> Ref<Asset> {
    auto* texture = As<Texture2D>(from.get());
    if (!texture) return nullptr;
    const ViewRect whole{0, 0, static_cast<float>(texture->Width()),
                         static_cast<float>(texture->Height())};
    return Sprite::Create(Ref<Texture2D>(texture), whole, Vector2(0.5f, 0.5f));
  });
  // "builtin:Cube" and the other unit primitives, for content that needs a plain shape.
  for (auto [name, type] : {std::pair{"Sphere", PrimitiveType::Sphere},
                            {"Capsule", PrimitiveType::Capsule},
                            {"Cylinder", PrimitiveType::Cylinder},
                            {"Cube", PrimitiveType::Cube},
                            {"Plane", PrimitiveType::Plane},
                            {"Quad", PrimitiveType::Quad}})
    AssetBundle::RegisterBuiltin(name, [t = type] { return Ref<Asset>(Mesh::CreatePrimitive(t)); });
  return true;
}();
}  // namespace
}  // namespace KestoEngine
