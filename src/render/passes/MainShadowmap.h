// The main directional light's shadows: up to four cascades rendered into one atlas once a
// frame, for the frame's first camera when it is the main camera, and the constants and
// keywords the forward shaders receive them with. Instead of sampling in the forward shaders,
// the shadows can be resolved in screen space from the camera depth texture.
#pragma once

#include <array>

#include "kesto/gfx/lighting/Shadows.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/gfx/pipeline/Culling.h"
#include "render/PipelineTypes.h"

namespace RazEngine {

struct ShadowSliceData {
  glm::mat4 viewMatrix{1}, projectionMatrix{1}, shadowTransform{1};
  int offsetX = 0, offsetY = 0, resolution = 1024;
  void Clear() { *this = ShadowSliceData{}; }
};

struct CSMData {
  std::array<glm::mat4, 5> mainLightShadowMatrices{};
  std::array<ShadowSliceData, 4> slicesDatas{};
  std::array<glm::vec4, 4> cascadeSplitDistances{};  // culling spheres: centre, radius
};

class ShadowUtils {
 public:
  static KestoEngine::Ref<KestoEngine::RenderTexture> GetTemporaryShadowTexture(int width,
                                                                                int height,
                                                                                int bits);
  static int GetMaxTileResolutionInAtlas(int atlasWidth, int atlasHeight, int tileCount);
  static glm::mat4 GetShadowTransform(glm::mat4 proj, const glm::mat4& view);
  static void ApplySliceTransform(ShadowSliceData& slice, int atlasWidth, int atlasHeight);
};

class MainShadowmap : public IExecute {
 public:
  MainShadowmap();
  ~MainShadowmap() override;
  static MainShadowmap* impl;

  void Execute(ProcessStep processStep, PipelineContext& pipelineContext) override;
  static int32_t GetAttributeFlag(PipelineContext& pipelineContext);
  static void ResolveScreenSpaceShadow(PipelineContext& pipelineContext);

  bool CalcShadowIsOpening(PipelineContext& context);
  int shadowmapWidth = 0, shadowmapHeight = 0;
  KestoEngine::RenderTexture* shadowmap() const noexcept { return shadowmap_.get(); }
  const CSMData& csmData() const noexcept { return csmData_; }
  bool isUseScreenShadow = false;

 private:
  bool ExtractDirectionalLightMatrix(PipelineContext& context, int tile);
  void RenderCSM(PipelineContext& context);
  glm::vec4 GetShadowBias(PipelineContext& context, const ShadowSliceData& slice) const;
  void SetupMainLightShadowReceiverConstants(PipelineContext& context,
                                             KestoEngine::CommandBuffer& cmd,
                                             const KestoEngine::VisibleLight& light);
  void ReleaseShadowmap();

  KestoEngine::Ref<KestoEngine::RenderTexture> shadowmap_;
  int atlasCascades_ = 0;  // the cascade count the held atlas was made for
  CSMData csmData_;
  std::array<KestoEngine::ShadowSplitData, 4> splits_{};
};

}  // namespace RazEngine
