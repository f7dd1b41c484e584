// A UI screen from its template, driven from Lua by raw pointer and text input and read back as
// pixels: the overlay canvas is drawn over the cleared screen every frame the script waits on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PipelineFixture.h"
#include "ScriptTestRunner.h"
#include "kesto/assets/Content.h"
#include "kesto/events/EventSystem.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/input/Input.h"
#include "kesto/scene/SceneObject.h"
#include "support/Files.h"
#include "tolk/values/Values.h"

namespace script_test {
namespace {

using namespace KestoEngine;

constexpr int kSize = 200;

void InstallInputGlobals(lua_State* L) {
  // push_touch("down" | "move" | "up", finger, x, y): a raw touch, taken at the next frame.
  lua_pushcfunction(L, [](lua_State* L) -> int {
    std::string kind = luaL_checkstring(L, 1);
    InputEvent e;
    e.kind = kind == "down"   ? InputEvent::Kind::TouchDown
             : kind == "move" ? InputEvent::Kind::TouchMove
                              : InputEvent::Kind::TouchUp;
    e.finger = static_cast<int32_t>(luaL_checkinteger(L, 2));
    e.position = Vector2(static_cast<float>(luaL_checknumber(L, 3)),
                         static_cast<float>(luaL_checknumber(L, 4)));
    Input::Push(e);
    return 0;
  });
  lua_setglobal(L, "push_touch");
  // push_text(utf8): text typed, as an input method delivers it.
  lua_pushcfunction(L, [](lua_State* L) -> int {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = luaL_checkstring(L, 1);
    Input::Push(e);
    return 0;
  });
  lua_setglobal(L, "push_text");
  InstallReadPixel(L);
}

// Instantiates tests/script/lua/ui/NAME.json as the global `screen` and runs ui/NAME.lua.
void RunScreen(const std::string& name) {
  ScriptRuntime runtime;
  if (!Graphics::IsOpen()) Graphics::Open({.headless = true, .width = kSize, .height = kSize});
  Graphics::Device().Resize(kSize, kSize);
  RenderPipelineManager::Install();
  SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
  const std::string file = std::string(CORVATH_SOURCE_DIR) + "/tests/script/lua/ui/" + name;
  Ref<Template> t = Content::ReadTemplate(name + ".json", corvath_test::ReadFile(file + ".json"));
  Ref<SceneObject> screen = t->Instantiate(nullptr);
  lua_State* L = runtime.State().L();
  tolk::PushObject(L, screen.get());
  lua_setglobal(L, "screen");
  InstallInputGlobals(L);
  runtime.ExpectPasses("ui/" + name + ".lua");
}

TEST(UIScripts, AScreenFromItsTemplateTakesPointersAndTextFromLua) { RunScreen("screen"); }

TEST(UIScripts, ListsDragAndDropAndADropdownWorkUnderRealPointers) { RunScreen("lists"); }

TEST(UIScripts, TheRecyclingScrollerWorksUnderRealFlings) { RunScreen("scroller"); }

TEST(UIScripts, TheLoopScrollViewRefillsItsRingUnderRealDrags) { RunScreen("loop"); }

TEST(UIScripts, ChineseGlyphsLandInVerticalColumns) { RunScreen("vtext"); }

}  // namespace
}  // namespace script_test
