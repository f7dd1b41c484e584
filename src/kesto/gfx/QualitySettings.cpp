/*
 * Holds the quality levels, the index of the one in use and a version that rises with each change
 * made through these methods. Code that caches something derived from the settings can compare
 * Version with the number it saw last. There is at least one level and the index stays within the
 * list, which lets Current index without a check.
 */
#include "kesto/gfx/QualitySettings.h"

#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"

namespace KestoEngine {

ColorSpace QualitySettings::activeColorSpace = ColorSpace::Linear;
bool QualitySettings::useScriptableRenderPipelineBatching = false;
bool QualitySettings::lightsUseLinearIntensity = false;

namespace {
struct State {
  std::vector<QualityLevel> levels{QualityLevel{}};
  int current = 0;
  uint32_t version = 0;
};
State& S() {
  // The initialiser runs once, on first use, and registers the shutdown reset along with it.
  static State* s = [] {
    static State state;
    Shutdown::Register([] { QualitySettings::Reset(); });
    return &state;
  }();
  return *s;
}
}  // namespace

void QualityLevel::Describe(Fields<QualityLevel>& fields) {
  fields.Add("name", &QualityLevel::name)
      .Add("pixelLightCount", &QualityLevel::pixelLightCount)
      .Add("shadows", &QualityLevel::shadows)
      .Add("shadowResolution", &QualityLevel::shadowResolution)
      .Add("shadowDistance", &QualityLevel::shadowDistance)
      .Add("shadowCascades", &QualityLevel::shadowCascades)
      .Add("shadowCascade2Split", &QualityLevel::shadowCascade2Split)
      .Add("shadowCascade4Split", &QualityLevel::shadowCascade4Split)
      .Add("shadowNearPlaneOffset", &QualityLevel::shadowNearPlaneOffset)
      .Add("masterTextureLimit", &QualityLevel::masterTextureLimit)
      .Add("lodBias", &QualityLevel::lodBias)
      .Add("maximumLODLevel", &QualityLevel::maximumLODLevel)
      .Add("antiAliasing", &QualityLevel::antiAliasing)
      .Add("vSyncCount", &QualityLevel::vSyncCount)
      .Add("anisotropicFiltering", &QualityLevel::anisotropicFiltering)
      .Add("billboardsFaceCameraPosition", &QualityLevel::billboardsFaceCameraPosition)
      .Add("skinWeights", &QualityLevel::skinWeights)
      .Add("particleRaycastBudget", &QualityLevel::particleRaycastBudget)
      .Add("maxQueuedFrames", &QualityLevel::maxQueuedFrames)
      .Add("asyncUploadTimeSlice", &QualityLevel::asyncUploadTimeSlice)
      .Add("asyncUploadBufferSize", &QualityLevel::asyncUploadBufferSize);
}

const std::vector<QualityLevel>& QualitySettings::Levels() { return S().levels; }

void QualitySettings::SetLevels(std::vector<QualityLevel> levels) {
  // Checked before anything changes, so a refused list leaves the old levels and version in place.
  if (levels.empty()) throw ArgumentException("there must be at least one quality level");
  State& s = S();
  s.levels = std::move(levels);
  // Keeps the index valid when the list shrinks: with level 3 in use and two new levels, it
  // becomes 1.
  if (s.current >= static_cast<int>(s.levels.size()))
    s.current = static_cast<int>(s.levels.size()) - 1;
  ++s.version;
}

int QualitySettings::GetQualityLevel() { return S().current; }

// An index outside the list throws and changes nothing. Setting the level already in use still
// raises the version.
void QualitySettings::SetQualityLevel(int index) {
  State& s = S();
  if (index < 0 || index >= static_cast<int>(s.levels.size()))
    throw ArgumentOutOfRangeException("quality level " + std::to_string(index) + " of " +
                                      std::to_string(s.levels.size()));
  s.current = index;
  ++s.version;
}

const QualityLevel& QualitySettings::Current() {
  return S().levels[static_cast<size_t>(S().current)];
}

// Raises the version when the reference is handed out, not when it is written to. Call it again
// for each round of edits rather than keeping the reference, which SetLevels can also invalidate.
QualityLevel& QualitySettings::Edit() {
  ++S().version;
  return S().levels[static_cast<size_t>(S().current)];
}

uint32_t QualitySettings::Version() { return S().version; }

void QualitySettings::Reset() {
  State& s = S();
  s.levels.assign(1, QualityLevel{});
  s.current = 0;
  // Counts on instead of returning to 0, so that a version remembered from before the reset does
  // not match by chance.
  ++s.version;
  activeColorSpace = ColorSpace::Linear;
  useScriptableRenderPipelineBatching = false;
  lightsUseLinearIntensity = false;
}

}  // namespace KestoEngine
