/*
 * Records rendering work as a list of small commands and later replays that list, in order, as
 * OpenGL calls and calls into the draw, compute and shader-global code. Recording methods fill a
 * slot obtained from Next, and Execute walks the used slots through one switch. Render targets are
 * kept as identifiers and looked up only when their command runs, so a buffer can name a temporary
 * that an earlier command in it will create. The camera target, named temporaries, texture pool
 * and spare buffers live in one shared state reached through T(). GetTemporary commands draw on
 * the same texture pool as the screen copies made for blits, and EndFrame must run once a frame
 * for idle textures in it to age out.
 */
#include "kesto/gfx/pipeline/CommandBuffer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <unordered_map>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/gfx/device/GpuDraw.h"
#include "kesto/gfx/device/GpuObjects.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/mesh/InstanceBuffer.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/shaders/ComputeShader.h"
#include "kesto/gfx/shaders/ConstantBuffer.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/shaders/Shader.h"

namespace KestoEngine {

// Each value has a recorder that writes it and a case in Execute that runs it. A new value needs
// both, because the switch has no default branch to catch one that was forgotten.
enum class CommandBuffer::Op : uint8_t {
  SetTarget,
  SetTargetPair,
  ClearTarget,
  Viewport,
  Scissor,
  NoScissor,
  ViewProjection,
  GetTemporary,
  ReleaseTemporary,
  Blit,
  Copy,
  DrawMesh,
  DrawInstanced,
  ComputeTexture,
  ComputeVector,
  Dispatch,
  GlobalFloat,
  GlobalVector,
  GlobalMatrix,
  GlobalTarget,
  GlobalTexture,
  GlobalVectorArray,
  GlobalMatrixArray,
  EnableKeyword,
  DisableKeyword,
  DrawInstanceBuffer,
  GlobalConstantBuffer,
  InvertCulling,
};

// One slot type serves every operation, so some fields change meaning with op. For example, pass
// holds a kernel index for compute commands and a byte size for constant buffers, while i holds a
// mip level or a byte offset. Slots are reused without a reset, so a recorder must write every
// field that its case in Execute reads.
struct CommandBuffer::Command {
  Op op;
  int32_t id = -1;
  int pass = 0, subMesh = 0;
  bool flagA = false, flagB = false;
  RenderTargetIdentifier a, b;
  Ref<Material> material;
  Ref<Mesh> mesh;
  Ref<Texture> texture;
  Ref<ComputeShader> compute;
  Ref<InstanceBuffer> instances;
  Ref<ConstantBuffer> constants;
  glm::mat4 m1{1}, m2{1};
  glm::vec4 v{0};
  float f = 0;
  int32_t i = 0;
  RenderTextureDescriptor desc;
  std::string text;
  std::vector<glm::mat4> matrices;
  std::vector<glm::vec4> vectors;
  PropertySheet block;
  // Tells whether block belongs to this recording. The sheet itself stays in a reused slot, so its
  // contents alone cannot show that.
  bool hasBlock = false;
};

namespace {

struct Targets {
  // Not owned: whoever calls SetCameraTarget keeps the texture alive while it is set. Null means
  // that the camera draws to the screen.
  RenderTexture* cameraTarget = nullptr;
  // Keyed by property id. An entry with a null texture is a name that was used before and is not
  // held now.
  std::unordered_map<int32_t, Ref<RenderTexture>> temporaries;
  // The pool keeps its own reference for as long as the entry exists, so a texture survives
  // between being released and being handed out again. lastUsed is the value of frame when it was
  // last taken or returned.
  struct Pooled {
    Ref<RenderTexture> texture;
    int64_t lastUsed;
    bool inUse;
  };
  std::vector<Pooled> pool;
  int64_t frame = 0;
  std::vector<Ref<CommandBuffer>> buffers;
  uint32_t pairFramebuffer = 0;  // colour of one texture with the depth of another
  // The device generation that pairFramebuffer was made under. The name is only valid while this
  // equals Graphics::Generation().
  uint32_t pairGeneration = 0;
};

// The state is built on first use, which also registers the handler that empties it at shutdown.
// The handler may call T() itself because it runs after this initialisation has finished.
Targets& T() {
  static Targets* t = [] {
    static Targets targets;
    Shutdown::Register([] {
      T().temporaries.clear();
      T().pool.clear();
      T().buffers.clear();
      T().cameraTarget = nullptr;
      // A framebuffer name made under another generation means nothing to the present device, and
      // freeing it could hit an unrelated object, so it is just forgotten.
      if (T().pairGeneration == Graphics::Generation())
        GpuObjects::Free(GpuObjectKind::Framebuffer, T().pairFramebuffer);
      T().pairFramebuffer = 0;
    });
    return &targets;
  }();
  return *t;
}

// Culling and depth testing are off and depth is not written, so the quad covers the destination
// whatever its depth buffer holds and leaves that depth unchanged.
const char* kBlitSource = R"(@shader Hidden/BlitCopy
@pass Copy
@cull Off
@ztest Always
@zwrite Off
@vertex
out vec2 uv;
void main() { uv = kesto_UV0; gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
in vec2 uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, uv); }
)";

