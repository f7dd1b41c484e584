/*
 * Chooses the main light of each camera and uploads it and the additional lights as shader
 * globals. At the start of a frame the light state is zeroed; at each camera render the main index
 * is found first, because the index map and both uploads depend on it. The map and the
 * additional-light arrays skip the main light and stop at the same limit, so a light's mapped
 * index is also its slot in the arrays. The main index and light count are left in the context for
 * later passes.
 */
#include "render/passes/ForwardLight.h"

#include "kesto/gfx/shaders/ShaderProperties.h"
#include "render/PipelineContext.h"
#include "render/passes/RenderPipelineUtil.h"

namespace RazEngine {

using namespace KestoEngine;

// The ids stay at -1 until the first ForwardLight is constructed, so they must not be used before
// that.
int32_t ForwardLight::LightConstantBuffer::MainLightDirection = -1;
int32_t ForwardLight::LightConstantBuffer::MainLightColor = -1;
int32_t ForwardLight::LightConstantBuffer::MainLightInstensity = -1;
int32_t ForwardLight::LightConstantBuffer::AdditionalLightsCount = -1;
int32_t ForwardLight::LightConstantBuffer::AdditionalLightsColor = -1;
int32_t ForwardLight::LightConstantBuffer::AdditionalLightsPosition = -1;
int32_t ForwardLight::LightConstantBuffer::AdditionalLightsAttenuation = -1;

void ForwardLight::LightConstantBuffer::Initialize() {
  MainLightDirection = PropertyIds::Get("_MainLightDirection");
  MainLightColor = PropertyIds::Get("_MainLightColor");
  MainLightInstensity = PropertyIds::Get("_MainLightInstensity");
  AdditionalLightsCount = PropertyIds::Get("_AdditionalLightsCount");
  AdditionalLightsColor = PropertyIds::Get("_AdditionalLightsColor");
  AdditionalLightsPosition = PropertyIds::Get("_AdditionalLightsPosition");
  AdditionalLightsAttenuation = PropertyIds::Get("_AdditionalLightsAttenuation");
}

ForwardLight::ForwardLight() { LightConstantBuffer::Initialize(); }

void ForwardLight::Execute(ProcessStep step, PipelineContext& context) {
  using B = LightConstantBuffer;
  if (step == ProcessStep::MonitorRenderBegin) {
    Ref<CommandBuffer> cmd = CommandBufferPool::Get("ClearLightState");
    cmd->SetGlobalVector(B::AdditionalLightsCount, glm::vec4(0));
    cmd->DisableShaderKeyword(ShaderKeywordStrings::AdditionalLightsPixel);
    cmd->DisableShaderKeyword(ShaderKeywordStrings::MixedLightingSubtractive);
    cmd->SetGlobalVector(B::MainLightDirection, glm::vec4(0));
    cmd->SetGlobalVector(B::MainLightColor, glm::vec4(0));
    context.context->ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(std::move(cmd));
    return;
  }
  if (step != ProcessStep::CamerRender) return;
  // Points into the context's own culling results, so it holds just as long as those are not
  // replaced.
  context.visibleLights = &context.cullingResults.visibleLights;
  context.mainLightIndex = RenderPipelineUtil::GetMainLightIndex(context);
  Ref<CommandBuffer> cmd = CommandBufferPool::Get("Setup Light Constants");
  ReSetupLightIndices(context);
  SetupMainLightConstants(*cmd, context);
  SetupAdditionalLightConstants(*cmd, context);
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
}

// Maps each visible light to its slot among the additional lights, or to -1 if it has none. With
// four lights and main index 1, the map becomes 0, -1, 1, 2: the lights after the main one move
// down by one.
void ForwardLight::ReSetupLightIndices(PipelineContext& context) {
  const auto& lights = context.cullingResults.visibleLights;
  std::vector<int32_t>& map = context.lightIndexMap;
  map.resize(lights.size());
  for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<int32_t>(i);
  int additional = 0, skipped = 0;
  size_t i = 0;
  for (; i < map.size() && additional < maxAdditionalLightCount; ++i) {
    if (static_cast<int>(i) == context.mainLightIndex) {
      map[i] = -1;
      ++skipped;
    } else {
      map[i] -= skipped;
      ++additional;
    }
  }
  // Lights beyond the limit get no slot. With 40 lights and main index 0, lights 1 to 32 take
  // slots 0 to 31, and entries 33 to 39 become -1.
  for (size_t j = static_cast<size_t>(additional + skipped); j < map.size(); ++j) map[j] = -1;
}

void ForwardLight::SetupMainLightConstants(CommandBuffer& cmd, PipelineContext& context) {
  using B = LightConstantBuffer;
  const auto& lights = context.cullingResults.visibleLights;
  if (context.mainLightIndex < 0 || static_cast<size_t>(context.mainLightIndex) >= lights.size())
    return;
  const VisibleLight& v = lights[static_cast<size_t>(context.mainLightIndex)];
  if (v.type != LightType::Directional) return;
  glm::vec3 forward(v.localToWorld[2]);
  float len = glm::length(forward);
  // The z axis is negated and brought to unit length, so scaling on the light's transform has no
  // effect. An axis too short to divide by gives a zero direction.
  glm::vec4 dir = len > 1e-5f ? glm::vec4(-forward / len, 0) : glm::vec4(0);
  cmd.SetGlobalVector(B::MainLightDirection, dir);
  cmd.SetGlobalColor(B::MainLightColor, v.finalColor);
  cmd.SetGlobalFloat(B::MainLightInstensity, v.light->intensity);
  // Every light here is real-time (none is baked in the subtractive mixed mode), so the
  // subtractive keyword stays as the frame's clearing left it.
}

// Fills the arrays densely from slot 0, in the order used by ReSetupLightIndices; the two loops
// must keep the same skip rule and limit.
void ForwardLight::SetupAdditionalLightConstants(CommandBuffer& cmd, PipelineContext& context) {
  using B = LightConstantBuffer;
  const auto& lights = context.cullingResults.visibleLights;
  int count = 0;
  for (size_t i = 0; i < lights.size() && count < maxAdditionalLightCount; ++i) {
    if (static_cast<int>(i) == context.mainLightIndex) continue;
    const VisibleLight& v = lights[i];
    additionalLightColors[count] = {v.finalColor.r, v.finalColor.g, v.finalColor.b, v.finalColor.a};
    if (v.type == LightType::Directional) {
      glm::vec3 f(v.localToWorld[2]);
      // A w of 0 marks a direction, a w of 1 below marks a position in world space.
      additionalLightPositions[count] = glm::vec4(-f, 0);
    } else {
      additionalLightPositions[count] = glm::vec4(glm::vec3(v.localToWorld[3]), 1);
      additionalLightAttenuations[count].x = v.range;
    }
    ++count;
  }
  if (count > 0)
    cmd.EnableShaderKeyword(ShaderKeywordStrings::AdditionalLightsPixel);
  else
    cmd.DisableShaderKeyword(ShaderKeywordStrings::AdditionalLightsPixel);
  cmd.SetGlobalVector(B::AdditionalLightsCount, {static_cast<float>(count), 0, 0, 0});
  // With no additional lights the arrays are not uploaded; the zero count and the disabled keyword
  // stand for the empty set. Otherwise the whole arrays go up, and just the first count entries
  // belong to this camera.
  if (count > 0) {
    cmd.SetGlobalVectorArray(B::AdditionalLightsColor, additionalLightColors);
    cmd.SetGlobalVectorArray(B::AdditionalLightsPosition, additionalLightPositions);
    cmd.SetGlobalVectorArray(B::AdditionalLightsAttenuation, additionalLightAttenuations);
  }
  additionalLightCount_ = count;
  context.additionalLightCount = count;
}

}  // namespace RazEngine
