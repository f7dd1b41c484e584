// The forward pipeline on the offscreen device: the built-in content loaded, the engine facade
// running, a fresh default pipeline asset each test, and functions that build a scene and judge its
// pixels.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/RAZEngine.h"
#include "kesto/assets/Content.h"
#include "kesto/base/Shutdown.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/lighting/Light.h"
#include "kesto/gfx/lighting/RenderSettings.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "render/PipelineContent.h"
#include "render/QelRenderPipeline.h"
#include "render/settings/QelRenderPipelineAsset.h"

namespace render_test {

using namespace KestoEngine;
using RazEngine::QelRenderPipelineAsset;

// CORVATH_SOURCE_DIR comes from the build, so the content is read from the source tree whatever
// the working directory is.
inline std::string ContentDir() { return std::string(CORVATH_SOURCE_DIR) + "/content"; }

// Parses the file anew on each call, so settings changed by one test do not reach the next.
inline Ref<QelRenderPipelineAsset> LoadAsset(const char* file = "pipeline.json") {
  std::ifstream in(ContentDir() + "/render/" + file);
  std::stringstream s;
  s << in.rdbuf();
  return As<QelRenderPipelineAsset>(Content::ReadData(file, s.str()).get());
}

class RenderTest : public testing::Test {
 protected:
  // The screen is square with its centre at pixel 32. With MakeCamera's 90 degree view, 10 units
  // are visible at distance 5, or 6.4 pixels a unit, so x = 2 lands near pixel 45.
  static constexpr int kSize = 64;

  void SetUp() override {
    // The device is opened once and kept for later tests in the process; the Resize puts back the
    // size if something changed it.
    if (!Graphics::IsOpen()) Graphics::Open({.headless = true, .width = kSize, .height = kSize});
    Graphics::Device().Resize(kSize, kSize);
    SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("empty");
    RazEngine::PipelineContent::Load(ContentDir());
    RazEngine::RAZEngine::StartUpEngine();
    // Loaded after the content and the engine are up, and before Install, which creates the
    // pipeline from it.
    asset = LoadAsset();
    Install();
  }
  void TearDown() override {
    // The engine facade is taken down before the general shutdown, the reverse of how it was
    // started.
    RazEngine::RAZEngine::DisposeEngine();
    Shutdown::Run();
  }
  // A new pipeline for the asset (after changing records that only a new pipeline reads).
  void Install() {
    // Lets go of the old pipeline before the asset creates the next one.
    RenderPipelineManager::SetPipeline(nullptr);
    auto p = asset->CreatePipeline();
    // Borrowed: the manager keeps the pipeline. Install sets this anew, so pointers taken from the
    // earlier pipeline must not be kept across a call.
    pipeline = static_cast<RazEngine::QelRenderPipeline*>(p.get());
    RenderPipelineManager::SetPipeline(p);
  }
  // Returns a reference into the asset, so a test's changes act on the asset itself.
  RazEngine::PipelineQualitySetting& Quality() { return asset->quality.Get(); }
  RazEngine::PipelineShadowSetting& Shadow() { return asset->shadow.Get(); }

  // Looks along +z from the origin unless told otherwise and clears to opaque black, so a pixel
  // that nothing covers equals black exactly.
  Camera* MakeCamera(const char* tag = "MainCamera", Vector3 at = {0, 0, 0}, float fov = 90) {
    auto o = SceneObject::Create("cam");
    o->SetTag(tag);
    o->GetTransform()->SetPosition(at);
    auto* c = o->AddComponent<Camera>();
    c->fieldOfView = fov;
    c->nearClipPlane = 0.5f;
    c->farClipPlane = 100;
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = {0, 0, 0, 1};
    return c;
  }
  Ref<Material> Unlit(Color c, int queue = -1) {
    Ref<Material> m = MakeRef<Material>(Ref<Shader>(Shader::Find("Corvath/Unlit")));
    m->SetColor("_Color", c);
    // A negative queue leaves the shader's own in place.
    if (queue >= 0) m->SetRenderQueue(queue);
    // Queues above 2500 are drawn as transparent: the colour is blended by its alpha and depth is
    // not written. A material at 3000 gets this, one at 2450 does not.
    if (queue > 2500) {
      m->SetInt("_SrcBlend", static_cast<int>(BlendMode::SrcAlpha));
      m->SetInt("_DstBlend", static_cast<int>(BlendMode::OneMinusSrcAlpha));
      m->SetInt("_ZWrite", 0);
    }
    return m;
  }
  Ref<Material> Lit(Color c, const char* shader = "Corvath/PbrLit") {
    Ref<Material> m = MakeRef<Material>(Ref<Shader>(Shader::Find(shader)));
    m->SetColor("_Color", c);
    // Fully rough, so no sharp highlight upsets the colours the tests compare.
    m->SetFloat("_Smoothness", 0);
    return m;
  }
  // Returns the renderer; a caller that needs a layer or a transform reaches the object through
  // it.
  MeshRenderer* Shape(Vector3 at, Vector3 scale, Ref<Material> m,
                      PrimitiveType type = PrimitiveType::Cube) {
    auto o = SceneObject::Create("shape");
    o->GetTransform()->SetPosition(at);
    o->GetTransform()->SetLocalScale(scale);
    o->AddComponent<MeshFilter>()->mesh = Mesh::CreatePrimitive(type);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(m));
    return r;
  }
  // The angles matter for directional lights and the position for point lights. Range is left at
  // its default, so tests set it on the returned light.
  Light* MakeLight(LightType type, Vector3 at, Vector3 euler, Color color, float intensity = 1) {
    auto o = SceneObject::Create("light");
    o->GetTransform()->SetPosition(at);
    o->GetTransform()->SetEulerAngles(euler);
    auto* l = o->AddComponent<Light>();
    l->type = type;
    l->color = color;
    l->intensity = intensity;
    return l;
  }
  // Each call renders a new frame before reading it back, so a setting changed between two calls
  // shows in the second image.
  Image Frame() {
    RenderPipelineManager::RenderFrame();
    return Graphics::ReadScreen();
  }

  Ref<QelRenderPipelineAsset> asset;
  RazEngine::QelRenderPipeline* pipeline = nullptr;
};

// Compares red, green and blue one by one and leaves alpha out. With the default tolerance 255 and
// 252 are near, 255 and 251 are not.
inline bool Near(Color32 a, Color32 b, int tolerance = 3) {
  auto d = [&](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)) <= tolerance; };
  return d(a.r, b.r) && d(a.g, b.g) && d(a.b, b.b);
}

}  // namespace render_test

namespace KestoEngine {
// GoogleTest finds this by the argument's namespace, so it has to stand beside Color32. The casts
// print the channels as numbers, not characters.
inline void PrintTo(const Color32& c, std::ostream* os) {
  *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace KestoEngine
