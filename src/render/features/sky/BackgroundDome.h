// A textured dome mesh drawn where the sky belongs: while enabled it is the pipeline's sky
// override. The dome's mesh is its SkyDome object's, its material made from Shader and texture.
#pragma once

#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/SceneObject.h"
#include "render/PipelineTypes.h"

namespace RazEngine {

class BackgroundDome : public KestoEngine::ScriptComponent, public ISkybox {
  KESTO_TYPE(BackgroundDome, KestoEngine::ScriptComponent)

 public:
  BackgroundDome() = default;
  static void Describe(KestoEngine::Fields<BackgroundDome>& fields);

  KestoEngine::Handle<KestoEngine::SceneObject> SkyDome;
  KestoEngine::Ref<KestoEngine::Shader> Shader;
  KestoEngine::Ref<KestoEngine::Texture2D> texture;
  KestoEngine::Vector4 MainTexST{1, 1, 0, 0};
  int32_t DrawLayer = 0;  // not read
  KestoEngine::Ref<KestoEngine::Texture2D> preTexture, showTexture, curTexture;
  KestoEngine::Color oldFogColor;
  float oldFogStartDis = 0, oldFogEndDis = 0;

  void Draw(PipelineContext& context) override;
  // Made when needed; null when it cannot be.
  KestoEngine::Material* GetMaterial();
  // Without a preTexture nothing happens; else the scene's fog is recorded and, with
  // isChangeSky, the preTexture becomes the current one. The fog passed in is not applied.
  void ChangeSceneAtmosphere(const KestoEngine::Color& fogColor, float fogStatDis, float fogEndDis,
                             bool isChangeSky = true);
  void RecoverSceneAtmosphere();

  void OnCreate() override { showTexture = texture; }
  void OnEnable() override;
  void OnDisable() override;

  // The dome and cloud meshes are never culled: their box is made 2e9 on a side.
  static bool PrepareMesh(KestoEngine::SceneObject* dome,
                          KestoEngine::Ref<KestoEngine::Mesh>& mesh);

 private:
  bool PrepareMaterial();
  void UpdateMaterial();
  KestoEngine::Ref<KestoEngine::Mesh> _mesh;
  KestoEngine::Ref<KestoEngine::Material> _material;
};

}  // namespace RazEngine
