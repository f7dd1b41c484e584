/*
 * Decides for each renderer of an effect whether it is drawn, and pauses or stops its particles
 * when it is not. Each test keeps one bit per renderer in renderingFlags, while
 * usingCalcRenderingFlag says which tests count; UpdateRendererActive combines the two. The
 * quality tests are driven by the walk in Effects, and the screen-size bit by callbacks from
 * WebGLBoundsCullings, whose slots this class registers and must release. The int results are
 * costs in budget units, which Effects subtracts from its frame budget.
 */
#include "render/modules/effects/RAZEffect.h"

#include <glm/geometric.hpp>

#include "kesto/gfx/pipeline/RenderPipelineAsset.h"
#include "kesto/particles/ParticleSystem.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "render/modules/effects/Effects.h"
#include "render/settings/QelRenderPipelineAsset.h"

namespace RazEngine::Modules {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(RAZEffect)

namespace {
QelRenderPipelineAsset* CurrentAsset() {
  return As<QelRenderPipelineAsset>(GraphicsSettings::CurrentRenderPipeline());
}
// Every bit set: a renderer passes all tests until one of them clears its bit.
constexpr int32_t kAllBits = -1;
// Whether a renderer of these rendering layers shows at a tier.
bool PassesTier(uint32_t layers, int32_t level) {
  // Each level drops more: 1 hides PQ, 2 also GQ, 3 and above also NQ. A renderer with only the GQ
  // bit shows at level 1 and is hidden at 2.
  const bool pq = layers & kLayerDefaultLimitInPQ, gq = layers & kLayerDefaultLimitInGQ,
             nq = layers & kLayerDefaultLimitInNQ;
  if (level <= 0) return true;
  if (level == 1) return !pq;
  if (level == 2) return !pq && !gq;
  return !pq && !gq && !nq;
}
}  // namespace

void RAZEffect::RenderCullingItem::Describe(Fields<RenderCullingItem>& f) {
  f.Add("renderer", &RenderCullingItem::renderer, "one of the effect's renderers")
      .Add("size", &RenderCullingItem::size,
           "the renderer's size, compared in the particle-size test");
}

void RAZEffect::Describe(Fields<RAZEffect>& f) {
  f.Add("assetMask", &RAZEffect::assetMask,
        "the asset kind bits: 1 default, 2 UI, 4 scene, 8 soft particle")
      .Add("cullingFlag", &RAZEffect::cullingFlag,
           "optimisations allowed: 1 screen size, 2 quality level, 4 particle size")
      .Add("cullingNear", &RAZEffect::cullingNear, "own near-culling distance; 0: the setting's")
      .Add("screenSizeCulling", &RAZEffect::screenSizeCulling,
           "own screen-size threshold; 0: the setting's")
      .Add("cullingRendererList", &RAZEffect::cullingRendererList,
           "the effect's renderers and their sizes");
}

void RAZEffect::OnCreate() {
  QelRenderPipelineAsset* a = CurrentAsset();
  if (a && a->quality.IsSet()) SetQualityLevel(a->quality.Get().qualityLevel);
  if (a && a->modulesSetting.IsSet()) CalcPartilceAvageSize(a->modulesSetting.Get().webGLEffect);
  // A UI effect stays out of the walk, so it gets no culling boxes and no later tier changes from
  // there.
  if (!(assetMask & kAssetUI)) Effects::Instance().AddEffect(this);
}

// Scripts may call these too: only a change of state counts the effect in or out, so the soft
// particle count never goes below zero nor keeps its depth request after the effect is off.
void RAZEffect::OnEnable() {
  isDirtyCulling = true;
  if (isActive) return;
  isActive = true;
  Effects::Instance().OnEffectEnable(this);
}

void RAZEffect::OnDisable() {
  // The slots are not released here: the dirty mark makes the next TryEnableCulling see the
  // inactive effect and give them back.
  isDirtyCulling = true;
  if (!isActive) return;
  isActive = false;
  Effects::Instance().OnEffectDisable(this);
}

// A script may call this too: the flags and slots go once.
void RAZEffect::OnDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  Effects::Instance().RemoveEffect(this);
  // The slots hold this object as a raw observer pointer, so they must go before it does. Nothing
  // is shown again, hence false.
  TryDisableCulling(false);
  renderingFlags.clear();
  renderingFlags.shrink_to_fit();
}

