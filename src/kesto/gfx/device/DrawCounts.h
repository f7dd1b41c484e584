// Draw calls a rendered frame makes, by the pass that made them. The pipeline names the pass it
// is in (a scope sets it and puts the one before back); every draw that reaches GL is charged to
// it. The render loop opens a frame's row before it renders; rows are kept for the last kKept
// frames in a ring, so counting allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace KestoEngine {

class DrawCounts {
 public:
  enum Pass : uint8_t {
    Main,      // a scene camera's own draws: opaque, sky, instanced, transparent
    Cascade0,  // shadow casters into the first cascade of the atlas, then the others
    Cascade1,
    Cascade2,
    Cascade3,
    Reflection,  // a planar reflection's texture
    UI,          // UI cameras and overlays
    Other,       // what no pass claims (a blit or copy made inside a pass counts with it)
    Count
  };
  static constexpr int kKept = 1024;

  // Draws a frame, by pass, over the summarized frames.
  struct Summary {
    int frames = 0;
    std::array<double, Count> mean{};
    std::array<int64_t, Count> max{};
    double meanTotal = 0;
  };

  // Sets the pass that the draws until the scope ends are charged to.
  class Scope {
   public:
    explicit Scope(Pass pass) noexcept;
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Pass before_;
  };

  // Keeps the open frame's row (if any) and opens a new one; the pass goes back to Other.
  static void BeginFrame() noexcept;
  // One draw call (an instanced draw is one) charged to the current pass.
  static void Count1() noexcept;

  // Over the last `frames` kept frames (fewer when fewer were kept; at least one asked).
  static Summary Summarize(int frames);
  // A line a pass, then the frame's total, as a person reads it.
  static std::string Format(const Summary& s);
  static const char* Name(Pass pass);
  static void Reset() noexcept;
};

}  // namespace KestoEngine