// The shader is parsed once, on the first blit without a material. The static reference keeps the
// material alive, so callers may use the bare pointer.
Material* BlitMaterial() {
  static Material* m = [] {
    static Ref<Material> keep = MakeRef<Material>(Shader::Parse(kBlitSource, "<blit shader>"));
    return keep.get();
  }();
  return m;
}

// A quad over all of clip space, drawn with identity matrices.
Mesh* FullScreenQuad() {
  static Mesh* quad = [] {
    static Ref<Mesh> keep = MakeRef<Mesh>();
    keep->SetName("FullScreen");
    keep->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // Each uv is (position + 1) / 2, so corner (-1, -1) samples (0, 0) and corner (1, 1) samples
    // (1, 1): the source lands upright and fills the target exactly.
    keep->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Both triangles run clockwise with y up, for instance (-1, -1), (-1, 1), (1, 1). This matters
    // for blit materials that cull a side.
    keep->SetTriangles({0, 3, 2, 0, 2, 1});
    return keep.get();
  }();
  return quad;
}

// Looked up once at start-up, so a blit does not search for the property by its text.
const int32_t kMainTex = PropertyIds::Get("_MainTex");

// BindLevel and BindPair share this one framebuffer. Whatever one of them attached is still there
// for the next, so each must set or clear both the colour and the depth attachment. It is made
// again when the device generation has changed.
uint32_t ScratchFramebuffer() {
  Targets& t = T();
  if (!t.pairFramebuffer || t.pairGeneration != Graphics::Generation()) {
    t.pairFramebuffer = GpuObjects::MakeFramebuffer();
    t.pairGeneration = Graphics::Generation();
  }
  return t.pairFramebuffer;
}

// One mip level of a colour target, without depth.
void BindLevel(RenderTexture& rt, int level) {
  if (!rt.HasColor() || level >= rt.MipLevels())
    throw ArgumentOutOfRangeException("render texture " + rt.GetName() + " has no colour level " +
                                      std::to_string(level));
  // Fetched before the scratch framebuffer is bound, so that anything created on demand cannot
  // disturb that binding.
  uint32_t colorName = rt.ColorName();
  glBindFramebuffer(GL_FRAMEBUFFER, ScratchFramebuffer());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorName, level);
  // Detaches depth left by an earlier BindPair, which could otherwise have another size or take
  // part in depth tests.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
  // Each level halves the size, rounding down but never below one pixel: a 256x100 texture gives
  // 2x1 at level 7, where 100 >> 7 would be 0.
  glViewport(0, 0, std::max(1, rt.Width() >> level), std::max(1, rt.Height() >> level));
}

// Binds a target for drawing; the screen when the identifier is the camera target of a camera
// that draws to the screen.
void Bind(const RenderTargetIdentifier& id) {
  if (id.kind == RenderTargetIdentifier::Kind::CameraTarget && !T().cameraTarget) {
    GraphicsDevice& d = Graphics::Device();
    glBindFramebuffer(GL_FRAMEBUFFER, d.ScreenFramebuffer());
    glViewport(0, 0, d.Width(), d.Height());
    return;
  }
  // By now a null can only mean an identifier of kind None, a null texture, or a temporary that is
  // not held. Drawing to the screen instead would hide the mistake, so it throws.
  RenderTexture* rt = RenderTargets::Resolve(id);
  if (!rt) throw InvalidOperationException("the render target is not a texture that exists");
  // Level 0 goes through the texture's own binding. Other levels use the scratch framebuffer and
  // have no depth buffer.
  if (id.mipLevel == 0) {
    rt->BindTarget();
    return;
  }
  BindLevel(*rt, id.mipLevel);
}

