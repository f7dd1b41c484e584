// Sound clips: decoded samples with their channel count and frequency, from an Ogg or WAV file of
// a bundle (".ogg" and ".wav" load as clips) or made by code from a sample reader.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/assets/Asset.h"
#include "kesto/base/Callback.h"

namespace KestoEngine {

class AudioClip : public Asset {
  KESTO_TYPE(AudioClip, Asset)

 public:
  // Fills the span with the next interleaved samples of the clip (frames × channels floats).
  using SampleReader = Callback<struct AudioSampleReaderTag, void(std::span<float>)>;
  // Told the frame the reader will be asked for next.
  using PositionSetter = Callback<struct AudioPositionSetterTag, void(int32_t)>;

  // The most channels a clip may have, and the most frames (about 6 hours at 48 kHz), so that a
  // file's header cannot make the engine allocate without bound.
  static constexpr int32_t kMaxChannels = 8;
  static constexpr int64_t kMaxFrames = int64_t{1} << 30;

  AudioClip() = default;
  ~AudioClip() override;

  // The most samples (floats) the reader is asked for in one call.
  static constexpr size_t kReadPiece = 4096;

  // A clip of `lengthSamples` frames (above 0), `channels` (1 to kMaxChannels) and `frequency`
  // Hz (above 0); other values throw ArgumentException. The reader is asked for samples in
  // order, in pieces of whole frames, after the position setter is told where reading starts;
  // without a reader the clip is silent. A clip that is not streamed reads every sample here,
  // from frame 0. A streamed one holds no samples: each source playing it reads as it plays,
  // telling the setter where it starts, loops back to or is moved to.
  static Ref<AudioClip> Create(std::string name, int32_t lengthSamples, int32_t channels,
                               int32_t frequency, bool stream, SampleReader reader = {},
                               PositionSetter setter = {});
  // Decodes an Ogg or WAV file from memory. Bytes that are no readable sound throw
  // ContentException naming `file`.
  static Ref<AudioClip> Decode(std::string_view file, std::span<const uint8_t> bytes);
  // The same as a streamed clip: it keeps the file and decodes it as it plays.
  static Ref<AudioClip> DecodeStreamed(std::string_view file, std::vector<uint8_t> bytes);

  int32_t Channels() const noexcept { return channels_; }
  int32_t Frequency() const noexcept { return frequency_; }
  // Frames: one sample of every channel.
  int32_t Samples() const noexcept { return frames_; }
  // Seconds.
  float Length() const noexcept {
    return frequency_ > 0 ? static_cast<float>(frames_) / static_cast<float>(frequency_) : 0.0f;
  }
  bool IsStreamed() const noexcept { return streamed_; }
  // Interleaved samples, frames × channels; empty for a streamed clip.
  std::span<const float> Data() const noexcept { return data_; }
  // The clip mixed down to one channel (the average of its channels); made on first use.
  std::span<const float> MonoData() const;

  // Streamed clips: tells the position setter that reading goes on at `frame`, and reads the
  // next interleaved samples (whole frames) into out.
  void SeekStream(int32_t frame) const;
  void ReadStream(std::span<float> out) const;

 private:
  SampleReader reader_;  // streamed clips only
  PositionSetter setter_;
  std::vector<float> data_;
  mutable std::vector<float> mono_;
  int32_t channels_ = 1;
  int32_t frequency_ = 44100;
  int32_t frames_ = 0;
  bool streamed_ = false;
};

}  // namespace KestoEngine
