#include "kesto/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "kesto/audio/AudioSystem.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(AudioClip)

namespace {

// A read-only file in memory for the decoder's virtual I/O: nothing touches the disk.
struct MemoryFile {
  std::span<const uint8_t> bytes;
  sf_count_t position = 0;
};

sf_count_t Length(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(f->bytes.size());
  sf_count_t base = whence == SEEK_CUR ? f->position : whence == SEEK_END ? size : 0;
  sf_count_t to = base + offset;
  if (to < 0 || to > size) return -1;
  f->position = to;
  return to;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(f->bytes.size());
  sf_count_t n = std::clamp<sf_count_t>(count, 0, size - f->position);
  if (n == 0) return 0;  // an empty file has no data pointer to copy from
  std::memcpy(out, f->bytes.data() + f->position, static_cast<size_t>(n));
  f->position += n;
  return n;
}

sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->position; }

struct CloseFile {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

class Decoder {
 public:
  Decoder(std::string_view file, std::span<const uint8_t> bytes) : file_(file), memory_{bytes} {
    SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
    handle_.reset(sf_open_virtual(&io, SFM_READ, &info_, &memory_));
    if (!handle_) Fail(sf_strerror(nullptr));
    if (info_.channels < 1 || info_.channels > AudioClip::kMaxChannels)
      Fail("has " + std::to_string(info_.channels) + " channels (1 to " +
           std::to_string(AudioClip::kMaxChannels) + " are supported)");
    if (info_.samplerate < 1) Fail("has no sample rate");
  }
  // The decoder reads through a pointer to its own memory_, so it stays where it was made.
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  int Channels() const { return info_.channels; }
  int Frequency() const { return info_.samplerate; }
  // Frames as the header declares them; checked before a streamed clip trusts them.
  int64_t DeclaredFrames() const { return info_.frames; }

  // The next interleaved samples; silence past the end.
  void ReadInto(std::span<float> out) {
    const auto channels = static_cast<size_t>(info_.channels);
    sf_count_t got =
        sf_readf_float(handle_.get(), out.data(), static_cast<sf_count_t>(out.size() / channels));
    const size_t filled = got > 0 ? static_cast<size_t>(got) * channels : 0;
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(filled), out.end(), 0.0f);
  }
  void SeekTo(int32_t frame) { sf_seek(handle_.get(), frame, SEEK_SET); }

  // Reads to the end in pieces: the length a header declares is not trusted for allocation.
  std::vector<float> ReadAll() {
    constexpr sf_count_t kPiece = 16384;
    const auto channels = static_cast<size_t>(info_.channels);
    std::vector<float> out;
    for (;;) {
      size_t have = out.size() / channels;
      if (static_cast<int64_t>(have) >= AudioClip::kMaxFrames) Fail("is too long");
      out.resize((have + kPiece) * channels);
      sf_count_t got = sf_readf_float(handle_.get(), out.data() + have * channels, kPiece);
      if (got < 0) got = 0;
      out.resize((have + static_cast<size_t>(got)) * channels);
      if (got < kPiece) break;
    }
    if (sf_error(handle_.get()) != SF_ERR_NO_ERROR) Fail(sf_strerror(handle_.get()));
    if (out.empty()) Fail("holds no samples");
    return out;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw ContentException(file_ + ": not a readable Ogg or WAV sound: " + what);
  }
  std::string file_;
  MemoryFile memory_;
  SF_INFO info_{};
  // Closed however the decoder ends, a constructor that refuses the file included.
  std::unique_ptr<SNDFILE, CloseFile> handle_;
};

void Check(bool ok, const char* what) {
  if (!ok) throw ArgumentException(std::string("AudioClip.Create: ") + what);
}

const bool loaders_registered = [] {
  auto load = [](const AssetSource& src) -> Ref<Asset> {
    return AudioClip::Decode(src.path, src.bytes);
  };
  AssetLoaders::Register(".ogg", load);
  AssetLoaders::Register(".wav", load);
  return true;
}();

}  // namespace

