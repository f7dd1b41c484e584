// The sound output behind one small interface: an OpenAL playback device when one opens, or a
// loopback device that mixes stereo float frames into memory (headless runs and tests). Each owns
// an OpenAL context, current while the device lives; the audio system makes its sources and
// buffers on it.
#pragma once

#include <AL/alc.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

namespace KestoEngine {

class AudioDevice {
 public:
  virtual ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // The default output of the machine; null when none opens.
  static std::unique_ptr<AudioDevice> OpenPlayback();
  // Mixes stereo float frames at `frequency` Hz into memory; null when the OpenAL library has
  // no loopback.
  static std::unique_ptr<AudioDevice> OpenLoopback(int frequency);

  virtual bool IsLoopback() const = 0;
  // Frames a second of the mixed output.
  int Frequency() const noexcept { return frequency_; }
  // Seconds of sound put out since the device opened.
  virtual double Clock() const = 0;
  // Loopback only (others throw InvalidOperationException): mixes out.size() / 2 frames of
  // interleaved left and right samples into out.
  virtual void Render(std::span<float> out) = 0;
  // Holds the output (the app went to the background) or lets it go on. A playback device stops
  // mixing where it is; a loopback device renders silence while held, its sounds and clock
  // standing where they were.
  virtual void SetPaused(bool /*paused*/) {}
  // Buffers may hold float samples; otherwise they take 16-bit ones.
  bool FloatBuffers() const noexcept { return floatBuffers_; }

 protected:
  AudioDevice(ALCdevice* device, ALCcontext* context, int frequency);
  ALCdevice* device_;

 private:
  ALCcontext* context_;
  int frequency_;
  bool floatBuffers_;
};

}  // namespace KestoEngine
