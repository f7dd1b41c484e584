/*
 * Opens an OpenAL device with a context and wraps it as one of two outputs: one plays on the
 * machine and tells time by the steady clock, the other mixes into the caller's memory and tells
 * time by the frames it has rendered. The two factories do the steps that can fail and return null
 * when one does, so a constructed device has a current context, which the base constructor's
 * OpenAL calls need. The base destructor takes the opening apart in reverse order.
 */
#include "kesto/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <vector>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"

namespace KestoEngine {

namespace {

class PlaybackDevice final : public AudioDevice {
 public:
  using AudioDevice::AudioDevice;
  bool IsLoopback() const override { return false; }
  double Clock() const override {
    // The steady clock is not moved when the system's time is changed, so this never runs
    // backwards.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - opened_).count();
  }
  void Render(std::span<float>) override {
    throw InvalidOperationException("only the loopback audio device renders into memory");
  }
  void SetPaused(bool paused) override {
    // Pausing is an OpenAL Soft extension: without it the call does nothing and the output plays
    // on. Both entry points take just the device, so one pointer type serves pause and resume.
    if (!alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) return;
    const char* name = paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
    if (auto call = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_, name)))
      call(device_);
  }

 private:
  std::chrono::steady_clock::time_point opened_ = std::chrono::steady_clock::now();
};

class LoopbackDevice final : public AudioDevice {
 public:
  LoopbackDevice(ALCdevice* device, ALCcontext* context, int frequency,
                 LPALCRENDERSAMPLESSOFT render)
      : AudioDevice(device, context, frequency), render_(render) {}
  bool IsLoopback() const override { return true; }
  double Clock() const override {
    // 24000 frames rendered at 48000 Hz read as 0.5 s. Time moves only through Render, however
    // fast the caller runs.
    return static_cast<double>(frames_) / static_cast<double>(Frequency());
  }
  void Render(std::span<float> out) override {
    if (paused_) {
      std::fill(out.begin(), out.end(), 0.0f);
      return;
    }
    // Two floats make one stereo frame: a span of 1024 floats asks for 512 frames.
    const auto frames = static_cast<ALCsizei>(out.size() / 2);
    if (frames <= 0) return;
    render_(device_, out.data(), frames);
    frames_ += frames;
  }
  void SetPaused(bool paused) override { paused_ = paused; }

 private:
  LPALCRENDERSAMPLESSOFT render_;
  int64_t frames_ = 0;
  bool paused_ = false;  // held: renders silence, and neither the mix nor the clock moves
};

// A context on the device made current, or null (the device is then closed).
ALCcontext* MakeContext(ALCdevice* device, const ALCint* attributes) {
  ALCcontext* context = alcCreateContext(device, attributes);
  // The context may exist and still fail to become current. It must then go before the device,
  // which OpenAL does not close while a context is left on it.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return context;
}

}  // namespace

// The context must already be current: the extension query and the distance model act on the
// current one.
AudioDevice::AudioDevice(ALCdevice* device, ALCcontext* context, int frequency)
    : device_(device),
      context_(context),
      frequency_(frequency),
      floatBuffers_(alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE) {
  // The engine places every source relative to the ears and attenuates by distance itself.
  alDistanceModel(AL_NONE);
}

AudioDevice::~AudioDevice() {
  // A current context cannot be destroyed, so it is let go first.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

std::unique_ptr<AudioDevice> AudioDevice::OpenPlayback() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return nullptr;
  ALCcontext* context = MakeContext(device, nullptr);
  if (!context) return nullptr;
  ALCint frequency = 0;
  // No attributes were given, so the device chose its own mixing rate and is asked for it here.
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
  Log::Info("Audio: playing on '{}' at {} Hz",
            alcGetString(device, ALC_DEVICE_SPECIFIER) ? alcGetString(device, ALC_DEVICE_SPECIFIER)
                                                       : "the default device",
            frequency);
  // The inherited constructor stays protected: this member of the base may call it,
  // std::make_unique may not.
  return std::unique_ptr<AudioDevice>(new PlaybackDevice(device, context, frequency));
}

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int frequency) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  // Checked before the device opens, so this return leaves nothing to close.
  if (!open || !render) return nullptr;
  ALCdevice* device = open(nullptr);
  if (!device) return nullptr;
  // Plain stereo panning: head-related filtering would colour the samples that tests measure.
  std::vector<ALCint> attributes = {ALC_FORMAT_CHANNELS_SOFT,
                                    ALC_STEREO_SOFT,
                                    ALC_FORMAT_TYPE_SOFT,
                                    ALC_FLOAT_SOFT,
                                    ALC_FREQUENCY,
                                    frequency,
                                    ALC_HRTF_SOFT,
                                    ALC_FALSE};
  // OpenAL reads the attribute pairs up to a zero.
  attributes.push_back(0);
  ALCcontext* context = MakeContext(device, attributes.data());
  if (!context) return nullptr;
  return std::unique_ptr<AudioDevice>(new LoopbackDevice(device, context, frequency, render));
}

}  // namespace KestoEngine
