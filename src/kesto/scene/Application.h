// The application's own requests to the engine: quitting. Whoever runs the frames (the app)
// stops after the frame in which Quit was asked for, sends the quit hook, and shuts down.
#pragma once

namespace KestoEngine {

class Application {
 public:
  static void Quit() noexcept { quit_ = true; }
  static bool QuitRequested() noexcept { return quit_; }
  // Sends the quit hook to every active component and forgets the request.
  static void RunQuit();
  static void ClearQuit() noexcept { quit_ = false; }

 private:
  static inline bool quit_ = false;
};

}  // namespace KestoEngine
