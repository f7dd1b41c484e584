// The corvath command line.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "host/TolkReRegister.h"
#include "script/callbacks/DelegateFactory.h"
#include "script/registry/LuaBinder.h"
#include "tolk/ApiReference.h"
#include "tolk/LuaState.h"

namespace {

// `corvath api [--json]`: the live registry, bound into a fresh state.
int PrintApi(bool json) {
  tolk::LuaState state;
  Corvath::TolkReRegister::Register(state);
  Corvath::DelegateFactory::Init();
  Corvath::LuaBinder::Bind(state);
  std::cout << (json ? tolk::ApiReference::Json() : tolk::ApiReference::Markdown());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"corvath: the client runtime of a Lua-scripted 3D online game"};
  app.require_subcommand(1);
  bool json = false;
  auto* api = app.add_subcommand("api", "print the script API as a Markdown reference");
  api->add_flag("--json", json, "print it as JSON instead");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  if (*api) return PrintApi(json);
  return 2;
}
