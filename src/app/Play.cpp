#include "app/Play.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "app/Pack.h"
#include "app/PlatformSetup.h"
#include "app/RenderSetup.h"
#include "app/serve/ContentServer.h"
#include "core/scheduler/Scheduler.h"
#include "engine/FramePacer.h"
#include "host/GameRoot.h"
#include "kesto/assets/Content.h"
#include "kesto/audio/AudioSystem.h"
#include "kesto/base/Debug.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/StoredSettings.h"
#include "kesto/base/Time.h"
#include "kesto/base/maths/Random.h"
#include "kesto/gfx/device/DrawCounts.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/input/InputScript.h"
#include "kesto/scene/Application.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "kesto/scene/frame/FrameTimes.h"
#include "net/ClientWebSocket.h"

namespace Corvath::App {

namespace fs = std::filesystem;
using KestoEngine::Log;

namespace {

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (fs::path(xdg) / "corvath").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local/share/corvath").string();
  return "corvath-data";
}

// The packed game, served from a thread of its own until the play ends.
struct LocalServer {
  std::unique_ptr<ContentServer> server;
  std::thread thread;
  fs::path folder;
  ~LocalServer() {
    if (server) server->Stop();
    if (thread.joinable()) thread.join();
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }
};

// Buffers of 128 kB or more (downloads, bundles, decoded pictures, mesh data) get pages of their
// own, handed back when freed. Left to itself the allocator raises this bound after the first such
// buffer is freed, up to 32 MB, and from then on serves them from the main heap, where the gaps
// they leave between longer-lived blocks stay resident: over many restarts that heap grew by
// hundreds of kB a game with no more of it in use.
void MapLargeBuffersApart() { ::mallopt(M_MMAP_THRESHOLD, 128 * 1024); }

// Cache-busters, sound shuffles, random picks and callback ids all draw from the shared generator:
// a fixed step or a given seed repeats a run, and otherwise each launch draws anew.
void SeedRandom(const PlayOptions& o) {
  const uint32_t seed = o.seed ? *o.seed : o.fixedDt > 0 ? 0u : std::random_device{}();
  KestoEngine::Random::Seed(seed);
  Log::Info("the shared random seed is {} (--seed repeats it)", seed);
}

}  // namespace