// A changed list length resets every renderer to passing, so earlier test results are lost until
// each test writes its bit again.
void RAZEffect::EnsureRenderingFlags() {
  if (renderingFlags.size() != cullingRendererList.size())
    renderingFlags.assign(cullingRendererList.size(), kAllBits);
}

int32_t RAZEffect::SetQualityLevel(RAZQualityLevel q) {
  QelRenderPipelineAsset* a = CurrentAsset();
  const int32_t bias =
      a && a->modulesSetting.IsSet() ? a->modulesSetting.Get().webGLEffect.qualityLodBias : 0;
  // The bias shifts the tier towards fewer renderers, capped at 3: tier 2 with bias 2 gives 3. A
  // sum below 0 needs no clamp, as PassesTier shows everything from 0 down.
  const auto t = static_cast<RAZQualityLevel>(std::min(static_cast<int32_t>(q) + bias, 3));
  if (t == qualityLevel) return 0;
  qualityLevel = t;
  // The new tier is stored but not applied while an override holds; SetOverrideQualityLevel(-1)
  // applies it later.
  if (overrideQualityLevel >= 0) return 0;
  EnsureRenderingFlags();
  usingCalcRenderingFlag |= kCalcQuality;
  return CalcRenderersQualityActive(static_cast<int32_t>(t), kCalcQuality);
}

// Always stored and applied: an override equal to the tier must not lock out later ones.
void RAZEffect::SetOverrideQualityLevel(int32_t o) {
  overrideQualityLevel = o;
  EnsureRenderingFlags();
  usingCalcRenderingFlag |= kCalcQuality;
  CalcRenderersQualityActive(o >= 0 ? o : static_cast<int32_t>(qualityLevel), kCalcQuality);
}

// Serves both the quality tier and the distance LOD, with bit naming the one to write. The caller
// must have set that bit in usingCalcRenderingFlag first, or the result hides nothing.
int32_t RAZEffect::CalcRenderersQualityActive(int32_t level, int32_t bit) {
  int32_t cost = 0;
  EnsureRenderingFlags();
  for (size_t i = 0; i < cullingRendererList.size(); ++i) {
    Renderer* r = cullingRendererList[i].renderer.TryGet();
    if (!r) continue;
    if (PassesTier(r->renderingLayerMask, level))
      renderingFlags[i] |= bit;
    else
      renderingFlags[i] &= ~bit;
    UpdateRendererActive(i);
    cost += 10;
  }
  return cost;
}

int32_t RAZEffect::UpdateRendererActive(size_t i) {
  Renderer* r = cullingRendererList[i].renderer.TryGet();
  if (!r) return 0;
  // An override of 0 or more replaces the whole mask, including the forced-off bit.
  const int32_t f =
      overrideCalcRenderingFlag >= 0 ? overrideCalcRenderingFlag : usingCalcRenderingFlag;
  const int32_t rf = i < renderingFlags.size() ? renderingFlags[i] : kAllBits;
  // A test that is not in the mask always passes; one that is needs the renderer's own bit.
  auto passes = [&](int32_t bit) { return !(f & bit) || (rf & bit); };
  // Screen size and distance LOD change as the camera moves, so a renderer they hide is paused and
  // can go on. One hidden only by tier, particle size or force is stopped. If both kinds apply, it
  // is paused.
  const bool culled = !passes(kCalcScreenSize) || !passes(kCalcQualityLod);
  const bool active =
      !culled && passes(kCalcQuality) && !(f & kCalcForceRenderingOff) && passes(kCalcParticleSize);
  SetRenderActive(*r, active, !culled && !active);
  return 10;
}

