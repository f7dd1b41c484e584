/*
 * Keeps one OpenAL source supplied with a clip that is read piece by piece. Seek empties the
 * voice's queue and fills it from a given frame; Pump later takes back played buffers and refills
 * them. Both go through Fill, which reads, mixes down if needed, uploads and queues. queued_
 * mirrors the voice's own queue, so the two must change together. A reader call can cancel the
 * stream midway, hence the repeated checks.
 */
#include "kesto/audio/AudioStream.h"

#include <AL/al.h>

#include <algorithm>

#include "kesto/audio/AudioSystem.h"
#include "kesto/base/Log.h"

namespace KestoEngine {

// More than two channels force the mixdown, so Upload is only handed one or two.
AudioStream::AudioStream(uint32_t voice, Ref<AudioClip> clip, bool mono)
    : voice_(voice), clip_(std::move(clip)), mono_(mono || clip_->Channels() > 2) {
  buffers_.resize(kBuffers);
  alGenBuffers(kBuffers, buffers_.data());
}

AudioStream::~AudioStream() {
  if (voice_) {
    alSourceStop(voice_);
    alSourcei(voice_, AL_BUFFER, 0);
  }
  alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
}

void AudioStream::Seek(int64_t frame, bool loop) {
  if (Cancelled()) return;
  // OpenAL refuses a buffer change on a playing source, so the stop comes first; setting buffer 0
  // then frees the whole queue.
  alSourceStop(voice_);
  alSourcei(voice_, AL_BUFFER, 0);
  queued_.clear();
  readAt_ = std::clamp<int64_t>(frame, 0, clip_->Samples());
  readToEnd_ = false;
  try {
    clip_->SeekStream(static_cast<int32_t>(readAt_));
  } catch (const std::exception& e) {
    Log::Exception(e);
    readToEnd_ = true;
    return;
  }
  // A short clip leaves buffers unused: 5000 frames without loop fill 4096, then 904, and the
  // third Fill returns false.
  for (uint32_t buffer : buffers_)
    if (Cancelled() || !Fill(buffer, loop)) break;
}

int64_t AudioStream::Read(bool loop) {
  const int channels = clip_->Channels();
  const int64_t length = clip_->Samples();
  samples_.resize(static_cast<size_t>(kBufferFrames) * channels);
  int64_t filled = 0;
  try {
    while (filled < kBufferFrames && !Cancelled()) {
      if (readAt_ >= length) {
        if (!loop) {
          readToEnd_ = true;
          break;
        }
        // The wrap happens inside a buffer, so a loop has no gap: a 3000-frame clip gives 3000
        // frames, then 1096 from its start.
        readAt_ = 0;
        clip_->SeekStream(0);
        continue;
      }
      const int64_t n = std::min<int64_t>(kBufferFrames - filled, length - readAt_);
      clip_->ReadStream(std::span<float>(samples_).subspan(static_cast<size_t>(filled) * channels,
                                                           static_cast<size_t>(n) * channels));
      filled += n;
      readAt_ += n;
    }
  } catch (const std::exception& e) {
    // A failing reader ends the sound; what it read before stays.
    Log::Exception(e);
    readToEnd_ = true;
  }
  return filled;
}

bool AudioStream::Fill(uint32_t buffer, bool loop) {
  if (readToEnd_) return false;
  const int channels = clip_->Channels();
  // Taken before Read moves readAt_ on; Frame needs where this buffer began.
  const int64_t from = readAt_;
  const int64_t filled = Read(loop);
  if (Cancelled()) return false;
  if (filled == 0) return false;
  std::span<const float> out(samples_.data(), static_cast<size_t>(filled) * channels);
  int outChannels = channels;
  if (mono_ && channels > 1) {
    mixed_.resize(static_cast<size_t>(filled));
    for (int64_t f = 0; f < filled; ++f) {
      float sum = 0;
      for (int c = 0; c < channels; ++c) sum += samples_[f * channels + c];
      mixed_[f] = sum / static_cast<float>(channels);
    }
    out = mixed_;
    outChannels = 1;
  }
  if (!AudioSystem::Upload(buffer, out, outChannels, clip_->Frequency())) return false;
  ALuint id = buffer;
  alSourceQueueBuffers(voice_, 1, &id);
  queued_.push_back({buffer, from});
  return true;
}

bool AudioStream::Pump(const std::shared_ptr<AudioStream>& self, bool loop) {
  std::shared_ptr<AudioStream> keep = self;  // the reader may stop the source
  AudioStream& s = *keep;
  if (s.Cancelled()) return false;
  ALint processed = 0;
  alGetSourcei(s.voice_, AL_BUFFERS_PROCESSED, &processed);
  for (ALint i = 0; i < processed && !s.queued_.empty(); ++i) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(s.voice_, 1, &buffer);
    s.queued_.erase(s.queued_.begin());
    s.Fill(buffer, loop);
    if (s.Cancelled()) return false;
  }
  ALint state = AL_STOPPED;
  alGetSourcei(s.voice_, AL_SOURCE_STATE, &state);
  // A voice that ran dry while the reader still had samples goes on.
  if (state == AL_STOPPED && !s.queued_.empty()) {
    ALint left = 0;
    alGetSourcei(s.voice_, AL_BUFFERS_PROCESSED, &left);
    // Playing a stopped voice starts at the head of its queue, so it needs a buffer not yet
    // played. A paused voice never gets here.
    if (left < static_cast<ALint>(s.queued_.size())) alSourcePlay(s.voice_);
  }
  return !s.Done();
}

bool AudioStream::Done() const {
  // A voice that stopped with samples still unread has only run dry, and is not done.
  if (Cancelled() || !readToEnd_) return Cancelled();
  ALint state = AL_STOPPED;
  alGetSourcei(voice_, AL_SOURCE_STATE, &state);
  return state == AL_STOPPED;
}

int64_t AudioStream::Frame() const {
  const int64_t length = clip_->Samples();
  if (queued_.empty() || Cancelled()) return length > 0 ? readAt_ % length : 0;
  ALint offset = 0;
  alGetSourcei(voice_, AL_SAMPLE_OFFSET, &offset);
  // The offset counts from the oldest queued buffer and may pass the loop point: from 8192 plus
  // 3000 in a 10000-frame clip is frame 1192.
  return length > 0 ? (queued_.front().from + offset) % length : 0;
}

}  // namespace KestoEngine
