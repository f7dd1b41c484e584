// The module settings of the performance modules: switches, budgets (abstract cost units a
// frame) and thresholds of bounds culling, the effect budget and dynamic resolution, and the two
// records only the quality switches touch.
#pragma once

#include <string>
#include <vector>

#include "kesto/base/objects/Fields.h"
#include "render/settings/PipelineSettings.h"

namespace RazEngine {

// The switch starts on and the budget applies to this record alone. SceneObjBoundsCullingSetting
// has the same defaults in fields of its own, so tuning one leaves the other as it was.
struct BoundsCullingSetting {
  static constexpr const char* kRecordName = "BoundsCullingSetting";
  static void Describe(KestoEngine::Fields<BoundsCullingSetting>& fields);
  bool useBoundsCpuCulling = true;
  int32_t budgetPerFrame = 10000;
};

struct CullingItem {
  static constexpr const char* kRecordName = "CullingItem";
  static void Describe(KestoEngine::Fields<CullingItem>& fields);
  int32_t assetMask = 1;
  float cullingNear = 30;
  float screenSizeCulling = 0.1f;
};

// Quality levels count downwards: Perfect is 0 and Low is 3, so "Good or better" is a test for
// values of 1 or less, not 1 or more.
struct QualityLodItem {
  static constexpr const char* kRecordName = "QualityLodItem";
  static void Describe(KestoEngine::Fields<QualityLodItem>& fields);
  int32_t assetMask = 1;
  float distance = 0;
  RAZQualityLevel QualityLevel = RAZQualityLevel::Perfect;
};

struct EffectSetting {
  static constexpr const char* kRecordName = "EffectSetting";
  static void Describe(KestoEngine::Fields<EffectSetting>& fields);
  bool isDirty = false;
  int32_t budgetPerFrame = 10000;
  // All three switches start off and both lists start empty, so a default record carries a budget
  // but no rules. Filling a list does not turn its switch on.
  bool useOrder = false, useCulling = false, useQualityLod = false;
  std::vector<CullingItem> cullings;
  std::vector<QualityLodItem> qualityLods;
};

struct WebGLEffectSetting {
  static constexpr const char* kRecordName = "WebGLEffectSetting";
  static void Describe(KestoEngine::Fields<WebGLEffectSetting>& fields);
  int32_t qualityLodBias = 0;
  int32_t maxLoopParticleCount = 100;
  int32_t maxParticleCount = 1000;
  bool useParticleAvageSizeCulling = false;
  int32_t avageSizeCountLimit = 3;
  int32_t avageSizeCalceSizeLimit = 20;
  float avageSizePercent = 1;
};

struct SceneObjBoundsCullingSetting {
  static constexpr const char* kRecordName = "SceneObjBoundsCullingSetting";
  static void Describe(KestoEngine::Fields<SceneObjBoundsCullingSetting>& fields);
  bool useBoundsCulling = true;
  int32_t budgetPerFrame = 10000;
};

// A new enumerator also needs an entry in the name table at the end of this header, with the same
// number.
enum class ActorLodFlag : int32_t { Auto = 0, Low = 1 };

struct ActorSetting {
  static constexpr const char* kRecordName = "ActorSetting";
  static void Describe(KestoEngine::Fields<ActorSetting>& fields);
  bool isDirty = false;
  bool useActorLod = true;
  float screenSizeFactor = 1;
  float minDistance = 10;
  ActorLodFlag flag = ActorLodFlag::Auto;
  int32_t budgetPerFrame = 1000;
};

struct DynamicResoluctionSetting {
  static constexpr const char* kRecordName = "DynamicResoluctionSetting";
  static void Describe(KestoEngine::Fields<DynamicResoluctionSetting>& fields);
  bool useDynaimcResoluction = false;
  bool useAutoScaleInCameraMove = false;
  float autoScaleMin = 0.7f;
  float autoScaleSpeed = 0.01f;
  float autoResumeSpeed = 0.1f;
};

// Holds each module's record by value, so a copy duplicates the lists and strings too, and a
// pointer to a nested record lasts only as long as this object.
struct ModulesSetting {
  static constexpr const char* kRecordName = "ModulesSetting";
  static void Describe(KestoEngine::Fields<ModulesSetting>& fields);
  // The Chinese text says that these are settings of common modules shared by the project groups,
  // which generally handle no business logic and serve only performance optimisation or resource
  // checks.
  std::string desc =
      "放置各项目组的通用功能模块设置，这些模块一般不处理业务逻辑, 只对性能优化或资源检测负责";
  std::vector<std::string> assetMaskNames;
  BoundsCullingSetting boundsCPUCulling;
  EffectSetting effect;
  WebGLEffectSetting webGLEffect;
  SceneObjBoundsCullingSetting sceneObjBoundsCullingSetting;
  ActorSetting actorSetting;
  DynamicResoluctionSetting dynamicResoluction;

  // The effect budget resets its culling at its next walk; the actor LOD is marked changed.
  void MarkDirty() {
    // Writing to a field does not set these flags, so call MarkDirty after an edit. Only these two
    // records have a flag; a further record that gains one must be added here.
    effect.isDirty = true;
    actorSetting.isDirty = true;
  }
};

}  // namespace RazEngine

// Stands outside the namespace, hence the qualified type name.
KESTO_ENUM_NAMES(RazEngine::ActorLodFlag, {"Auto", 0}, {"Low", 1})