void RAZEffect::UpdateAllRenderers() {
  for (size_t i = 0; i < cullingRendererList.size(); ++i) UpdateRendererActive(i);
}

void RAZEffect::SetRenderActive(Renderer& renderer, bool active, bool stop) {
  // Already in the wanted state, so repeated updates do not play, pause or stop the particles
  // again.
  if (renderer.forceRenderingOff == !active) return;
  renderer.forceRenderingOff = !active;
  auto* ps = renderer.GetSceneObject()->GetComponent<ParticleSystem>();
  if (!ps) return;
  if (!stop) {
    // Only looping systems in Automatic mode and those in Pause mode are paused and resumed;
    // others keep their play state while hidden this way.
    if ((ps->cullingMode == ParticleSystemCullingMode::Automatic && ps->looping) ||
        ps->cullingMode == ParticleSystemCullingMode::Pause) {
      if (active)
        ps->Play(false);
      else
        ps->Pause(false);
    }
  } else if (!active) {
    ps->Stop(false);
  }
}

// An override mask of 0 switches every test off, so all renderers show. The forced-off bit is
// really cleared, and ResumeOptimizeInUI does not bring it back.
void RAZEffect::DisableOptimizeInUI() {
  SetForceRendereringOff(false);
  SetOverrideQualityLevel(0);
  SetOverrideCalcRenderingFlag(0);
}

void RAZEffect::ResumeOptimizeInUI() {
  // With the mask override still 0, this only rewrites the tier bits; the next call puts the
  // effect's own mask back and applies them.
  SetOverrideQualityLevel(-1);
  SetOverrideCalcRenderingFlag(-1);
}

void RAZEffect::SetForceRendereringOff(bool off) {
  if (off)
    usingCalcRenderingFlag |= kCalcForceRenderingOff;
  else
    usingCalcRenderingFlag &= ~kCalcForceRenderingOff;
  // On an inactive effect the bit is only stored, and counts from the next update of its
  // renderers.
  if (isActive) UpdateAllRenderers();
}

void RAZEffect::SetOverrideCalcRenderingFlag(int32_t flag) {
  overrideCalcRenderingFlag = flag;
  EnsureRenderingFlags();
  UpdateAllRenderers();
}

// The parameter is the renderer's index, as TryEnableCulling passed it to AddCullingBounds.
int32_t RAZEffect::OnCullingInvoke(bool active, int32_t param) {
  return SetRendererCullingState(param, active);
}

// Writes only the screen-size bit, so a renderer reported visible can still be hidden by another
// test. A bad index or a lost renderer changes nothing and costs 1.
int32_t RAZEffect::SetRendererCullingState(int32_t index, bool active) {
  if (index < 0 || static_cast<size_t>(index) >= cullingRendererList.size() ||
      !cullingRendererList[static_cast<size_t>(index)].renderer)
    return 1;
  EnsureRenderingFlags();
  if (active)
    renderingFlags[static_cast<size_t>(index)] |= kCalcScreenSize;
  else
    renderingFlags[static_cast<size_t>(index)] &= ~kCalcScreenSize;
  return UpdateRendererActive(static_cast<size_t>(index));
}

void RAZEffect::DefaultsFrom(const EffectSetting& es) {
  // The first entry sharing any mask bit wins, so list order matters: for an effect with mask 5,
  // an entry for 4 placed before one for 1 is used. Without a match the earlier defaults stay.
  for (const CullingItem& c : es.cullings)
    if (c.assetMask & assetMask) {
      defaultCullingNear = c.cullingNear;
      defaultCullingSize = c.screenSizeCulling;
      return;
    }
}

