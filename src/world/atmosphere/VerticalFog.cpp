/*
 * Sends one camera's fog values to the shader globals just before that camera renders and switches
 * the keyword off afterwards. Adding or removing a volume changes the stack, and UpdateAtmosphere
 * then starts a timed blend from the current fog to a new goal. OnUpdate advances the blend and
 * Apply writes it into the same four fields that BeforeRender sends, so a change shows at the
 * camera's next render.
 */
#include "world/atmosphere/VerticalFog.h"

#include <algorithm>

#include "kesto/base/Time.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/shaders/ShaderProperties.h"
#include "kesto/scene/SceneObject.h"
#include "world/atmosphere/AreaAtmosphere.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(VerticalFog)

namespace {
constexpr const char* kKeyword = "ENABLE_VERTICAL_FOG";
}

void VerticalFog::Describe(Fields<VerticalFog>& f) {
  f.Add("color", &VerticalFog::color, "fog colour")
      .Add("density", &VerticalFog::density, "fog density")
      .Add("top", &VerticalFog::top, "height the fog starts at")
      .Add("bottom", &VerticalFog::bottom, "height the fog ends at");
}

int32_t VerticalFog::ColorId() {
  static const int32_t id = PropertyIds::Get("_VerticalFogColor");
  return id;
}

int32_t VerticalFog::ParamId() {
  static const int32_t id = PropertyIds::Get("_VerticalFogParam");
  return id;
}

void VerticalFog::OnEnable() {
  RenderPipelineManager::beginCameraRendering +=
      RenderPipelineManager::CameraNotice::Bind<&VerticalFog::BeforeRender>(this);
  RenderPipelineManager::endCameraRendering +=
      RenderPipelineManager::CameraNotice::Bind<&VerticalFog::AfterRender>(this);
}

void VerticalFog::OnDisable() {
  RenderPipelineManager::beginCameraRendering -=
      RenderPipelineManager::CameraNotice::Bind<&VerticalFog::BeforeRender>(this);
  RenderPipelineManager::endCameraRendering -=
      RenderPipelineManager::CameraNotice::Bind<&VerticalFog::AfterRender>(this);
  // The keyword is global. If the component goes off between the two camera notices, AfterRender
  // no longer comes to clear it, so it is cleared here.
  ShaderGlobals::Keywords().Disable(kKeyword);
}

void VerticalFog::BeforeRender(RenderContext&, Camera* camera) {
  if (camera != GetSceneObject()->GetComponent<Camera>()) return;
  ShaderGlobals::Keywords().Enable(kKeyword);
  ShaderGlobals::Values().SetColor(ColorId(), color);
  ShaderGlobals::Values().SetVector(ParamId(), {density, top, bottom, 0});
}

void VerticalFog::AfterRender(RenderContext&, Camera* camera) {
  if (camera != GetSceneObject()->GetComponent<Camera>()) return;
  ShaderGlobals::Keywords().Disable(kKeyword);
}

// The returned list iterator is the caller's ticket for RemoveAreaAtmosphere. Other volumes coming
// and going do not invalidate it, so volumes may leave in any order.
VerticalFog::Stack::iterator VerticalFog::AddAreaAtmosphere(AreaAtmosphere* atmosphere) {
  atmosphereStack.push_back(atmosphere);
  auto node = std::prev(atmosphereStack.end());
  UpdateAtmosphere(true);
  return node;
}

void VerticalFog::RemoveAreaAtmosphere(Stack::iterator node) {
  atmosphereStack.erase(node);
  UpdateAtmosphere(false);
}

void VerticalFog::UpdateAtmosphere(bool added) {
  // Taken only as the stack goes from empty to one volume. With more volumes the fields already
  // hold a volume's fog, which must not replace the values the last blend returns to.
  if (added && atmosphereStack.size() == 1) {
    vfogColorKeeper = color;
    vfogDensityKeeper = density;
    vfogStartHeightKeeper = top;
    vfogEndHeightKeeper = bottom;
  }
  // Starting from the live values avoids a jump when a blend is cut short: halfway from density
  // 0.5 to 0.9, the next blend starts at 0.7.
  vfogColorFrom = color;
  vfogDensityFrom = density;
  vfogStartHeightFrom = top;
  vfogEndHeightFrom = bottom;
  if (atmosphereStack.empty()) {
    vfogColorTo = vfogColorKeeper;
    vfogDensityTo = vfogDensityKeeper;
    vfogStartHeightTo = vfogStartHeightKeeper;
    vfogEndHeightTo = vfogEndHeightKeeper;
    // No volume is left to give a duration, so the one set by the last blend towards a volume is
    // used again.
    transmitLeftTime = transmitTotalTime;
  } else {
    const AreaAtmosphere& a = *atmosphereStack.back();
    vfogColorTo = a.vfogColor;
    vfogDensityTo = a.vfogDensity;
    vfogStartHeightTo = a.vfogStartHeight;
    vfogEndHeightTo = a.vfogEndHeight;
    transmitLeftTime = transmitTotalTime = a.transmitTime;
  }
  // A blend of no length would divide by zero: it is done at once.
  if (transmitTotalTime <= 0) {
    Apply(1);
    transmitLeftTime = -1;
  }
}

void VerticalFog::OnUpdate() {
  if (transmitLeftTime < 0) return;
  transmitLeftTime -= Time::DeltaTime();
  // The clamp makes the last step land on the goal: with 0.1 s left of 2 and a 0.3 s frame, 1 +
  // 0.2 / 2 = 1.1 becomes 1. The time left is then negative, which ends the blend.
  Apply(std::clamp(1 - transmitLeftTime / transmitTotalTime, 0.0f, 1.0f));
}

// Overwrites the public fields, so a value set from outside during a blend lasts only until the
// next update.
void VerticalFog::Apply(float t) {
  auto lerp = [t](float a, float b) { return a + t * (b - a); };
  color = {lerp(vfogColorFrom.r, vfogColorTo.r), lerp(vfogColorFrom.g, vfogColorTo.g),
           lerp(vfogColorFrom.b, vfogColorTo.b), lerp(vfogColorFrom.a, vfogColorTo.a)};
  density = lerp(vfogDensityFrom, vfogDensityTo);
  top = lerp(vfogStartHeightFrom, vfogStartHeightTo);
  bottom = lerp(vfogEndHeightFrom, vfogEndHeightTo);
}

}  // namespace Corvath
