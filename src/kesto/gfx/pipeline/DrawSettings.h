// How a draw of culled renderers picks and orders its work: which light modes (pass tags) it
// draws, in what order (sorting criteria), which queues and layers it keeps (filtering), and
// which per-object data the shaders get.
#pragma once

#include <array>
#include <cstdint>

#include "kesto/base/maths/Vector.h"

namespace KestoEngine {

class Material;

enum SortingCriteria : uint32_t {
  kSortNone = 0,
  kSortSortingLayer = 1,
  kSortRenderQueue = 2,
  kSortBackToFront = 4,
  kSortQuantizedFrontToBack = 8,
  kSortOptimizeStateChanges = 16,
  kSortCanvasOrder = 32,
  kSortRendererPriority = 64,
  kSortCommonOpaque = 59,       // layer, queue, front to back, state changes, canvas order
  kSortCommonTransparent = 23,  // layer, queue, back to front, state changes
};

enum PerObjectData : uint32_t {
  kPerObjectNone = 0,
  kPerObjectLightProbe = 1,
  kPerObjectLightmaps = 8,
  kPerObjectLightData = 16,
  kPerObjectLightIndices = 64,
};

struct SortingSettings {
  uint32_t criteria = kSortCommonOpaque;
  Vector3 cameraPosition{0};
  Vector3 cameraForward{0, 0, 1};
};

struct RenderQueueRange {
  int lowerBound = 0, upperBound = 5000;  // both inclusive
  static constexpr RenderQueueRange All() { return {0, 5000}; }
  static constexpr RenderQueueRange Opaque() { return {0, 2500}; }
  static constexpr RenderQueueRange Transparent() { return {2501, 5000}; }
  bool Contains(int queue) const { return queue >= lowerBound && queue <= upperBound; }
};

struct FilteringSettings {
  RenderQueueRange renderQueueRange = RenderQueueRange::All();
  uint32_t layerMask = 0xffffffffu;
  uint32_t renderingLayerMask = 0xffffffffu;
};

struct DrawingSettings {
  static constexpr int kMaxPassNames = 16;
  // Light-mode ids (ShaderTags) in the order they are drawn; -1 ends the list.
  std::array<int32_t, kMaxPassNames> passNames;
  SortingSettings sorting;
  uint32_t perObjectData = kPerObjectNone;
  // Draws every renderer with this material's pass instead of its own material.
  Material* overrideMaterial = nullptr;
  int overrideMaterialPassIndex = 0;
  bool enableInstancing = true;
  int mainLightIndex = -1;

  DrawingSettings() { passNames.fill(-1); }
  DrawingSettings(int32_t firstPass, const SortingSettings& s) : DrawingSettings() {
    passNames[0] = firstPass;
    sorting = s;
  }
  // Throws ArgumentOutOfRangeException for an index outside [0, 16).
  void SetShaderPassName(int index, int32_t lightModeId);
};

}  // namespace KestoEngine
