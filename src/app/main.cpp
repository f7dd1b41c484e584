// The corvath command line.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include "app/Pack.h"
#include "app/Play.h"
#include "app/serve/ContentServer.h"
#include "host/GameRoot.h"
#include "host/loading/WebGLLoaderView.h"
#include "host/scripts/TolkReRegister.h"
#include "kesto/assets/Content.h"
#include "kesto/base/Exceptions.h"
#include "script/callbacks/DelegateFactory.h"
#include "script/registry/LuaBinder.h"
#include "tolk/binding/ApiReference.h"
#include "tolk/state/LuaState.h"

namespace {

// `corvath api --fields [PAGE]`: the authored fields, printed, or written into PAGE after its
// marker line.
int WriteFields(const std::string& page) {
  // An empty `page` is what a bare `--fields` leaves behind, so here it means standard output, not
  // a missing argument.
  if (page.empty()) {
    std::cout << KestoEngine::Content::FieldReference();
    return 0;
  }
  // Both streams are binary, so the page's own line endings come through the round trip unchanged.
  std::ifstream in(page, std::ios::binary);
  if (!in) throw std::runtime_error(page + ": cannot be read");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  // The new text is complete before the page is opened for writing. Truncation empties the file at
  // once, so an exception thrown by this call leaves the old page as it was.
  const std::string written = KestoEngine::Content::WithFieldReference(text);
  std::ofstream out(page, std::ios::binary | std::ios::trunc);
  // A failed open leaves the stream in an error state, so this one test covers opening as well as
  // writing.
  if (!(out << written)) throw std::runtime_error(page + ": cannot be written");
  return 0;
}

// `corvath api [--json]`: the live registry, bound into a fresh state.
int PrintApi(bool json) {
  // The reference calls below take no state, so the registering and binding steps have to run
  // before the output line.
  tolk::LuaState state;
  Corvath::TolkReRegister::Register(state);
  Corvath::DelegateFactory::Init();
  Corvath::LuaBinder::Bind(state);
  Corvath::LuaBinder::OpenPreloads(state);
  std::cout << (json ? tolk::ApiReference::Json() : tolk::ApiReference::Markdown());
  return 0;
}

// What the lower layers leave to the program: the script API for the game root's state.
void Wire() {
  // Nothing is bound at this point: the hook is stored and does its work when it is handed a
  // state. It captures nothing, so it can outlive this function.
  Corvath::GameRoot::SetBindHook([](tolk::LuaState& state) {
    Corvath::LuaBinder::Bind(state);
    Corvath::DelegateFactory::Init();
  });
  // Every call makes a new view and hands its ownership to the caller; `screen` is passed on as a
  // raw pointer.
  Corvath::GameRoot::SetLoadingViewFactory([](KestoEngine::SceneObject* screen) {
    return std::make_unique<Corvath::WebGLLoaderView>(screen);
  });
}

int Serve(const std::string& folder, int port) {
  Corvath::App::ContentServer server({folder, port, false});
  server.Start();
  // The URL is printed after Start because with port 0 the real port is not known earlier. Run
  // then blocks until the service loop ends.
  std::fprintf(stderr, "serving %s at %s (init query: %s/init-query.php)\n", folder.c_str(),
               server.BaseUrl().c_str(), server.BaseUrl().c_str());
  server.Run();
  return 0;
}

// "1280x720" fills both numbers and passes. "1280" converts just one, and "0x720" gives a width of
// 0, so both are refused. `w` and `h` may already be changed on failure, so a caller must not use
// them then.
bool ParseSize(const std::string& text, int& w, int& h) {
  return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): what escapes is a bug of ours, and ends the program
int main(int argc, char** argv) {
  // CLI11 keeps references to the variables bound below and fills them during the parse, so they
  // must stay alive in this scope. Exactly one subcommand is demanded, which lets the dispatch
  // further down test them one after another.
  CLI::App app{"corvath: the client runtime of a Lua-scripted 3D online game"};
  app.require_subcommand(1);

  bool json = false;
  auto* api = app.add_subcommand("api", "print the script API as a Markdown reference");
  api->add_flag("--json", json, "print it as JSON instead");
  std::string fieldsPage;
  // The page is optional, so the string alone cannot tell a bare `--fields` from an absent one.
  // The dispatch asks `count()` for that.
  auto* fields = api->add_option("--fields", fieldsPage,
                                 "print what content may set on each class instead; given a "
                                 "page, write it there after the page's marker line")
                     ->expected(0, 1)
                     ->type_name("[PAGE]");

  Corvath::App::PlayOptions play;
  std::string size;
  auto* playCmd = app.add_subcommand("play", "pack GAME, serve it on loopback and play it");
  // Not marked as required, because `--query-url` can take its place; the check after parsing
  // enforces that one of the two is given.
  playCmd->add_option("game", play.game, "the game folder");
  playCmd->add_option("--query-url", play.queryUrl, "play from this init query instead");
  playCmd->add_option("--data-dir", play.dataDir, "persistent data (the bundle cache)");
  playCmd->add_flag("--headless", play.headless, "an offscreen screen, no window");
  playCmd->add_option("--size", size, "the screen, WxH pixels");
  playCmd->add_option("--frames", play.frames, "stop N frames after start-up has ended");
  playCmd->add_option("--fixed-dt", play.fixedDt, "every clock advances S a frame");
  playCmd->add_option("--input", play.input, "timed touches, keys and text from a file");
  playCmd->add_option("--screenshot", play.screenshot, "the last frame, as PNG");
  playCmd->add_option("--seed", play.seed,
                      "the random seed; by default one a launch, or 0 with "
                      "--fixed-dt");
  playCmd
      ->add_option("--net-timeout", play.netTimeout,
                   "seconds a game server may leave a WebSocket unanswered (its handshake, "
                   "or pings) before the connection is reported closed")
      ->check(CLI::Range(2, 65535));
  playCmd->add_option("--platform", play.platform,
                      "the platform branch in place of the setting's: web, weixin (the mini-game "
                      "SDK, weixin:NAME for its platform name), android or ios");
  playCmd->add_option("--safe-area", play.safeArea,
                      "the device's safe area, X,Y,W,H screen pixels from the bottom left");
  playCmd->add_option("--launch-query", play.launchQuery,
                      "the mini-game's launch query, such as a=1&b=2");
  playCmd->add_flag("--debug", play.debug, "a debug build, as far as scripts and logs can tell");

  std::string game, out;
  auto* pack = app.add_subcommand("pack", "write the content-server layout of GAME into OUT");
  pack->add_option("game", game, "the game folder")->required();
  pack->add_option("out", out, "what the update URL points at")->required();

  std::string folder;
  int port = 6001;
  auto* serve = app.add_subcommand("serve", "serve OUT on loopback: init query, files, reports");
  serve->add_option("out", folder, "a folder written by pack")->required();
  serve->add_option("--port", port, "the port");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A help request also arrives as a ParseError, with exit code 0. Any other parse error is
    // folded into 2, the code for wrong usage.
    return app.exit(e) == 0 ? 0 : 2;
  }
  try {
    if (*api) return fields->count() ? WriteFields(fieldsPage) : PrintApi(json);
    if (*pack) {
      const auto r = Corvath::App::PackGame(game, out, Corvath::App::ContentDir());
      std::fprintf(stderr, "packed %s: version %s, %d Lua bundles, %d asset bundles\n",
                   game.c_str(), r.version.c_str(), r.luaBundles, r.assetBundles);
      return 0;
    }
    if (*serve) return Serve(folder, port);
    if (*playCmd) {
      // The two tests are equal when both sources are missing or both are given, so one comparison
      // rejects either mistake.
      if (play.game.empty() == play.queryUrl.empty()) {
        std::fprintf(stderr, "corvath play: give a game folder or --query-url, not both\n");
        return 2;
      }
      // Without `--size` the width and height keep the defaults of PlayOptions.
      if (!size.empty() && !ParseSize(size, play.width, play.height)) {
        std::fprintf(stderr, "corvath play: --size takes WxH, such as 1280x720\n");
        return 2;
      }
      Wire();
      return Corvath::App::Play(play);
    }
  } catch (const KestoEngine::ContentException& e) {
    // Malformed content ends with 2, like wrong usage, while the handler below gives 1 for other
    // failures. This one has to stay first to be chosen.
    std::fprintf(stderr, "corvath: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "corvath: %s\n", e.what());
    return 1;
  }
  return 2;
}
