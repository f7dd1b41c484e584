/*
 * Drives three looks on the materials of an ActorRender: each is started by a Play call, moved on
 * by UpdateEffect and ended by StopEffect. The dissolve keeps its progress in the materials
 * themselves, while the fade and the blink count seconds down in their own members. Dissolve and
 * blink work by switching a shader keyword on the clones and writing a value per frame. The fade
 * rewrites the blend state of the clones instead, and so ends by resuming the shared materials.
 */
#include "world/looks/ActorRenderEffects.h"

#include <algorithm>
#include <utility>

#include "kesto/base/Time.h"
#include "render/MaterialMgr.h"
#include "render/settings/OptimizeShaderKeywordAsset.h"

using namespace KestoEngine;

namespace Corvath {

namespace {

// Calls f(clone) for every item of the owner whose renderer is live.
template <class F>
void EachClone(ActorRender* owner, F&& f) {
  // The list is walked afresh on each call and no material is remembered between frames, so an
  // item that has lost its clone is simply passed over.
  owner->renderList.ForEach([&](const ActorRender::RenderItem& item) {
    if (Material* m = ActorRender::CloneOf(item)) f(*m);
  });
}

// The per-frame dissolve step, which grows as the dissolve goes on and slows near the end.
float DissolveStep(float v) {
  // Each bound belongs to the band below it, so exactly 0.2 still steps by 0.01. From 0 to 1 this
  // takes about 59 frames: some 21 to pass 0.2, 13 to pass 0.4, 10 to pass 0.6, 5 to pass 0.8 and
  // 10 for the rest.
  if (v <= 0.2f) return 0.01f;
  if (v <= 0.4f) return 0.015f;
  if (v <= 0.6f) return 0.02f;
  if (v <= 0.8f) return 0.04f;
  return 0.02f;
}

}  // namespace

// ---- dissolve -----------------------------------------------------------------------------------

void ActorRenderDissolveEffect::PlayEffect() {
  // A call during a running dissolve is ignored, so progress is not thrown back to 0. Without a
  // texture the effect does not start at all.
  if (isPlaying || !dissolveTexture) return;
  isPlaying = true;
  EachClone(owner_, [&](Material& m) {
    OptimizeShaderKeywordAsset::EnableKeyword(&m, "Dissolve", true);
    // The x component is the progress that UpdateEffect reads back. It must be zeroed here,
    // because StopEffect leaves the old value on the clone.
    m.SetVector("_PostEffectParam", glm::vec4(0));
    m.SetTexture("_PostEffectTex", dissolveTexture);
    // The scale only; the offset stays.
    const glm::vec4 st = m.GetVector("_PostEffectTex_ST");
    m.SetVector("_PostEffectTex_ST", glm::vec4(1, 1, st.z, st.w));
  });
}

void ActorRenderDissolveEffect::UpdateEffect() {
  if (!isPlaying) return;
  // Steps by frame, not by second.
  EachClone(owner_, [](Material& m) {
    // Each clone advances from its own value. The sum is capped, so 0.99 goes to 1 and not 1.01;
    // from then on nothing is written, and the clone stays dissolved until StopEffect.
    float v = m.GetVector("_PostEffectParam").x;
    if (v < 1) m.SetVector("_PostEffectParam", {std::min(v + DissolveStep(v), 1.0f), 0, 0, 0});
  });
}

void ActorRenderDissolveEffect::StopEffect() {
  if (!isPlaying) return;
  isPlaying = false;
  EachClone(owner_,
            [](Material& m) { OptimizeShaderKeywordAsset::DisableKeyword(&m, "Dissolve"); });
}

// Stops first because PlayEffect hands the texture to the clones only at the start. The caller has
// to play again to see the new one.
void ActorRenderDissolveEffect::SetTexture(Texture* t) {
  StopEffect();
  dissolveTexture = t;
}

// ---- fade ---------------------------------------------------------------------------------------

void ActorRenderFadeEffect::PlayEffect(bool isFadeIn, float time, Action callback) {
  // Unlike the dissolve, a call during a fade takes over. The same direction again restarts the
  // time and replaces the callback without running it; the opposite direction cancels the running
  // fade and runs its callback at once.
  isPlaying = true;
  if (isFadeIn)
    PlayFadeIn(time, std::move(callback));
  else
    PlayFadeout(time, std::move(callback));
}

void ActorRenderFadeEffect::PlayFadeIn(float time, Action callback) {
  fadeinCallback = std::move(callback);
  fadein = fadeinTotal = time;
  // UpdateEffect looks at the fade-out first, so a fade-out with time left would hold back the new
  // fade-in.
  if (fadeout > 0) {
    fadeout = fadeoutTotal = -1;
    ApplyAlpha(0);
    // The member is emptied and the new fade is fully stored before the call, so a callback that
    // starts another fade does not have its state overwritten here.
    Action cancelled = std::exchange(fadeoutCallback, Action());
    if (cancelled) cancelled();
  }
}

void ActorRenderFadeEffect::PlayFadeout(float time, Action callback) {
  fadeoutCallback = std::move(callback);
  fadeout = fadeoutTotal = time;
  if (fadein > 0) {
    fadein = fadeinTotal = -1;
    Action cancelled = std::exchange(fadeinCallback, Action());
    if (cancelled) cancelled();
  }
}

void ActorRenderFadeEffect::UpdateEffect() {
  if (!isPlaying) return;
  const float dt = Time::DeltaTime();
  // A running fade is one with time left; one of 0 never advances. Each ends once its time is
  // used up, and is finished before its callback runs, so that the callback may start another.
  if (fadeout > 0) {
    // The alpha is applied before the time is taken off, so the first frame is fully opaque: with
    // a total of 1 s and frames of 0.25 s it goes 1, 0.75, 0.5, 0.25, and that fourth update ends
    // the fade.
    ApplyAlpha(fadeout / fadeoutTotal);
    fadeout -= dt;
    if (fadeout <= 0) {
      fadeout = fadeoutTotal = -1;
      // Taken out before StopEffect, which clears both callbacks.
      Action done = std::exchange(fadeoutCallback, Action());
      StopEffect();
      if (done) done();
    }
  } else if (fadein > 0) {
    ApplyAlpha(1 - fadein / fadeinTotal);
    fadein -= dt;
    if (fadein <= 0) {
      fadein = fadeinTotal = -1;
      Action done = std::exchange(fadeinCallback, Action());
      StopEffect();
      if (done) done();
    }
  }
}

void ActorRenderFadeEffect::ApplyAlpha(float alpha) {
  MaterialMgr* mgr = MaterialMgr::Instance();
  owner_->renderList.ForEach([&](const ActorRender::RenderItem& item) {
    Renderer* r = item.renderer.TryGet();
    if (!r) return;
    // Only the first slot is faded. Working on the clone keeps other users of the shared material
    // opaque.
    MaterialMgr::Materials clones = mgr->GetClonedMaterials(r);
    if (clones.empty() || !clones[0]) return;
    Material& m = *clones[0];
    m.SetFloat("_SrcBlend", 5);
    m.SetFloat("_DstBlend", 10);
    m.SetFloat("_ZWrite", 1);
    m.SetFloat("_CullMode", 2);
    KeywordSet keywords;
    keywords.Enable("ENABLE_MAIN_TEX_USE_CHANNEL_RGB");
    keywords.Enable("ENABLE_ALPHA_BLEND");
    m.SetKeywords(keywords);
    // Shaders differ in the name of their tint. Just its alpha is replaced, so the colour itself
    // survives the fade.
    const char* colorName = m.HasProperty("_MainColor") ? "_MainColor" : "_Color";
    Color c = m.GetColor(colorName);
    c.a = alpha;
    m.SetColor(colorName, c);
  });
}

// Drops pending callbacks without running them: a fade stopped from outside reports no completion.
void ActorRenderFadeEffect::StopEffect() {
  if (!isPlaying) return;
  fadeout = fadeoutTotal = fadein = fadeinTotal = -1;
  fadeoutCallback = {};
  fadeinCallback = {};
  MaterialMgr* mgr = MaterialMgr::Instance();
  owner_->renderList.ForEach([&](const ActorRender::RenderItem& item) {
    if (Renderer* r = item.renderer.TryGet()) mgr->ResumeSharedMaterials(r);
  });
}

// ---- blink --------------------------------------------------------------------------------------

void ActorRenderBlinkEffect::PlayEffect() {
  if (isPlaying) return;
  isPlaying = true;
  // The countdowns start equal to their totals, so the ratios in UpdateEffect start at 1. The
  // whole blink lasts about 0.3 s.
  blinkTime = 0.02f;
  blinkHoldTime = 0.03f;
  blinkOutTime = 0.25f;
  blinkFadeInTotalTime = 0.02f;
  blinkFadeOutTotalTime = 0.25f;
  EachClone(owner_, [](Material& m) {
    m.EnableKeyword("ENABLE_RIM");
    m.SetFloat("_RimIntensity", 0.4f);
    m.SetFloat("_RimFresnel", 4);
  });
}

// One phase is handled per frame, and time left over from a phase is not carried into the next. At
// 0.01 s a frame the intensity goes roughly 0, 5, then 10 through the hold, then falls.
void ActorRenderBlinkEffect::UpdateEffect() {
  if (!isPlaying) return;
  const float dt = Time::DeltaTime();
  float f = 0;
  if (blinkTime > 0) {
    f = 1 - blinkTime / blinkFadeInTotalTime;
    blinkTime -= dt;
  } else if (blinkHoldTime > 0) {
    blinkHoldTime -= dt;
    f = 1;
  } else if (blinkOutTime > 0) {
    // The fall is scaled by the time before this frame's step, so it begins at full intensity,
    // level with the hold.
    const float before = blinkOutTime;
    blinkOutTime -= dt;
    if (blinkOutTime <= 0) {
      // Returns at once, so no intensity is written after the rim has been switched off.
      StopEffect();
      return;
    }
    f = before / blinkFadeOutTotalTime;
  }
  EachClone(owner_, [f](Material& m) { m.SetFloat("_RimIntensity", 10 * f); });
}

void ActorRenderBlinkEffect::StopEffect() {
  if (!isPlaying) return;
  isPlaying = false;
  EachClone(owner_, [](Material& m) { m.DisableKeyword("ENABLE_RIM"); });
}

}  // namespace Corvath
