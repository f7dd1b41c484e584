/*
 * Turns a mesh, a material pass and a matrix into a GL draw, sending only what differs from what
 * GL already holds where that is remembered. Draw and both DrawInstanced overloads go through
 * Prepare, which picks the shader variant, makes it current, sends samplers and values and applies
 * the render state; SetBuiltins then sends the matrices and the mesh issues the call. The current
 * program and render state are remembered in G(), the bytes last sent on each uniform, and the
 * camera stamp on each program. SetViewProjection has to run before the draws that use its camera,
 * and InvalidateState after GL calls that bypass this cache.
 */
#include "kesto/gfx/device/GpuDraw.h"

#include <epoxy/gl.h>

#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "kesto/base/Shutdown.h"
#include "kesto/gfx/device/DrawCounts.h"
#include "kesto/gfx/device/GpuObjects.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/mesh/InstanceBuffer.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/shaders/ConstantBuffer.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/shaders/ShaderProgram.h"
#include "kesto/gfx/textures/Texture.h"

namespace KestoEngine {

namespace {

struct DrawGlobals {
  glm::mat4 view{1}, proj{1}, viewProj{1};
  uint64_t cameraStamp = 1;  // counts SetViewProjection calls
  RenderState state;
  // While false, `state` is not trusted as a record of GL, and ApplyState treats each group as
  // changed.
  bool stateValid = false;
  bool invertCulling = false;
  uint32_t program = 0;
  // Device generation that `program` was bound in. A new context may hand out the same program
  // name again, so the name alone does not prove that it is current.
  uint32_t generation = 0;
  DrawStats stats;
};

DrawGlobals& G() {
  static DrawGlobals g;
  return g;
}

GLenum GlBlend(BlendMode b) {
  switch (b) {
    case BlendMode::Zero:
      return GL_ZERO;
    case BlendMode::One:
      return GL_ONE;
    case BlendMode::DstColor:
      return GL_DST_COLOR;
    case BlendMode::SrcColor:
      return GL_SRC_COLOR;
    case BlendMode::OneMinusDstColor:
      return GL_ONE_MINUS_DST_COLOR;
    case BlendMode::SrcAlpha:
      return GL_SRC_ALPHA;
    case BlendMode::OneMinusSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case BlendMode::DstAlpha:
      return GL_DST_ALPHA;
    case BlendMode::OneMinusDstAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
    case BlendMode::SrcAlphaSaturate:
      return GL_SRC_ALPHA_SATURATE;
    case BlendMode::OneMinusSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
  }
  // ResolveState casts property integers straight to BlendMode, so a number that names no
  // enumerator ends up here.
  return GL_ONE;
}

GLenum GlCompare(CompareFunction f) {
  switch (f) {
    case CompareFunction::Never:
      return GL_NEVER;
    case CompareFunction::Less:
      return GL_LESS;
    case CompareFunction::Equal:
      return GL_EQUAL;
    case CompareFunction::LessEqual:
      return GL_LEQUAL;
    case CompareFunction::Greater:
      return GL_GREATER;
    case CompareFunction::NotEqual:
      return GL_NOTEQUAL;
    case CompareFunction::GreaterEqual:
      return GL_GEQUAL;
    case CompareFunction::Disabled:
    case CompareFunction::Always:
      break;
  }
  // Disabled arrives here too; for depth, ApplyState also turns the test itself off.
  return GL_ALWAYS;
}

GLenum GlStencilOp(StencilOp op) {
  switch (op) {
    case StencilOp::Keep:
      return GL_KEEP;
    case StencilOp::Zero:
      return GL_ZERO;
    case StencilOp::Replace:
      return GL_REPLACE;
    case StencilOp::IncrementSaturate:
      return GL_INCR;
    case StencilOp::DecrementSaturate:
      return GL_DECR;
    case StencilOp::Invert:
      return GL_INVERT;
    case StencilOp::IncrementWrap:
      return GL_INCR_WRAP;
    case StencilOp::DecrementWrap:
      return GL_DECR_WRAP;
  }
  return GL_KEEP;
}

// Refs, masks and operations count even when both states are disabled. That can cost a repeated
// glDisable, but never misses a change.
bool SameStencil(const StencilState& a, const StencilState& b) {
  return a.enabled == b.enabled && a.ref == b.ref && a.readMask == b.readMask &&
         a.writeMask == b.writeMask && a.compare == b.compare && a.pass == b.pass &&
         a.fail == b.fail && a.zFail == b.zFail;
}

// Resolves one render-state value: the literal when no property is named (negative id), else the
// first of block, material and shader defaults. Unlike Source, it does not look at the globals.
// With 2 as the shader's default, 0 in the material and nothing in the block, the result is 0.
int32_t Read(const StateValue& v, Material& m, const PropertySheet* block) {
  if (v.propertyId < 0) return v.value;
  if (block && block->Has(v.propertyId)) return block->GetInt(v.propertyId);
  if (m.Values().Has(v.propertyId)) return m.Values().GetInt(v.propertyId);
  return m.GetShader()->Defaults().GetInt(v.propertyId, v.value);
}

// Where a uniform's value comes from: the block, the material, the shader's default, then the
// globals. A property the shader declares is the material's, and globals do not replace it.
const PropertyValue* Source(int32_t id, Material& m, const PropertySheet* block) {
  if (block)
    if (const PropertyValue* v = block->Find(id)) return v;
  if (const PropertyValue* v = m.Values().Find(id)) return v;
  if (const PropertyValue* v = m.GetShader()->Defaults().Find(id)) return v;
  return ShaderGlobals::Values().Find(id);
}

// A missing, non-texture or destroyed value ends at the shader's default texture, so the unit does
// not keep whatever an earlier draw bound there.
void BindSampler(const ProgramUniform& u, const PropertyValue* v, Shader& shader) {
  Texture* t = v && v->type == PropertyType::Texture ? v->texture.get() : nullptr;
  if (t && !t->IsDestroyed()) {
    auto* rt = t->Is<RenderTexture>() ? static_cast<RenderTexture*>(t) : nullptr;
    // A target without colour has only depth to sample, and a shadow sampler compares against
    // depth even when the target has colour too.
    if (rt && (!rt->HasColor() || u.type == GL_SAMPLER_2D_SHADOW))
      rt->BindDepth(u.unit);
    else
      t->Bind(u.unit);
    return;
  }
  Texture2D::Default(shader.DefaultTexture(u.propertyId))->Bind(u.unit);
}

// Whether the program already holds these bytes for the uniform; if not, they are kept as sent.
bool Held(const ProgramUniform& u, const void* data, size_t bytes) {
  const auto* b = static_cast<const uint8_t*>(data);
  // The size counts as well: after 8 vectors (128 bytes), sending 3 (48 bytes) is a change even if
  // those 3 are equal. On false the bytes are already recorded as sent, so the caller must follow
  // with the GL call. The record outlives program switches because GL keeps uniform values in the
  // program object.
  if (u.sent.size() == bytes && std::memcmp(u.sent.data(), b, bytes) == 0) return true;
  u.sent.assign(b, b + bytes);
  return false;
}

// Sends a value in the form the program declares, converting between integer and float where the
// two differ. The glUniform calls write to the current program, so UseProgram must have run first.
// A null value sends nothing, and the program keeps what it held.
void SetUniform(const ProgramUniform& u, const PropertyValue* v) {
  if (!v) return;
  const GLint loc = u.location;
  switch (u.type) {
    case GL_FLOAT: {
      const float f = v->type == PropertyType::Int ? static_cast<float>(v->integer) : v->vector.x;
      if (!Held(u, &f, sizeof f)) glUniform1f(loc, f);
      break;
    }
    case GL_FLOAT_VEC2:
      // The property stores four floats; 8 bytes cover x and y, and the vec3 case below takes 12.
      if (!Held(u, glm::value_ptr(v->vector), 8)) glUniform2fv(loc, 1, glm::value_ptr(v->vector));
      break;
    case GL_FLOAT_VEC3:
      if (!Held(u, glm::value_ptr(v->vector), 12)) glUniform3fv(loc, 1, glm::value_ptr(v->vector));
      break;
    case GL_FLOAT_VEC4:
      if (v->type == PropertyType::VectorArray && !v->vectors.empty()) {
        // Clamped to the declared array: 10 vectors for a size of 4 send 4, or 64 bytes. When
        // there are fewer vectors than elements, the remaining elements keep their earlier values.
        const GLsizei n = std::min<GLsizei>(u.size, static_cast<GLsizei>(v->vectors.size()));
        if (!Held(u, glm::value_ptr(v->vectors[0]), size_t(n) * 16))
          glUniform4fv(loc, n, glm::value_ptr(v->vectors[0]));
      } else if (!Held(u, glm::value_ptr(v->vector), 16)) {
        glUniform4fv(loc, 1, glm::value_ptr(v->vector));
      }
      break;
    case GL_INT:
    case GL_BOOL: {
      // Exact: an integer property is never passed through a float.
      const GLint i = v->type == PropertyType::Int ? v->integer : static_cast<GLint>(v->vector.x);
      if (!Held(u, &i, sizeof i)) glUniform1i(loc, i);
      break;
    }
    case GL_UNSIGNED_INT: {
      const GLuint i = v->type == PropertyType::Int ? static_cast<GLuint>(v->integer)
                                                    : static_cast<GLuint>(v->vector.x);
      if (!Held(u, &i, sizeof i)) glUniform1ui(loc, i);
      break;
    }
    case GL_FLOAT_MAT4:
      if (v->type == PropertyType::MatrixArray && !v->matrices.empty()) {
        // Same clamp at 64 bytes a matrix: 3 matrices for an array of 8 send 192 bytes.
        const GLsizei n = std::min<GLsizei>(u.size, static_cast<GLsizei>(v->matrices.size()));
        if (!Held(u, glm::value_ptr(v->matrices[0]), size_t(n) * 64))
          glUniformMatrix4fv(loc, n, GL_FALSE, glm::value_ptr(v->matrices[0]));
      } else if (!Held(u, glm::value_ptr(v->matrix), 64)) {
        glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(v->matrix));
      }
      break;
    default:
      break;
  }
}

// Object matrices are sent on each call, camera matrices only when the program's stamp differs
// from the global one. A program at stamp 5 gets them once when the camera reaches 6, and further
// draws with that camera skip them. The program must already be current.
void SetBuiltins(const ShaderProgram& p, const glm::mat4& objectToWorld) {
  const DrawGlobals& g = G();
  for (const ProgramUniform& u : p.uniforms) {
    const glm::mat4* m = nullptr;
    glm::mat4 inverse;
    switch (u.builtin) {
      case BuiltinUniform::None:
        continue;
      case BuiltinUniform::ObjectToWorld:
        m = &objectToWorld;
        break;
      case BuiltinUniform::WorldToObject:
        // Inverted only for a program that declares this uniform. `inverse` lives outside the
        // switch because `m` still points to it at the upload.
        inverse = glm::inverse(objectToWorld);
        m = &inverse;
        break;
      case BuiltinUniform::MatrixV:
        // `continue` acts on the loop, not the switch, so the upload below is skipped for this
        // uniform.
        if (p.cameraStamp == g.cameraStamp) continue;
        m = &g.view;
        break;
      case BuiltinUniform::MatrixP:
        if (p.cameraStamp == g.cameraStamp) continue;
        m = &g.proj;
        break;
      case BuiltinUniform::MatrixVP:
        if (p.cameraStamp == g.cameraStamp) continue;
        m = &g.viewProj;
        break;
    }
    glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(*m));
  }
  // Set only after the loop. Stamping at the first camera matrix would make the program's other
  // camera matrices look current and leave them stale.
  p.cameraStamp = g.cameraStamp;
}

