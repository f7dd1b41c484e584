// The scene-wide lighting and fog settings: ambient light (flat, three colours or a spherical
// harmonics probe), the sky material, reflection intensity, the subtractive shadow colour,
// the sun, and fog. The render pipeline reads them; shaders get them through global values it
// sets.
#pragma once

#include <array>
#include <cstdint>

#include "kesto/base/color/Color.h"
#include "kesto/base/objects/Ref.h"

namespace KestoEngine {

class Material;
class Light;

enum class AmbientMode : uint8_t { Skybox = 0, Trilight = 1, Flat = 3 };
enum class FogMode : uint8_t { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// Second-order spherical harmonics in linear colour: 9 coefficients for each of r, g and b.
struct SphericalHarmonicsL2 {
  std::array<std::array<float, 9>, 3> c{};  // [channel][coefficient]
  // Adds light of a colour from all directions alike.
  void AddAmbientLight(const Color& color);
  // The irradiance the probe gives a surface facing `normal`.
  Color Evaluate(const Vector3& normal) const;
  void Clear() { c = {}; }
  // Light of one colour from all directions.
  static SphericalHarmonicsL2 Flat(const Color& color) {
    SphericalHarmonicsL2 sh;
    sh.AddAmbientLight(color);
    return sh;
  }
  // The nine colours shaders sum against the polynomials 1, y, z, x, xy, yz, 3z^2 - 1, xz and
  // x^2 - y^2 of the normal (kesto_ShadeSH), so that the sum equals Evaluate.
  void ToShaderConstants(std::array<Vector4, 9>& out) const;
  bool operator==(const SphericalHarmonicsL2&) const = default;
};

struct RenderSettings {
  AmbientMode ambientMode = AmbientMode::Skybox;
  Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1};
  Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1};
  Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1};
  float ambientIntensity = 1.0f;
  // The light renderers without probes get. Until a scene sets its own, the default sky colour
  // from all directions, so that a surface no light reaches is dim rather than black.
  SphericalHarmonicsL2 ambientProbe = SphericalHarmonicsL2::Flat(ambientSkyColor);
  Ref<Material> skybox;
  float reflectionIntensity = 1.0f;
  Color subtractiveShadowColor{0.42f, 0.478f, 0.627f, 1};
  Light* sun = nullptr;  // not owned; cleared when the light is destroyed by its owner

  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;

  // Fog as shaders take it: (density / sqrt(ln 2), density / ln 2, -1 / (end - start),
  // end / (end - start)); exponential fogs use x or y, linear fog z and w.
  Vector4 FogParams() const;

  // The flat ambient colour (the sky colour) under `ambientMode` Flat.
  Color AmbientLight() const { return ambientSkyColor; }

  // The process's settings; back to defaults at engine shutdown.
  static RenderSettings& Current();
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::FogMode, {"Linear", 1}, {"Exponential", 2}, {"ExponentialSquared", 3})
KESTO_ENUM_NAMES(KestoEngine::AmbientMode, {"Skybox", 0}, {"Trilight", 1}, {"Flat", 3})
