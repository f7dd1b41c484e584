// Counts of the GL objects the engine holds, by kind, so a test or a developer overlay can show
// that a cycle of creating and releasing resources leaks nothing. Only kesto/gfx makes GL objects,
// and every one of them is made and freed through these functions.
#pragma once

#include <cstdint>

namespace KestoEngine {

enum class GpuObjectKind : uint8_t {
  Buffer,
  VertexArray,
  Texture,
  Renderbuffer,
  Framebuffer,
  Program,
  Shader,
  Count
};

class GpuObjects {
 public:
  // Live objects of one kind, or of every kind.
  static int64_t Live(GpuObjectKind kind);
  static int64_t LiveTotal();

  // GL names; 0 is never returned by a successful make and is ignored by a free.
  static uint32_t MakeBuffer();
  static uint32_t MakeVertexArray();
  static uint32_t MakeTexture();
  static uint32_t MakeRenderbuffer();
  static uint32_t MakeFramebuffer();
  static uint32_t MakeProgram();
  static uint32_t MakeShader(uint32_t stage);
  static void Free(GpuObjectKind kind, uint32_t& name);

  // Bindings that skip the call when what they bind is bound already. Every texture and vertex
  // array binding of the engine goes through them, so what they remember is what the context
  // holds; ForgetBindings starts again from nothing (each frame, after GL calls of others).
  static void ActiveTextureUnit(uint32_t unit);
  static void BindTexture(uint32_t target, uint32_t name);
  static void BindVertexArray(uint32_t name);
  static void ForgetBindings() noexcept;

  // The device calls these as its context comes and goes. While no context lives, a free only
  // forgets the name: the objects went with their context.
  static void ContextOpened();
  static void ContextClosed();
};

}  // namespace KestoEngine
