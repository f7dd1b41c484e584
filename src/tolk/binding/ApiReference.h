// The live registry of everything bound into a Lua state, as the script authors' reference:
// `corvath api` prints it as Markdown, `corvath api --json` as JSON.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace tolk {

struct ApiTable {
  enum class Kind { Class, Static, Enum };
  std::string path;  // "KestoEngine.Transform"
  Kind kind = Kind::Class;
  std::string base;                // the base table's path, empty when none
  const void* baseType = nullptr;  // the base's host type, to name it once all are bound
  struct Function {
    std::string name;
    std::vector<std::string> shapes;  // one line per accepted shape: "Find(string key) -> X"
  };
  std::vector<Function> functions;
  struct Variable {
    std::string name;
    std::string access;  // "r", "w" or "rw"
    std::string type;
    // An event's callback type, named when the reference is written: a type that no row names
    // takes its name from a constructor that may be bound after the event.
    const void* eventType = nullptr;
  };
  std::vector<Variable> variables;
  std::vector<std::string> constants;
  std::vector<std::string> fields;  // authored fields, "name: type"
  bool runtime = false;             // one of the runtime's own tables, there before any Bind
  bool preloaded = false;           // registered by its first require (or first object)
  const void* hostType = nullptr;   // the host type the table stands for, when it has one
};

class ApiReference {
 public:
  // The tables bound by the last Bind, in registration order.
  static std::deque<ApiTable>& Tables();
  static ApiTable* Find(const std::string& path);
  // The callback constructors of modules, by Lua path ("Corvath.SignalDelegate"), in
  // registration order. Class-level constructors are functions of their tables instead.
  static std::vector<std::string>& Constructors();
  static void Clear();
  static std::string Markdown();
  // [{"path", "kind": class|static|enum, "base", "functions": [name],
  //   "variables": {name: r|w|rw}, "constants": [name]}], the runtime's own tables marked
  // "runtime": true and the preloaded ones "preloaded": true, then one
  // {"path", "kind": "constructor"} per module constructor.
  static std::string Json();
};

}  // namespace tolk
