/*
 * Measures the frame rate in two independent ways. FPSSampler sums capped, unscaled frame times
 * and raises FPSEvent once a period; ShowFPS counts frames against Time::DeltaTime and writes the
 * rate, with heap and Lua memory, into a text.
 */
#include "host/FrameRate.h"

#include <malloc.h>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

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
  // A long stall counts for no more than the threshold: with 0.1, a 2-second frame adds 0.1.
  float dt = std::min(unscaledDelta, thresholdDeltaTime);
  sampleTimeLeft_ -= dt;
  sampleAccumTime_ += dt;
  sampleFrameCount_ += 1;
  if (sampleTimeLeft_ > 0) return;
  if (FPSEvent) {
    // Divides by the time really summed, not samplePeriod, so the last frame's overshoot does not
    // raise the rate: 33 frames in 0.55 s give 60.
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
  // Only the exact text "true" switches it on; "True" or "1" switches it off.
  swich = on == "true";
}

void ShowFPS::OnUpdate() {
  UIText* t = text.TryGet();
  const std::string channel = WebGLChannelAgent::GetChannelID();
  // Nothing is counted while hidden, and a partly filled interval resumes when the display
  // returns.
  if (!Debug::IsDebugBuild() && !swich && channel != "dev") {
    if (t) t->SetText("");
    return;
  }
  m_FrameCount_ += 1;
  timePassed_ += Time::DeltaTime();
  if (!(timePassed_ > fpsMeasuringDelta)) return;
  m_FPS_ = std::floor(static_cast<float>(m_FrameCount_) / timePassed_);
  timePassed_ = 0;
  m_FrameCount_ = 0;
  // The process's heap in MiB (what this engine's allocator holds and hands out).
  struct mallinfo2 mi = mallinfo2();
  const auto mb = [](size_t bytes) { return static_cast<int64_t>(bytes / 1048576); };
  // Separately mapped blocks appear only in hblkhd, so both sums add it.
  int64_t reserved = mb(mi.arena + mi.hblkhd), allocated = mb(mi.uordblks + mi.hblkhd);
  double luaKb = 0;
  // Stays 0 without a game root, and Collectgarbage also gives 0 until the Lua state is running.
  if (GameRoot* root = GameRoot::Instance()) luaKb = root->Collectgarbage("count");
  std::string f = format;
  for (int i = 0; i <= 6; ++i) {
    std::string from = "{" + std::to_string(i) + "}";
    std::string to;
    switch (i) {
      case 0:
        to = std::to_string(static_cast<int64_t>(m_FPS_));
        break;
      case 1:
        to = std::to_string(reserved);
        break;
      case 2:
        to = std::to_string(allocated);
        break;
      case 3:
        to = std::to_string(allocated);
        break;
      case 4:
        to = std::to_string(reserved);
        break;
      case 5:
        to = std::to_string(static_cast<int64_t>(luaKb / 1024));
        break;
      case 6:
        to = "OpenGLES3";
        break;
    }
    // Replaces every occurrence; the loop ends because no inserted value contains a brace.
    for (size_t at; (at = f.find(from)) != std::string::npos;) f.replace(at, from.size(), to);
  }
  s_ = f;
  if (t) t->SetText(s_);
}

}  // namespace Corvath
