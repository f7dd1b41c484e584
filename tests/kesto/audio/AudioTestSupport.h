// A clean engine with a loopback output for each audio test, sounds written into memory, and
// measurements of the mixed samples.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "kesto/audio/AudioClip.h"
#include "kesto/audio/AudioListener.h"
#include "kesto/audio/AudioSource.h"
#include "kesto/audio/AudioSystem.h"
#include "kesto/base/Shutdown.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace audio_test {

using namespace KestoEngine;

inline constexpr int kRate = 48000;

// Interleaved samples of a sine on every channel; amplitude 0.5.
std::vector<float> Sine(float hertz, float seconds, int channels = 1, int rate = kRate);
// A sound file in memory; `format` is a libsndfile major and minor format.
std::vector<uint8_t> Encode(std::span<const float> samples, int channels, int rate, int format);
Ref<AudioClip> SineClip(float hertz, float seconds, int channels = 1);
// A sample reader that hands out the samples in order.
AudioClip::SampleReader Feed(std::vector<float> samples);

// One channel (0 left, 1 right) of interleaved stereo frames [from, to).
std::vector<float> Channel(const std::vector<float>& stereo, int channel, size_t from = 0,
                           size_t to = SIZE_MAX);
float Rms(std::span<const float> samples);
float Peak(std::span<const float> samples);
// Rising zero crossings: cycles of a tone.
int Crossings(std::span<const float> samples);

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { Shutdown::Run(); }
  // Interleaved stereo, `seconds` of it.
  std::vector<float> Render(double seconds);
  void Frame();
  // A listener at the origin facing +Z, and a source on an object of its own.
  AudioListener* MakeListener();
  AudioSource* MakeSource(Ref<AudioClip> clip, const char* name = "source");

  FrameClock clock_;
};

}  // namespace audio_test