// Anything that resolves to null takes the screen's size, matching FramebufferOf, which picks the
// screen's framebuffer in the same case.
void Size(const RenderTargetIdentifier& id, int& w, int& h) {
  RenderTexture* rt = RenderTargets::Resolve(id);
  if (rt) {
    w = rt->Width();
    h = rt->Height();
  } else {
    w = Graphics::Device().Width();
    h = Graphics::Device().Height();
  }
}

uint32_t FramebufferOf(const RenderTargetIdentifier& id) {
  RenderTexture* rt = RenderTargets::Resolve(id);
  return rt ? rt->Framebuffer() : Graphics::Device().ScreenFramebuffer();
}

// A texture to read the source from. The screen cannot be sampled, so it is copied first.
Ref<RenderTexture> SourceTexture(const RenderTargetIdentifier& id, bool& pooled) {
  pooled = false;
  RenderTexture* rt = RenderTargets::Resolve(id);
  // An existing texture is sampled directly, and pooled stays false so that the caller does not
  // return it to the pool.
  if (rt) return rt;
  if (id.kind != RenderTargetIdentifier::Kind::CameraTarget)
    throw InvalidOperationException("the blit source is not a texture that exists");
  GraphicsDevice& d = Graphics::Device();
  Ref<RenderTexture> copy = RenderTargets::GetPooled({.width = d.Width(), .height = d.Height()});
  uint32_t target = copy->Framebuffer();  // made first: making binds it
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.ScreenFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  // Source and destination rectangles are the same size, so every pixel is copied unscaled.
  glBlitFramebuffer(0, 0, d.Width(), d.Height(), 0, 0, d.Width(), d.Height(), GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  // Tells RunBlit that it must give this copy back once the draw is done.
  pooled = true;
  return copy;
}

// Attaches the colour of one texture and the depth of another to the scratch framebuffer and
// leaves it bound, with the viewport covering the whole colour texture.
void BindPair(RenderTexture& color, RenderTexture& depth) {
  uint32_t colorName = color.ColorName(), depthName = depth.DepthName();
  glBindFramebuffer(GL_FRAMEBUFFER, ScratchFramebuffer());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorName, 0);
  // A 32-bit descriptor is treated as depth with stencil and needs the combined attachment point.
  // Other depths attach as depth only.
  bool stencil = depth.Descriptor().depthBufferBits == 32;
  // Only one of the two depth attachments may hold the texture.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER,
                         stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                         depthName, 0);
  // The sizes are compared separately because OpenGL ES 3 can report a framebuffer as complete
  // even when its attachments differ in size.
  if (color.Width() != depth.Width() || color.Height() != depth.Height() ||
      glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw InvalidOperationException("colour target " + color.GetName() + " and depth target " +
                                    depth.GetName() + " do not fit together (same size needed)");
  glViewport(0, 0, color.Width(), color.Height());
}

// Draws a full-screen quad that samples the source. The view and projection are put back
// afterwards, but the destination stays bound for the commands that follow.
void RunBlit(const RenderTargetIdentifier& src, const RenderTargetIdentifier& dst, Material* m,
             int pass) {
  bool pooled = false;
  Ref<RenderTexture> source = SourceTexture(src, pooled);
  // Must come after SourceTexture, which changes the framebuffer bindings when it copies the
  // screen.
  Bind(dst);
  // Saved because the quad is already in clip space and needs identity matrices, while later draws
  // in the buffer still expect the camera's.
  glm::mat4 view = GpuDraw::View(), proj = GpuDraw::Projection();
  GpuDraw::SetViewProjection(glm::mat4(1), glm::mat4(1));
  Material& mat = m ? *m : *BlitMaterial();
  // One sheet for every blit: after the first it allocates nothing.
  static PropertySheet block;
  block.SetTexture(kMainTex, source);
  int passes = mat.PassCount();
  // A pass that is too high is logged, and the loop below then draws nothing.
  if (pass >= passes) Log::Error("Blit: material {} has no pass {}", mat.GetName(), pass);
  // A negative pass runs them all: with 3 passes, p goes 0, 1, 2. With pass 1, p starts at 1,
  // draws, and the loop ends at 2 because p no longer equals pass.
  for (int p = pass < 0 ? 0 : pass; p < passes && (pass < 0 || p == pass); ++p)
    GpuDraw::Draw(*FullScreenQuad(), 0, glm::mat4(1), mat, p, &block);
  GpuDraw::SetViewProjection(view, proj);
  // The sheet is static and outlives the call, so a reference left in it would keep the source
  // texture alive until the next blit.
  block.SetTexture(kMainTex, nullptr);
  if (pooled) RenderTargets::ReleasePooled(source);
}

