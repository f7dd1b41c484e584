// Fixed-function state of a draw: blending, culling, depth and stencil. A shader pass states it in
// its header, either as fixed values or as names of material properties ("[_SrcBlend]") read at
// each draw; a render-state block can override parts of it for one draw call.
#pragma once

#include <cstdint>

namespace KestoEngine {

// Numbered as materials store them in their properties.
enum class BlendMode : uint8_t {
  Zero = 0,
  One = 1,
  DstColor = 2,
  SrcColor = 3,
  OneMinusDstColor = 4,
  SrcAlpha = 5,
  OneMinusSrcColor = 6,
  DstAlpha = 7,
  OneMinusDstAlpha = 8,
  SrcAlphaSaturate = 9,
  OneMinusSrcAlpha = 10
};
enum class CompareFunction : uint8_t {
  Disabled = 0,  // no test at all (depth: always passes, nothing written unless zWrite)
  Never = 1,
  Less = 2,
  Equal = 3,
  LessEqual = 4,
  Greater = 5,
  NotEqual = 6,
  GreaterEqual = 7,
  Always = 8
};
enum class CullMode : uint8_t { Off = 0, Front = 1, Back = 2 };
enum class StencilOp : uint8_t {
  Keep = 0,
  Zero = 1,
  Replace = 2,
  IncrementSaturate = 3,
  DecrementSaturate = 4,
  Invert = 5,
  IncrementWrap = 6,
  DecrementWrap = 7
};

// One state value: a fixed number, or the material property whose value it takes.
struct StateValue {
  int32_t value = 0;
  int32_t propertyId = -1;  // -1: the fixed value
};

struct StencilState {
  bool enabled = false;
  uint8_t ref = 0;
  uint8_t readMask = 0xff;
  uint8_t writeMask = 0xff;
  CompareFunction compare = CompareFunction::Always;
  StencilOp pass = StencilOp::Keep;
  StencilOp fail = StencilOp::Keep;
  StencilOp zFail = StencilOp::Keep;
};

// The state a pass declares, before its property references are read.
struct PassState {
  bool blend = false;
  StateValue srcBlend{1}, dstBlend{0};
  StateValue cull{static_cast<int32_t>(CullMode::Back)};
  StateValue zTest{static_cast<int32_t>(CompareFunction::LessEqual)};
  StateValue zWrite{1};
  uint8_t colorMask = 0xf;  // bits R=8, G=4, B=2, A=1
  bool stencil = false;
  StateValue stencilRef{0};
  // Each stencil setting is a fixed value or a material property, like the other states.
  StateValue stencilComp{static_cast<int32_t>(CompareFunction::Always)};
  StateValue stencilPass{static_cast<int32_t>(StencilOp::Keep)};
  StateValue stencilFail{static_cast<int32_t>(StencilOp::Keep)};
  StateValue stencilZFail{static_cast<int32_t>(StencilOp::Keep)};
  StateValue stencilReadMask{0xff}, stencilWriteMask{0xff};
  StencilState stencilState;
};

// The state of one draw, every value read.
struct RenderState {
  bool blend = false;
  BlendMode srcBlend = BlendMode::One, dstBlend = BlendMode::Zero;
  CullMode cull = CullMode::Back;
  CompareFunction zTest = CompareFunction::LessEqual;
  bool zWrite = true;
  uint8_t colorMask = 0xf;
  StencilState stencil;
};

// Which parts of a RenderStateBlock replace the material's state.
enum RenderStateMask : uint8_t {
  kStateNothing = 0,
  kStateBlend = 1,
  kStateRaster = 2,  // culling
  kStateDepth = 4,
  kStateStencil = 8,
  kStateEverything = 15
};

struct RenderStateBlock {
  uint8_t mask = kStateNothing;
  bool blend = false;
  BlendMode srcBlend = BlendMode::One, dstBlend = BlendMode::Zero;
  CullMode cull = CullMode::Back;
  bool zWrite = true;
  CompareFunction zTest = CompareFunction::LessEqual;
  StencilState stencil;

  // Applies the parts named by the mask.
  void Apply(RenderState& state) const {
    if (mask & kStateBlend) {
      state.blend = blend;
      state.srcBlend = srcBlend;
      state.dstBlend = dstBlend;
    }
    if (mask & kStateRaster) state.cull = cull;
    if (mask & kStateDepth) {
      state.zWrite = zWrite;
      state.zTest = zTest;
    }
    if (mask & kStateStencil) state.stencil = stencil;
  }
};

}  // namespace KestoEngine
