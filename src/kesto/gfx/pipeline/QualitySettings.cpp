/*
 * Holds the process-wide list of quality levels, the index of the current one and a version number
 * that tells readers when to look again. The state is built on first use and put back to defaults
 * at shutdown. Replacing the levels, switching, editing and resetting each raise the version,
 * while the plain reads leave it alone.
 */
#include "kesto/gfx/pipeline/QualitySettings.h"

#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"

namespace KestoEngine {

// These switches are assigned directly, so changing one does not raise the version; a reader that
// watches only the version will not notice.
ColorSpace QualitySettings::activeColorSpace = ColorSpace::Linear;
bool QualitySettings::useScriptableRenderPipelineBatching = false;
bool QualitySettings::lightsUseLinearIntensity = false;

namespace {
// current is always a valid index into levels: an empty list is refused, a shorter one clamps the
// index, and a switch is range-checked. Current and Edit rely on this and index without a check.
struct State {
  std::vector<QualityLevel> levels{QualityLevel{}};
  int current = 0;
  uint32_t version = 0;
};
// Registering inside the initialiser makes it happen once. Reset calls S() itself, so it must not
// run until this initialiser has finished.
State& S() {
  static State* s = [] {
    static State state;
    Shutdown::Register([] { QualitySettings::Reset(); });
    return &state;
  }();
  return *s;
}
}  // namespace

// Each entry ties a key to a member and a help text. A member added to QualityLevel stays unknown
// to the field list until it gets an entry here.
void QualityLevel::Describe(Fields<QualityLevel>& fields) {
  fields
      .Add("name", &QualityLevel::name, "the level's name, which SetQualityLevel and GetLevel use")
      .Add("pixelLightCount", &QualityLevel::pixelLightCount,
           "kept for the game's scripts; the renderer does not read it")
      .Add("shadows", &QualityLevel::shadows,
           "kept for the game's scripts; the renderer does not read it")
      .Add("shadowResolution", &QualityLevel::shadowResolution,
           "kept for the game's scripts; the renderer does not read it")
      .Add("shadowDistance", &QualityLevel::shadowDistance,
           "kept for the game's scripts; the renderer does not read it")
      .Add("shadowCascades", &QualityLevel::shadowCascades,
           "kept for the game's scripts; the renderer does not read it")
      .Add("shadowCascade2Split", &QualityLevel::shadowCascade2Split,
           "kept for the game's scripts; the renderer does not read it")
      .Add("shadowCascade4Split", &QualityLevel::shadowCascade4Split,
           "kept for the game's scripts; the renderer does not read it")
      .Add("shadowNearPlaneOffset", &QualityLevel::shadowNearPlaneOffset,
           "kept for the game's scripts; the renderer does not read it")
      .Add("masterTextureLimit", &QualityLevel::masterTextureLimit,
           "mip levels dropped from every texture; 0: full size")
      .Add("lodBias", &QualityLevel::lodBias,
           "multiplies the screen size LOD groups choose their level by")
      .Add("maximumLODLevel", &QualityLevel::maximumLODLevel,
           "the most detailed LOD level allowed; 0: all")
      .Add("antiAliasing", &QualityLevel::antiAliasing,
           "kept for the game's scripts; the renderer does not read it")
      .Add("vSyncCount", &QualityLevel::vSyncCount,
           "kept for the game's scripts; the renderer does not read it")
      .Add("anisotropicFiltering", &QualityLevel::anisotropicFiltering,
           "kept for the game's scripts: 0 off, 1 per texture, 2 forced on")
      .Add("billboardsFaceCameraPosition", &QualityLevel::billboardsFaceCameraPosition,
           "kept for the game's scripts; the renderer does not read it")
      .Add("skinWeights", &QualityLevel::skinWeights,
           "bones a vertex of skinned renderers whose quality is Auto: 1, 2, or 4 and more")
      .Add("particleRaycastBudget", &QualityLevel::particleRaycastBudget,
           "kept for the game's scripts; the renderer does not read it")
      .Add("maxQueuedFrames", &QualityLevel::maxQueuedFrames,
           "kept for the game's scripts; the renderer does not read it")
      .Add("asyncUploadTimeSlice", &QualityLevel::asyncUploadTimeSlice,
           "kept for the game's scripts; milliseconds a frame")
      .Add("asyncUploadBufferSize", &QualityLevel::asyncUploadBufferSize,
           "kept for the game's scripts; MiB");
}

const std::vector<QualityLevel>& QualitySettings::Levels() { return S().levels; }

void QualitySettings::SetLevels(std::vector<QualityLevel> levels) {
  // Checked before anything changes, so a refused call keeps the old levels.
  if (levels.empty()) throw ArgumentException("there must be at least one quality level");
  State& s = S();
  s.levels = std::move(levels);
  // With index 3 and two new levels the index becomes 1. References taken earlier from Current or
  // Edit are dead after the move above.
  if (s.current >= static_cast<int>(s.levels.size()))
    s.current = static_cast<int>(s.levels.size()) - 1;
  ++s.version;
}

int QualitySettings::GetQualityLevel() { return S().current; }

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

// The version rises before the caller writes through the reference. Call this again for each later
// change, since writes through a kept reference are not counted.
QualityLevel& QualitySettings::Edit() {
  ++S().version;
  return S().levels[static_cast<size_t>(S().current)];
}

uint32_t QualitySettings::Version() { return S().version; }

void QualitySettings::Reset() {
  State& s = S();
  s.levels.assign(1, QualityLevel{});
  s.current = 0;
  // Raised rather than zeroed: a reader that last saw 7 now sees 8, whereas a return to 0 could
  // match a number some reader already holds.
  ++s.version;
  activeColorSpace = ColorSpace::Linear;
  useScriptableRenderPipelineBatching = false;
  lightsUseLinearIntensity = false;
}

}  // namespace KestoEngine
