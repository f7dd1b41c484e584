// Two configurable features of the pipeline asset: a material's pass run over the picture,
// into a texture of its own or in place over the intermediate colour; and one layer of the
// scene drawn again, optionally with override materials, into the current target or into a
// texture of its own.
#pragma once

#include <string>
#include <vector>

#include "kesto/gfx/shaders/Material.h"
#include "render/features/BaseScriptableRender.h"
#include "render/settings/PipelineSettings.h"
#include "render/targets/RenderTarget.h"

namespace RazEngine {

class ScriptableRenderFeature : public BaseScriptableRender {
  KESTO_TYPE(ScriptableRenderFeature, BaseScriptableRender)

 public:
  enum class RenderType : int32_t { GenerateRT = 0, ProcessIRT = 1 };
  ScriptableRenderFeature() = default;
  static void Describe(KestoEngine::Fields<ScriptableRenderFeature>& fields);

  RenderType renderType = RenderType::GenerateRT;
  KestoEngine::Ref<KestoEngine::Material> material;
  std::string passName = "Forward";
  std::string cmdName = "ScriptableRenderFeature";
  std::string renderTextureName = "ScriptableRenderFeatureRT";
  RtDimensionSize rtDimensionSize = RtDimensionSize::Full;
  ColorRtForamt colorRtForamt = ColorRtForamt::RGB565;
  RenderTargetHandle rtHandle;
  int passIndex = -1;

  void Execute(PassEvent passEvent, PipelineContext& context) override;
  // It always asks for the intermediate target, whatever its type.
  int32_t GetAttributeFlag(PipelineContext&) override { return attributeFlag | kAttrIntermediate; }
  void TryUpdateData();
  void RenderForGenerateRT(PipelineContext& context);
  void RenderForProcessIRT(PipelineContext& context);
};

class ScriptableRenderObjects : public BaseScriptableRender {
  KESTO_TYPE(ScriptableRenderObjects, BaseScriptableRender)

 public:
  ScriptableRenderObjects() = default;
  static void Describe(KestoEngine::Fields<ScriptableRenderObjects>& fields);

  uint32_t layer = 1;
  uint32_t renderingLayerMask = kLayerDefault;
  bool isDrawkybox = false;
  KestoEngine::Ref<KestoEngine::Material> overrideOpaqueMaterial, overrideTransparentMaterial;
  std::string overrideOpaquePassName = "Forward", overrideTransparentPassName = "Forward";
  std::string cmdName = "ScriptableRenderObjects";
  bool isOffPerObjectData = false, isRenderToRT = false;
  std::string renderTextureName = "ScriptableRenderFeatureRT";
  RtDimensionSize rtDimensionSize = RtDimensionSize::Full;
  ColorRtForamt colorRtForamt = ColorRtForamt::RGB565;
  std::vector<int32_t> shaderTagIdList;
  RenderTargetHandle rtHandle;
  int opaquePassIndex = 0, transparentPassIndex = 0;

  void Execute(PassEvent passEvent, PipelineContext& context) override;
  int32_t GetAttributeFlag(PipelineContext&) override {
    return attributeFlag | (isRenderToRT ? kAttrIntermediate : 0);
  }
  void TryUpdateData();
  void RenderToRT(PipelineContext& context);
  void Render(PipelineContext& context);
  void DrawSkybox(PipelineContext& context);
  void DrawOpaque(PipelineContext& context);
  void DrawTransparent(PipelineContext& context);

 private:
  void DrawRange(PipelineContext& context, const KestoEngine::RenderQueueRange& range,
                 uint32_t sorting, KestoEngine::Material* overrideMaterial, int pass);
};

}  // namespace RazEngine

KESTO_ENUM_NAMES(RazEngine::ScriptableRenderFeature::RenderType, {"GenerateRT", 0},
                 {"ProcessIRT", 1})
