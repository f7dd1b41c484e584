// An empty scene stepped at a fixed frame time, and a pipeline that draws one range of queues,
// for the tests of components that animate and draw inside a scene.
#pragma once

#include <epoxy/gl.h>

#include <span>
#include <vector>

#include "GfxTestSupport.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/gfx/device/GpuDraw.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/Culling.h"
#include "kesto/gfx/pipeline/RenderContext.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace gfx_test {

// The frame time SceneTest steps by.
constexpr float kFrameStep = 0.1f;

// Clears every camera's view to black and draws the renderers of one queue range, sorted so.
class QueuePipeline : public RenderPipeline {
 public:
  QueuePipeline(uint32_t sorting, RenderQueueRange range) : sorting_(sorting), range_(range) {}
  void Render(RenderContext& ctx, std::span<Camera* const> cameras) override {
    for (Camera* c : cameras) {
      ctx.SetupCameraProperties(*c);
      glClearColor(0, 0, 0, 1);
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      GpuDraw::InvalidateState();
      CullingParameters p;
      if (!CullingParameters::FromCamera(*c, p)) continue;
      ctx.Cull(p, culling);
      DrawingSettings d(ShaderTags::Get(Shader::kDefaultLightMode),
                        {sorting_, p.position, p.forward});
      ctx.DrawRenderers(culling, d, FilteringSettings{range_});
    }
  }
  CullingResults culling;

 private:
  uint32_t sorting_;
  RenderQueueRange range_;
};

// Each test starts in an empty scene whose frames are kFrameStep long, and ends with a shutdown.
class SceneTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("empty");
    Time::SetFrameStep(kFrameStep);
  }
  void TearDown() override { Shutdown::Run(); }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) FrameLoop::Tick();
  }
};

// A material that draws white wherever a mesh lands, on both faces.
inline Ref<Material> UnlitWhite() {
  return MakeRef<Material>(Shader::Parse(R"(@shader Test/White
@pass Forward
@cull Off
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
out vec4 c;
void main() { c = vec4(1.0); }
)",
                                         "test/white.shader"));
}

}  // namespace gfx_test
