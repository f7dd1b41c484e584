// Feeds a streamed clip to one OpenAL source through a short queue of buffers, asking the clip's
// sample reader for more as the source plays. Looping and seeking tell the clip's position
// setter where reading goes on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kesto/audio/AudioClip.h"

namespace KestoEngine {

class AudioStream {
 public:
  // Frames a buffer holds, and buffers in the queue: about a third of a second at 48 kHz.
  static constexpr int32_t kBufferFrames = 4096;
  static constexpr int kBuffers = 4;

  // `mono`: the clip mixed down to one channel, for spatial sound.
  AudioStream(uint32_t voice, Ref<AudioClip> clip, bool mono);
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  bool Mono() const noexcept { return mono_; }
  // Empties the queue and fills it from `frame` on; the voice is left stopped.
  void Seek(int64_t frame, bool loop);
  // Refills the buffers the voice has played. False once a clip that does not loop has been
  // read to its end and played out. `self` keeps the stream alive through the reader's calls.
  static bool Pump(const std::shared_ptr<AudioStream>& self, bool loop);
  // The clip frame the voice is at.
  int64_t Frame() const;
  // A clip that does not loop has been read through and the voice has played it out.
  bool Done() const;
  // Detaches from the voice: a reader running now is the last one asked.
  void Cancel() noexcept { voice_ = 0; }
  bool Cancelled() const noexcept { return voice_ == 0; }

 private:
  struct Piece {
    uint32_t buffer;
    int64_t from;  // clip frame of its first sample
  };
  // Reads up to a buffer's worth into samples_; returns the frames read. A reader that throws
  // is logged and ends the clip there.
  int64_t Read(bool loop);
  // Reads the next buffer's worth into `buffer`; false when nothing is left to read.
  bool Fill(uint32_t buffer, bool loop);

  uint32_t voice_;
  Ref<AudioClip> clip_;
  bool mono_;
  int64_t readAt_ = 0;      // next clip frame to read
  bool readToEnd_ = false;  // a clip that does not loop has been read through
  std::vector<uint32_t> buffers_;
  std::vector<Piece> queued_;  // in play order
  std::vector<float> samples_, mixed_;
};

}  // namespace KestoEngine
