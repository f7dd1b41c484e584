/*
 * Makes and deletes GL names while counting them per kind, and remembers bindings so that a
 * repeated bind costs no GL call. The Make functions pass new names through Counted and Free takes
 * them off again, so the totals are right only for names that come and go here. BindTexture acts
 * on the unit last chosen with ActiveTextureUnit, and Free corrects the remembered bindings when
 * it deletes a texture or vertex array. Opening or closing a context resets counts and bindings.
 */
#include "kesto/gfx/device/GpuObjects.h"

#include <epoxy/gl.h>

#include <array>

namespace KestoEngine {

namespace {
std::array<int64_t, static_cast<size_t>(GpuObjectKind::Count)> g_live{};
bool g_context = false;

// What the engine last bound: the active unit, each unit's texture (with its target) and the
// vertex array. A unit past the list, or anything not known, is always bound.
constexpr uint32_t kUnknown = ~0u;
struct Bindings {
  uint32_t active = kUnknown;
  std::array<std::pair<uint32_t, uint32_t>, 32> units;
  uint32_t vertexArray = kUnknown;
  Bindings() { units.fill({kUnknown, kUnknown}); }
};
Bindings g_bound;

uint32_t Counted(GpuObjectKind kind, uint32_t name) {
  // GL gives 0 when it cannot create an object; that is not counted, just as Free ignores 0.
  if (name) ++g_live[static_cast<size_t>(kind)];
  return name;
}
}  // namespace

int64_t GpuObjects::Live(GpuObjectKind kind) { return g_live[static_cast<size_t>(kind)]; }

int64_t GpuObjects::LiveTotal() {
  int64_t total = 0;
  for (int64_t n : g_live) total += n;
  return total;
}

uint32_t GpuObjects::MakeBuffer() {
  GLuint n = 0;
  glGenBuffers(1, &n);
  return Counted(GpuObjectKind::Buffer, n);
}

uint32_t GpuObjects::MakeVertexArray() {
  GLuint n = 0;
  glGenVertexArrays(1, &n);
  return Counted(GpuObjectKind::VertexArray, n);
}

uint32_t GpuObjects::MakeTexture() {
  GLuint n = 0;
  glGenTextures(1, &n);
  return Counted(GpuObjectKind::Texture, n);
}

uint32_t GpuObjects::MakeRenderbuffer() {
  GLuint n = 0;
  glGenRenderbuffers(1, &n);
  return Counted(GpuObjectKind::Renderbuffer, n);
}

uint32_t GpuObjects::MakeFramebuffer() {
  GLuint n = 0;
  glGenFramebuffers(1, &n);
  return Counted(GpuObjectKind::Framebuffer, n);
}

uint32_t GpuObjects::MakeProgram() { return Counted(GpuObjectKind::Program, glCreateProgram()); }

uint32_t GpuObjects::MakeShader(uint32_t stage) {
  return Counted(GpuObjectKind::Shader, glCreateShader(stage));
}

void GpuObjects::Free(GpuObjectKind kind, uint32_t& name) {
  if (!name) return;
  // The counts were zeroed when the context closed, so nothing is subtracted here.
  if (!g_context) {
    name = 0;
    return;
  }
  switch (kind) {
    case GpuObjectKind::Buffer:
      glDeleteBuffers(1, &name);
      break;
    case GpuObjectKind::VertexArray:
      glDeleteVertexArrays(1, &name);
      // GL itself falls back to vertex array 0 when the bound one is deleted. Keeping the old name
      // would skip the bind of a new array that reuses it.
      if (g_bound.vertexArray == name) g_bound.vertexArray = 0;
      break;
    case GpuObjectKind::Texture:
      // A deleted texture is unbound from every unit; its name may come back for another.
      glDeleteTextures(1, &name);
      for (auto& unit : g_bound.units)
        if (unit.second == name) unit = {kUnknown, kUnknown};
      break;
    case GpuObjectKind::Renderbuffer:
      glDeleteRenderbuffers(1, &name);
      break;
    case GpuObjectKind::Framebuffer:
      glDeleteFramebuffers(1, &name);
      break;
    case GpuObjectKind::Program:
      glDeleteProgram(name);
      break;
    case GpuObjectKind::Shader:
      glDeleteShader(name);
      break;
    case GpuObjectKind::Count:
      // Count is no real kind; returning here keeps the decrement from indexing past the end of
      // g_live.
      return;
  }
  --g_live[static_cast<size_t>(kind)];
  name = 0;
}

void GpuObjects::ActiveTextureUnit(uint32_t unit) {
  if (g_bound.active == unit) return;
  glActiveTexture(GL_TEXTURE0 + unit);
  g_bound.active = unit;
}

void GpuObjects::BindTexture(uint32_t target, uint32_t name) {
  const uint32_t unit = g_bound.active;
  // kUnknown fails this test too, so until a unit is chosen the bind goes straight to GL and is
  // not recorded.
  if (unit < g_bound.units.size()) {
    auto& bound = g_bound.units[unit];
    // One pair is kept per unit, so binding another target there replaces it, and returning to the
    // first texture calls GL again.
    if (bound.first == target && bound.second == name) return;
    bound = {target, name};
  }
  glBindTexture(target, name);
}

void GpuObjects::BindVertexArray(uint32_t name) {
  if (g_bound.vertexArray == name) return;
  glBindVertexArray(name);
  g_bound.vertexArray = name;
}

void GpuObjects::ForgetBindings() noexcept { g_bound = Bindings(); }

void GpuObjects::ContextOpened() {
  ForgetBindings();
  g_live.fill(0);
  g_context = true;
}

void GpuObjects::ContextClosed() {
  ForgetBindings();
  g_live.fill(0);
  g_context = false;
}

}  // namespace KestoEngine
