// Scripts against the real forward pipeline: the offscreen device renders every frame the script
// waits on, and the script reads pixels back. The scene is built here; the scripts reach it
// through the globals flagged, a and b.
#include <gtest/gtest.h>

#include "PipelineFixture.h"
#include "ScriptTestRunner.h"
#include "engine/RAZEngine.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/gfx/pipeline/RenderPipelineAsset.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "render/Executers.h"
#include "render/PipelineContent.h"
#include "render/QelRenderPipeline.h"
#include "render/features/Features.h"
#include "render/features/snapshots/UICameraSnapshotJ7.h"
#include "render/settings/QelRenderPipelineAsset.h"
#include "render/settings/QualityConfig.h"
#include "tolk/values/Values.h"

namespace script_test {
namespace {

using namespace KestoEngine;

constexpr int kSize = 64;

MeshRenderer* Quad(Vector3 at, Ref<Material> m) {
  auto o = SceneObject::Create("quad");
  o->GetTransform()->SetPosition(at);
  o->GetTransform()->SetLocalScale({2, 2, 1});
  o->AddComponent<MeshFilter>()->mesh = Mesh::CreatePrimitive(PrimitiveType::Quad);
  auto* r = o->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(std::move(m));
  return r;
}

// The main camera, at the origin looking along +Z, clearing to black.
Camera* BlackCamera(float fieldOfView) {
  auto cam = SceneObject::Create("cam");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = fieldOfView;
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = {0, 0, 0, 1};
  return camera;
}

void SetGlobal(lua_State* L, const char* name, Object* o) {
  tolk::PushObject(L, o);
  lua_setglobal(L, name);
}

TEST(RenderScripts, QualityLevelsAndClonedMaterialsFromLua) {
  ScriptRuntime runtime;
  StartTestPipeline(kSize);
  RazEngine::PipelineContent::DefaultQualityConfig()->Enable();
  BlackCamera(90);
  Shader* unlit = Shader::Find("Corvath/Unlit");
  auto red = [&] {
    Ref<Material> m = MakeRef<Material>(Ref<Shader>(unlit));
    m->SetColor("_Color", {1, 0, 0, 1});
    return m;
  };
  // Shown at Perfect quality only.
  MeshRenderer* flagged = Quad({-2, 0, 4}, red());
  flagged->renderingLayerMask = RazEngine::kLayerDefaultLimitInPQ;
  Ref<Material> shared = red();
  MeshRenderer* a = Quad({2, 2, 4}, shared);
  MeshRenderer* b = Quad({2, -2, 4}, shared);
  lua_State* L = runtime.State().L();
  SetGlobal(L, "flagged", flagged);
  SetGlobal(L, "a", a);
  SetGlobal(L, "b", b);
  InstallReadPixel(L);
  // gpu_objects() -> a sum that grows with every live render texture, mesh, pooled target and
  // compiled shader variant.
  lua_pushcfunction(L, [](lua_State* L) -> int {
    lua_pushnumber(L, static_cast<double>(RenderTexture::LiveCount() + Mesh::LiveCount() +
                                          RenderTargets::PooledCount() + Shader::TotalCompiles()));
    return 1;
  });
  lua_setglobal(L, "gpu_objects");

  runtime.ExpectPasses("render/quality.lua");
  RazEngine::RAZEngine::DisposeEngine();
}

// The pipeline of the default asset on the offscreen device, for a script test.
void StartPipeline() { StartTestPipeline(kSize); }

TEST(RenderScripts, ASnapshotLeavesABlurredSceneInARawImage) {
  ScriptRuntime runtime;
  StartPipeline();
  Camera* camera = BlackCamera(90);
  auto* snap = camera->GetSceneObject()->AddComponent<RazEngine::UICameraSnapshotJ7>();
  snap->iteration = 3;
  // Black and white columns two pixels wide fill the view.
  auto stripes = MakeRef<Texture2D>(32, 1, false, true);
  for (int x = 0; x < 32; ++x)
    stripes->SetPixel(x, 0, x % 2 ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 255));
  stripes->SetFilterMode(FilterMode::Point);
  stripes->Apply();
  Ref<Material> m = MakeRef<Material>(Ref<Shader>(Shader::Find("Corvath/Unlit")));
  m->SetTexture("_MainTex", stripes);
  MeshRenderer* wall = Quad({0, 0, 4}, m);
  wall->GetTransform()->SetLocalScale({8, 8, 1});
  auto ui = SceneObject::Create("still");
  auto* image = ui->AddComponent<RawImage>();
  lua_State* L = runtime.State().L();
  SetGlobal(L, "snap", snap);
  SetGlobal(L, "camera", camera);
  SetGlobal(L, "image", image);
  // read_still(x, y) -> r, g, b of the raw image's texture.
  lua_pushcfunction(L, [](lua_State* L) -> int {
    auto* t = static_cast<RawImage*>(tolk::ToObject(L, 1))->GetTexture();
    auto* rt = t && t->Is<RenderTexture>() ? static_cast<RenderTexture*>(t) : nullptr;
    if (!rt) return luaL_error(L, "the raw image shows no render texture");
    Image img = rt->ReadPixels();
    Color32 c =
        img.At(static_cast<int>(lua_tointeger(L, 2)), static_cast<int>(lua_tointeger(L, 3)));
    lua_pushinteger(L, c.r);
    lua_pushinteger(L, c.g);
    lua_pushinteger(L, c.b);
    return 3;
  });
  lua_setglobal(L, "read_still");
  runtime.ExpectPasses("render/snapshot.lua");
  RazEngine::RAZEngine::DisposeEngine();
}

// One red quad straight ahead of the camera, whose bounds the script sets.
TEST(RenderScripts, ABoxSetOnARendererIsWhatCullingUses) {
  ScriptRuntime runtime;
  StartPipeline();
  auto cam = SceneObject::Create("cam");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 90;
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = {0, 0, 0, 1};
  Ref<Material> red = MakeRef<Material>(Ref<Shader>(Shader::Find("Corvath/Unlit")));
  red->SetColor("_Color", {1, 0, 0, 1});
  lua_State* L = runtime.State().L();
  SetGlobal(L, "quad", Quad({0, 0, 4}, red));
  InstallReadPixel(L);
  auto results = runtime.RunFile("render/bounds.lua");
  EXPECT_FALSE(results.empty());
  for (auto& r : results) EXPECT_EQ(r.failure, "") << r.name;
  RazEngine::RAZEngine::DisposeEngine();
}

// The hero from the side, skinned on the GPU: a parameter set by the script swings its legs.
TEST(RenderScripts, AParameterSetFromLuaMovesSkinnedPixels) {
  ScriptRuntime runtime;
  StartPipeline();
  Transform* cam = BlackCamera(60)->GetTransform();
  cam->SetPosition({3, 1, 0});
  cam->SetEulerAngles({0, -90, 0});
  InstallReadPixel(runtime.State().L());
  runtime.ExpectPasses("render/hero.lua");
  RazEngine::RAZEngine::DisposeEngine();
}

}  // namespace
}  // namespace script_test
