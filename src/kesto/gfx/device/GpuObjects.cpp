#include "kesto/gfx/device/GpuObjects.h"

#include <epoxy/gl.h>

#include <array>

namespace KestoEngine {

namespace {
std::array<int64_t, static_cast<size_t>(GpuObjectKind::Count)> g_live{};
bool g_context = false;

uint32_t Counted(GpuObjectKind kind, uint32_t name) {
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
      break;
    case GpuObjectKind::Texture:
      glDeleteTextures(1, &name);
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
      return;
  }
  --g_live[static_cast<size_t>(kind)];
  name = 0;
}

void GpuObjects::ContextOpened() {
  g_live.fill(0);
  g_context = true;
}

void GpuObjects::ContextClosed() {
  g_live.fill(0);
  g_context = false;
}

}  // namespace KestoEngine
