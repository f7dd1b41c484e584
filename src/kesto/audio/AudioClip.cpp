#include "kesto/audio/AudioClip.h"

#include <sndfile.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "kesto/audio/AudioSystem.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(AudioClip)

namespace {

// A read-only file in memory for the readers' own I/O: nothing touches the disk.
struct MemoryFile {
  std::span<const uint8_t> bytes;
  int64_t position = 0;

  int64_t Size() const { return static_cast<int64_t>(bytes.size()); }
  // Up to `count` bytes into `out`; how many were copied.
  int64_t Read(void* out, int64_t count) {
    const int64_t n = std::clamp<int64_t>(count, 0, Size() - position);
    if (n == 0) return 0;  // an empty file has no data pointer to copy from
    std::memcpy(out, bytes.data() + position, static_cast<size_t>(n));
    position += n;
    return n;
  }
  // The new position, or -1 (the position unchanged) outside the file.
  int64_t Seek(int64_t offset, int whence) {
    const int64_t base = whence == SEEK_CUR ? position : whence == SEEK_END ? Size() : 0;
    const int64_t to = base + offset;
    if (to < 0 || to > Size()) return -1;
    position = to;
    return to;
  }
};

// One way of reading a sound: the shape its header gives, and its frames in order.
class SoundReader {
 public:
  virtual ~SoundReader() = default;
  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }
  int64_t DeclaredFrames() const { return frames_; }
  // Up to out.size() / channels interleaved frames: how many were read, 0 at the end, -1 when
  // the data is broken.
  virtual int64_t Read(std::span<float> out) = 0;
  virtual void Seek(int64_t frame) = 0;
  // What went wrong, for the error.
  virtual std::string Problem() const = 0;

 protected:
  int channels_ = 0;
  int frequency_ = 0;
  int64_t frames_ = 0;
};

// WAV, through the sound-file library.
class WaveReader final : public SoundReader {
 public:
  explicit WaveReader(std::span<const uint8_t> bytes) : memory_{bytes} {
    SF_VIRTUAL_IO io{&Length, &SeekTo, &ReadFrom, &Write, &Tell};
    handle_.reset(sf_open_virtual(&io, SFM_READ, &info_, &memory_));
    if (!handle_) return;
    channels_ = info_.channels;
    frequency_ = info_.samplerate;
    frames_ = info_.frames;
  }
  bool Opened() const { return static_cast<bool>(handle_); }
  int64_t Read(std::span<float> out) override {
    const auto frames = static_cast<sf_count_t>(out.size() / static_cast<size_t>(channels_));
    const sf_count_t got = sf_readf_float(handle_.get(), out.data(), frames);
    if (sf_error(handle_.get()) != SF_ERR_NO_ERROR) return -1;
    return got > 0 ? got : 0;
  }
  void Seek(int64_t frame) override { sf_seek(handle_.get(), frame, SEEK_SET); }
  std::string Problem() const override { return sf_strerror(handle_.get()); }

 private:
  static sf_count_t Length(void* user) { return static_cast<MemoryFile*>(user)->Size(); }
  static sf_count_t SeekTo(sf_count_t offset, int whence, void* user) {
    return static_cast<MemoryFile*>(user)->Seek(offset, whence);
  }
  static sf_count_t ReadFrom(void* out, sf_count_t count, void* user) {
    return static_cast<MemoryFile*>(user)->Read(out, count);
  }
  static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
  static sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->position; }
  struct CloseFile {
    void operator()(SNDFILE* f) const { sf_close(f); }
  };

  MemoryFile memory_;
  SF_INFO info_{};
  std::unique_ptr<SNDFILE, CloseFile> handle_;
};

