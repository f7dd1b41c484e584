// The effect budget: every live non-UI effect in slots, walked for the main camera once a
// frame under a cost budget from where the last frame stopped; and the sorting-order offsets
// that effects of one object name share.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/PipelineTypes.h"

namespace RazEngine::Modules {

class RAZEffect;

class Effects : public IExecute {
 public:
  // Made and initialised on first use.
  static Effects& Instance();
  void Initialize();
  void Dispose();
  bool IsInitialized() const noexcept { return isInitialized; }

  int32_t GetAttributeFlag(PipelineContext& context);
  void AddEffect(RAZEffect* effect);
  void RemoveEffect(RAZEffect* effect);
  void OnEffectEnable(RAZEffect* effect);
  void OnEffectDisable(RAZEffect* effect);
  void Execute(ProcessStep processStep, PipelineContext& context) override;
  void UpdateCulling(PipelineContext& context);

  std::unordered_map<RAZEffect*, int32_t> effectDic;
  std::vector<RAZEffect*> effectList;
  std::vector<int32_t> freeSlotIndices;
  int32_t cullingUpdateOffset = 0;
  int32_t maxStrideCost = 10000;
  int32_t softParticleEffect = 0;
  std::map<std::string, int32_t, std::less<>> offsetOrderDic;
  int32_t curOrderOffset = 0;

 private:
  Effects();
  void TryUpateRendererOrder(RAZEffect* effect);
  bool made_ = false;
  bool isInitialized = false;
};

}  // namespace RazEngine::Modules
