// What script tests that read pixels need: the game's render pipeline (the default asset of
// content/) on an offscreen device of size x size pixels, and a Lua function to read them.
#pragma once

struct lua_State;

namespace script_test {

void StartTestPipeline(int size);

// read_pixel(x, y) -> r, g, b of the last frame's pixel holding that point, as a Lua function;
// InstallReadPixel makes it the global `read_pixel`.
int ReadPixel(lua_State* L);
void InstallReadPixel(lua_State* L);

}  // namespace script_test
