// Lights: directional, point and spot lights with colour, intensity, range and shadow settings.
// Culling hands the visible ones to the pipeline.
#pragma once

#include <cstdint>
#include <vector>

#include "kesto/base/color/Color.h"
#include "kesto/scene/Component.h"

namespace KestoEngine {

enum class LightType : uint8_t { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows : uint8_t { None = 0, Hard = 1, Soft = 2 };
enum class LightRenderMode : uint8_t { Auto = 0, ForcePixel = 1, ForceVertex = 2 };

class Light : public Behaviour {
  KESTO_TYPE(Light, Behaviour)

 public:
  Light() = default;
  static void Describe(Fields<Light>& fields);

  LightType type = LightType::Point;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;      // world units; point and spot lights
  float spotAngle = 30.0f;  // full cone angle, degrees
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1.0f;  // 0..1
  float shadowBias = 0.05f;
  float shadowNormalBias = 0.4f;
  float shadowNearPlane = 0.2f;
  uint32_t cullingMask = 0xffffffffu;
  uint32_t renderingLayerMask = 1;  // casters drawn under a rendering-layer test must meet it
  LightRenderMode renderMode = LightRenderMode::Auto;

  // Colour times intensity, the value shaders get.
  Color FinalColor() const { return color * intensity; }

  // The enabled lights, in the order they were enabled.
  static const std::vector<Light*>& All();
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::LightType, {"Spot", 0}, {"Directional", 1}, {"Point", 2})
KESTO_ENUM_NAMES(KestoEngine::LightShadows, {"None", 0}, {"Hard", 1}, {"Soft", 2})
KESTO_ENUM_NAMES(KestoEngine::LightRenderMode, {"Auto", 0}, {"ForcePixel", 1}, {"ForceVertex", 2})
