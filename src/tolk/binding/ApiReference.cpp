#include "tolk/binding/ApiReference.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "kesto/base/objects/Type.h"
#include "tolk/binding/BindCallbacks.h"

namespace tolk {

std::deque<ApiTable>& ApiReference::Tables() {
  static std::deque<ApiTable> tables;
  return tables;
}

ApiTable* ApiReference::Find(const std::string& path) {
  for (auto& t : Tables())
    if (t.path == path) return &t;
  return nullptr;
}

std::vector<std::string>& ApiReference::Constructors() {
  static std::vector<std::string> constructors;
  return constructors;
}

void ApiReference::Clear() {
  Tables().clear();
  Constructors().clear();
}

static const char* KindName(ApiTable::Kind k) {
  switch (k) {
    case ApiTable::Kind::Class:
      return "class";
    case ApiTable::Kind::Static:
      return "static";
    case ApiTable::Kind::Enum:
      return "enum";
  }
  return "class";
}

std::string ApiReference::Json() {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (auto& t : Tables()) {
    nlohmann::ordered_json j;
    j["path"] = t.path;
    j["kind"] = KindName(t.kind);
    j["base"] = t.base;
    auto& fns = j["functions"] = nlohmann::ordered_json::array();
    for (auto& f : t.functions) fns.push_back(f.name);
    auto& vars = j["variables"] = nlohmann::ordered_json::object();
    for (auto& v : t.variables) vars[v.name] = v.access;
    j["constants"] = t.constants;
    if (t.runtime) j["runtime"] = true;
    if (t.preloaded) j["preloaded"] = true;
    out.push_back(std::move(j));
  }
  for (auto& c : Constructors()) out.push_back({{"path", c}, {"kind", "constructor"}});
  return out.dump(2) + "\n";
}

namespace {

// Shapes and kinds are written as tables are bound, naming a host type by its C++ name, some
// before its table exists. Scripts know a type by its table: a qualified name, or a bare one
// that is not its table's own name (a view type standing in for an engine enumeration, a
// table class of static members), becomes the table's path; any other qualified name loses
// its namespaces. A callback type ("System_Action_int") is named by its constructor's path
// ("System.Action_int"), and a host class no table describes (a listener handle, a settings
// record) by the Lua type scripts see, "userdata".
class HostTypeNames {
 public:
  explicit HostTypeNames(const std::deque<ApiTable>& tables) {
    std::map<std::string, int> claims;  // a name two tables claim (an unnamed "enum") is kept
    for (const auto& t : tables)
      if (t.hostType) ++claims[static_cast<const KestoEngine::TypeInfo*>(t.hostType)->name];
    for (const auto& t : tables) {
      if (!t.hostType) continue;
      const std::string name = static_cast<const KestoEngine::TypeInfo*>(t.hostType)->name;
      if (claims[name] > 1) continue;
      paths_.emplace(name, t.path);
      const std::string own = t.path.substr(t.path.rfind('.') + 1);
      if (name.find("::") == std::string::npos && name != own) bare_.emplace(name, t.path);
    }
    for (const CallbackRow& row : CallbackTable()) {
      std::string name = row.luaPath;
      std::replace(name.begin(), name.end(), '.', '_');
      bare_.emplace(name, row.luaPath);
    }
    for (const KestoEngine::TypeInfo* type : KestoEngine::TypeRegistry::All()) {
      const std::string name = type->name;
      if (paths_.count(name) || bare_.count(name) || claims.count(name)) continue;
      const std::string bare = name.substr(name.rfind(':') + 1);
      bool tabled = false;
      for (const auto& t : tables) tabled = tabled || t.path.substr(t.path.rfind('.') + 1) == bare;
      if (!tabled) opaque_.insert(name);
    }
  }
  std::string operator()(const std::string& text) const {
    static const std::regex word(R"([A-Za-z_]\w*(::\w+)*)");
    std::string out;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it) {
      out.append(last, text.cbegin() + it->position());
      const std::string name = it->str();
      // A function's name or a path's part is not a type.
      const size_t at = static_cast<size_t>(it->position()), after = at + name.size();
      const bool named = (at > 0 && (text[at - 1] == '.' || text[at - 1] == ':')) ||
                         (after < text.size() && text[after] == '(');
      if (!named && opaque_.count(name)) {
        out += "userdata";
      } else if (name.find("::") != std::string::npos) {
        auto found = paths_.find(name);
        out += found != paths_.end() ? found->second : name.substr(name.rfind("::") + 2);
      } else {
        auto found = bare_.find(name);
        out += found != bare_.end() ? found->second : name;
      }
      last = text.cbegin() + it->position() + it->length();
    }
    out.append(last, text.cend());
    return out;
  }

 private:
  std::map<std::string, std::string> paths_;
  std::map<std::string, std::string> bare_;  // bare C++ names scripts don't know
  std::set<std::string> opaque_;             // host classes without a table
};

}  // namespace

std::string ApiReference::Markdown() {
  const HostTypeNames named(Tables());
  std::string md = "# Script API\n\nEvery table the scripts can reach, by its Lua path.\n";
  for (auto& t : Tables()) {
    md += "\n## " + t.path + "\n\n" + KindName(t.kind);
    if (!t.base.empty()) md += ", base `" + t.base + "`";
    if (t.preloaded) md += ", preloaded: made by its first `require` or first object";
    md += "\n";
    if (!t.functions.empty()) {
      md += "\nFunctions:\n\n";
      for (auto& f : t.functions)
        for (auto& s : f.shapes) md += "- `" + named(s) + "`\n";
    }
    if (!t.variables.empty()) {
      md += "\nVariables:\n\n";
      for (auto& v : t.variables) {
        const std::string type =
            v.eventType ? std::string("event ") +
                              static_cast<const KestoEngine::TypeInfo*>(v.eventType)->name
                        : v.type;
        md += "- `" + v.name + "`: " + named(type) + " (" + v.access + ")\n";
      }
    }
    if (!t.constants.empty()) {
      md += "\nConstants:";
      for (auto& c : t.constants) md += " `" + c + "`";
      md += "\n";
    }
    if (!t.fields.empty()) {
      md += "\nAuthored fields (content files):\n\n";
      for (auto& f : t.fields) md += "- " + f + "\n";
    }
  }
  if (!Constructors().empty()) {
    md +=
        "\n## Callback constructors\n\nEach takes `(function [, self])` and returns a callback "
        "object of its type.\n\n";
    for (auto& c : Constructors()) md += "- `" + c + "`\n";
  }
  return md;
}

}  // namespace tolk
