#include "kesto/gfx/lighting/RenderSettings.h"

#include "kesto/base/Shutdown.h"
#include "kesto/gfx/shaders/Material.h"

namespace KestoEngine {

namespace {
// Constants of the real spherical harmonics basis up to order 2.
constexpr float kY0 = 0.282095f, kY1 = 0.488603f, kY2 = 1.092548f, kY20 = 0.315392f,
                kY22 = 0.546274f;
// Convolution with the cosine lobe, per band, for irradiance.
constexpr float kA0 = 3.141593f, kA1 = 2.094395f, kA2 = 0.785398f;

std::array<float, 9> Basis(const Vector3& n) {
  return {kY0,
          kY1 * n.y,
          kY1 * n.z,
          kY1 * n.x,
          kY2 * n.x * n.y,
          kY2 * n.y * n.z,
          kY20 * (3 * n.z * n.z - 1),
          kY2 * n.x * n.z,
          kY22 * (n.x * n.x - n.y * n.y)};
}
}  // namespace

void SphericalHarmonicsL2::AddAmbientLight(const Color& color) {
  // A constant radiance L projects onto band 0 alone, as L times the integral of Y0 over the
  // sphere (4 pi Y0); Evaluate then gives back L.
  const float k = 4.0f * 3.141593f * kY0;
  c[0][0] += color.r * k;
  c[1][0] += color.g * k;
  c[2][0] += color.b * k;
}

Color SphericalHarmonicsL2::Evaluate(const Vector3& normal) const {
  std::array<float, 9> y = Basis(normal);
  const float band[9] = {kA0, kA1, kA1, kA1, kA2, kA2, kA2, kA2, kA2};
  float out[3] = {0, 0, 0};
  for (int ch = 0; ch < 3; ++ch)
    for (int i = 0; i < 9; ++i) out[ch] += c[ch][i] * band[i] * y[i];
  // Irradiance over pi: the radiance a white diffuse surface gives back.
  const float invPi = 0.318310f;
  return {out[0] * invPi, out[1] * invPi, out[2] * invPi, 1};
}

void SphericalHarmonicsL2::ToShaderConstants(std::array<Vector4, 9>& out) const {
  const float band[9] = {kA0, kA1, kA1, kA1, kA2, kA2, kA2, kA2, kA2};
  const float basis[9] = {kY0, kY1, kY1, kY1, kY2, kY2, kY20, kY2, kY22};
  const float invPi = 0.318310f;
  for (int i = 0; i < 9; ++i) {
    float k = band[i] * basis[i] * invPi;
    out[i] = Vector4(c[0][i] * k, c[1][i] * k, c[2][i] * k, i == 0 ? 1.0f : 0.0f);
  }
}

Vector4 RenderSettings::FogParams() const {
  float span = fogEndDistance - fogStartDistance;
  float inv = span != 0 ? 1.0f / span : 0.0f;
  return {fogDensity / 0.832555f, fogDensity / 0.693147f, -inv, fogEndDistance * inv};
}

RenderSettings& RenderSettings::Current() {
  static RenderSettings* s = [] {
    static RenderSettings settings;
    Shutdown::Register([] { settings = RenderSettings{}; });
    return &settings;
  }();
  return *s;
}

}  // namespace KestoEngine
