// `corvath play GAME | --query-url URL`: packs the game and serves it on loopback (or uses the
// given init query), opens the screen and runs frames until the window closes, or until N frames
// after the start-up has ended.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Corvath::App {

struct PlayOptions {
  std::string game;      // a game folder, or ""
  std::string queryUrl;  // the init-query URL when no game folder is given
  std::string dataDir;   // persistent data; "" for the user's data folder
  bool headless = false;
  int width = 1280, height = 720;
  int frames = -1;     // frames after the start-up has ended; -1: until closed
  double fixedDt = 0;  // seconds a frame on every clock; 0: real time
  std::string input;   // timed input, fed in where real input arrives
  std::string screenshot;
  bool debug = false;
  // The shared generator's seed. Unset: 0 with fixedDt (a run repeats), else the system's
  // entropy, so launches differ.
  std::optional<uint32_t> seed;
  // Seconds a WebSocket may wait for its handshake or go unanswered before it is reported
  // closed.
  int netTimeout = 30;
  // The platform type in place of the settings asset's: "web", "weixin", "android" or "ios";
  // "" keeps the asset's. "weixin:NAME" also names the mini-game host's platform ("WxDevTools",
  // its developer tools, by default).
  std::string platform;
  // The device's safe area, "X,Y,W,H" in screen pixels from the bottom left: the Java bridge's
  // notch and the mini-game host's safe area. "": the whole screen.
  std::string safeArea;
  // The mini-game host's launch query, "a=1&b=2".
  std::string launchQuery;
};

// The exit status: 0; 1 when the start-up failed, or with frames when an exception or Lua error
// reached a guard of the host; 2 for bad content.
int Play(const PlayOptions& options);

}  // namespace Corvath::App
