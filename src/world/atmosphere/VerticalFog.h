// Height fog of the world camera: a colour, a density and a start and end height the world
// shaders read as globals ("_VerticalFogColor", "_VerticalFogParam" = (density, start, end, 0),
// keyword "ENABLE_VERTICAL_FOG") while that camera renders, and off for every other camera.
// Atmosphere volumes stack on it: the fog blends to the last one entered, and back to the
// scene's own fog when the last is left.
#pragma once

#include <list>

#include "kesto/base/color/Color.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/scene/Component.h"

namespace Corvath {

class AreaAtmosphere;

class VerticalFog final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(VerticalFog, KestoEngine::ScriptComponent)

 public:
  using Stack = std::list<AreaAtmosphere*>;

  VerticalFog() = default;
  static void Describe(KestoEngine::Fields<VerticalFog>& fields);

  KestoEngine::Color color{0.35f, 0.35f, 0.65f, 1};
  float density = 0.5f;
  float top = 0;      // the start height
  float bottom = -5;  // the end height

  KestoEngine::Color vfogColorKeeper, vfogColorFrom, vfogColorTo;
  float vfogDensityKeeper = 0, vfogStartHeightKeeper = 0, vfogEndHeightKeeper = 0;
  float vfogDensityFrom = 0, vfogStartHeightFrom = 0, vfogEndHeightFrom = 0;
  float vfogDensityTo = 0, vfogStartHeightTo = 0, vfogEndHeightTo = 0;
  float transmitLeftTime = -1;  // seconds; negative: no blend running
  float transmitTotalTime = -1;
  Stack atmosphereStack;  // volumes entered, oldest first

  const KestoEngine::Color& Color() const noexcept { return color; }
  void SetColor(const KestoEngine::Color& c) { color = c; }
  float Density() const noexcept { return density; }
  void SetDensity(float d) { density = d; }
  float StartHeight() const noexcept { return top; }
  void SetStartHeight(float h) { top = h; }
  float EndHeight() const noexcept { return bottom; }
  void SetEndHeight(float h) { bottom = h; }

  Stack::iterator AddAreaAtmosphere(AreaAtmosphere* atmosphere);
  void RemoveAreaAtmosphere(Stack::iterator node);
  void UpdateAtmosphere(bool added);

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  static int32_t ColorId();
  static int32_t ParamId();

 private:
  void BeforeRender(KestoEngine::RenderContext& context, KestoEngine::Camera* camera);
  void AfterRender(KestoEngine::RenderContext& context, KestoEngine::Camera* camera);
  void Apply(float t);
};

}  // namespace Corvath