void UseProgram(uint32_t program) {
  DrawGlobals& g = G();
  if (g.program == program && g.generation == Graphics::Generation()) return;
  glUseProgram(program);
  g.program = program;
  g.generation = Graphics::Generation();
  ++g.stats.programChanges;
}

}  // namespace

void GpuDraw::SetViewProjection(const glm::mat4& view, const glm::mat4& proj) {
  DrawGlobals& g = G();
  g.view = view;
  g.proj = proj;
  // With column vectors the right-hand matrix applies first: world to camera, then camera to clip
  // space.
  g.viewProj = proj * view;
  // Outdates the stamp on programs already fed, even when the new matrices equal the old ones.
  ++g.cameraStamp;
}

const glm::mat4& GpuDraw::View() noexcept { return G().view; }
const glm::mat4& GpuDraw::Projection() noexcept { return G().proj; }
const DrawStats& GpuDraw::Stats() noexcept { return G().stats; }

// The winding is sent at once because ApplyState repeats it only when the whole cached state is
// invalid. The flag lets that repeat restore the same winding.
void GpuDraw::SetInvertCulling(bool invert) {
  DrawGlobals& g = G();
  g.invertCulling = invert;
  glFrontFace(invert ? GL_CCW : GL_CW);
}

// Program 0 differs from any real program name, so the next UseProgram binds again. Uniform bytes
// and camera stamps stay, since those values live in the program objects and not in the context's
// bindings.
void GpuDraw::InvalidateState() noexcept {
  G().stateValid = false;
  G().program = 0;
  GpuObjects::ForgetBindings();
}

