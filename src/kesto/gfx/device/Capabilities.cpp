/*
 * Asks the OpenGL ES driver once for its limits and features, and answers later questions from
 * that copy. Injected answers sit beside the probed ones and win while present, so dropping them
 * brings the real ones back without asking GL again.
 */
#include "kesto/gfx/device/Capabilities.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <optional>

namespace KestoEngine {

namespace {
Capabilities g_probed;
std::optional<Capabilities> g_injected;

int GetInt(GLenum what) {
  // A query that GL rejects leaves the variable untouched, so the answer is then 0.
  GLint v = 0;
  glGetIntegerv(what, &v);
  return v;
}

bool HasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    // Compares whole names, so a longer extension name that merely contains this one does not
    // match.
    if (ext && std::string_view(ext) == name) return true;
  }
  return false;
}
}  // namespace

bool Capabilities::SupportsComputeGroupSize(int x, int y, int z) const {
  if (!supportsCompute || x < 1 || y < 1 || z < 1) return false;
  if (x > maxComputeGroupSize[0] || y > maxComputeGroupSize[1] || z > maxComputeGroupSize[2])
    return false;
  // Fitting each axis is not enough: with a total limit of 128, a group of 16 x 16 x 1 has 256 and
  // fails. The 64-bit product keeps large sizes from overflowing int.
  return static_cast<int64_t>(x) * y * z <= maxComputeGroupInvocations;
}

const Capabilities& GpuCapabilities::Get() { return g_injected ? *g_injected : g_probed; }

void GpuCapabilities::Inject(const Capabilities& caps) { g_injected = caps; }

void GpuCapabilities::Reset() { g_injected.reset(); }

void GpuCapabilities::Clear() {
  g_probed = Capabilities{};
  g_injected.reset();
}

// Needs a current GL context.
void GpuCapabilities::Probe() {
  Capabilities c;
  auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString can return null, from which a std::string must not be built.
  c.renderer = renderer ? renderer : "";
  c.majorVersion = GetInt(GL_MAJOR_VERSION);
  c.minorVersion = GetInt(GL_MINOR_VERSION);
  c.maxTextureSize = GetInt(GL_MAX_TEXTURE_SIZE);
  c.maxColorAttachments = GetInt(GL_MAX_COLOR_ATTACHMENTS);
  c.maxSamples = GetInt(GL_MAX_SAMPLES);
  c.supportsInstancing = c.majorVersion >= 3;
  c.supportsCompute = c.majorVersion > 3 || (c.majorVersion == 3 && c.minorVersion >= 1);
  // These limits exist from ES 3.1 on; asking an older context would raise a GL error.
  if (c.supportsCompute) {
    for (GLuint axis = 0; axis < 3; ++axis) {
      GLint v = 0;
      glGetIntegeri_v(GL_MAX_COMPUTE_WORK_GROUP_SIZE, axis, &v);
      c.maxComputeGroupSize[axis] = v;
    }
    c.maxComputeGroupInvocations = GetInt(GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS);
  }
  c.supportsFloatTargets =
      HasExtension("GL_EXT_color_buffer_float") || HasExtension("GL_EXT_color_buffer_half_float");
  // Discards errors the queries raised, so that a later glGetError check does not blame them on
  // other code.
  while (glGetError() != GL_NO_ERROR) {
  }
  g_probed = c;
  g_injected.reset();
}

}  // namespace KestoEngine
