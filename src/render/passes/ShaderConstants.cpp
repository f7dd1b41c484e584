/*
 * Writes per-frame and per-camera values straight into the global shader property sheet, without a
 * command buffer. The constructor looks up the property ids, which are static and shared, and
 * Execute picks the group to write from the pipeline step. Camera values overwrite those of the
 * camera before, so they hold only until the next camera's step.
 */
#include "render/passes/ShaderConstants.h"

#include <cmath>

#include "kesto/base/Time.h"
#include "kesto/gfx/lighting/RenderSettings.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/QualitySettings.h"
#include "kesto/gfx/shaders/ShaderProperties.h"
#include "kesto/scene/Transform.h"
#include "render/PipelineContext.h"

namespace RazEngine {

using namespace KestoEngine;

int32_t ShaderConstants::timeId = -1;
int32_t ShaderConstants::glossyEnvironmentColorId = -1;
int32_t ShaderConstants::subtractiveShadowColorId = -1;
int32_t ShaderConstants::worldSpaceCameraPosId = -1;
int32_t ShaderConstants::screenParamsId = -1;

ShaderConstants::ShaderConstants() {
  timeId = PropertyIds::Get("_Time");
  glossyEnvironmentColorId = PropertyIds::Get("_GlossyEnvironmentColor");
  subtractiveShadowColorId = PropertyIds::Get("_SubtractiveShadowColor");
  worldSpaceCameraPosId = PropertyIds::Get("_WorldSpaceCameraPos");
  screenParamsId = PropertyIds::Get("_ScreenParams");
}

void ShaderConstants::Execute(ProcessStep step, PipelineContext& context) {
  if (step == ProcessStep::MonitorRenderBegin) OnMonitorRender(context);
  if (step == ProcessStep::CamerRender) OnCameraRender(context);
}

namespace {
// The sRGB curve for one channel. The straight segment near black also takes negative inputs,
// which would give NaN in the power branch.
float LinearToGamma(float c) {
  return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}
float GammaToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
}  // namespace

void ShaderConstants::OnMonitorRender(PipelineContext&) {
  PropertySheet& g = ShaderGlobals::Values();
  const float t = static_cast<float>(Time::Now());
  // Scaled copies of the time: at t = 10 the vector is (0.5, 10, 20, 30).
  g.SetVector(timeId, {t * 0.05f, t, 2 * t, 3 * t});
  const RenderSettings& rs = RenderSettings::Current();
  const bool linear = QualitySettings::activeColorSpace == ColorSpace::Linear;
  const float k = rs.reflectionIntensity;
  // Uses coefficient 0 of each ambient probe channel, the constant term without direction, scaled
  // by the reflection intensity, which also goes into w.
  glm::vec4 glossy{rs.ambientProbe.c[0][0] * k, rs.ambientProbe.c[1][0] * k,
                   rs.ambientProbe.c[2][0] * k, k};
  // Only the three colour channels are encoded, so w stays the plain intensity. A channel of 0.2
  // becomes about 0.48.
  if (!linear)
    for (int i = 0; i < 3; ++i) glossy[i] = LinearToGamma(glossy[i]);
  g.SetVector(glossyEnvironmentColorId, glossy);
  Color sub = rs.subtractiveShadowColor;
  // Converts in the opposite case to the glossy colour: this one is held gamma-encoded and is
  // decoded for linear rendering, 0.5 becoming about 0.21. Alpha is left alone.
  if (linear) sub = {GammaToLinear(sub.r), GammaToLinear(sub.g), GammaToLinear(sub.b), sub.a};
  g.SetColor(subtractiveShadowColorId, sub);
}

void ShaderConstants::OnCameraRender(PipelineContext& context) {
  PropertySheet& g = ShaderGlobals::Values();
  Camera& camera = *context.camera;
  g.SetVector(worldSpaceCameraPosId, glm::vec4(camera.GetTransform()->Position(), 0));
  const float w = static_cast<float>(camera.PixelWidth());
  const float h = static_cast<float>(camera.PixelHeight());
  // The last two components are one plus the size of a pixel: 1920 by 1080 gives about 1.00052 and
  // 1.00093.
  g.SetVector(screenParamsId, {w, h, 1 + 1 / w, 1 + 1 / h});
}

}  // namespace RazEngine