glm::vec3 RAZEffect::Extents(size_t i, Renderer& r) const {
  // Half the listed size times the world scale: size 2 at scale 3 gives an extent of 3. Only the
  // box's centre comes from the renderer's world bounds.
  return cullingRendererList[i].size * 0.5f * r.GetTransform()->LossyScale();
}

int32_t RAZEffect::TryEnableCulling(const EffectSetting& es) {
  if (!isDirtyCulling) return 0;
  isDirtyCulling = false;
  const bool allowed = isActive && (cullingFlag & kCullScreenSize) && !cullingRendererList.empty();
  // Old slots go first, or they would keep reporting beside the new ones. Renderers are shown
  // again here only if culling is not allowed; otherwise the update at the end does it.
  // Registering three live renderers for the first time costs 1 + 300.
  int32_t cost = 1 + TryDisableCulling(!allowed);
  if (!allowed) return cost;
  DefaultsFrom(es);
  EnsureRenderingFlags();
  // One entry per renderer, so indices match the list; -1 marks a renderer that is gone and has no
  // slot.
  cullingIds.assign(cullingRendererList.size(), -1);
  hasCullingIds = true;
  WebGLBoundsCullings& bounds = WebGLBoundsCullings::Instance();
  bool any = false;
  for (size_t i = 0; i < cullingRendererList.size(); ++i) {
    renderingFlags[i] |= kCalcScreenSize;
    Renderer* r = cullingRendererList[i].renderer.TryGet();
    if (!r) {
      cost += 1;
      continue;
    }
    // The effect's own thresholds win when above 0; otherwise the defaults found for its asset
    // kind apply.
    cullingIds[i] = bounds.AddCullingBounds(
        r->WorldBounds().center, Extents(i, *r), cullingNear > 0 ? cullingNear : defaultCullingNear,
        screenSizeCulling > 0 ? screenSizeCulling : defaultCullingSize, this,
        static_cast<int32_t>(i));
    any = true;
    cost += 100;
  }
  if (any) usingCalcRenderingFlag |= kCalcScreenSize;
  // A fresh slot reports only a change to hidden: what it starts as is shown now.
  UpdateAllRenderers();
  return cost;
}

int32_t RAZEffect::TryDisableCulling(bool isResetRender) {
  // Cleared before the loop below, so the renderers it updates are no longer held back by screen
  // size.
  usingCalcRenderingFlag &= ~kCalcScreenSize;
  if (!hasCullingIds) return 0;
  int32_t cost = 1;
  WebGLBoundsCullings& bounds = WebGLBoundsCullings::Instance();
  for (size_t i = 0; i < cullingIds.size(); ++i) {
    if (cullingIds[i] >= 0) bounds.RemoveCullingBounds(cullingIds[i]);
    if (isResetRender) cost += SetRendererCullingState(static_cast<int32_t>(i), true);
  }
  cullingIds.clear();
  hasCullingIds = false;
  return cost;
}

int32_t RAZEffect::TryCalcBounds(const EffectSetting& es) {
  if (!hasCullingIds || !isActive || !(cullingFlag & kCullScreenSize) ||
      cullingRendererList.empty())
    return 0;
  Transform* t = GetTransform();
  const Vector3 p = t->Position(), s = t->LossyScale();
  const Vector3 dp = p - oldPositionWS, ds = s - oldScaleWS;
  // The limit applies to squared lengths, so it means a change of about 0.00001. The old values
  // are stored only on a refresh, so slow drift adds up until it passes the limit.
  if (glm::dot(dp, dp) < 1e-10f && glm::dot(ds, ds) < 1e-10f) return 5;
  oldPositionWS = p;
  oldScaleWS = s;
  DefaultsFrom(es);
  int32_t cost = 10;
  WebGLBoundsCullings& bounds = WebGLBoundsCullings::Instance();
  for (size_t i = 0; i < cullingIds.size(); ++i) {
    Renderer* r = cullingRendererList[i].renderer.TryGet();
    if (!r || cullingIds[i] < 0) continue;
    bounds.UpdateCullingBounds(cullingIds[i], r->WorldBounds().center, Extents(i, *r),
                               cullingNear > 0 ? cullingNear : defaultCullingNear,
                               screenSizeCulling > 0 ? screenSizeCulling : defaultCullingSize);
    cost += 100;
  }
  return cost;
}

