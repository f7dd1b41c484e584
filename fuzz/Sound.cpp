// Downloaded and bundled sounds: any bytes decode to a clip or give a content error naming the
// file, whole or streamed; a streamed clip then reads from anywhere without running off its file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kesto/audio/AudioClip.h"
#include "kesto/base/Exceptions.h"

using namespace KestoEngine;

namespace {

void ExpectNamed(const ContentException& e) {
  if (std::string(e.what()).find("fuzz.ogg") == std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  try {
    AudioClip::Decode("fuzz.ogg", bytes);
  } catch (const ContentException& e) {
    ExpectNamed(e);
  }
  try {
    Ref<AudioClip> clip = AudioClip::DecodeStreamed("fuzz.ogg", {bytes.begin(), bytes.end()});
    // A piece from the start, one from the middle, and one past the end (silence).
    std::vector<float> out(static_cast<size_t>(clip->Channels()) * 512);
    for (int32_t frame : {0, clip->Samples() / 2, clip->Samples() + 7}) {
      clip->SeekStream(frame);
      clip->ReadStream(out);
    }
  } catch (const ContentException& e) {
    ExpectNamed(e);
  }
  return 0;
}
