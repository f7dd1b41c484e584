// The per-effect component of the effect budget: it lists the effect's renderers and, as the
// budgeted walk visits it, shows each renderer by the quality tier, screen-size and near
// culling (through bounds culling) and a distance LOD. Its renderers' flags say which tests
// each passes; the tests in force say which count. UI effects are never walked.
#pragma once

#include <vector>

#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/scene/Component.h"
#include "render/modules/culling/WebGLBoundsCullings.h"
#include "render/settings/ModulesSetting.h"
#include "render/settings/PipelineSettings.h"

namespace RazEngine::Modules {

enum AssetMaskFlag : int32_t {
  kAssetDefault = 1,
  kAssetUI = 2,
  kAssetScene = 4,
  kAssetSoftParticle = 8
};
enum CullingFlag : int32_t { kCullScreenSize = 1, kCullQualityLod = 2, kCullParticleAvageSize = 4 };
enum CalcRenderingFlag : int32_t {
  kCalcQuality = 1,
  kCalcScreenSize = 2,
  kCalcQualityLod = 4,
  kCalcForceRenderingOff = 8,
  kCalcParticleSize = 16
};

class RAZEffect : public KestoEngine::ScriptComponent, public IBoundsCullingObserver {
  KESTO_TYPE(RAZEffect, KestoEngine::ScriptComponent)

 public:
  struct RenderCullingItem {
    static constexpr const char* kRecordName = "RenderCullingItem";
    static void Describe(KestoEngine::Fields<RenderCullingItem>& fields);
    KestoEngine::Handle<KestoEngine::Renderer> renderer;
    float size = 0;  // the renderer's authored size
  };

  RAZEffect() = default;
  static void Describe(KestoEngine::Fields<RAZEffect>& fields);

  int32_t assetMask = kAssetDefault;
  int32_t cullingFlag = 7;
  float cullingNear = 0, screenSizeCulling = 0;
  float defaultCullingNear = 0, defaultCullingSize = 0;
  std::vector<RenderCullingItem> cullingRendererList;
  // One bounds-culling slot a renderer index while culling is on (-1: a missing renderer).
  std::vector<int32_t> cullingIds;
  bool hasCullingIds = false;
  bool isActive = false, isDirtyCulling = false;
  KestoEngine::Vector3 oldPositionWS{0}, oldScaleWS{0};
  bool isRenderOrdered = false;
  RAZQualityLevel qualityLevel = RAZQualityLevel::Perfect;
  int32_t overrideQualityLevel = -1;
  RAZQualityLevel qualityLodLevel = RAZQualityLevel::Perfect;
  // Per renderer: the tests it passes; empty until needed, which reads as all bits.
  std::vector<int32_t> renderingFlags;
  int32_t usingCalcRenderingFlag = 0;
  int32_t overrideCalcRenderingFlag = -1;

  int32_t SetQualityLevel(RAZQualityLevel q);
  void SetOverrideQualityLevel(int32_t o);
  void DisableOptimizeInUI();
  void ResumeOptimizeInUI();
  void SetForceRendereringOff(bool off);
  void SetOverrideCalcRenderingFlag(int32_t flag);
  void SetDirtyCulling() { isDirtyCulling = true; }
  int32_t OnCullingInvoke(bool active, int32_t param) override;

  int32_t TryCalcBounds(const EffectSetting& es);
  int32_t TryEnableCulling(const EffectSetting& es);
  int32_t TryDisableCulling(bool isResetRender);
  int32_t UpdateQualityLod(const EffectSetting& es, const KestoEngine::Vector3& cameraPos,
                           RAZQualityLevel q);
  void TryDisableQualityLod();
  int32_t UpdateRendererOrder(int32_t offset);
  int32_t SetRendererCullingState(int32_t index, bool active);

  // The engine's callbacks, which scripts may also call.
  void OnCreate() override;
  void OnFirstFrame() override {}
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void EnsureRenderingFlags();
  int32_t CalcRenderersQualityActive(int32_t level, int32_t bit);
  int32_t UpdateRendererActive(size_t i);
  void UpdateAllRenderers();
  void CalcPartilceAvageSize(const WebGLEffectSetting& s);
  void DefaultsFrom(const EffectSetting& es);
  glm::vec3 Extents(size_t i, KestoEngine::Renderer& r) const;
  static void SetRenderActive(KestoEngine::Renderer& renderer, bool active, bool stop);
  bool destroyed_ = false;
};

}  // namespace RazEngine::Modules
