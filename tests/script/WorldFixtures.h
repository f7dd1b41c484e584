// Ground for world scripts; see WorldFixtures.cpp.
#pragma once

#include <lua.hpp>

namespace script_test {
void OpenWorldFixtures(lua_State* L);
}
