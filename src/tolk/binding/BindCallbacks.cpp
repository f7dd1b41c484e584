/*
 * Holds the helpers that callbacks use during a call, and the process-wide table of callback rows.
 * Static initialisers append rows; InstallCallbackRows then turns each into runtime hooks. A row
 * added later has no hooks until the next install, though removal already finds it, since it
 * searches the live table.
 */
#include "tolk/binding/BindCallbacks.h"

#include <cxxabi.h>

#include <cstdlib>

#include "tolk/Collections.h"
#include "tolk/values/Values.h"

using KestoEngine::Ref;

namespace tolk {

namespace bind {
std::string DisplayName(const char* mangled) {
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // Copies the text before the demangler's malloc'd buffer is freed; a failed demangle keeps the
  // mangled name.
  std::string name = status == 0 && readable ? readable : mangled;
  std::free(readable);
  return name;
}

void EnsureStack(lua_State* L, int extra) {
  if (!lua_checkstack(L, extra + LUA_MINSTACK))
    throw LuaScriptException("no stack space left to call a script function");
}

void CallArgument<std::span<float>>::Push(lua_State* L, std::span<float> a) {
  Ref<ScriptList> list = ScriptList::Array(a.size());
  // The script sees zeros, not the span's current contents.
  for (Variant& v : list->Items()) v = Variant(0.0);
  PushObject(L, list.get());
  // This reference keeps the list alive until Return reads it.
  array = list;
  target = a;
}

void CallArgument<std::span<float>>::Return() {
  auto& items = static_cast<ScriptList&>(*array).Items();
  for (size_t i = 0; i < target.size() && i < items.size(); ++i)
    target[i] = items[i].kind == Variant::Kind::Number ? static_cast<float>(items[i].number) : 0.0f;
}
}  // namespace bind

namespace {
std::vector<CallbackRow>& Rows() {
  // Built on first use, so initialisers in other source files can append in whatever order they
  // run.
  static std::vector<CallbackRow> rows;
  return rows;
}
}  // namespace

const std::vector<CallbackRow>& CallbackTable() { return Rows(); }
void AddCallbackRow(const CallbackRow& row) { Rows().push_back(row); }

void InstallCallbackRows() {
  for (const CallbackRow& row : Rows()) {
    RegisterCallbackType(*row.kind);
    // The hooks outlive this loop, so they capture the kind pointer, not the row.
    const CallbackType* kind = row.kind;
    CallbackHooks hooks;
    hooks.creator = [create = row.create](Ref<LuaRef> func, Ref<LuaRef> self, bool flag,
                                          void* out) {
      create(std::move(func), std::move(self), flag, out);
    };
    hooks.check = [kind](lua_State* L, int i) { return IsCallbackOf(L, i, *kind->type); };
    hooks.push = [kind](lua_State* L, const void* cb) { PushCallback(L, *kind, cb); };
    SetCallbackHooks(kind->type, std::move(hooks));
  }
  SetRemoveHook([](const CallbackType& type, void* out, const void* obj, const void* dg) {
    for (const CallbackRow& row : Rows())
      if (row.kind->type == type.type) {
        row.remove(out, obj, dg);
        return;
      }
    // A type without a row gets its plain host removal.
    type.remove(out, obj, dg);
  });
}

}  // namespace tolk
