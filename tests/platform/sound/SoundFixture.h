// A clean engine for sound-play tests: a loopback output, stepped clocks, a source pool with its
// two roots, sine clips, and frames that advance the clocks and mix the same stretch of sound.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kesto/audio/AudioSystem.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "platform/sound/AudioItem.h"
#include "platform/sound/AudioSourcePool.h"

namespace sound_test {

using namespace KestoEngine;
using namespace Corvath;

inline constexpr int kRate = 48000;
inline constexpr float kStep = 0.02f;  // seconds a frame
inline constexpr size_t kFrameSamples = kRate / 50;

// A mono sine of amplitude 0.5.
inline Ref<AudioClip> Sine(float hertz, float seconds, const char* name = "sine") {
  const auto frames = static_cast<int32_t>(seconds * kRate);
  return AudioClip::Create(
      name, frames, 1, kRate, false, [hertz, at = int64_t{0}](std::span<float> out) mutable {
        for (float& v : out)
          v = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * hertz * double(at++) / kRate));
      });
}

inline AudioSubItem Sub(Ref<AudioClip> clip) {
  AudioSubItem sub;
  sub.audioClip = std::move(clip);
  return sub;
}

inline Ref<AudioItem> Item(AudioItem::AudioPlayMode mode, std::vector<AudioSubItem> subs) {
  auto item = MakeRef<AudioItem>();
  item->SetName("item");
  item->playMode = mode;
  item->subItems = std::move(subs);
  return item;
}

inline float Rms(const std::vector<float>& s, double from, double to) {
  const size_t a = static_cast<size_t>(from * kRate), b = static_cast<size_t>(to * kRate);
  double sum = 0;
  for (size_t i = a; i < b && i < s.size(); ++i) sum += double(s[i]) * s[i];
  return b > a ? static_cast<float>(std::sqrt(sum / double(b - a))) : 0.0f;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("empty");
    ASSERT_EQ(AudioSystem::Open(AudioOutput::Loopback, kRate, false), AudioOutput::Loopback);
    Time::SetFrameStep(kStep);
    using_ = SceneObject::Create("in use");
    cache_ = SceneObject::Create("cache");
    pool_ = MakeRef<AudioSourcePool>(using_->GetTransform(), cache_->GetTransform());
    FrameLoop::Tick();  // real time past 0, as in a running game
  }
  void TearDown() override {
    pool_.reset();
    Shutdown::Run();
  }

  // One frame: the clocks step, components and then `drive` update, and a frame's worth of
  // sound is mixed onto `mixed` (left channel), which thus starts at the first Frame.
  void Frame(std::initializer_list<IAudioController*> drive = {}) {
    FrameLoop::Tick();
    for (auto* c : drive) c->Update();
    std::vector<float> out(kFrameSamples * 2);
    AudioSystem::Render(out);
    for (size_t i = 0; i < kFrameSamples; ++i) mixed.push_back(out[i * 2]);
  }
  void Frames(double seconds, std::initializer_list<IAudioController*> drive = {}) {
    for (int n = static_cast<int>(std::lround(seconds / kStep)); n > 0; --n) Frame(drive);
  }
  // Sources the pool has made so far, in use or free.
  size_t SourcesMade() const { return using_->Children().size() + cache_->Children().size(); }

  Ref<SceneObject> using_, cache_;
  Ref<AudioSourcePool> pool_;
  std::vector<float> mixed;
};

}  // namespace sound_test
