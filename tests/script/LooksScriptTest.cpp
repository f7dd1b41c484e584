// Actors' looks from Lua against the real pipeline: tier materials and post effects, render
// effects, ghosts, skin part swaps, mounts and spring bones, each read back in pixels. The pieces
// are built here, as content would author them; the scripts reach them through these globals:
//   spawn_actor(x, shared)       the sample hero at x (facing the camera), its parts drawn with
//                                the actor shader in red (one material shared by every actor
//                                spawned with shared true), with an animator, an ActorRender
//                                over its body and hair, a ChangeSkin and an ActorAttachment;
//                                returns the ActorRender, the ChangeSkin and the animator
//   spawn_part(file, name)       a hair part (green, dyeable) out of sight; returns its ActorRender
//   spawn_mount(x)               the steed, trotting; returns its root object and its seat
//   spawn_chain(x, mirrored)     a spring-bone rig: the thigh under "Bip001" and a chain of five
//                                bones "Bone107" hanging through the thigh's capsule, each bone
//                                drawn as a small white cube; returns the Ravelbone
//   set_optimized(changeSkin)    the character is to be flattened again after each swap
//   is_flat(animator)            whether its skeleton is flattened now
//   red_material(), shared_state()   a new red actor material; the shared one's keyword switch
//   flat_texture(v)              a texture of grey v (0 to 1) all over
//   ghost_material()             a light-blue ghost material
//   material_of(o), is_destroyed(o)  an object's mesh renderer material; whether o is gone
//   read_pixel(x, y)             r, g, b of the last frame
//   count(r0, g0, b0, r1, g1, b1 [, x0, y0, x1, y1])   pixels within the colour box
//   centre(r0, g0, b0, r1, g1, b1)   mean x and y of those pixels
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PipelineFixture.h"
#include "ScriptTestRunner.h"
#include "engine/RAZEngine.h"
#include "kesto/animation/Animation.h"
#include "kesto/animation/Animator.h"
#include "kesto/animation/ModelInstance.h"
#include "kesto/assets/Content.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/lighting/Light.h"
#include "kesto/gfx/lighting/RenderSettings.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "tolk/values/Values.h"
#include "world/looks/ActorAttachment.h"
#include "world/looks/ActorRender.h"
#include "world/looks/ChangeSkin.h"
#include "world/looks/Ravelbone.h"