// Copies between framebuffers without a shader, stretching to the destination's size if the two
// differ.
void RunCopy(const RenderTargetIdentifier& src, const RenderTargetIdentifier& dst) {
  int sw, sh, dw, dh;
  Size(src, sw, sh);
  Size(dst, dw, dh);
  RenderTexture* s = RenderTargets::Resolve(src);
  RenderTexture* t = RenderTargets::Resolve(dst);
  // A buffer is copied only when both sides have it. The screen, which resolves to null, counts as
  // having colour and depth.
  GLbitfield bits = 0;
  if ((!s || s->HasColor()) && (!t || t->HasColor())) bits |= GL_COLOR_BUFFER_BIT;
  if ((!s || s->HasDepth()) && (!t || t->HasDepth())) bits |= GL_DEPTH_BUFFER_BIT;
  // Both made before either is bound: making one binds it.
  uint32_t from = FramebufferOf(src), to = FramebufferOf(dst);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  // Nearest filtering is required here: OpenGL rejects a blit that includes depth with linear
  // filtering.
  glBlitFramebuffer(0, 0, sw, sh, 0, 0, dw, dh, bits, GL_NEAREST);
}

}  // namespace

// ---- recording ----------------------------------------------------------------------------------

CommandBuffer::CommandBuffer() = default;
CommandBuffer::CommandBuffer(std::string name) : name_(std::move(name)) {}
// Defined here because destroying the vector of commands needs the full Command type, which the
// header only declares.
CommandBuffer::~CommandBuffer() = default;

// Drops the references listed below so that an idle buffer in the pool does not keep those assets
// alive. Slots, strings and arrays keep their memory, so recording a similar frame again allocates
// little or nothing.
void CommandBuffer::Clear() {
  for (size_t k = 0; k < used_; ++k) {
    Command& c = commands_[k];
    c.material = nullptr;
    c.mesh = nullptr;
    c.texture = nullptr;
    c.compute = nullptr;
    c.hasBlock = false;
  }
  used_ = 0;
}

// Hands out the next kept slot, growing the list only when all are used. Only op is set; other
// fields still hold what the slot's last command left. The reference is good until the next call,
// since growing the vector can move the slots.
CommandBuffer::Command& CommandBuffer::Next(Op op) {
  if (used_ == commands_.size()) commands_.emplace_back();
  Command& c = commands_[used_++];
  c.op = op;
  return c;
}

void CommandBuffer::SetRenderTarget(RenderTargetIdentifier color, RenderBufferLoadAction load,
                                    RenderBufferStoreAction) {
  Command& c = Next(Op::SetTarget);
  c.a = color;
  c.flagA = load == RenderBufferLoadAction::Clear;
}

// Nothing is checked at recording time, because temporaries named here may not exist until the
// buffer runs. Execute decides whether the two can be paired.
void CommandBuffer::SetRenderTarget(RenderTargetIdentifier color, RenderTargetIdentifier depth) {
  Command& c = Next(Op::SetTargetPair);
  c.a = color;
  c.b = depth;
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color,
                                      float depth) {
  Command& c = Next(Op::ClearTarget);
  c.flagA = clearDepth;
  c.flagB = clearColor;
  c.v = {color.r, color.g, color.b, color.a};
  c.f = depth;
}

// The rectangle travels as floats and is cut to whole pixels when it runs, so an x of 10.9 becomes
// 10.
void CommandBuffer::SetViewport(const ViewRect& r) {
  Next(Op::Viewport).v = {r.x, r.y, r.width, r.height};
}

void CommandBuffer::EnableScissorRect(const ViewRect& r) {
  Next(Op::Scissor).v = {r.x, r.y, r.width, r.height};
}

void CommandBuffer::DisableScissorRect() { Next(Op::NoScissor); }

void CommandBuffer::SetViewProjectionMatrices(const glm::mat4& view, const glm::mat4& proj) {
  Command& c = Next(Op::ViewProjection);
  c.m1 = view;
  c.m2 = proj;
}

// The size is checked while recording, so the error surfaces at the call that made it. The texture
// itself is taken from the pool only when the command runs.
void CommandBuffer::GetTemporaryRT(int32_t nameId, const RenderTextureDescriptor& desc) {
  if (desc.width < 1 || desc.height < 1)
    throw ArgumentOutOfRangeException("GetTemporaryRT " + PropertyIds::Name(nameId) +
                                      ": the size must be at least 1x1");
  Command& c = Next(Op::GetTemporary);
  c.id = nameId;
  c.desc = desc;
}