// Ogg Vorbis, through the Vorbis file library, which frees what a broken header took however
// the opening ends.
class VorbisReader final : public SoundReader {
 public:
  explicit VorbisReader(std::span<const uint8_t> bytes) : memory_{bytes} {
    const ov_callbacks io{&ReadFrom, &SeekTo, nullptr, &Tell};
    if (ov_open_callbacks(&memory_, &file_, nullptr, 0, io) < 0) {
      problem_ = "its Vorbis headers are broken";
      return;
    }
    open_ = true;
    const vorbis_info* first = ov_info(&file_, 0);
    // Every link of a chained stream must have the first one's shape: one clip has one.
    for (int link = 1; first && link < ov_streams(&file_); ++link) {
      const vorbis_info* other = ov_info(&file_, link);
      if (!other || other->channels != first->channels || other->rate != first->rate) {
        problem_ = "its chained streams differ in channels or rate";
        return;
      }
    }
    if (!first) return;
    channels_ = first->channels;
    frequency_ = first->rate > 0 && first->rate <= 1000000 ? static_cast<int>(first->rate) : 0;
    const ogg_int64_t total = ov_pcm_total(&file_, -1);
    frames_ = total > 0 ? total : 0;
  }
  ~VorbisReader() override {
    if (open_) ov_clear(&file_);
  }
  bool Opened() const { return open_ && problem_.empty(); }
  int64_t Read(std::span<float> out) override {
    const auto channels = static_cast<size_t>(channels_);
    const size_t want = out.size() / channels;
    size_t have = 0;
    while (have < want && !atEnd_) {
      float** pcm = nullptr;
      int link = 0;
      const long got =
          ov_read_float(&file_, &pcm, static_cast<int>(std::min<size_t>(want - have, 4096)), &link);
      if (got == OV_HOLE) continue;  // a gap in the data: reading goes on after it
      if (got < 0) return -1;
      if (got == 0) break;
      for (long f = 0; f < got; ++f)
        for (size_t c = 0; c < channels; ++c) out[(have + f) * channels + c] = pcm[c][f];
      have += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(have);
  }
  void Seek(int64_t frame) override {
    // Past the end there is only silence; the library refuses such a seek.
    atEnd_ = frame >= frames_ || ov_pcm_seek(&file_, frame) != 0;
  }
  std::string Problem() const override {
    return problem_.empty() ? "its Vorbis data is broken" : problem_;
  }

 private:
  static size_t ReadFrom(void* out, size_t size, size_t count, void* user) {
    if (size == 0) return 0;
    const int64_t n = static_cast<MemoryFile*>(user)->Read(out, static_cast<int64_t>(size * count));
    return static_cast<size_t>(n) / size;
  }
  static int SeekTo(void* user, ogg_int64_t offset, int whence) {
    return static_cast<MemoryFile*>(user)->Seek(offset, whence) < 0 ? -1 : 0;
  }
  static long Tell(void* user) {
    return static_cast<long>(static_cast<MemoryFile*>(user)->position);
  }

  MemoryFile memory_;
  OggVorbis_File file_{};
  bool open_ = false;
  bool atEnd_ = false;
  std::string problem_;
};

bool IsOgg(std::span<const uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

class Decoder {
 public:
  Decoder(std::string_view file, std::span<const uint8_t> bytes) : file_(file) {
    if (IsOgg(bytes)) {
      auto vorbis = std::make_unique<VorbisReader>(bytes);
      if (!vorbis->Opened()) Fail(vorbis->Problem());
      reader_ = std::move(vorbis);
    } else {
      auto wave = std::make_unique<WaveReader>(bytes);
      if (!wave->Opened()) Fail(sf_strerror(nullptr));
      reader_ = std::move(wave);
    }
    const int channels = reader_->Channels();
    if (channels < 1 || channels > AudioClip::kMaxChannels)
      Fail("has " + std::to_string(channels) + " channels (1 to " +
           std::to_string(AudioClip::kMaxChannels) + " are supported)");
    if (reader_->Frequency() < 1) Fail("has no sample rate");
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  int Channels() const { return reader_->Channels(); }
  int Frequency() const { return reader_->Frequency(); }
  // Frames as the header declares them; checked before a streamed clip trusts them.
  int64_t DeclaredFrames() const { return reader_->DeclaredFrames(); }

  // The next interleaved samples; silence past the end or where the data breaks off.
  void ReadInto(std::span<float> out) {
    const int64_t got = reader_->Read(out);
    const size_t filled = got > 0 ? static_cast<size_t>(got) * static_cast<size_t>(Channels()) : 0;
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(filled), out.end(), 0.0f);
  }
  void SeekTo(int32_t frame) { reader_->Seek(frame); }

  // Reads to the end in pieces: the length a header declares is not trusted for allocation.
  std::vector<float> ReadAll() {
    constexpr size_t kPiece = 16384;
    const auto channels = static_cast<size_t>(Channels());
    std::vector<float> out;
    for (;;) {
      size_t have = out.size() / channels;
      if (static_cast<int64_t>(have) >= AudioClip::kMaxFrames) Fail("is too long");
      out.resize((have + kPiece) * channels);
      const int64_t got =
          reader_->Read(std::span<float>(out).subspan(have * channels, kPiece * channels));
      if (got < 0) Fail(reader_->Problem());
      out.resize((have + static_cast<size_t>(got)) * channels);
      if (static_cast<size_t>(got) < kPiece) break;
    }
    if (out.empty()) Fail("holds no samples");
    return out;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw ContentException(file_ + ": not a readable Ogg or WAV sound: " + what);
  }
  std::string file_;
  std::unique_ptr<SoundReader> reader_;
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
