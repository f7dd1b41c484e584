#include "tolk/binding/Binder.h"

#include <string_view>
#include <unordered_map>

namespace tolk {
namespace bind {
namespace {
std::unordered_map<lua_CFunction, std::string>& Texts() {
  static std::unordered_map<lua_CFunction, std::string> texts;
  return texts;
}
std::unordered_map<lua_CFunction, std::string>& Members() {
  static std::unordered_map<lua_CFunction, std::string> names;
  return names;
}
}  // namespace

void SetWrapperText(lua_CFunction wrapper, std::string text) { Texts()[wrapper] = std::move(text); }

void SetMemberName(lua_CFunction wrapper, std::string name) {
  Members()[wrapper] = std::move(name);
}

const std::string& MemberName(lua_CFunction wrapper) {
  static const std::string none;
  auto it = Members().find(wrapper);
  return it == Members().end() ? none : it->second;
}

const std::string& WrapperText(lua_CFunction wrapper) {
  static const std::string none = "?";
  auto it = Texts().find(wrapper);
  return it == Texts().end() ? none : it->second;
}

void ThrowInvalidArguments(lua_State* L, const std::string& member) {
  ThrowWithTraceback(L, "invalid arguments to method: " + member);
}

void ThrowInvalidConstructor(lua_State* L, const std::string& className) {
  ThrowWithTraceback(L, "invalid arguments to ctor method: " + className + ".New");
}

void ThrowNullSelf() { throw KestoEngine::NullReferenceException(); }

void CheckSelf(Object* self) {
  if (!self) ThrowNullSelf();
  if (self->IsDestroyed() && self->Is<KestoEngine::EngineObject>()) self->ThrowDestroyed();
}

std::string ShapeText(const char* name, const std::vector<const char*>& kinds, ArgNames names,
                      const char* result, bool instance) {
  std::string s = std::string(instance ? ":" : ".") + name + "(";
  std::vector<std::string> results;
  if (result) results.emplace_back(result);
  const std::string_view out = kOutPrefix;
  auto n = names.begin();
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (i) s += ", ";
    std::string param = kinds[i];
    if (n != names.end()) param += std::string(" ") + *n++;
    s += param;
    if (param.starts_with(out)) results.push_back(param.substr(out.size()));
  }
  s += ")";
  for (size_t i = 0; i < results.size(); ++i) s += (i ? ", " : " -> ") + results[i];
  return s;
}

}  // namespace bind

Binder::~Binder() {
  for (auto& t : ApiReference::Tables())
    if (t.baseType) t.base = BaseName(static_cast<const KestoEngine::TypeInfo*>(t.baseType));
}

Binder& Binder::BeginModule(const char* name) {
  state_.BeginModule(name);
  modules_.push_back(name ? name : "");
  return *this;
}

Binder& Binder::EndModule() {
  state_.EndModule();
  if (!modules_.empty()) modules_.pop_back();
  return *this;
}

std::string Binder::ModulePath() const {
  std::string path;
  for (auto& m : modules_)
    if (!m.empty()) path += m + ".";
  return path;
}

void Binder::EnumValue(ApiTable& api, const KestoEngine::TypeInfo& type, int32_t value,
                       const char* name) {
  PushEnum(state_.L(), type, value);
  state_.RegValue(name);
  api.variables.push_back({name, "r", api.path.substr(api.path.rfind('.') + 1)});
}

void Binder::UnknownEnumValue(const char* table, const char* value) {
  throw KestoEngine::InvalidOperationException(std::string("enumeration ") + table +
                                               " has no value " + value);
}

ApiTable& Binder::OpenTable(ApiTable::Kind kind, const char* luaName, std::string base,
                            const KestoEngine::TypeInfo* type) {
  std::string path = ModulePath() + luaName;
  auto& tables = ApiReference::Tables();
  if (type) paths_[type] = path;
  if (ApiTable* existing = ApiReference::Find(path)) return *existing;
  tables.push_back(ApiTable{path, kind, std::move(base), nullptr, {}, {}, {}, {}});
  tables.back().hostType = type;
  return tables.back();
}

void Binder::RecordConstructor(const std::string& path) {
  ApiReference::Constructors().push_back(path);
}

std::string Binder::BaseName(const KestoEngine::TypeInfo* base) const {
  if (!base) return "";
  auto it = paths_.find(base);
  if (it != paths_.end()) return it->second;
  // A table bound by another binder (a preloaded table's base, say).
  for (const auto& t : ApiReference::Tables())
    if (t.hostType == base) return t.path;
  // The runtime's own base tables.
  if (base == &KestoEngine::Object::StaticType()) return "HostObject";
  if (base == &KestoEngine::EngineObject::StaticType()) return "KestoEngine.Object";
  return base->name;
}

const char* Binder::ShortName(const char* qualified) {
  std::string_view s(qualified);
  auto pos = s.rfind("::");
  return pos == std::string_view::npos ? qualified : qualified + pos + 2;
}

}  // namespace tolk