void CommandBuffer::ReleaseTemporaryRT(int32_t nameId) { Next(Op::ReleaseTemporary).id = nameId; }

// A null material is recorded as it is, and RunBlit then uses the plain copy shader.
void CommandBuffer::Blit(RenderTargetIdentifier source, RenderTargetIdentifier dest,
                         Material* material, int pass) {
  Command& c = Next(Op::Blit);
  c.a = source;
  c.b = dest;
  c.material = material;
  c.pass = pass;
}

void CommandBuffer::CopyTexture(RenderTargetIdentifier source, RenderTargetIdentifier dest) {
  Command& c = Next(Op::Copy);
  c.a = source;
  c.b = dest;
}

// Mesh and material are held by reference until Clear or reuse of the slot, so the caller may let
// go of them after recording. The property block is stored by value, so the caller can refill its
// own sheet for the next draw.
void CommandBuffer::DrawMesh(Mesh* mesh, const glm::mat4& matrix, Material* material, int subMesh,
                             int pass, const PropertySheet* block) {
  if (!mesh || !material) throw ArgumentNullException("DrawMesh needs a mesh and a material");
  Command& c = Next(Op::DrawMesh);
  c.mesh = mesh;
  c.material = material;
  c.m1 = matrix;
  c.subMesh = subMesh;
  c.pass = pass;
  c.hasBlock = block != nullptr;
  if (block) c.block = *block;
}

void CommandBuffer::DrawMeshInstanced(Mesh* mesh, int subMesh, Material* material, int pass,
                                      std::span<const glm::mat4> matrices,
                                      const PropertySheet* block) {
  if (!mesh || !material)
    throw ArgumentNullException("DrawMeshInstanced needs a mesh and a material");
  // 1023 matrices are accepted and 1024 throw. The check comes before Next, so a rejected call
  // leaves no half-filled command behind.
  if (matrices.size() > 1023)
    throw ArgumentException("DrawMeshInstanced takes at most 1023 matrices, not " +
                            std::to_string(matrices.size()));
  Command& c = Next(Op::DrawInstanced);
  c.mesh = mesh;
  c.material = material;
  c.subMesh = subMesh;
  c.pass = pass;
  c.matrices.assign(matrices.begin(), matrices.end());
  c.hasBlock = block != nullptr;
  if (block) c.block = *block;
}

// Holds a reference instead of copying, so the draw uses the instance data as it stands when the
// buffer runs, not when it was recorded.
void CommandBuffer::DrawMeshInstanced(Mesh* mesh, int subMesh, Material* material, int pass,
                                      Ref<InstanceBuffer> instances, const PropertySheet* block) {
  if (!mesh || !material || !instances)
    throw ArgumentNullException("DrawMeshInstanced needs a mesh, a material and instance data");
  Command& c = Next(Op::DrawInstanceBuffer);
  c.mesh = mesh;
  c.material = material;
  c.subMesh = subMesh;
  c.pass = pass;
  c.instances = std::move(instances);
  c.hasBlock = block != nullptr;
  if (block) c.block = *block;
}

// The offset goes into i and the size into pass; Execute reads them back from the same places.
void CommandBuffer::SetGlobalConstantBuffer(int32_t id, Ref<ConstantBuffer> buffer, int offset,
                                            int size) {
  Command& c = Next(Op::GlobalConstantBuffer);
  c.id = id;
  c.constants = std::move(buffer);
  c.i = offset;
  c.pass = size;
}

void CommandBuffer::SetInvertCulling(bool invert) { Next(Op::InvertCulling).flagA = invert; }

// The kernel is kept in pass and the mip level in i. The texture is resolved when the command
// runs, so it may be a temporary obtained earlier in the same buffer.
void CommandBuffer::SetComputeTextureParam(ComputeShader* shader, int kernel, int32_t nameId,
                                           RenderTargetIdentifier texture, int mipLevel) {
  if (!shader) throw ArgumentNullException("SetComputeTextureParam needs a compute shader");
  Command& c = Next(Op::ComputeTexture);
  c.compute = shader;
  c.pass = kernel;
  c.id = nameId;
  c.a = texture;
  c.i = mipLevel;
}