// Expects a material with a shader and a valid pass index; Prepare checks both before calling.
RenderState GpuDraw::ResolveState(Material& material, int pass, const PropertySheet* block) {
  const PassState& p = material.GetShader()->Pass(pass).state;
  RenderState s;
  s.blend = p.blend;
  s.srcBlend = static_cast<BlendMode>(Read(p.srcBlend, material, block));
  s.dstBlend = static_cast<BlendMode>(Read(p.dstBlend, material, block));
  // Blending One/Zero is no blending at all.
  if (s.blend && s.srcBlend == BlendMode::One && s.dstBlend == BlendMode::Zero) s.blend = false;
  s.cull = static_cast<CullMode>(Read(p.cull, material, block));
  s.zTest = static_cast<CompareFunction>(Read(p.zTest, material, block));
  s.zWrite = Read(p.zWrite, material, block) != 0;
  s.colorMask = p.colorMask;
  s.stencil = p.stencilState;
  // Otherwise the pass's stencilState is used as it stands and no stencil property is read.
  if (p.stencil) {
    s.stencil.ref = static_cast<uint8_t>(Read(p.stencilRef, material, block));
    s.stencil.readMask = static_cast<uint8_t>(Read(p.stencilReadMask, material, block));
    s.stencil.writeMask = static_cast<uint8_t>(Read(p.stencilWriteMask, material, block));
    s.stencil.compare = static_cast<CompareFunction>(Read(p.stencilComp, material, block));
    s.stencil.pass = static_cast<StencilOp>(Read(p.stencilPass, material, block));
    s.stencil.fail = static_cast<StencilOp>(Read(p.stencilFail, material, block));
    s.stencil.zFail = static_cast<StencilOp>(Read(p.stencilZFail, material, block));
  }
  return s;
}

