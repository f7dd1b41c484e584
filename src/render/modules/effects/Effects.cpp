/*
 * Keeps the effects in slots and, as the main camera begins, lets each one visited adjust its
 * quality tier, culling boxes and distance-based quality. Those calls return costs, and the walk
 * stops once their sum uses up the frame's budget, resuming at cullingUpdateOffset next time.
 * RAZEffect adds itself on creation unless it is a UI effect, and removes itself on destruction.
 * Its enable and disable calls only feed the soft-particle count behind the depth map request.
 */
#include "render/modules/effects/Effects.h"

#include "kesto/base/Shutdown.h"
#include "kesto/gfx/pipeline/RenderPipelineAsset.h"
#include "kesto/scene/SceneObject.h"
#include "render/Executers.h"
#include "render/PipelineContext.h"
#include "render/modules/effects/RAZEffect.h"
#include "render/passes/Cameras.h"
#include "render/settings/ModulesSetting.h"
#include "render/settings/QelRenderPipelineAsset.h"

namespace RazEngine::Modules {

using namespace KestoEngine;

Effects::Effects() {
  Shutdown::Register([] {
    Effects& e = Instance();
    e.made_ = e.isInitialized = false;
    e.effectDic.clear();
    e.effectList.clear();
    e.freeSlotIndices.clear();
    e.cullingUpdateOffset = e.softParticleEffect = e.curOrderOffset = 0;
    e.offsetOrderDic.clear();
  });
}

Effects& Effects::Instance() {
  static Effects impl;
  if (!impl.made_) {
    impl.made_ = true;
    impl.Initialize();
  }
  return impl;
}

void Effects::Initialize() {
  if (isInitialized) return;
  isInitialized = true;
  Executers::Instance().AddExecuter(this, true);
}

void Effects::Dispose() {
  if (!isInitialized) return;
  isInitialized = false;
  Executers::Instance().RemoveExectuter(this);
}

int32_t Effects::GetAttributeFlag(PipelineContext&) {
  return softParticleEffect > 0 ? kAttrDepthMap : kAttrNone;
}

// Adding an effect twice keeps its one slot. The order step runs again, but UpdateRendererOrder
// ignores an effect that already has its offset.
void Effects::AddEffect(RAZEffect* effect) {
  if (!effectDic.contains(effect)) {
    int32_t slot;
    if (!freeSlotIndices.empty()) {
      slot = freeSlotIndices.back();
      freeSlotIndices.pop_back();
      effectList[static_cast<size_t>(slot)] = effect;
    } else {
      slot = static_cast<int32_t>(effectList.size());
      effectList.push_back(effect);
    }
    effectDic[effect] = slot;
  }
  TryUpateRendererOrder(effect);
}

void Effects::RemoveEffect(RAZEffect* effect) {
  auto it = effectDic.find(effect);
  if (it == effectDic.end()) return;
  // Emptied rather than erased, so the slots in effectDic and the walk's offset still point at the
  // right effects.
  effectList[static_cast<size_t>(it->second)] = nullptr;
  freeSlotIndices.push_back(it->second);
  effectDic.erase(it);
}

// Not guarded against repeated calls: RAZEffect calls only on a change of state, and the count
// balances only if the mask keeps its soft-particle bit in between.
void Effects::OnEffectEnable(RAZEffect* effect) {
  if (effect->assetMask & kAssetSoftParticle) ++softParticleEffect;
}

void Effects::OnEffectDisable(RAZEffect* effect) {
  if (effect->assetMask & kAssetSoftParticle) --softParticleEffect;
}

void Effects::Execute(ProcessStep step, PipelineContext& context) {
  if (step == ProcessStep::CameraRenderBegin && context.isMainCamera) UpdateCulling(context);
}

void Effects::UpdateCulling(PipelineContext& context) {
  EffectSetting& es = context.modulesSetting().effect;
  // Changed settings reach every effect at once, outside the budget: what is switched off is
  // undone here, and the dirty mark makes the walk register the boxes again with the new
  // thresholds.
  if (es.isDirty) {
    es.isDirty = false;
    cullingUpdateOffset = 0;
    for (RAZEffect* e : effectList)
      if (e) {
        e->isDirtyCulling = true;
        if (!es.useCulling) e->TryDisableCulling(true);
        if (!es.useQualityLod) e->TryDisableQualityLod();
      }
  }
  int32_t budget = maxStrideCost = es.budgetPerFrame;
  const RAZQualityLevel q = context.quality().qualityLevel;
  const Vector3 cameraPos = Cameras::cameraCullingPosition();
  const int32_t n = static_cast<int32_t>(effectList.size());
  // The budget is checked after an effect, so one is always finished and may overrun it. An
  // unmoved effect with boxes costs 5, plus 1 for an unchanged quality LOD, so a budget of 60
  // covers ten.
  while (cullingUpdateOffset < n) {
    RAZEffect* e = effectList[static_cast<size_t>(cullingUpdateOffset++)];
    if (!e || e->IsDestroyed()) continue;
    budget -= e->SetQualityLevel(q);
    if (es.useCulling) {
      budget -= e->TryCalcBounds(es);
      budget -= e->TryEnableCulling(es);
    }
    if (es.useQualityLod) budget -= e->UpdateQualityLod(es, cameraPos, q);
    if (budget <= 0) break;
  }
  if (cullingUpdateOffset >= n) cullingUpdateOffset = 0;
}

void Effects::TryUpateRendererOrder(RAZEffect* effect) {
  auto* asset = As<QelRenderPipelineAsset>(GraphicsSettings::CurrentRenderPipeline());
  const ModulesSetting* m = asset ? asset->modulesSetting.TryGet() : nullptr;
  if (!m || !m->effect.useOrder || (effect->assetMask & kAssetScene)) return;
  const std::string& name = effect->GetSceneObject()->GetName();
  auto it = offsetOrderDic.find(name);
  // The first effect of a name fixes its offset. From 0, "A" with 3 renderers gets 0 and "B" gets
  // 3; a later "A" gets 0 again, though its renderers still advance the counter.
  if (it == offsetOrderDic.end()) it = offsetOrderDic.emplace(name, curOrderOffset).first;
  const int32_t changed = effect->UpdateRendererOrder(it->second);
  curOrderOffset += changed;
  if (curOrderOffset >= 30000) curOrderOffset = -30000;
}

}  // namespace RazEngine::Modules