void CommandBuffer::SetComputeVectorParam(ComputeShader* shader, int32_t nameId,
                                          const glm::vec4& v) {
  if (!shader) throw ArgumentNullException("SetComputeVectorParam needs a compute shader");
  Command& c = Next(Op::ComputeVector);
  c.compute = shader;
  c.id = nameId;
  c.v = v;
}

void CommandBuffer::DispatchCompute(ComputeShader* shader, int kernel, int groupsX, int groupsY,
                                    int groupsZ) {
  if (!shader) throw ArgumentNullException("DispatchCompute needs a compute shader");
  Command& c = Next(Op::Dispatch);
  c.compute = shader;
  c.pass = kernel;
  // Group counts share the float vector and are cast back to int on dispatch. Floats hold whole
  // numbers exactly up to 16,777,216.
  c.v = glm::vec4(static_cast<float>(groupsX), static_cast<float>(groupsY),
                  static_cast<float>(groupsZ), 0);
}

void CommandBuffer::SetGlobalFloat(int32_t id, float v) {
  Command& c = Next(Op::GlobalFloat);
  c.id = id;
  c.f = v;
}
void CommandBuffer::SetGlobalVector(int32_t id, const glm::vec4& v) {
  Command& c = Next(Op::GlobalVector);
  c.id = id;
  c.v = v;
}
void CommandBuffer::SetGlobalMatrix(int32_t id, const glm::mat4& m) {
  Command& c = Next(Op::GlobalMatrix);
  c.id = id;
  c.m1 = m;
}
// Binds whatever the identifier names when the command runs, unlike the Texture overload, which
// fixes the texture now and holds a reference to it.
void CommandBuffer::SetGlobalTexture(int32_t id, RenderTargetIdentifier texture) {
  Command& c = Next(Op::GlobalTarget);
  c.id = id;
  c.a = texture;
}
void CommandBuffer::SetGlobalTexture(int32_t id, Texture* texture) {
  Command& c = Next(Op::GlobalTexture);
  c.id = id;
  c.texture = texture;
}
// The values are copied, so the span need only be valid during the call. The slot's vector reuses
// its capacity.
void CommandBuffer::SetGlobalVectorArray(int32_t id, std::span<const glm::vec4> v) {
  Command& c = Next(Op::GlobalVectorArray);
  c.id = id;
  c.vectors.assign(v.begin(), v.end());
}
void CommandBuffer::SetGlobalMatrixArray(int32_t id, std::span<const glm::mat4> v) {
  Command& c = Next(Op::GlobalMatrixArray);
  c.id = id;
  c.matrices.assign(v.begin(), v.end());
}
void CommandBuffer::EnableShaderKeyword(std::string_view keyword) {
  Next(Op::EnableKeyword).text.assign(keyword);
}
void CommandBuffer::DisableShaderKeyword(std::string_view keyword) {
  Next(Op::DisableKeyword).text.assign(keyword);
}

// ---- running ------------------------------------------------------------------------------------