// Compares the wanted state with the last one applied, group by group, and sends the groups that
// differ. However many groups change, the call adds one to stateChanges.
void GpuDraw::ApplyState(const RenderState& s) {
  DrawGlobals& g = G();
  bool all = !g.stateValid;
  const RenderState& o = g.state;
  bool changed = all;
  if (all || s.blend != o.blend) {
    s.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    changed = true;
  }
  // Factors are not sent while blending is off, yet they are stored in g.state below. `!o.blend`
  // therefore sends them when blending comes on, even if they equal the stored ones.
  if (s.blend && (all || s.srcBlend != o.srcBlend || s.dstBlend != o.dstBlend || !o.blend)) {
    glBlendFunc(GlBlend(s.srcBlend), GlBlend(s.dstBlend));
    changed = true;
  }
  if (all || s.cull != o.cull) {
    // Clockwise front faces, as the engine's meshes wind them (the other way in a mirror).
    if (all) glFrontFace(g.invertCulling ? GL_CCW : GL_CW);
    if (s.cull == CullMode::Off) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(s.cull == CullMode::Front ? GL_FRONT : GL_BACK);
    }
    changed = true;
  }
  // GL writes depth only while the depth test is enabled. Always with zWrite thus keeps the test
  // on, while Always without zWrite would have no effect and turns it off. Disabled turns it off
  // whatever zWrite says.
  bool depthTest =
      !(s.zTest == CompareFunction::Always && !s.zWrite) && s.zTest != CompareFunction::Disabled;
  bool oldDepthTest =
      !(o.zTest == CompareFunction::Always && !o.zWrite) && o.zTest != CompareFunction::Disabled;
  // The enable can change while zTest does not: going from Always without zWrite to Always with it
  // has to turn the test on.
  if (all || depthTest != oldDepthTest || s.zTest != o.zTest) {
    depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    glDepthFunc(GlCompare(s.zTest));
    changed = true;
  }
  if (all || s.zWrite != o.zWrite) {
    glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
    changed = true;
  }
  if (all || s.colorMask != o.colorMask) {
    // From the high bit down: red, green, blue, alpha. 15 writes all four, 14 leaves alpha
    // untouched and 0 writes no colour.
    glColorMask(s.colorMask & 8, s.colorMask & 4, s.colorMask & 2, s.colorMask & 1);
    changed = true;
  }
  if (all || !SameStencil(s.stencil, o.stencil)) {
    // Disabling sends no function, mask or operations. Enabling later differs in `enabled`, so all
    // of them are sent then.
    if (s.stencil.enabled) {
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(GlCompare(s.stencil.compare), s.stencil.ref, s.stencil.readMask);
      glStencilMask(s.stencil.writeMask);
      glStencilOp(GlStencilOp(s.stencil.fail), GlStencilOp(s.stencil.zFail),
                  GlStencilOp(s.stencil.pass));
    } else {
      glDisable(GL_STENCIL_TEST);
    }
    changed = true;
  }
  if (changed) ++g.stats.stateChanges;
  // `o` is a reference to g.state, so this assignment has to wait until the comparisons are done.
  g.state = s;
  g.stateValid = true;
}

