// Requiring 3,000 scripts through the Lua bundle reader from 27 loaded bundles (the login
// bundle and one a first letter), against bare LuaJIT requiring the same scripts from files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/scripts/LuaBundleLoader.h"
#include "kesto/assets/BundleWriter.h"
#include "tolk/state/LuaState.h"

namespace {

namespace fs = std::filesystem;
using namespace KestoEngine;

constexpr int kScripts = 3000;

// The number makes each name unique, and the letter repeats every 26 scripts: 0 gives "amod0", 26
// gives "amod26".
std::string NameOf(int i) {
  // Spread over the 26 letter bundles; every 27th script sits in the login bundle ("z" names).
  return std::string(1, static_cast<char>('a' + i % 26)) + "mod" + std::to_string(i);
}

std::string BodyOf(int i) {
  return "local M = {}\nfunction M.value() return " + std::to_string(i) + " end\nM.name = \"" +
         NameOf(i) + "\"\nreturn M\n";
}

// Writes the same script bodies twice, as files for the baseline and as in-memory bundles for the
// reader, so that both sides load equal sources. The process id in the path keeps runs at the same
// time apart.
struct Scripts {
  fs::path dir;
  Ref<Corvath::AssetBundleTable> table = MakeRef<Corvath::AssetBundleTable>();
  std::string requireAll;

  Scripts() {
    dir = fs::temp_directory_path() / ("corvath-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::map<std::string, BundleWriter> writers;
    std::map<std::string, int> counts;
    requireAll = "local require = require\n";
    for (int i = 0; i < kScripts; ++i) {
      const std::string name = NameOf(i);
      std::ofstream(dir / (name + ".lua")) << BodyOf(i);
      const std::string bundle = i % 27 == 26 ? "lua/login_ab" : "lua/" + name.substr(0, 1);
      // The writer is made at a bundle's first script and reused for the later ones.
      writers.try_emplace(bundle, bundle).first->second.Add(name + ".lua.bytes", BodyOf(i));
      ++counts[bundle];
      requireAll += "require \"" + name + "\"\n";
    }
    for (auto& [bundle, writer] : writers) {
      Corvath::AssetBundleItem item{bundle, "", AssetBundle::LoadFromMemory(writer.Finish()),
                                    1 << 30, 0};
      table->items[bundle] = item;
    }
  }
  ~Scripts() {
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// Built once, on the first call. Both benchmarks call it before their timed loop, so writing the
// scripts is not measured.
Scripts& Shared() {
  static Scripts scripts;
  return scripts;
}

void RequireFromBundles(benchmark::State& st) {
  Scripts& s = Shared();
  for (auto _ : st) {
    // Lua caches required modules in each state, so every iteration needs a new one; otherwise
    // later passes would load nothing.
    Corvath::LuaBundleLoader reader;
    reader.SetLuaAssetBundle(s.table);
    tolk::LuaState state;
    state.DoString(s.requireAll, "require all");
    state.DoString("return require('amod26').value() + require('bmod1').value()");
    // Script 26 comes from the login bundle (26 % 27 == 26) and script 1 from "lua/b"; each
    // returns its own number, so 26 + 1 = 27.
    if (lua_tonumber(state.L(), -1) != 27) st.SkipWithError("a script read wrongly");
    reader.Dispose();
  }
}

void RequireFromBundles_baseline(benchmark::State& st) {
  Scripts& s = Shared();
  const std::string setPath = "package.path = \"" + s.dir.string() + "/?.lua\"";
  for (auto _ : st) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, setPath.c_str());
    // A nonzero result leaves the error message on top of the stack, to be read before lua_close
    // frees it.
    if (luaL_dostring(L, s.requireAll.c_str()) != 0) st.SkipWithError(lua_tostring(L, -1));
    lua_close(L);
  }
}

BENCHMARK(RequireFromBundles)->Unit(benchmark::kMillisecond);
BENCHMARK(RequireFromBundles_baseline)->Unit(benchmark::kMillisecond);

}  // namespace
