// The game-message stream: bytes arriving in pieces of any size are cut into length-prefixed
// frames, and every frame fetched is whole and in order.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/support/FuzzInput.h"
#include "net/ReceiveBuffer.h"

using RazEngine::WebGL::ReceiveBuffer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvath_fuzz::FuzzInput in(data, size);
  const int piece = 1 + in.Byte();  // bytes a network read delivers at most
  const auto stream = in.Rest();
  KestoEngine::Ref<ReceiveBuffer> buffer = KestoEngine::MakeRef<ReceiveBuffer>();
  std::vector<uint8_t> message(1 << 16);
  size_t sent = 0;
  while (sent < stream.size()) {
    const int n = static_cast<int>(std::min<size_t>(piece, stream.size() - sent));
    buffer->WriteBuffer(stream.data() + sent, n);
    sent += n;
    while (buffer->MessageCount() > 0) {
      const int length = buffer->PeekBufferLength();
      if (length < 0) std::abort();
      if (static_cast<size_t>(length) > message.size()) message.resize(length);
      if (buffer->FetchMessageInQueue(message.data(), message.size()) != length) std::abort();
    }
  }
  buffer->Dispose();
  return 0;
}