int Play(const PlayOptions& o) {
  MapLargeBuffersApart();
  // The scripts' printed lines reach a file or a pipe as they are printed, as they do a
  // terminal: a reader follows the game, and a crash loses none of them.
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  const fs::path content = ContentDir();
  std::optional<KestoEngine::InputScript> input;
  if (!o.input.empty()) {
    try {
      input = KestoEngine::InputScript::Load(o.input);
    } catch (const KestoEngine::ArgumentException& e) {
      throw KestoEngine::ContentException(e.what());
    }
  }
  LocalServer local;
  std::string queryUrl = o.queryUrl;
  if (!o.game.empty()) {
    local.folder = fs::temp_directory_path() / ("corvath-play-" + std::to_string(::getpid()));
    PackGame(o.game, local.folder, content);
    local.server = std::make_unique<ContentServer>(ServeOptions{local.folder, 0, true});
    local.server->Start();
    local.thread = std::thread([s = local.server.get()] { s->Run(); });
    queryUrl = local.server->BaseUrl() + "/init-query.php";
  }
  GameRoot::QueryUrlOverride() = queryUrl;
  KestoEngine::Debug::SetDebugBuild(o.debug);
  KestoEngine::Application::SetPaths(content.string(), (content / "streaming").string(),
                                     o.dataDir.empty() ? DefaultDataDir() : o.dataDir);
  // The scripts' stored settings live with the rest of the persistent data.
  KestoEngine::StoredSettings::SetDirectory(KestoEngine::Application::PersistentDataPath());
  if (o.fixedDt > 0) KestoEngine::Time::SetFrameStep(static_cast<float>(o.fixedDt));
  SeedRandom(o);
  RazEngine::WebGL::ClientWebSocket::SetSilenceLimit(o.netTimeout);
  KestoEngine::Graphics::Open({o.headless, o.width, o.height, "Corvath"});
  SetUpPlatform(o);
  SetUpRendering(content.string());

  KestoEngine::Content::LoadLayerNames((content / "settings/layers.json").string());
  // The first scene is scene 0, which every restart loads again.
  KestoEngine::Content::RegisterSceneFile("first", (content / "scenes/first.json").string());
  KestoEngine::SceneManager::LoadSceneNow("first");
  Scheduler::Instance();  // the main scheduler exists from the start: restarts depend on it
  if (input) KestoEngine::InputScript::Play(std::move(*input));

  // Frames keep real time, paced to the engine's target frame rate, unless every clock steps by
  // --fixed-dt. In the background (paused) no frames run: the window is still heard, sound is
  // held, and the input script's clock goes on so that it can bring the program back. On real
  // time the first frame back is one long frame, as after any stall (its game delta clamped to
  // the maximum delta time); stepped clocks never see the time away. A pause starts and ends
  // between frames, whenever in a frame it was asked for.
  // --frames counts the loop's turns, in the background too, from the end of start-up (or from a
  // pause that came first, since start-up stands still in it), so that a run with --frames ends
  // whatever pauses it. Without --frames, a start-up that ends badly ends the program after its
  // frame; there is nothing left to play.
  RazEngine::FramePacer pacer;
  const bool stepped = o.fixedDt > 0;
  bool wasPaused = false;
  int after = -1;
  const auto startupFailed = [] {
    return GameRoot::EndedStartups() > 0 && !GameRoot::LastStartupSucceeded();
  };
  while (!KestoEngine::Graphics::QuitRequested() && !KestoEngine::Application::QuitRequested()) {
    // Stepped frames don't wait; nor does a stepped pause that an input script will end, but one
    // that waits for the window waits at the platform's rate rather than spinning.
    const bool idleWait = wasPaused && KestoEngine::InputScript::Pending() == 0;
    const double waited =
        stepped && !idleWait ? o.fixedDt : pacer.Wait(KestoEngine::Application::TargetFrameRate());
    if (KestoEngine::Application::ApplyPause()) {
      wasPaused = KestoEngine::Application::IsPaused();
      KestoEngine::AudioSystem::SetPaused(wasPaused);
      if (!wasPaused) KestoEngine::InputScript::EndIdle(!stepped);
    }
    if (wasPaused) {
      KestoEngine::Graphics::Device().PollEvents();
      KestoEngine::InputScript::Idle(waited);
    } else {
      KestoEngine::Graphics::BeginFrame();
      KestoEngine::FrameLoop::Tick();
      KestoEngine::Graphics::EndFrame();
      KestoEngine::FrameTimes::Mark(KestoEngine::FrameTimes::Present);
    }
    const bool counting = after >= 0 || wasPaused || GameRoot::EndedStartups() > 0;
    if (o.frames >= 0 ? counting && ++after >= o.frames : startupFailed()) break;
  }
  if (!o.screenshot.empty()) {
    // What the player saw: the screen has no transparency, whatever alpha the cameras cleared to.
    KestoEngine::Image shot = KestoEngine::Graphics::ReadScreen();
    shot.MakeOpaque();
    shot.WritePng(o.screenshot);
    std::fprintf(stderr, "the last frame: %s\n", o.screenshot.c_str());
  }
  // CORVATH_FRAME_TIMES=N: the main thread's time a frame, by phase, over the last N frames.
  if (const char* n = std::getenv("CORVATH_FRAME_TIMES"); n && *n) {
    KestoEngine::FrameTimes::BeginFrame();  // keeps the last frame's row
    const auto summary = KestoEngine::FrameTimes::Summarize(std::max(1, std::atoi(n)));
    std::fputs(KestoEngine::FrameTimes::Format(summary).c_str(), stderr);
    KestoEngine::DrawCounts::BeginFrame();  // keeps the last frame's row
    const auto draws = KestoEngine::DrawCounts::Summarize(std::max(1, std::atoi(n)));
    std::fputs(KestoEngine::DrawCounts::Format(draws).c_str(), stderr);
  }
  const bool failed = startupFailed();
  const bool guarded = o.frames >= 0 && Log::ExceptionCount() > 0;
  KestoEngine::Application::RunQuit();
  KestoEngine::Shutdown::Run();
  KestoEngine::Graphics::Close();
  return failed || guarded ? 1 : 0;
}

}  // namespace Corvath::App
