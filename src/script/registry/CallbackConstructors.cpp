// The callback constructors: one Lua function per row of the callback table, in the module its
// Lua path names ("System.Action_int" in System), registered when Bind has that module open.
#include <string>

#include "script/registry/LuaBinder.h"
#include "tolk/binding/Binder.h"

namespace Corvath {

void RegisterCallbackConstructors(tolk::Binder& b, const char* module) {
  const std::string prefix = std::string(module) + ".";
  for (const tolk::CallbackRow& row : tolk::CallbackTable()) {
    const std::string path = row.luaPath;
    if (path.rfind(prefix, 0) != 0 || path.find('.', prefix.size()) != std::string::npos) continue;
    b.State().RegFunction(path.c_str() + prefix.size(), row.construct);
    b.RecordConstructor(path);
  }
}

}  // namespace Corvath
