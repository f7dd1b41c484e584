// The callback constructors: one Lua function per row of the callback table, at the Lua path
// the row names ("System.Action_int"), each opening the modules of its path.
#include <string>
#include <vector>

#include "script/registry/LuaBinder.h"
#include "tolk/Binder.h"

namespace Corvath {

void RegisterCallbackConstructors(tolk::Binder& b, const char* root) {
  const std::string prefix = std::string(root) + ".";
  for (const tolk::CallbackRow& row : tolk::CallbackTable()) {
    std::string path = row.luaPath;
    if (path.rfind(prefix, 0) != 0) continue;
    // Inside KestoEngine the module is open already.
    if (prefix == "KestoEngine.") path = path.substr(prefix.size());
    std::vector<std::string> modules;
    size_t start = 0;
    for (size_t dot; (dot = path.find('.', start)) != std::string::npos; start = dot + 1)
      modules.push_back(path.substr(start, dot - start));
    const std::string name = path.substr(start);
    for (auto& m : modules) b.BeginModule(m.c_str());
    b.State().RegFunction(name.c_str(), row.construct);
    b.RecordConstructor(prefix == "KestoEngine." ? prefix + path : path);
    for (size_t i = 0; i < modules.size(); ++i) b.EndModule();
  }
}

}  // namespace Corvath
