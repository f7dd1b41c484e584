/*
 * Both components count frames against accumulated time and divide the two when a window closes,
 * then start a new window. FPSSampler runs on the unscaled clock and hands a rounded integer to
 * FPSEvent, while ShowFPS runs on Time::DeltaTime, rounds down and fills the placeholders of its
 * format string for a text widget. They share no state.
 */
#include "host/devtools/FrameRate.h"

#include <malloc.h>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "host/GameRoot.h"
#include "kesto/base/Debug.h"
#include "kesto/base/Log.h"
#include "kesto/base/Time.h"
#include "platform/web/WebGLChannelAgent.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(FPSSampler)
KESTO_DEFINE_TYPE(ShowFPS)

void FPSSampler::StartPeriod() {
  sampleAccumTime_ = 0;
  sampleFrameCount_ = 0;
  sampleTimeLeft_ = samplePeriod;
}

void FPSSampler::OnUpdate() { Sample(Time::UnscaledDeltaTime()); }

void FPSSampler::Sample(float unscaledDelta) {
  // With the default cap a 3-second stall counts as one frame of 0.1 s, so a single hitch barely
  // moves the average.
  float dt = std::min(unscaledDelta, thresholdDeltaTime);
  sampleTimeLeft_ -= dt;
  sampleAccumTime_ += dt;
  sampleFrameCount_ += 1;
  if (sampleTimeLeft_ > 0) return;
  if (FPSEvent) {
    // 3600 frames over 60 accumulated seconds report 60. Without a listener the division is
    // skipped, but the period still restarts.
    float fps = static_cast<float>(sampleFrameCount_) / sampleAccumTime_;
    FPSEvent(static_cast<int32_t>(std::nearbyint(fps)));  // ties to even
  }
  StartPeriod();
}

void ShowFPS::Describe(Fields<ShowFPS>& fields) {
  fields
      .Add("fpsMeasuringDelta", &ShowFPS::fpsMeasuringDelta,
           "seconds each frame-rate reading averages over")
      .Add("text", &ShowFPS::text, "the text the frame rate is shown in");
}

void ShowFPS::SetSwich(const std::string& on) {
  Log::Info("{}", on);
  swich = on == "true";
}

void ShowFPS::OnUpdate() {
  UIText* t = text.TryGet();
  const std::string channel = WebGLChannelAgent::GetChannelID();
  // Any one of the three conditions shows the overlay. While hidden it returns before counting, so
  // a half-filled window stays as it was and goes on when the overlay comes back.
  if (!Debug::IsDebugBuild() && !swich && channel != "dev") {
    if (t) t->SetText("");
    return;
  }
  m_FrameCount_ += 1;
  timePassed_ += Time::DeltaTime();
  if (!(timePassed_ > fpsMeasuringDelta)) return;
  // 61 frames in 1.02 s make 59.8 and show as 59.
  m_FPS_ = std::floor(static_cast<float>(m_FrameCount_) / timePassed_);
  timePassed_ = 0;
  m_FrameCount_ = 0;
  // The process's heap in MiB (what this engine's allocator holds and hands out).
  struct mallinfo2 mi = mallinfo2();
  const auto mb = [](size_t bytes) { return static_cast<int64_t>(bytes / 1048576); };
  // Blocks the allocator maps directly are counted in hblkhd, outside arena and uordblks, so they
  // are added to both sums.
  int64_t reserved = mb(mi.arena + mi.hblkhd), allocated = mb(mi.uordblks + mi.hblkhd);
  double luaKb = 0;
  if (GameRoot* root = GameRoot::Instance()) luaKb = root->Collectgarbage("count");
  // What {0} to {6} stand for: frames a second; the engine's reserved and allocated memory; the
  // script runtime's used and reserved heap (the same process heap here); the Lua heap; the
  // graphics API. Memory in whole MiB.
  const std::string values[] = {std::to_string(static_cast<int64_t>(m_FPS_)),
                                std::to_string(reserved),
                                std::to_string(allocated),
                                std::to_string(allocated),
                                std::to_string(reserved),
                                std::to_string(static_cast<int64_t>(luaKb / 1024)),
                                "OpenGLES3"};
  std::string f = format;
  // Replaces each placeholder wherever it occurs, even repeatedly. The inner loop ends because no
  // value contains a placeholder itself.
  for (size_t i = 0; i < std::size(values); ++i) {
    const std::string from = "{" + std::to_string(i) + "}";
    for (size_t at; (at = f.find(from)) != std::string::npos;)
      f.replace(at, from.size(), values[i]);
  }
  s_ = f;
  if (t) t->SetText(s_);
}

}  // namespace Corvath
