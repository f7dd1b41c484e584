// The live registry against the checked list in api_tables.json: every table at its place in
// the tree, with its kind, its base and its members in registration order, and every module
// callback constructor in order. Entries marked "pending" are known gaps (not compared yet);
// "extra" marks a table the list does not ask for but the registry still holds.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "ScriptTestRunner.h"
#include "script/registry/LuaBinder.h"
#include "tolk/binding/ApiReference.h"

namespace script_test {
namespace {

using nlohmann::ordered_json;

ordered_json Checked() {
  std::ifstream in(std::string(CORVATH_SOURCE_DIR) + "/tests/script/api_tables.json");
  return ordered_json::parse(in);
}

std::string KindOf(const tolk::ApiTable& t) {
  switch (t.kind) {
    case tolk::ApiTable::Kind::Static:
      return "static";
    case tolk::ApiTable::Kind::Enum:
      return "enum";
    default:
      return "class";
  }
}

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (auto& x : v) s += (s.empty() ? "" : " ") + x;
  return s;
}

class RegistryTables : public testing::Test {
 protected:
  ScriptRuntime runtime_;
  ordered_json checked_ = Checked();
};

TEST_F(RegistryTables, EveryTableHasItsPlaceKindBaseAndMembers) {
  std::map<std::string, const tolk::ApiTable*> live;
  std::vector<std::string> liveOrder;
  for (auto& t : tolk::ApiReference::Tables()) {
    if (t.runtime) continue;
    live[t.path] = &t;
    liveOrder.push_back(t.path);
  }
  std::set<std::string> listed;
  std::vector<std::string> checkedOrder;
  std::ostringstream faults;
  for (auto& e : checked_["tables"]) {
    const std::string path = e["path"];
    listed.insert(path);
    const std::string status = e.value("status", "");
    auto it = live.find(path);
    if (status == "pending") continue;
    if (it == live.end()) {
      faults << path << ": missing\n";
      continue;
    }
    checkedOrder.push_back(path);
    const tolk::ApiTable& t = *it->second;
    if (KindOf(t) != e["kind"]) faults << path << ": kind " << KindOf(t) << "\n";
    if (t.base != e["base"]) faults << path << ": base " << t.base << "\n";
    std::vector<std::string> fns, wantFns;
    for (auto& f : t.functions) fns.push_back(f.name);
    for (auto& f : e["functions"]) wantFns.push_back(f);
    if (fns != wantFns) faults << path << ": functions " << Join(fns) << "\n";
    std::vector<std::string> vars, wantVars;
    for (auto& v : t.variables) vars.push_back(v.name + ":" + v.access);
    for (auto& [name, access] : e["variables"].items())
      wantVars.push_back(name + ":" + access.get<std::string>());
    if (vars != wantVars) faults << path << ": variables " << Join(vars) << "\n";
    std::vector<std::string> wantConsts;
    if (e.contains("constants"))
      for (auto& c : e["constants"]) wantConsts.push_back(c);
    if (t.constants != wantConsts) faults << path << ": constants " << Join(t.constants) << "\n";
  }
  for (auto& p : liveOrder)
    if (!listed.count(p)) faults << p << ": registered but not listed\n";
  // The listed tables come in the listed order.
  std::vector<std::string> liveListed;
  for (auto& p : liveOrder)
    if (std::find(checkedOrder.begin(), checkedOrder.end(), p) != checkedOrder.end())
      liveListed.push_back(p);
  for (size_t i = 0; i < liveListed.size() && i < checkedOrder.size(); ++i) {
    if (liveListed[i] != checkedOrder[i]) {
      faults << "order: " << liveListed[i] << " where " << checkedOrder[i] << " belongs\n";
      break;
    }
  }
  EXPECT_EQ(faults.str(), "");
}

TEST_F(RegistryTables, ModuleConstructorsComeInTableOrder) {
  std::vector<std::string> want;
  for (auto& c : checked_["constructors"])
    if (c.is_string()) want.push_back(c);
  EXPECT_EQ(Join(tolk::ApiReference::Constructors()), Join(want));
}

// The counts the list adds up to, pending entries included: what the registry is to hold.
TEST_F(RegistryTables, TheListHoldsTheWholeRegistry) {
  std::map<std::string, int> kinds;
  for (auto& e : checked_["tables"])
    if (e.value("status", "") != "extra") ++kinds[e["kind"]];
  EXPECT_EQ(kinds["class"], 224 - 7);  // the seven preloaded classes register on first use
  EXPECT_EQ(kinds["static"], 28);
  EXPECT_EQ(kinds["enum"], 32 - 1);  // and one preloaded enumeration
  EXPECT_EQ(checked_["constructors"].size(), 159u);
}

// The reference opens the preloaded tables itself, each at its place with its base.
TEST_F(RegistryTables, TheReferenceOpensThePreloadedTables) {
  Corvath::LuaBinder::OpenPreloads(runtime_.State());
  std::map<std::string, std::string> preloaded;
  for (auto& t : tolk::ApiReference::Tables())
    if (t.preloaded) preloaded[t.path] = t.base;
  EXPECT_EQ(preloaded.size(), 8u);
  EXPECT_EQ(preloaded["KestoEngine.MeshRenderer"], "KestoEngine.Renderer");
  EXPECT_EQ(preloaded["KestoEngine.CapsuleCollider"], "KestoEngine.Collider");
  EXPECT_EQ(preloaded["KestoEngine.SkinWeights"], "");
}

}  // namespace
}  // namespace script_test
