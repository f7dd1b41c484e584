// Command buffers: lists of rendering work recorded now and run later by a render context, in
// order. Global values and keywords they set take effect when they run and last (across cameras)
// until changed. They name targets by RenderTargetIdentifier: the camera's target, a render
// texture, or a named temporary target. Buffers come from a pool and go back to it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/gfx/pipeline/ViewRect.h"
#include "kesto/gfx/shaders/RenderState.h"
#include "kesto/gfx/shaders/ShaderProperties.h"
#include "kesto/gfx/textures/Texture.h"

namespace KestoEngine {

class ConstantBuffer;
class InstanceBuffer;
class ComputeShader;
class Material;
class Mesh;

struct RenderTargetIdentifier {
  enum class Kind : uint8_t { None, CameraTarget, Texture, Temporary };
  Kind kind = Kind::None;
  RenderTexture* texture = nullptr;  // Kind::Texture; the caller keeps it alive
  int32_t nameId = -1;               // Kind::Temporary: the property id of its name
  int mipLevel = 0;                  // the level drawn into when bound

  static RenderTargetIdentifier CameraTarget() { return {Kind::CameraTarget, nullptr, -1, 0}; }
  static RenderTargetIdentifier Of(RenderTexture* t, int mip = 0) {
    return {Kind::Texture, t, -1, mip};
  }
  static RenderTargetIdentifier Temporary(int32_t id) { return {Kind::Temporary, nullptr, id, 0}; }
  RenderTargetIdentifier Mip(int level) const {
    RenderTargetIdentifier r = *this;
    r.mipLevel = level;
    return r;
  }
  static RenderTargetIdentifier Temporary(std::string_view name) {
    return Temporary(PropertyIds::Get(name));
  }
  bool operator==(const RenderTargetIdentifier&) const = default;
};

// What happens to a target's contents when it is bound and when drawing moves on. OpenGL ES
// keeps contents either way here: a don't-care load never discards what is there.
enum class RenderBufferLoadAction : uint8_t { Load = 0, Clear = 1, DontCare = 2 };
enum class RenderBufferStoreAction : uint8_t {
  Store = 0,
  Resolve = 1,
  StoreAndResolve = 2,
  DontCare = 3
};

class CommandBuffer : public RefCounted {
 public:
  CommandBuffer();
  explicit CommandBuffer(std::string name);

  const std::string& Name() const noexcept { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Reuses the name's storage, so a pooled buffer renamed each frame allocates nothing.
  void AssignName(std::string_view name) { name_.assign(name); }
  // Forgets every recorded command (their storage is kept).
  void Clear();
  int CommandCount() const noexcept { return static_cast<int>(used_); }

  // ---- targets --------------------------------------------------------------------------------
  void SetRenderTarget(RenderTargetIdentifier color,
                       RenderBufferLoadAction load = RenderBufferLoadAction::Load,
                       RenderBufferStoreAction store = RenderBufferStoreAction::Store);
  // Colour from one target and depth from another (both render textures or temporaries, of one
  // size); the same target twice binds it whole.
  void SetRenderTarget(RenderTargetIdentifier color, RenderTargetIdentifier depth);
  void SetRenderTarget(RenderTargetIdentifier color, RenderBufferLoadAction colorLoad,
                       RenderBufferStoreAction colorStore, RenderTargetIdentifier depth,
                       RenderBufferLoadAction depthLoad, RenderBufferStoreAction depthStore) {
    (void)colorLoad, (void)colorStore, (void)depthLoad, (void)depthStore;
    SetRenderTarget(color, depth);
  }
  void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color, float depth = 1);
  void SetViewport(const ViewRect& pixels);
  // Draws and clears after it touch only the rectangle (pixels), until disabled.
  void EnableScissorRect(const ViewRect& pixels);
  void DisableScissorRect();
  void SetViewProjectionMatrices(const glm::mat4& view, const glm::mat4& proj);

  // A named temporary target, also set as the global texture of that name. It lives until
  // released or the end of the camera.
  void GetTemporaryRT(int32_t nameId, const RenderTextureDescriptor& desc);
  void ReleaseTemporaryRT(int32_t nameId);

