// Post-processing volume records a settings asset can hold: each parameter a value with an
// override flag (off by default), and a rule for when the record counts as active. Nothing
// evaluates volumes or reads these records.
#pragma once

#include "kesto/base/color/Color.h"
#include "kesto/gfx/textures/Texture.h"
#include "render/settings/PipelineSettings.h"

namespace RazEngine {

// A value paired with its override flag. The one-argument constructor is implicit, so
// radius{0.25f} sets the value and leaves overrideState false. The IsActive rules below read value
// alone, so a record can count as active with no override flag raised.
template <class T>
struct VolumeParameter {
  T value{};
  bool overrideState = false;
  VolumeParameter() = default;
  VolumeParameter(T v, bool o = false) : value(v), overrideState(o) {}
};

enum class DepthOfFieldMode : int32_t { Off = 0, Gaussian = 1, Kernels = 2 };
enum class KernelSize : int32_t { Small = 0, Medium = 1, Large = 2, VeryLarge = 3 };
enum class DistortionMode : int32_t { Off = 0, Wave = 1 };
enum class TonemappingMode : int32_t { None = 0, Neutral = 1 };

using RtDimensionSizeParameter = VolumeParameter<RtDimensionSize>;
using DepthOfFieldModeParameter = VolumeParameter<DepthOfFieldMode>;
using KernelSizeParameter = VolumeParameter<KernelSize>;
using DistortionModeParameter = VolumeParameter<DistortionMode>;
using TonemappingModeParameter = VolumeParameter<TonemappingMode>;

struct AmbientOcclusion {
  VolumeParameter<bool> openSSAO{false};
  RtDimensionSizeParameter mode{RtDimensionSize::Full};
  VolumeParameter<float> radius{0.25f}, intensity{0.25f};
  VolumeParameter<int32_t> quaility{4};
  // The inner braces build the Color, the outer ones the parameter that holds it.
  VolumeParameter<KestoEngine::Color> color{{0, 0, 0, 1}};
  bool IsActive() const { return openSSAO.value; }
};

struct Bloom {
  VolumeParameter<float> threshold{0.9f}, intensity{0}, scatter{0.7f}, clamp{65472},
      dirtIntensity{0};
  VolumeParameter<KestoEngine::Color> tint{{1, 1, 1, 1}};
  VolumeParameter<KestoEngine::Ref<KestoEngine::Texture>> dirtTexture;
  // Intensity starts at 0, so a fresh record is inactive whatever its other values are; 0.1 is
  // enough to switch it on.
  bool IsActive() const { return intensity.value > 0; }
};

struct ColorAdjustments {
  VolumeParameter<float> postExposure{0}, hueShift{0}, saturation{0}, contrast{0};
  VolumeParameter<KestoEngine::Color> colorFilter{{1, 1, 1, 1}};
  bool IsActive() const {
    // Tested with != rather than > because negative settings count too: a saturation of -20
    // activates the record just as 20 does.
    return postExposure.value != 0 || contrast.value != 0 || hueShift.value != 0 ||
           saturation.value != 0;
  }
};

struct ColorLookup {
  VolumeParameter<KestoEngine::Ref<KestoEngine::Texture>> texture;
  VolumeParameter<float> contribution{1};
  // A table 32 texels high, with some contribution.
  bool ValidateLUT() const {
    // The null test has to come first, since Height() is called through the reference.
    // Contribution starts at 1, so assigning a table of the right height activates the record, and
    // a contribution of 0 turns it off with the texture still assigned.
    return texture.value && texture.value->Height() == 32 && contribution.value > 0;
  }
  bool IsActive() const { return ValidateLUT(); }
  bool IsTileCompatible() const { return true; }
};

struct DepthOfField {
  DepthOfFieldModeParameter mode{DepthOfFieldMode::Off};
  VolumeParameter<float> gaussianStart{10}, gaussianEnd{30}, gaussianMaxRadius{1},
      focusDistance{0.1f}, aperture{1}, focalLength{1}, blurFactor{0};
  KernelSizeParameter kernelSize{KernelSize::Medium};
  // The mode alone decides; a blurFactor of 0 does not make the record inactive.
  bool IsActive() const { return mode.value != DepthOfFieldMode::Off; }
};

struct Distortion {
  DistortionModeParameter mode{DistortionMode::Off};
  VolumeParameter<float> waveStrength{1}, totalFactor{20}, waveWith{20};
  // waveStrength starts at 1, so choosing Wave is enough to activate the record; a strength of 0
  // or below turns it off without touching the mode.
  bool IsActive() const { return mode.value != DistortionMode::Off && waveStrength.value > 0; }
};

struct Tonemapping {
  TonemappingModeParameter mode{TonemappingMode::None};
  VolumeParameter<float> factorA{0.2f}, factorB{0.29f}, factorC{0.24f}, factorD{0.272f},
      factorE{0.02f}, factorF{0.3f}, whiteLevel{5.3f}, whiteClip{1};
  bool IsActive() const { return mode.value != TonemappingMode::None; }
};

struct WhiteBalance {
  VolumeParameter<float> temperature{0}, tint{0};
  // Either value may be negative and still count.
  bool IsActive() const { return temperature.value != 0 || tint.value != 0; }
};

}  // namespace RazEngine
