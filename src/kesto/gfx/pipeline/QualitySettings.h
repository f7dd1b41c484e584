// Quality levels and the engine-wide rendering switches: each level holds shadow, lighting and
// texture values, and switching levels applies them. The texture mip limit (0 full size, 1 half,
// 2 quarter) takes effect on the next use of each mip-mapped texture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kesto/base/maths/Vector.h"
#include "kesto/base/objects/Fields.h"

namespace KestoEngine {

enum class ShadowQuality : uint8_t { Disable = 0, HardOnly = 1, All = 2 };
enum class ColorSpace : uint8_t { Gamma = 0, Linear = 1 };

struct QualityLevel {
  static constexpr const char* kRecordName = "QualityLevel";
  std::string name = "Default";
  int pixelLightCount = 4;
  ShadowQuality shadows = ShadowQuality::All;
  int shadowResolution = 1024;   // texels on a side of the shadow map
  float shadowDistance = 50.0f;  // world units
  int shadowCascades = 1;        // 1, 2 or 4
  float shadowCascade2Split = 1.0f / 3.0f;
  Vector3 shadowCascade4Split{0.067f, 0.2f, 0.467f};
  float shadowNearPlaneOffset = 3.0f;
  int masterTextureLimit = 0;
  float lodBias = 1.0f;
  int maximumLODLevel = 0;
  int antiAliasing = 0;
  int vSyncCount = 1;
  int skinWeights = 4;  // bones a vertex where a skinned renderer's quality is Auto
  // Kept for the game's quality levels to set and read; the renderer here does not vary by them.
  int anisotropicFiltering = 1;  // 0 off, 1 per texture, 2 forced on
  bool billboardsFaceCameraPosition = true;
  int particleRaycastBudget = 4096;
  int maxQueuedFrames = 2;
  int asyncUploadTimeSlice = 2;   // milliseconds a frame
  int asyncUploadBufferSize = 4;  // MiB
  static void Describe(Fields<QualityLevel>& fields);
};

class QualitySettings {
 public:
  // The levels; there is always at least one. Replacing them keeps the current index when it
  // is still valid, else goes to the last.
  static const std::vector<QualityLevel>& Levels();
  static void SetLevels(std::vector<QualityLevel> levels);
  static int GetQualityLevel();
  // Throws ArgumentOutOfRangeException outside [0, count).
  static void SetQualityLevel(int index);
  static const QualityLevel& Current();
  // The current level's values, for changes that last until the next level switch.
  static QualityLevel& Edit();
  // Counts every switch and edit, so that readers can tell when to re-apply.
  static uint32_t Version();

  static ColorSpace activeColorSpace;
  static bool useScriptableRenderPipelineBatching;
  static bool lightsUseLinearIntensity;
  // Back to one default level.
  static void Reset();
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::ShadowQuality, {"Disable", 0}, {"HardOnly", 1}, {"All", 2})
