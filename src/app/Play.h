// `corvath play GAME | --query-url URL`: packs the game and serves it on loopback (or uses the
// given init query), opens the screen and runs frames until the window closes, or until N frames
// after the start-up has ended.
#pragma once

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
};

// The exit status: 0; 1 when the start-up failed, or with frames when an exception or Lua error
// reached a guard of the host; 2 for bad content.
int Play(const PlayOptions& options);

}  // namespace Corvath::App
