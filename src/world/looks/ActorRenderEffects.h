// The three material effects an ActorRender owns: a dissolve along a script-given texture, a
// fade out or in with a completion callback, and a short rim-light blink. Each works on the
// owner's live item list through the renderers' clones.
#pragma once

#include "kesto/base/Callback.h"
#include "kesto/gfx/textures/Texture.h"
#include "world/looks/ActorRender.h"

namespace Corvath {

class ActorRenderDissolveEffect final : public IActorRenderEffect {
 public:
  explicit ActorRenderDissolveEffect(ActorRender* owner) : owner_(owner) {}
  ActoRenderEffectType GetEffectType() const override {
    return ActoRenderEffectType::DissolveEffect;
  }
  void PlayEffect();
  void StopEffect() override;
  void UpdateEffect() override;
  void SetTexture(KestoEngine::Texture* t);

  bool isPlaying = false;
  KestoEngine::Ref<KestoEngine::Texture> dissolveTexture;

 private:
  ActorRender* owner_;  // the owner holds this effect
};

class ActorRenderFadeEffect final : public IActorRenderEffect {
 public:
  explicit ActorRenderFadeEffect(ActorRender* owner) : owner_(owner) {}
  ActoRenderEffectType GetEffectType() const override { return ActoRenderEffectType::FadeEffect; }
  void PlayEffect(bool isFadeIn, float time, KestoEngine::Action callback);
  void StopEffect() override;
  void UpdateEffect() override;

  // Seconds left and in all; -1 or less is idle, and a fade of 0 never advances.
  float fadeout = -1, fadeoutTotal = -1, fadein = -1, fadeinTotal = -1;
  bool isPlaying = false;
  KestoEngine::Action fadeoutCallback, fadeinCallback;

 private:
  void PlayFadeIn(float time, KestoEngine::Action callback);
  void PlayFadeout(float time, KestoEngine::Action callback);
  void ApplyAlpha(float alpha);
  ActorRender* owner_;
};

class ActorRenderBlinkEffect final : public IActorRenderEffect {
 public:
  explicit ActorRenderBlinkEffect(ActorRender* owner) : owner_(owner) {}
  ActoRenderEffectType GetEffectType() const override { return ActoRenderEffectType::BlinkEffect; }
  void PlayEffect();
  void StopEffect() override;
  void UpdateEffect() override;

  // Seconds: rising, holding, falling; the totals scale the rise and fall.
  float blinkTime = -1, blinkHoldTime = -1, blinkOutTime = -1;
  float blinkFadeInTotalTime = -1, blinkFadeOutTotalTime = -1;
  bool isPlaying = false;

 private:
  ActorRender* owner_;
};

}  // namespace Corvath
