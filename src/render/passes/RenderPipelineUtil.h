// What the pipeline's passes share: drawing and filtering settings (with the quality-tier
// rendering-layer bits), culling, the copy to the back buffer, keyword switches, the full-screen
// quad, and the names the pipeline and its shaders agree on.
#pragma once

#include <string_view>
#include <vector>

#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/gfx/pipeline/DrawSettings.h"

namespace RazEngine {

class PipelineContext;

struct ShaderKeywordStrings {
  static constexpr const char* MainLightShadows = "_MAIN_LIGHT_SHADOWS";
  static constexpr const char* MainLightShadowCascades = "_MAIN_LIGHT_SHADOWS_CASCADE";
  static constexpr const char* MainLightShadowScreen = "_MAIN_LIGHT_SHADOWS_SCREEN";
  static constexpr const char* SoftShadows = "_SHADOWS_SOFT";
  static constexpr const char* AdditionalLightsPixel = "_ADDITIONAL_LIGHTS";
  static constexpr const char* MixedLightingSubtractive = "_MIXED_LIGHTING_SUBTRACTIVE";
  static constexpr const char* LinearToSRGBConversion = "_LINEAR_TO_SRGB_CONVERSION";
  static constexpr const char* OffAlphaTest = "_OFF_ALPHA_TEST";
};

struct ShaderPassName {
  static constexpr const char* Forward = "Forward";
  static constexpr const char* Forward_Mid = "Forward_Mid";
  static constexpr const char* Forward_Low = "Forward_Low";
  static constexpr const char* DepthOnly = "DepthOnly";
  static constexpr const char* DepthOnly_Mid = "DepthOnly_Mid";
  static constexpr const char* DepthOnly_Low = "DepthOnly_Low";
};

// Light-mode tag ids.
struct ShaderTagIds {
  static int32_t RAZDefaultUnlit();
  static int32_t DepthOnly();
  static int32_t DepthOnly_Mid();
  static int32_t BaseOnly();
  static int32_t Forward();
  static int32_t Forward_Mid();
};

struct ComputeParamNames {
  static constexpr const char* DestTex = "_DestTex";
  static constexpr const char* SourceTex = "_SourceTex";
};

class RenderPipelineUtil {
 public:
  // An empty tag list logs "CreateDrawingSettings Error!" and gives empty settings.
  static KestoEngine::DrawingSettings CreateDrawingSettings(PipelineContext& context,
                                                            std::initializer_list<int32_t> tags,
                                                            uint32_t sortingCriteria);
  static void TryGetOptimizeSortingCriteria(PipelineContext& context, uint32_t& sortingCriteria);
  static KestoEngine::FilteringSettings CreateFilteringSettings(
      PipelineContext& context, const KestoEngine::RenderQueueRange& range, uint32_t layerMask,
      uint32_t renderingLayerMask);
  // Culls the context's camera into its culling results; false when the camera has no usable
  // viewport or projection (nothing is drawn for it then). The results hold only renderers of
  // `renderingLayers`, the layers the draws that follow take.
  static bool GetCullingResults(PipelineContext& context, bool isSimpleCull,
                                uint32_t renderingLayers = 0xffffffffu);
  static void BlitToBackBuffer(PipelineContext& context, KestoEngine::CommandBuffer& cmd,
                               const KestoEngine::RenderTargetIdentifier& colorRT,
                               KestoEngine::Material* material);
  static void BlitInDrawMesh(PipelineContext& context, KestoEngine::CommandBuffer& cmd,
                             const KestoEngine::RenderTargetIdentifier& colorRT,
                             KestoEngine::Material* material, const KestoEngine::ViewRect& rect);
  static void SetKeyword(PipelineContext& context, std::string_view cmdName,
                         std::string_view keywordName, bool value);
  static int GetMainLightIndex(PipelineContext& context);
  // Draws the culled renderers of the context with the settings.
  static void Draw(PipelineContext& context, const KestoEngine::DrawingSettings& drawing,
                   const KestoEngine::FilteringSettings& filtering,
                   const KestoEngine::RenderStateBlock* state = nullptr);
};

struct RenderingUtils {
  // "Fullscreen Quad": corners at clip-space (+-1, +-1), made once.
  static KestoEngine::Mesh* fullscreenMesh();
};

}  // namespace RazEngine