namespace {
// Binds the program, values and state of one pass; null when the pass does not exist.
ShaderProgram* Prepare(Material& material, int pass, const PropertySheet* block,
                       const RenderStateBlock* override, bool instanced, bool skinned = false,
                       bool receiveShadows = true) {
  material.CheckAlive();
  Shader* shader = material.GetShader();
  // Must precede ResolveState, which uses the shader and pass index unchecked.
  if (!shader || pass < 0 || pass >= shader->PassCount()) return nullptr;
  ShaderProgram* program = &shader->Variant(pass, material.Keywords(), ShaderGlobals::Keywords(),
                                            instanced, skinned, receiveShadows);
  RenderState state = GpuDraw::ResolveState(material, pass, block);
  // Comes after block and material are resolved, so the override has the last word.
  if (override) override->Apply(state);
  // The error shader stands in with the same instancing and skinning, while the render state
  // remains that of the material's own pass.
  if (program->failed) {
    static const KeywordSet none;
    program = &Shader::ErrorShader()->Variant(0, none, none, instanced, skinned);
  }
  UseProgram(program->program);
  const uint32_t materialVersion = material.Values().Version();
  const uint32_t globalsVersion = ShaderGlobals::Values().Version();
  // True when this program last took its values from this material and neither the material nor
  // the globals changed since. It is kept per program, so drawing with A, B, then A again can
  // still skip A's values.
  const bool same = program->lastMaterial == material.GetInstanceID() &&
                    program->lastMaterialVersion == materialVersion &&
                    program->lastGlobalsVersion == globalsVersion;
  for (const ProgramUniform& u : program->uniforms) {
    if (u.builtin != BuiltinUniform::None) continue;
    // Texture units are shared by all programs, so samplers are bound for each draw, whatever
    // `same` says.
    if (u.unit >= 0) {
      BindSampler(u, Source(u.propertyId, material, block), *shader);
      continue;
    }
    // A block's values are the draw's own: always sent. The rest only when they changed.
    if (const PropertyValue* b = block ? block->Find(u.propertyId) : nullptr) {
      SetUniform(u, b);
      // Marks that the program holds a draw's own value. If the next draw uses the same material
      // without a block, `same` is true, and only this flag brings the material's value back.
      u.fromBlock = true;
      continue;
    }
    if (same && !u.fromBlock) continue;
    SetUniform(u, Source(u.propertyId, material, nullptr));
    u.fromBlock = false;
  }
  for (const ProgramBlock& b : program->blocks) ConstantBuffer::BindGlobal(b.propertyId, b.binding);
  program->lastMaterial = material.GetInstanceID();
  program->lastMaterialVersion = materialVersion;
  program->lastGlobalsVersion = globalsVersion;
  GpuDraw::ApplyState(state);
  return program;
}
}  // namespace

