/*
 * Installs the callback rows, remembers how many there were, and builds callbacks for types known
 * only at run time.
 */
#include "script/callbacks/DelegateFactory.h"

#include "tolk/state/LuaException.h"

namespace Corvath {
namespace {
// Stays 0 until Register runs; Count returns this stored size and does not look at the table
// again.
size_t installed = 0;
}

void DelegateFactory::Register() {
  tolk::InstallCallbackRows();
  installed = tolk::CallbackTable().size();
}

size_t DelegateFactory::Count() { return installed; }

void DelegateFactory::CreateDelegate(lua_State* L, const KestoEngine::TypeInfo& type,
                                     KestoEngine::Ref<tolk::LuaRef> func, void* out) {
  const tolk::CallbackType* kind = tolk::FindCallbackType(&type);
  if (!kind) throw tolk::LuaScriptException(std::string("Delegate ") + type.name + " not register");
  tolk::CreateCallback(L, *kind, std::move(func), nullptr, false, out);
}

}  // namespace Corvath
