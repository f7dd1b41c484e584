// The one place where draws reach GL: it binds a shader variant, feeds its uniforms from the
// draw's property block, the material, the shader's defaults and the globals, sets the render
// state (skipping what is already set) and draws a mesh. Render contexts, command buffers and
// blits all draw through it.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <span>

#include "kesto/gfx/shaders/RenderState.h"

namespace KestoEngine {

class InstanceBuffer;
class Mesh;
class Material;
class PropertySheet;

struct DrawStats {
  int64_t draws = 0;           // draw calls since the device opened
  int64_t stateChanges = 0;    // render-state applications that changed something
  int64_t programChanges = 0;  // program binds
};

class GpuDraw {
 public:
  // The camera matrices of the draws that follow (view: world to camera, +Z forward; proj:
  // camera to clip space).
  static void SetViewProjection(const glm::mat4& view, const glm::mat4& proj);
  static const glm::mat4& View() noexcept;
  static const glm::mat4& Projection() noexcept;

  // Draws one sub-mesh with one pass of the material. Returns false when the pass does not
  // exist (nothing is drawn). `block` may be null; `override` may be null. `receiveShadows`
  // false draws the variant without the shadow lookup (a renderer that receives none).
  static bool Draw(Mesh& mesh, int subMesh, const glm::mat4& objectToWorld, Material& material,
                   int pass, const PropertySheet* block = nullptr,
                   const RenderStateBlock* override = nullptr, int instances = 1,
                   bool receiveShadows = true);

  // Draws copies of a sub-mesh, one for each matrix (at most 1023), in one draw call.
  static bool DrawInstanced(Mesh& mesh, int subMesh, std::span<const glm::mat4> matrices,
                            Material& material, int pass, const PropertySheet* block = nullptr);
  // The same from instance data already on the GPU: nothing is sent again.
  static bool DrawInstanced(Mesh& mesh, int subMesh, InstanceBuffer& instances, Material& material,
                            int pass, const PropertySheet* block = nullptr);

  // The state a pass asks for, its property references read from the material and block.
  static RenderState ResolveState(Material& material, int pass, const PropertySheet* block);
  static void ApplyState(const RenderState& state);
  // Mirrored drawing: front faces wind the other way.
  static void SetInvertCulling(bool invert);
  // Forgets the cached GL state: the next draw sets everything.
  static void InvalidateState() noexcept;
  static const DrawStats& Stats() noexcept;
};

}  // namespace KestoEngine