int32_t RAZEffect::UpdateQualityLod(const EffectSetting& es, const Vector3& cameraPos,
                                    RAZQualityLevel q) {
  if (!isActive || !(cullingFlag & kCullQualityLod) || cullingRendererList.empty()) return 0;
  const float d = glm::distance(cameraPos, GetTransform()->Position());
  // The first matching entry wins and can only raise the level. With q 1 and entries 40 to level
  // 3, then 20 to level 2, a distance of 50 gives 3, 30 gives 2 and 10 stays at 1. In the reverse
  // order 50 would give 2.
  for (const QualityLodItem& item : es.qualityLods)
    if ((item.assetMask & assetMask) &&
        item.distance<d&& static_cast<int32_t>(item.QualityLevel)> static_cast<int32_t>(q)) {
      q = item.QualityLevel;
      break;
    }
  if (q == qualityLodLevel) return 1;
  EnsureRenderingFlags();
  usingCalcRenderingFlag |= kCalcQualityLod;
  qualityLodLevel = q;
  return CalcRenderersQualityActive(static_cast<int32_t>(q), kCalcQualityLod) + 1;
}

void RAZEffect::TryDisableQualityLod() {
  qualityLodLevel = RAZQualityLevel::Perfect;
  usingCalcRenderingFlag &= ~kCalcQualityLod;
  // With the mask bit off these cleared bits hide nothing, and UpdateQualityLod rewrites them
  // before the test counts again.
  for (int32_t& f : renderingFlags) f &= ~kCalcQualityLod;
  UpdateAllRenderers();
}

int32_t RAZEffect::UpdateRendererOrder(int32_t offset) {
  // The offset is added to the existing order, so a second run would shift the renderers twice.
  if (isRenderOrdered) return 0;
  int32_t changed = 0;
  for (RenderCullingItem& item : cullingRendererList)
    if (Renderer* r = item.renderer.TryGet()) {
      r->sortingOrder += offset;
      ++changed;
    }
  isRenderOrdered = true;
  return changed;
}

void RAZEffect::CalcPartilceAvageSize(const WebGLEffectSetting& s) {
  if (!(cullingFlag & kCullParticleAvageSize) || !s.useParticleAvageSizeCulling ||
      static_cast<int32_t>(cullingRendererList.size()) <= s.avageSizeCountLimit)
    return;
  float sum = 0;
  int n = 0;
  // Sizes at or above the limit are left out, as they would raise the average and hide more small
  // renderers.
  for (const RenderCullingItem& item : cullingRendererList)
    if (item.size < static_cast<float>(s.avageSizeCalceSizeLimit)) {
      sum += item.size;
      ++n;
    }
  // Without a size to average, the division would be by zero; the test stays out of the mask.
  if (n == 0) return;
  const float average = sum / static_cast<float>(n);
  EnsureRenderingFlags();
  usingCalcRenderingFlag |= kCalcParticleSize;
  for (size_t i = 0; i < cullingRendererList.size(); ++i) {
    // Sizes 4, 4 and 1 average 3; at a percent of 0.5 the threshold is 1.5, so only the last is
    // hidden. A size equal to the threshold stays visible.
    if (average * s.avageSizePercent > cullingRendererList[i].size)
      renderingFlags[i] &= ~kCalcParticleSize;
    else
      renderingFlags[i] |= kCalcParticleSize;
    UpdateRendererActive(i);
  }
}

}  // namespace RazEngine::Modules
