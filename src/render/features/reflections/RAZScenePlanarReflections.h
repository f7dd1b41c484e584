// Planar reflections of a scene's water and mirrors, a feature of the main camera. Before the
// camera draws, the sky alone goes into "_SkyReflectionTexture" and each visible surface gets
// its own texture, drawn from the camera mirrored at the surface's horizontal plane (objects
// with the Reflection rendering layer and a "BaseOnly" pass) and given to the surface's own
// material as "_WaterRefelctionTexture"; after the opaque part the picture is grabbed into
// "_GrabTexture". The feature profile's reflection settings say which run and at what size.
#pragma once

#include <string>
#include <vector>

#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/Culling.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/scene/Component.h"
#include "render/PipelineTypes.h"
#include "render/features/reflections/PlanarReflectionCullings.h"
#include "render/targets/RenderTarget.h"

namespace RazEngine {

struct RAZSceneReflectionSetting;

class RAZScenePlanarReflections : public KestoEngine::ScriptComponent, public IFeature {
  KESTO_TYPE(RAZScenePlanarReflections, KestoEngine::ScriptComponent)

 public:
  struct PlanarRenderItem {
    KestoEngine::Handle<KestoEngine::Transform> transform;
    KestoEngine::Handle<KestoEngine::MeshRenderer> renderer;
    KestoEngine::Ref<KestoEngine::Material> orignalMaterial;
    KestoEngine::Ref<KestoEngine::Material> material;  // the renderer's own copy
    std::string reflectionTextureName;
    KestoEngine::Ref<KestoEngine::RenderTexture> reflectionTexture;
    void Dispose();
  };

  RAZScenePlanarReflections() = default;
  static void Describe(KestoEngine::Fields<RAZScenePlanarReflections>& fields);

  std::vector<KestoEngine::Handle<KestoEngine::SceneObject>> planars;
  std::vector<PlanarRenderItem> renderList;
  PlanarReflectionCullings cullings;
  bool isDirty = true;
  RenderTargetHandle skyReflectionRtHandle, refractionRtHandle;
  int32_t reflectionTextureNameIncId = 0;

  void Execute(PassEvent passEvent, PipelineContext& context) override;
  int32_t GetAttributeFlag(PipelineContext& context) override;
  void Execute(ProcessStep processStep, PipelineContext& context) override;

  void Initialize(PipelineContext& context);
  void Dispose();
  void SkyReflectionPass(PipelineContext& context);
  void ReflectionPass(PipelineContext& context, PlanarRenderItem& item);
  void RefractionPass(PipelineContext& context);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static RAZSceneReflectionSetting* Setting(PipelineContext& context);
  KestoEngine::CullingResults keptCulling_;
};

}  // namespace RazEngine
