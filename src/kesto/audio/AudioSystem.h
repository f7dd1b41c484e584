// The engine's sound, process-wide: the open output, the sources that are playing or waiting
// out a delay, the active listener, and the OpenAL buffers of clips. Each frame, after the late
// updates, it places every source relative to the listener's ears and starts the delayed ones
// whose time has come.
//
// The output opens on the first play: a playback device when one opens, else a loopback device
// that the frames pump (its mix is dropped), else none, and the game then runs silent. Tests open
// a loopback device that mixes only when asked, and measure what it renders.
#pragma once

#include <cstdint>
#include <span>

namespace KestoEngine {

class AudioClip;
class AudioListener;
class AudioSource;

enum class AudioOutput { None, Playback, Loopback };

class AudioSystem {
 public:
  // Opens the output, closing any open one (sources keep their settings and stop). Playback
  // falls back to a pumped loopback device, and that to none. A loopback device that is not
  // pumped mixes only in Render. `frequency` (Hz, above 0) is the loopback's. Returns what
  // opened.
  static AudioOutput Open(AudioOutput want, int frequency = 48000, bool pumped = true);
  // Opens the default output (Playback) unless one is open.
  static void EnsureOpen();
  static bool IsOpen() noexcept;
  // What is open; None also when nothing is.
  static AudioOutput Current() noexcept;
  // Frames a second of the output; 0 without a device.
  static int Frequency() noexcept;
  // Seconds on the output's clock: the device's, or real time without one.
  static double Clock();

  // Mixes out.size() / 2 frames of interleaved stereo float into out on a loopback device,
  // starting each delayed source at its own frame. Throws InvalidOperationException on any
  // other output.
  static void Render(std::span<float> out);
  // The frame's work: places sources, starts due ones, pumps the loopback device.
  static void Update();
  // Holds the output while the app is in the background, and lets it go on after.
  static void SetPaused(bool paused);
  // Applies every tracked source's settings again (after a mixer volume changed).
  static void RefreshAll();
  // Stops every source and closes the output; kesto's shutdown calls it.
  static void Close();

  // ---- for the audio components and clips ----------------------------------------------------
  static void Track(AudioSource* source);
  static void Untrack(AudioSource* source) noexcept;
  static void AddListener(AudioListener* listener);
  static void RemoveListener(AudioListener* listener) noexcept;
  // The listener whose transform places the ears: the last one enabled that is still active and
  // enabled; null when none.
  static AudioListener* ActiveListener();
  // The OpenAL buffer of the clip, made on first use: its own channels, or mixed down to one for
  // spatial sounds. 0 without a device.
  static uint32_t BufferFor(const AudioClip& clip, bool mono);
  static void ForgetClip(const AudioClip* clip) noexcept;
  // Fills an OpenAL buffer with interleaved samples of one or two channels; false when the
  // output refuses them.
  static bool Upload(uint32_t buffer, std::span<const float> samples, int channels, int frequency);
};

}  // namespace KestoEngine