void CommandBuffer::Execute() {
  PropertySheet& globals = ShaderGlobals::Values();
  // Commands are read but not consumed, so the buffer can run again until it is cleared. Slots
  // past used_ hold old commands and must not be run.
  for (size_t k = 0; k < used_; ++k) {
    Command& c = commands_[k];
    switch (c.op) {
      case Op::SetTarget:
        Bind(c.a);
        break;
      case Op::SetTargetPair: {
        RenderTexture* color = RenderTargets::Resolve(c.a);
        RenderTexture* depth = RenderTargets::Resolve(c.b);
        // When the two cannot be paired, the colour target is bound whole with its own depth. This
        // covers the same texture given twice, a depth source without depth, and the screen, which
        // has no texture to attach.
        if (!color || !depth || color == depth || !depth->HasDepth()) {
          Bind(c.a);
          break;
        }
        BindPair(*color, *depth);
        break;
      }
      case Op::ClearTarget: {
        GLbitfield bits = 0;
        // The masks below are set by direct GL calls, so GpuDraw must not go on relying on the
        // state it remembers.
        GpuDraw::InvalidateState();
        if (c.flagB) {
          // glClear obeys the write masks, so a mask left by an earlier draw would otherwise keep
          // some channels from being cleared. The same goes for the depth and stencil masks below.
          glColorMask(1, 1, 1, 1);
          glClearColor(c.v.x, c.v.y, c.v.z, c.v.w);
          bits |= GL_COLOR_BUFFER_BIT;
        }
        if (c.flagA) {
          glDepthMask(GL_TRUE);
          glStencilMask(0xff);
          glClearDepthf(c.f);
          bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        }
        // Only the viewport is cleared, as a camera that covers part of its target expects.
        GLint vp[4];
        // glClear ignores the viewport but obeys the scissor box, so the current viewport is read
        // back and used as that box.
        glGetIntegerv(GL_VIEWPORT, vp);
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp[0], vp[1], vp[2], vp[3]);
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
        // Clears outside command buffers (a frame with no pipeline) take GL's default depth.
        if (c.flagA && c.f != 1.0f) glClearDepthf(1.0f);
        break;
      }
      case Op::Viewport:
        glViewport(static_cast<GLint>(c.v.x), static_cast<GLint>(c.v.y),
                   static_cast<GLsizei>(c.v.z), static_cast<GLsizei>(c.v.w));
        break;
      case Op::Scissor:
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(c.v.x), static_cast<GLint>(c.v.y), static_cast<GLsizei>(c.v.z),
                  static_cast<GLsizei>(c.v.w));
        break;
      case Op::NoScissor:
        glDisable(GL_SCISSOR_TEST);
        break;
      case Op::ViewProjection:
        GpuDraw::SetViewProjection(c.m1, c.m2);
        break;
      case Op::GetTemporary: {
        auto& temps = T().temporaries;
        auto it = temps.find(c.id);
        // Asking again for a name still held returns the old texture to the pool first, so a
        // request with the same descriptor can get that very texture back.
        if (it != temps.end() && it->second) RenderTargets::ReleasePooled(it->second);
        Ref<RenderTexture> rt = RenderTargets::GetPooled(c.desc);
        if (rt->GetName() != PropertyIds::Name(c.id)) rt->SetName(PropertyIds::Name(c.id));
        temps[c.id] = rt;
        // Shaders can then sample the temporary under its own name without a separate
        // SetGlobalTexture.
        globals.SetTexture(c.id, rt);
        break;
      }
      case Op::ReleaseTemporary: {
        auto it = T().temporaries.find(c.id);
        // Releasing a name that was never taken, or was already released, does nothing.
        if (it == T().temporaries.end() || !it->second) break;
        RenderTargets::ReleasePooled(std::move(it->second));
        it->second = nullptr;
        break;
      }
      case Op::Blit:
        RunBlit(c.a, c.b, c.material.get(), c.pass);
        break;
      case Op::Copy:
        RunCopy(c.a, c.b);
        break;
      case Op::DrawMesh:
        GpuDraw::Draw(*c.mesh, c.subMesh, c.m1, *c.material, c.pass,
                      c.hasBlock ? &c.block : nullptr);
        break;
      case Op::DrawInstanced:
        GpuDraw::DrawInstanced(*c.mesh, c.subMesh, c.matrices, *c.material, c.pass,
                               c.hasBlock ? &c.block : nullptr);
        break;
      case Op::DrawInstanceBuffer:
        GpuDraw::DrawInstanced(*c.mesh, c.subMesh, *c.instances, *c.material, c.pass,
                               c.hasBlock ? &c.block : nullptr);
        break;
      case Op::GlobalConstantBuffer:
        ConstantBuffer::SetGlobal(c.id, c.constants, c.i, c.pass);
        break;
      case Op::InvertCulling:
        GpuDraw::SetInvertCulling(c.flagA);
        break;
      case Op::ComputeTexture:
        // The command keeps the property id, while the compute shader is addressed by name, so the
        // id is turned back into text here.
        c.compute->SetTexture(c.pass, PropertyIds::Name(c.id), RenderTargets::Resolve(c.a), c.i);
        break;
      case Op::ComputeVector:
        c.compute->SetVector(PropertyIds::Name(c.id), c.v);
        break;
      case Op::Dispatch:
        c.compute->Dispatch(c.pass, static_cast<int>(c.v.x), static_cast<int>(c.v.y),
                            static_cast<int>(c.v.z));
        break;
      case Op::GlobalFloat:
        globals.SetFloat(c.id, c.f);
        break;
      case Op::GlobalVector:
        globals.SetVector(c.id, c.v);
        break;
      case Op::GlobalMatrix:
        globals.SetMatrix(c.id, c.m1);
        break;
      case Op::GlobalTarget:
        // An identifier that resolves to null, such as the camera target while it is the screen,
        // passes null on as the texture.
        globals.SetTexture(c.id, RenderTargets::Resolve(c.a));
        break;
      case Op::GlobalTexture:
        globals.SetTexture(c.id, c.texture);
        break;
      case Op::GlobalVectorArray:
        globals.SetVectorArray(c.id, c.vectors);
        break;
      case Op::GlobalMatrixArray:
        globals.SetMatrixArray(c.id, c.matrices);
        break;
      case Op::EnableKeyword:
        ShaderGlobals::Keywords().Enable(c.text);
        break;
      case Op::DisableKeyword:
        ShaderGlobals::Keywords().Disable(c.text);
        break;
    }
  }
}