namespace script_test {
namespace {

using namespace KestoEngine;
using namespace Corvath;

constexpr int kSize = 96;

std::string Source(const std::string& path) { return std::string(CORVATH_SOURCE_DIR) + "/" + path; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Ref<GltfModel> Model(const std::string& file) {
  static std::map<std::string, Ref<GltfModel>> models;
  Ref<GltfModel>& m = models[file];
  if (!m) m = GltfModel::LoadFile(Source("sample/assets/common/" + file));
  return m;
}

Ref<Material> ActorMaterial(Color c) {
  Ref<Material> m = MakeRef<Material>(Ref<Shader>(Shader::Find("Corvath/Actor")));
  m->SetColor("_MainColor", c);
  return m;
}

Ref<Material>& Shared() {
  static Ref<Material> shared;
  return shared;
}

template <class T>
T* Check(lua_State* L, int i) {
  auto* o = dynamic_cast<T*>(tolk::ToObject(L, i));
  if (!o) luaL_argerror(L, i, TypeOf<T>().name);
  return o;
}

int SpawnActor(lua_State* L) {
  const float x = static_cast<float>(luaL_checknumber(L, 1));
  const bool shared = lua_toboolean(L, 2);
  if (shared && !Shared()) Shared() = ActorMaterial({1, 0, 0, 1});
  Ref<Material> material = shared ? Shared() : ActorMaterial({1, 0, 0, 1});
  auto actor = SceneObject::Create("Actor");
  actor->GetTransform()->SetPosition({x, 0, 0});
  actor->GetTransform()->SetEulerAngles({0, 180, 0});
  ModelInstance::Build(*Model("hero.gltf"), material.get(), actor->GetTransform());
  const std::string file = Source("tests/script/lua/data/hero_controller.json");
  Ref<DataAsset> data = Content::ReadData(file, ReadFile(file));
  static_cast<AnimatorController*>(data.get())->models = {Model("hero.gltf")};
  auto* animator = actor->AddComponent<Animator>();
  animator->SetController(
      Ref<RuntimeAnimatorController>(static_cast<AnimatorController*>(data.get())));
  auto* render = actor->AddComponent<ActorRender>();
  std::vector<ActorRender::RenderItem> items;
  for (const char* part : {"Body", "HeroHair"}) {
    ActorRender::RenderItem& item = items.emplace_back();
    item.renderer = actor->GetTransform()->Find(part)->GetSceneObject()->GetComponent<Renderer>();
    item.highMaterial = material;
    item.lowMaterial = material;
    item.uiMaterial = material;
  }
  render->SetRenderList(items);
  auto* skin = actor->AddComponent<ChangeSkin>();
  actor->AddComponent<ActorAttachment>();
  tolk::PushObject(L, render);
  tolk::PushObject(L, skin);
  tolk::PushObject(L, animator);
  return 3;
}

int SpawnPart(lua_State* L) {
  const std::string file = luaL_checkstring(L, 1);
  auto part = SceneObject::Create(luaL_checkstring(L, 2));
  part->GetTransform()->SetPosition({0, -100, 0});
  Ref<Material> green = ActorMaterial({0.1f, 0.9f, 0.1f, 1});
  green->EnableKeyword("ENABLE_DYE");
  ModelInstance::Build(*Model(file), green.get(), part->GetTransform());
  auto* render = part->AddComponent<ActorRender>();
  ActorRender::RenderItem item;
  item.highMaterial = green;
  item.lowMaterial = green;
  render->SetRenderList({item});
  tolk::PushObject(L, render);
  return 1;
}

int SpawnMount(lua_State* L) {
  auto steed = SceneObject::Create("Steed");
  steed->GetTransform()->SetPosition({static_cast<float>(luaL_checknumber(L, 1)), 0, 0});
  Ref<Material> blue = ActorMaterial({0.1f, 0.2f, 0.9f, 1});
  ModelInstance::Build(*Model("mount.gltf"), blue.get(), steed->GetTransform());
  auto* clips = steed->AddComponent<Animation>();
  clips->wrapMode = AnimationWrapMode::Loop;
  clips->AddClip(Ref<AnimationClip>(AnimationClip::FindInModel(*Model("mount.gltf"), "trot")),
                 "trot");
  clips->Play("trot");
  tolk::PushObject(L, steed.get());
  tolk::PushObject(L, steed->GetTransform()->Find("Steed/Saddle/mount_point"));
  return 2;
}

Transform* Node(const char* name, Transform* parent, Vector3 local) {
  auto o = SceneObject::Create(name);
  o->GetTransform()->SetParent(parent, false);
  o->GetTransform()->SetLocalPosition(local);
  return o->GetTransform();
}

int SpawnChain(lua_State* L) {
  const float x = static_cast<float>(luaL_checknumber(L, 1));
  const bool mirrored = lua_toboolean(L, 2);
  auto rig = SceneObject::Create("Rig");
  rig->GetTransform()->SetPosition({x, 0, 0});
  if (mirrored) rig->GetTransform()->SetLocalScale({-1, 1, 1});
  Transform* bip = Node("Bip001", rig->GetTransform(), {0, 0, 0});
  Transform* spine = Node("Bip001 Spine", Node("Bip001 Pelvis", bip, {0, 0, 0}), {0, 0, 0});
  // The thigh's capsule lies along its x from -0.68 to -0.16 (centre x -0.42), at y -0.03,
  // z 0.05; the chain hangs at x -0.42 through it, slightly behind its axis.
  Node("Bip001 L Thigh", spine, {0, 1, 0});
  Node("Bip001 R Thigh", spine, {0.8f, 1, 0});
  Transform* bone = Node("Bone107", bip, {-0.42f, 1.6f, 0.03f});
  Ref<Mesh> cube = Mesh::CreatePrimitive(PrimitiveType::Cube);
  Ref<Material> white = ActorMaterial({1, 1, 1, 1});
  white->SetInt("_CullMode", 0);  // seen the same mirrored or not
  for (int i = 1; i <= 4; ++i) {
    bone = Node(("Bone107_" + std::to_string(i)).c_str(), bone, {0, -0.25f, 0});
    auto o = SceneObject::Create("cube");
    o->GetTransform()->SetParent(bone, false);
    o->GetTransform()->SetLocalScale({0.08f, 0.08f, 0.08f});
    o->AddComponent<MeshFilter>()->mesh = cube;
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(white);
  }
  tolk::PushObject(L, rig->AddComponent<Ravelbone>());
  return 1;
}

int SetOptimized(lua_State* L) {
  auto* c = Check<ChangeSkin>(L, 1);
  c->needOptimized = true;
  c->exposedTransforms = {"Head"};
  return 0;
}

int IsFlat(lua_State* L) {
  lua_pushboolean(L, Check<Animator>(L, 1)->IsOptimized());
  return 1;
}

int RedMaterial(lua_State* L) {
  tolk::PushObject(L, ActorMaterial({1, 0, 0, 1}).get());
  return 1;
}

int SharedState(lua_State* L) {
  lua_pushboolean(L, Shared() && Shared()->IsKeywordEnabled("ENABLE_POST_EFFECT"));
  lua_pushinteger(L, Shared() ? Shared()->GetInt("_PostEffectType") : 0);
  return 2;
}

int FlatTexture(lua_State* L) {
  auto t = MakeRef<Texture2D>(2, 2, false, true);
  const auto v = static_cast<uint8_t>(luaL_checknumber(L, 1) * 255 + 0.5);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) t->SetPixel(x, y, Color32(v, v, v, 255));
  t->Apply();
  tolk::PushObject(L, t.get());
  return 1;
}

int GhostMaterial(lua_State* L) {
  Ref<Material> m = MakeRef<Material>(Ref<Shader>(Shader::Find("Corvath/ActorGhost")));
  m->SetColor("_Color", {0.3f, 0.6f, 1, 1});
  tolk::PushObject(L, m.get());
  return 1;
}

// Calls f(x, y) for every pixel of the last frame within the colour box of arguments 1 to 6
// (and the rectangle of 7 to 10, when given).
template <class F>
void EachWithin(lua_State* L, F&& f) {
  int lo[3], hi[3];
  for (int k = 0; k < 3; ++k) {
    lo[k] = static_cast<int>(luaL_checkinteger(L, 1 + k));
    hi[k] = static_cast<int>(luaL_checkinteger(L, 4 + k));
  }
  const int x0 = static_cast<int>(luaL_optinteger(L, 7, 0));
  const int y0 = static_cast<int>(luaL_optinteger(L, 8, 0));
  const int x1 = static_cast<int>(luaL_optinteger(L, 9, kSize - 1));
  const int y1 = static_cast<int>(luaL_optinteger(L, 10, kSize - 1));
  Image img = Graphics::ReadScreen();
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      Color32 c = img.At(x, y);
      const int v[3] = {c.r, c.g, c.b};
      bool in = true;
      for (int k = 0; k < 3; ++k) in = in && v[k] >= lo[k] && v[k] <= hi[k];
      if (in) f(x, y);
    }
}

int Count(lua_State* L) {
  int n = 0;
  EachWithin(L, [&](int, int) { ++n; });
  lua_pushinteger(L, n);
  return 1;
}

int Centre(lua_State* L) {
  double sx = 0, sy = 0;
  int n = 0;
  EachWithin(L, [&](int x, int y) {
    sx += x;
    sy += y;
    ++n;
  });
  if (n == 0) return 0;
  lua_pushnumber(L, sx / n);
  lua_pushnumber(L, sy / n);
  return 2;
}

// material_of(object): the material its mesh renderer draws with; is_destroyed(object).
int MaterialOf(lua_State* L) {
  auto* o = Check<SceneObject>(L, 1);
  auto* r = o->GetComponent<MeshRenderer>();
  tolk::PushObject(L, r ? r->GetSharedMaterial() : nullptr);
  return 1;
}

int IsDestroyed(lua_State* L) {
  lua_pushboolean(L, tolk::ToObject(L, 1)->IsDestroyed());
  return 1;
}

// save_picture(path): the last frame as PNG, for a person looking into a failure.
int SavePicture(lua_State* L) {
  Graphics::ReadScreen().WritePng(luaL_checkstring(L, 1));
  return 0;
}

void AddGlobals(lua_State* L) {
  const std::pair<const char*, lua_CFunction> fns[] = {{"spawn_actor", SpawnActor},
                                                       {"spawn_part", SpawnPart},
                                                       {"spawn_mount", SpawnMount},
                                                       {"spawn_chain", SpawnChain},
                                                       {"set_optimized", SetOptimized},
                                                       {"is_flat", IsFlat},
                                                       {"red_material", RedMaterial},
                                                       {"shared_state", SharedState},
                                                       {"flat_texture", FlatTexture},
                                                       {"ghost_material", GhostMaterial},
                                                       {"save_picture", SavePicture},
                                                       {"material_of", MaterialOf},
                                                       {"is_destroyed", IsDestroyed},
                                                       {"read_pixel", ReadPixel},
                                                       {"count", Count},
                                                       {"centre", Centre}};
  for (auto& [name, fn] : fns) {
    lua_pushcfunction(L, fn);
    lua_setglobal(L, name);
  }
}

// A camera 6 units in front of the stage (looking along +z at the origin's height 1), a sun
// from the camera's side and a grey ambient light.
void Stage() {
  auto cam = SceneObject::Create("cam");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 40;
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = {0, 0, 0, 1};
  cam->GetTransform()->SetPosition({0, 1.2f, -6});
  auto sun = SceneObject::Create("sun");
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->intensity = 0.6f;
  sun->GetTransform()->SetEulerAngles({30, 20, 0});
  RenderSettings::Current().ambientProbe.Clear();
  RenderSettings::Current().ambientProbe.AddAmbientLight({0.6f, 0.6f, 0.6f, 1});
}

void RunLooks(const char* file) {
  ScriptRuntime runtime;
  StartTestPipeline(kSize);
  Stage();
  AddGlobals(runtime.State().L());
  runtime.ExpectPasses(file);
  Shared().reset();
  RazEngine::RAZEngine::DisposeEngine();
}

TEST(LooksScripts, MaterialTiersAndPostEffects) { RunLooks("looks/materials.lua"); }
TEST(LooksScripts, RenderEffectsAndGhosts) { RunLooks("looks/effects.lua"); }
TEST(LooksScripts, SkinPartsAndMounts) { RunLooks("looks/parts.lua"); }
TEST(LooksScripts, SpringBones) { RunLooks("looks/spring_bones.lua"); }

}  // namespace
}  // namespace script_test
