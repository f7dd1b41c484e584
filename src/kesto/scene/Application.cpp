#include "kesto/scene/Application.h"

#include "kesto/base/Shutdown.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace KestoEngine {

void Application::RunQuit() {
  FrameLoop::SendQuit();
  quit_ = false;
}

namespace {
const bool registered = [] {
  Shutdown::Register([] { Application::ClearQuit(); });
  return true;
}();
}  // namespace

}  // namespace KestoEngine