bool GpuDraw::Draw(Mesh& mesh, int subMesh, const glm::mat4& objectToWorld, Material& material,
                   int pass, const PropertySheet* block, const RenderStateBlock* override,
                   int instances, bool receiveShadows) {
  // A mesh with bones is skinned when the draw brings the bone matrices.
  static const int32_t bones = PropertyIds::Get("kesto_BoneMatrices");
  // The bones must come in the draw's own block; a bone texture set on the material or in the
  // globals does not select the skinned variant.
  const bool skinned = mesh.HasSkin() && block && block->GetTexture(bones);
  // A mesh in pieces draws those that can show through the camera the draw is made with.
  static std::vector<Mesh::IndexRun> runs;
  // Culling tests one object matrix against one camera, so several instances are left out, as are
  // skinned meshes, whose bones move vertices away from where objectToWorld alone puts them.
  const bool pieces = instances == 1 && !skinned && mesh.MayBePieced(subMesh) &&
                      mesh.CullPieces(subMesh, G().viewProj * objectToWorld, runs);
  if (pieces && runs.empty()) {
    // No piece is in view: nothing is bound or counted, but the result still says whether the pass
    // exists.
    Shader* shader = material.GetShader();
    return shader && pass >= 0 && pass < shader->PassCount();
  }
  ShaderProgram* program = Prepare(material, pass, block, override, false, skinned, receiveShadows);
  if (!program) return false;
  SetBuiltins(*program, objectToWorld);
  if (pieces)
    mesh.DrawRuns(subMesh, runs);
  else
    mesh.Draw(subMesh, instances);
  // Counts one for the call, however many instances or runs it covered.
  ++G().stats.draws;
  DrawCounts::Count1();
  return true;
}

bool GpuDraw::DrawInstanced(Mesh& mesh, int subMesh, std::span<const glm::mat4> matrices,
                            Material& material, int pass, const PropertySheet* block) {
  // Matrices handed in per draw go through one reused buffer.
  static Ref<InstanceBuffer>* scratch = [] {
    // The shutdown step drops this reference, so the buffer is let go there and not during static
    // destruction.
    static Ref<InstanceBuffer> buffer;
    Shutdown::Register([] { buffer = nullptr; });
    return &buffer;
  }();
  // Null on first use, and again once the shutdown step has run.
  if (!*scratch) *scratch = MakeRef<InstanceBuffer>();
  (*scratch)->SetMatrices(matrices);
  return DrawInstanced(mesh, subMesh, **scratch, material, pass, block);
}

bool GpuDraw::DrawInstanced(Mesh& mesh, int subMesh, InstanceBuffer& instances, Material& material,
                            int pass, const PropertySheet* block) {
  ShaderProgram* program = Prepare(material, pass, block, nullptr, true);
  if (!program) return false;
  // Placed after Prepare so that a missing pass still gives false for an empty buffer, and before
  // Matrices()[0], which needs at least one element.
  if (instances.Count() == 0) return true;
  // The object uniforms get the first instance's matrix; the whole buffer goes to mesh.Draw.
  SetBuiltins(*program, instances.Matrices()[0]);
  mesh.Draw(subMesh, instances.Count(), &instances);
  ++G().stats.draws;
  DrawCounts::Count1();
  return true;
}

}  // namespace KestoEngine
