// build_world(name): the ground that world scripts walk on, made here since scripts have no API
// for meshes and static colliders. Layers are the project's (content/settings/layers.json).
//   "ramp"   flat walkable ground at 0; a mesh ramp from x 10 (0) to x 20 (3), then a plateau
//            to x 30, for z in -5..5; a wall (default layer) at x -6.
//   "bridge" walkable ground at 0; a building deck at 4 from x 0 to 10 (for z in -5..5).
//   "water"  walkable ground at 0; a water surface at 1.5 for x >= 5.
#include "WorldFixtures.h"

#include <fstream>
#include <iterator>
#include <string>

#include "kesto/assets/Content.h"
#include "kesto/base/Exceptions.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/input/Input.h"
#include "kesto/physics/Collider.h"
#include "kesto/scene/Layers.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "tolk/values/Values.h"
#include "world/ClickManager.h"
#include "world/actors/ActorQingGong.h"

using namespace KestoEngine;

namespace script_test {
namespace {

int Layer(const char* name) { return Layers::NameToLayer(name); }

void Quads(const char* name, int layer, std::vector<Vector3> corners) {
  Ref<Mesh> mesh(new Mesh());
  mesh->vertices = std::move(corners);
  std::vector<uint32_t> idx;
  for (uint32_t q = 0; q + 3 < mesh->vertices.size(); q += 4)
    idx.insert(idx.end(), {q, q + 2, q + 1, q, q + 3, q + 2});
  mesh->SetTriangles(idx);
  SceneObject* o = SceneObject::Create(name).get();
  o->SetLayer(layer);
  auto* c = o->AddComponent<MeshCollider>();
  c->sharedMesh = mesh;
  c->Rebuild();
}

void Box(const char* name, int layer, Vector3 at, Vector3 size) {
  SceneObject* o = SceneObject::Create(name).get();
  o->SetLayer(layer);
  o->GetTransform()->SetPosition(at);
  auto* b = o->AddComponent<BoxCollider>();
  b->size = size;
  b->Rebuild();
}

void Ground() {
  Quads("ground", Layer("Walkable"), {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}});
}

int BuildWorld(lua_State* L) {
  const std::string name = luaL_checkstring(L, 1);
  if (name == "ramp") {
    Ground();
    Quads("ramp", Layer("Walkable"),
          {{10, 0, -5},
           {20, 3, -5},
           {20, 3, 5},
           {10, 0, 5},
           {20, 3, -5},
           {30, 3, -5},
           {30, 3, 5},
           {20, 3, 5}});
    Box("wall", 0, {-6, 5, 0}, {1, 10, 20});
  } else if (name == "bridge") {
    Ground();
    Box("deck", Layer("BigBuilding"), {5, 3.75f, 0}, {10, 0.5f, 10});
  } else if (name == "picking") {
    // Two tappable parts on the view's middle line from (0, 10, -10) to the origin: the near
    // one's owner, then the far one's, are returned.
    Ground();
    Ref<Corvath::ClickableObject> owners[2];
    const Vector3 at[2] = {{0, 5, -5}, {0, 0.5f, 0}};
    for (int i = 0; i < 2; ++i) {
      SceneObject* owner = SceneObject::Create(i == 0 ? "nearOwner" : "farOwner").get();
      owners[i] = Ref<Corvath::ClickableObject>(owner->AddComponent<Corvath::ClickableObject>());
      SceneObject* part = SceneObject::Create(i == 0 ? "near" : "far").get();
      part->SetLayer(Layer("Clickable"));
      part->GetTransform()->SetPosition(at[i]);
      part->AddComponent<BoxCollider>()->Rebuild();
      auto* c = part->AddComponent<Corvath::Clickable>();
      c->SetOwner(owners[i].get());
      owners[i]->AddClickable(c);
    }
    tolk::PushObject(L, owners[0].get());
    tolk::PushObject(L, owners[1].get());
    return 2;
  } else if (name == "water") {
    Ground();
    Quads("water", Layer("Water"),
          {{5, 1.5f, -50}, {50, 1.5f, -50}, {50, 1.5f, 50}, {5, 1.5f, 50}});
  } else {
    return luaL_error(L, "no world named '%s'", name.c_str());
  }
  return 0;
}

// leap_asset(upSpeed, upTime [, forward]): curve assets come from content bundles; this one
// rises at upSpeed for upTime seconds and, with `forward`, moves forward at that speed as long.
int LeapAsset(lua_State* L) {
  const float up = static_cast<float>(luaL_checknumber(L, 1));
  const float time = static_cast<float>(luaL_checknumber(L, 2));
  Ref<Corvath::ActorQingGongObject> leap = MakeRef<Corvath::ActorQingGongObject>();
  leap->verticalCurve = Curve::Constant(0, time, up);
  leap->enableVerticalCurve = true;
  if (!lua_isnoneornil(L, 3)) {
    leap->horizonCurve = Curve::Constant(0, time, static_cast<float>(luaL_checknumber(L, 3)));
    leap->enableHorizonCurve = true;
  }
  tolk::PushObject(L, leap.get());
  return 1;
}

// sample_leap(): the sample's own leap, read from its bundle folder as the game ships it.
int SampleLeap(lua_State* L) {
  const std::string path = std::string(CORVATH_SOURCE_DIR) + "/sample/assets/common/leap.json";
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Ref<DataAsset> leap = Content::ReadData("leap.json", text);
  tolk::PushObject(L, leap.get());
  return 1;
}

// touch(phase, finger, x, y): a raw pointer event, as the window would give it ("down", "move",
// "up"), in screen pixels from the bottom left.
int Touch(lua_State* L) {
  const std::string phase = luaL_checkstring(L, 1);
  InputEvent e;
  e.kind = phase == "down"   ? InputEvent::Kind::TouchDown
           : phase == "move" ? InputEvent::Kind::TouchMove
                             : InputEvent::Kind::TouchUp;
  e.finger = static_cast<int32_t>(luaL_checkinteger(L, 2));
  e.position = {static_cast<float>(luaL_checknumber(L, 3)),
                static_cast<float>(luaL_checknumber(L, 4))};
  Input::Push(e);
  return 0;
}

}  // namespace

void OpenWorldFixtures(lua_State* L) {
  lua_pushcfunction(L, &Touch);
  lua_setglobal(L, "touch");
  lua_pushcfunction(L, &BuildWorld);
  lua_setglobal(L, "build_world");
  lua_pushcfunction(L, &LeapAsset);
  lua_setglobal(L, "leap_asset");
  lua_pushcfunction(L, &SampleLeap);
  lua_setglobal(L, "sample_leap");
}

}  // namespace script_test
