// What the GPU and its driver can do, probed once when the device opens. Tests may inject their
// own answers to reach the branches that this machine's driver never takes.
#pragma once

#include <cstdint>
#include <string>

namespace KestoEngine {

struct Capabilities {
  std::string renderer;  // the driver's own name for the GPU
  int majorVersion = 0;  // OpenGL ES version of the context
  int minorVersion = 0;
  int maxTextureSize = 0;       // texels on a side
  int maxColorAttachments = 0;  // of one framebuffer
  int maxSamples = 0;           // for multisampled render targets
  bool supportsInstancing = false;
  bool supportsCompute = false;  // ES 3.1 compute shaders
  // Per-axis and total work-group limits; all 0 without compute.
  int maxComputeGroupSize[3] = {0, 0, 0};
  int maxComputeGroupInvocations = 0;
  bool supportsFloatTargets = false;  // float colour render targets (EXT_color_buffer_float)
  bool supportsDepthTextures = true;  // ES 3.0 always samples depth, compared or not
  // OpenGL ES has none of these; they stay false unless a test injects them.
  bool reversedDepth = false;
  bool supportsAsyncCompute = false;
  bool usesLoadStoreActions = false;
  bool supportsDynamicScale = false;  // no dynamic resolution scaling of targets

  // True when x, y and z each fit their axis limit and x*y*z fits the total.
  bool SupportsComputeGroupSize(int x, int y, int z) const;
};

class GpuCapabilities {
 public:
  // The probed answers of the open device, or injected ones; all false before a device opens.
  static const Capabilities& Get();
  // Replaces the answers until the next Reset or device open (for tests).
  static void Inject(const Capabilities& caps);
  // Back to the probed answers of the open device.
  static void Reset();

 private:
  friend class Graphics;
  static void Probe();
  static void Clear();
};

}  // namespace KestoEngine
