// Scene pieces for the animation and effect scripts, which have no API to load models or author
// components:
//   spawn_hero()            the sample's skinned hero (sample/assets/common/hero.gltf) under a new
//                           object "Hero", with an animator running tests/script/lua/data/
//                           hero_controller.json; returns the animator
//   make_projectile(x,y,z, delay...)  a flying projectile at the point, one flight a delay,
//                           10 units a second; returns its Projectile
//   make_effect(duration)   an EffectControl with a particle burst; returns it
//   dispatch(component, eventName)    raises a named animation event on the component's object
//   make_halt(eventName, haltTime, slowDown)  a model with a hit halt; returns its ActorTriggers
//   make_cutscene()         a cut-scene whose timeline moves the objects on its tracks "Hero"
//                           and "Extra" from z 0 to 4 over 2 s; returns its CGController and the
//                           object bound to "Extra"
//   make_skeleton_state()   an animation state over a new two-bone skeleton with the
//                           animations "wave" and "rest"
#include <fstream>
#include <sstream>

#include "ScriptTestRunner.h"
#include "kesto/animation/Animator.h"
#include "kesto/animation/ModelInstance.h"
#include "kesto/assets/Content.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/particles/ParticleSystem.h"
#include "kesto/scene/Instantiate.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/skeletal/AnimationState.h"
#include "support/Files.h"
#include "tolk/values/Values.h"
#include "world/actors/ActorTriggers.h"
#include "world/cutscene/CGController.h"
#include "world/effects/EffectControl.h"
#include "world/effects/Projectile.h"

using namespace KestoEngine;
using namespace Corvath;

namespace script_test {
namespace {

int SpawnHero(lua_State* L) {
  static Ref<GltfModel> model;
  if (!model)
    model =
        GltfModel::LoadFile(std::string(CORVATH_SOURCE_DIR) + "/sample/assets/common/hero.gltf");
  const std::string file =
      std::string(CORVATH_SOURCE_DIR) + "/tests/script/lua/data/hero_controller.json";
  Ref<DataAsset> data = Content::ReadData(file, corvath_test::ReadFile(file));
  auto* controller = static_cast<AnimatorController*>(data.get());
  controller->models = {model};
  auto hero = SceneObject::Create("Hero");
  // Red where the game's shaders are loaded (the render scripts), undrawn elsewhere.
  Ref<Material> red;
  if (Shader* unlit = Shader::Find("Corvath/Unlit")) {
    red = MakeRef<Material>(Ref<Shader>(unlit));
    red->SetColor("_Color", {1, 0, 0, 1});
  }
  ModelInstance::Build(*model, red.get(), hero->GetTransform());
  auto* a = hero->AddComponent<Animator>();
  a->SetController(Ref<RuntimeAnimatorController>(controller));
  tolk::PushObject(L, a);
  return 1;
}

int MakeEffect(lua_State* L) {
  auto o = SceneObject::Create("effect");
  auto* p = o->AddComponent<ParticleSystem>();
  p->playOnAwake = false;
  p->rateOverTime = 0;
  p->bursts = {{0, 20, 1, 0.01f}};
  auto* e = o->AddComponent<EffectControl>();
  e->duration = static_cast<float>(luaL_checknumber(L, 1));
  e->fadeout = 0.2f;
  tolk::PushObject(L, e);
  return 1;
}

int MakeProjectile(lua_State* L) {
  auto o = SceneObject::Create("projectile");
  o->GetTransform()->SetPosition({static_cast<float>(luaL_checknumber(L, 1)),
                                  static_cast<float>(luaL_checknumber(L, 2)),
                                  static_cast<float>(luaL_checknumber(L, 3))});
  auto* p = o->AddComponent<ProjectileMulitiply>();
  for (int i = 4; i <= lua_gettop(L); ++i) {
    ProjectileObject f;
    f.delay = static_cast<float>(luaL_checknumber(L, i));
    f.speedBase = 10;
    f.speedMultiplier = 0;
    f.moveXMultiplier = f.moveYMultiplier = 0;
    p->projectileObjects.push_back(f);
  }
  tolk::PushObject(L, p);
  return 1;
}

int Dispatch(lua_State* L) {
  auto* c = dynamic_cast<Component*>(tolk::ToObject(L, 1));
  if (!c) luaL_argerror(L, 1, "a component");
  if (auto* d = c->GetSceneObject()->GetComponent<AnimatorEventDispatcher>())
    d->DispatchEvent(luaL_checkstring(L, 2), "", {});
  return 0;
}

// Triggers are authored before their host is made: a detached model, then its copy in the scene.
int MakeHalt(lua_State* L) {
  auto model = SceneObject::CreateDetached("halt");
  auto* t = model->AddComponent<ActorTriggers>();
  t->halts.resize(1);
  t->halts[0].eventName = luaL_checkstring(L, 1);
  t->halts[0].haltTime = static_cast<float>(luaL_checknumber(L, 2));
  t->halts[0].slowDown = static_cast<float>(luaL_checknumber(L, 3));
  Ref<SceneObject> placed = Instantiate(model.get(), nullptr);
  tolk::PushObject(L, placed->GetComponent<ActorTriggers>());
  return 1;
}

int MakeCutscene(lua_State* L) {
  Ref<TimelineAsset> tl = MakeRef<TimelineAsset>();
  for (const char* name : {"Hero", "Extra"}) {
    TimelineTrackDef t;
    t.name = name;
    t.clips = {{0, 2, "forward", 0, 1}};
    tl->tracks.push_back(t);
  }
  Ref<AnimationClip> forward = MakeRef<AnimationClip>();
  forward->SetName("forward");
  forward->length = 2;
  BoneTrack root;
  root.positionTimes = {0, 2};
  root.positions = {{0, 0, 0}, {0, 0, 4}};
  forward->tracks.push_back(root);
  tl->clips = {forward};
  auto cg = SceneObject::Create("cutscene");
  auto* d = cg->AddComponent<PlayableDirector>();
  d->playableAsset = tl;
  d->extrapolationMode = DirectorWrapMode::None;
  auto placeholder = SceneObject::Create("placeholder");
  auto extra = SceneObject::Create("extra");
  const std::vector<PlayableBinding> outs = tl->Outputs();
  d->SetGenericBinding(outs[0].sourceObject, placeholder.get());
  d->SetGenericBinding(outs[1].sourceObject, extra.get());
  tolk::PushObject(L, cg->AddComponent<CGController>());
  tolk::PushObject(L, extra.get());
  return 2;
}

int MakeSkeletonState(lua_State* L) {
  Ref<SkeletonData> data = SkeletonData::Parse(R"({
    "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10}],
    "animations": {
      "wave": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
      "rest": {"bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 2}]}}}
    }
  })",
                                               "arm.json");
  tolk::PushObject(L, MakeRef<AnimationState>(MakeRef<AnimationStateData>(data)).get());
  return 1;
}

void Add(lua_State* L) {
  lua_register(L, "make_skeleton_state", MakeSkeletonState);
  lua_register(L, "make_cutscene", MakeCutscene);
  lua_register(L, "spawn_hero", SpawnHero);
  lua_register(L, "make_effect", MakeEffect);
  lua_register(L, "make_projectile", MakeProjectile);
  lua_register(L, "dispatch", Dispatch);
  lua_register(L, "make_halt", MakeHalt);
}

GlobalsRegistration registration(&Add);

}  // namespace
}  // namespace script_test