  // Draws `source` (bound as "_MainTex") over all of `dest` with the material's pass; pass -1
  // draws every pass in turn. No material copies. The camera target may be the source.
  void Blit(RenderTargetIdentifier source, RenderTargetIdentifier dest,
            Material* material = nullptr, int pass = -1);
  void CopyTexture(RenderTargetIdentifier source, RenderTargetIdentifier dest);

  // ---- draws ----------------------------------------------------------------------------------
  void DrawMesh(Mesh* mesh, const glm::mat4& matrix, Material* material, int subMesh = 0,
                int pass = 0, const PropertySheet* block = nullptr);
  // One draw for many copies; the shader's vertex stage reads kesto_ObjectToWorld per instance
  // (the keyword INSTANCING_ON is set for it). Throws ArgumentException past 1023 matrices.
  void DrawMeshInstanced(Mesh* mesh, int subMesh, Material* material, int pass,
                         std::span<const glm::mat4> matrices, const PropertySheet* block = nullptr);
  // The same from instance data kept on the GPU (matrices and streams sent once).
  void DrawMeshInstanced(Mesh* mesh, int subMesh, Material* material, int pass,
                         Ref<InstanceBuffer> instances, const PropertySheet* block = nullptr);
  // Front faces wind the other way (drawing through a mirror), until set back.
  void SetInvertCulling(bool invert);

  // Compute values set when the buffer runs, so each dispatch sees those recorded before it.
  void SetComputeTextureParam(ComputeShader* shader, int kernel, int32_t nameId,
                              RenderTargetIdentifier texture, int mipLevel = 0);
  void SetComputeVectorParam(ComputeShader* shader, int32_t nameId, const glm::vec4& v);
  // Runs a compute kernel when the buffer runs (see ComputeShader::Dispatch).
  void DispatchCompute(ComputeShader* shader, int kernel, int groupsX, int groupsY, int groupsZ);

  // ---- global values and keywords -------------------------------------------------------------
  void SetGlobalFloat(int32_t id, float v);
  void SetGlobalVector(int32_t id, const glm::vec4& v);
  void SetGlobalColor(int32_t id, const Color& c) { SetGlobalVector(id, {c.r, c.g, c.b, c.a}); }
  void SetGlobalMatrix(int32_t id, const glm::mat4& m);
  void SetGlobalTexture(int32_t id, RenderTargetIdentifier texture);
  void SetGlobalTexture(int32_t id, Texture* texture);
  void SetGlobalVectorArray(int32_t id, std::span<const glm::vec4> v);
  void SetGlobalMatrixArray(int32_t id, std::span<const glm::mat4> v);
  // The uniform block of that name reads `size` bytes of the buffer from `offset`.
  void SetGlobalConstantBuffer(int32_t id, Ref<ConstantBuffer> buffer, int offset, int size);
  void EnableShaderKeyword(std::string_view keyword);
  void DisableShaderKeyword(std::string_view keyword);

  // Runs the commands in order (what RenderContext::ExecuteCommandBuffer does).
  void Execute();

 private:
  enum class Op : uint8_t;
  struct Command;
  std::string name_;
  std::vector<Command> commands_;
  size_t used_ = 0;  // commands_ past used_ are kept storage
  Command& Next(Op op);

 public:
  ~CommandBuffer() override;
};

class CommandBufferPool {
 public:
  // A cleared buffer with the name.
  static Ref<CommandBuffer> Get(std::string_view name = {});
  // Back to the pool, cleared.
  static void Release(Ref<CommandBuffer> buffer);
  static int PooledCount();
};

// The targets that command buffers resolve identifiers against.
class RenderTargets {
 public:
  // Set by SetupCameraProperties: the camera's own target (null: the screen).
  static void SetCameraTarget(RenderTexture* target);
  static RenderTexture* CameraTarget() noexcept;
  // The render texture a temporary or texture identifier names; null for the camera target
  // when it is the screen, or for an unknown temporary.
  static RenderTexture* Resolve(const RenderTargetIdentifier& id);
  // Ends every named temporary still held: the camera is done.
  static void ReleaseAllTemporaries();
  static int TemporaryCount();

  // Lasting targets from a pool: one that matches the descriptor is reused; one not asked
  // for during 3 frames is freed at the next frame end.
  static Ref<RenderTexture> GetPooled(const RenderTextureDescriptor& desc);
  static void ReleasePooled(Ref<RenderTexture> texture);
  static void EndFrame();
  static int PooledCount();
};

}  // namespace KestoEngine
