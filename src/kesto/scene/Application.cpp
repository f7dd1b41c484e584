/*
 * Carries out the quit and pause requests that the setters merely record, passing them to the
 * active components through FrameLoop and then, for a pause, to the listeners.
 */
#include "kesto/scene/Application.h"

#include "kesto/base/Shutdown.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace KestoEngine {

void Application::RunQuit() {
  FrameLoop::SendQuit();
  // Cleared after the hooks, so a Quit asked for inside one is forgotten too.
  quit_ = false;
}

bool Application::ApplyPause() {
  // A pause and a resume asked for between two calls cancel out, and nobody is told.
  if (wantPaused_ == paused_) return false;
  const bool paused = paused_ = wantPaused_;
  if (paused) {
    FrameLoop::SendFocus(false);
    FrameLoop::SendPause(true);
  } else {
    FrameLoop::SendPause(false);
    FrameLoop::SendFocus(true);
  }
  const auto listeners = pauseListeners_;  // a listener may add or remove one
  for (auto& [id, listener] : listeners) listener(paused);
  return true;
}

int Application::AddPauseListener(std::function<void(bool)> listener) {
  pauseListeners_.emplace_back(nextPauseListener_, std::move(listener));
  return nextPauseListener_++;
}

void Application::RemovePauseListener(int id) {
  std::erase_if(pauseListeners_, [id](const auto& entry) { return entry.first == id; });
}

namespace {
const bool registered = [] {
  Shutdown::Register([] {
    Application::ClearQuit();
    Application::ClearPaused();
  });
  return true;
}();
}  // namespace

}  // namespace KestoEngine