AudioClip::~AudioClip() { AudioSystem::ForgetClip(this); }

Ref<AudioClip> AudioClip::Create(std::string name, int32_t lengthSamples, int32_t channels,
                                 int32_t frequency, bool stream, SampleReader reader,
                                 PositionSetter setter) {
  Check(lengthSamples > 0 && lengthSamples <= kMaxFrames, "length must be above 0");
  Check(channels >= 1 && channels <= kMaxChannels, "channels must be 1 to 8");
  Check(frequency > 0, "frequency must be above 0");
  Ref<AudioClip> clip = MakeRef<AudioClip>();
  clip->SetName(std::move(name));
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->frames_ = lengthSamples;
  clip->streamed_ = stream;
  clip->reader_ = std::move(reader);
  clip->setter_ = std::move(setter);
  if (stream) return clip;
  clip->data_.assign(static_cast<size_t>(lengthSamples) * static_cast<size_t>(channels), 0.0f);
  clip->SeekStream(0);
  clip->ReadStream(clip->data_);
  clip->reader_ = {};
  clip->setter_ = {};
  return clip;
}

Ref<AudioClip> AudioClip::Decode(std::string_view file, std::span<const uint8_t> bytes) {
  Decoder decoder(file, bytes);
  Ref<AudioClip> clip = MakeRef<AudioClip>();
  clip->data_ = decoder.ReadAll();
  clip->channels_ = decoder.Channels();
  clip->frequency_ = decoder.Frequency();
  clip->frames_ = static_cast<int32_t>(clip->data_.size() / static_cast<size_t>(clip->channels_));
  return clip;
}

Ref<AudioClip> AudioClip::DecodeStreamed(std::string_view file, std::vector<uint8_t> bytes) {
  // The clip's own copy of the file, read by its decoder as sources play it; the decoder goes
  // first when the clip ends.
  struct StreamedFile {
    std::vector<uint8_t> bytes;
    std::unique_ptr<Decoder> decoder;
  };
  auto f = std::make_shared<StreamedFile>();
  f->bytes = std::move(bytes);
  f->decoder = std::make_unique<Decoder>(file, f->bytes);
  const int64_t frames = f->decoder->DeclaredFrames();
  if (frames < 1 || frames > kMaxFrames)
    throw ContentException(std::string(file) +
                           ": not a readable Ogg or WAV sound: its length is not known");
  return Create(std::string(file), static_cast<int32_t>(frames), f->decoder->Channels(),
                f->decoder->Frequency(), true,
                SampleReader([f](std::span<float> out) { f->decoder->ReadInto(out); }),
                PositionSetter([f](int32_t frame) { f->decoder->SeekTo(frame); }));
}

void AudioClip::SeekStream(int32_t frame) const {
  if (setter_) setter_(frame);
}

void AudioClip::ReadStream(std::span<float> out) const {
  if (!reader_) {
    std::fill(out.begin(), out.end(), 0.0f);
    return;
  }
  // In pieces of whole frames, so a script's reader fills arrays of a modest size.
  const size_t piece = std::max<size_t>(kReadPiece / channels_, 1) * channels_;
  for (size_t at = 0; at < out.size(); at += piece)
    reader_(out.subspan(at, std::min(piece, out.size() - at)));
}

std::span<const float> AudioClip::MonoData() const {
  if (channels_ == 1) return data_;
  if (mono_.empty() && frames_ > 0) {
    mono_.resize(static_cast<size_t>(frames_));
    const float scale = 1.0f / static_cast<float>(channels_);
    for (size_t f = 0; f < mono_.size(); ++f) {
      float sum = 0;
      for (int32_t c = 0; c < channels_; ++c) sum += data_[f * channels_ + c];
      mono_[f] = sum * scale;
    }
  }
  return mono_;
}

}  // namespace KestoEngine