// ---- pool ---------------------------------------------------------------------------------------

Ref<CommandBuffer> CommandBufferPool::Get(std::string_view name) {
  // Takes the buffer released last. It needs no clearing here because Release did that before
  // storing it; only the name is replaced.
  auto& pool = T().buffers;
  Ref<CommandBuffer> b;
  if (pool.empty()) {
    b = MakeRef<CommandBuffer>();
  } else {
    b = std::move(pool.back());
    pool.pop_back();
  }
  b->AssignName(name);
  return b;
}

// Ignores null. A buffer must be released once for each Get and not used afterwards: releasing it
// twice would list it twice, and two later callers would record into the same buffer.
void CommandBufferPool::Release(Ref<CommandBuffer> buffer) {
  if (!buffer) return;
  buffer->Clear();
  T().buffers.push_back(std::move(buffer));
}

int CommandBufferPool::PooledCount() { return static_cast<int>(T().buffers.size()); }

// ---- targets ------------------------------------------------------------------------------------

void RenderTargets::SetCameraTarget(RenderTexture* target) { T().cameraTarget = target; }
RenderTexture* RenderTargets::CameraTarget() noexcept { return T().cameraTarget; }

// Null has more than one meaning: the camera target is the screen, or the identifier names nothing
// that exists. Callers that must tell these apart check id.kind, as Bind and SourceTexture do.
RenderTexture* RenderTargets::Resolve(const RenderTargetIdentifier& id) {
  switch (id.kind) {
    case RenderTargetIdentifier::Kind::CameraTarget:
      return T().cameraTarget;
    case RenderTargetIdentifier::Kind::Texture:
      return id.texture;
    case RenderTargetIdentifier::Kind::Temporary: {
      auto it = T().temporaries.find(id.nameId);
      return it == T().temporaries.end() ? nullptr : it->second.get();
    }
    case RenderTargetIdentifier::Kind::None:
      break;
  }
  return nullptr;
}

void RenderTargets::ReleaseAllTemporaries() {
  // The entries stay (empty), so the next camera's temporaries of the same names allocate
  // nothing.
  for (auto& [id, rt] : T().temporaries)
    if (rt) {
      ReleasePooled(std::move(rt));
      rt = nullptr;
    }
}

int RenderTargets::TemporaryCount() {
  int n = 0;
  // Released names stay in the map with a null texture, so the map's size would count too many.
  for (auto& [id, rt] : T().temporaries) n += rt != nullptr;
  return n;
}

// Returns the first idle texture whose descriptor matches exactly, or makes a new one and adds it
// to the pool. A reused texture is not cleared here, so the user must clear or overwrite it.
Ref<RenderTexture> RenderTargets::GetPooled(const RenderTextureDescriptor& desc) {
  for (auto& p : T().pool)
    if (!p.inUse && p.texture->Descriptor() == desc) {
      p.inUse = true;
      p.lastUsed = T().frame;
      return p.texture;
    }
  Ref<RenderTexture> rt = MakeRef<RenderTexture>(desc);
  T().pool.push_back({rt, T().frame, true});
  return rt;
}

// Finds the entry by identity and marks it idle; a texture that did not come from the pool is
// ignored. Stamping the frame here starts the idle count at the release, however long the texture
// was held.
void RenderTargets::ReleasePooled(Ref<RenderTexture> texture) {
  for (auto& p : T().pool)
    if (p.texture == texture) {
      p.inUse = false;
      p.lastUsed = T().frame;
      return;
    }
}

void RenderTargets::EndFrame() {
  auto& pool = T().pool;
  int64_t now = ++T().frame;
  // Textures in use are kept whatever their age. One released at frame 10 is kept when the counter
  // reaches 11, 12 and 13, and is dropped at 14, where the difference of 4 exceeds 3.
  std::erase_if(pool, [now](const Targets::Pooled& p) { return !p.inUse && now - p.lastUsed > 3; });
}

// Counts textures in use as well as idle ones.
int RenderTargets::PooledCount() { return static_cast<int>(T().pool.size()); }

}  // namespace KestoEngine
