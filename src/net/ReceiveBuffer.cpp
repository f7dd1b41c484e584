#include "net/ReceiveBuffer.h"

#include <cstring>
#include <limits>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"

namespace RazEngine::WebGL {

ReceiveBuffer::ReceiveBuffer() { stream.reserve(defaultBufferSize); }

void ReceiveBuffer::Compact(bool force) {
  if (freePos >= writePos) {
    writePos = readPos = freePos = 0;
    stream.clear();
    return;
  }
  // Discard what was fetched once it is at least half: every byte moves at most once per
  // doubling, and the stream stays bounded by what is still pending.
  if (freePos == 0 || (!force && freePos < writePos - freePos)) return;
  std::memmove(stream.data(), stream.data() + freePos, static_cast<size_t>(writePos - freePos));
  for (Message& m : messageQueue) m.offset -= freePos;
  writePos -= freePos;
  readPos -= freePos;
  freePos = 0;
  stream.resize(static_cast<size_t>(writePos));
}

namespace {
uint32_t LengthAt(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

bool ReceiveBuffer::HeadNeverCompletes() const {
  if (writePos - readPos < 4) return false;
  // Its end lies past what an int position can reach, even once the fetched bytes are gone.
  const int64_t end = static_cast<int64_t>(readPos - freePos) + 4 + LengthAt(&stream[readPos]);
  return end > std::numeric_limits<int>::max();
}

void ReceiveBuffer::WriteBuffer(const uint8_t* data, int length) {
  if (length <= 0) return;
  Compact(false);
  // Nothing behind a frame that cannot complete is ever cut: keep no more of it.
  if (HeadNeverCompletes()) return;
  if (static_cast<int64_t>(writePos) + length > std::numeric_limits<int>::max()) Compact(true);
  if (static_cast<int64_t>(writePos) + length > std::numeric_limits<int>::max()) {
    KestoEngine::Log::Error("[WebSocketNetClient] {} received bytes dropped: {} are pending",
                            length, writePos - freePos);
    return;
  }
  stream.insert(stream.end(), data, data + length);
  writePos += length;
  while (writePos - readPos >= 4) {
    const uint32_t n = LengthAt(stream.data() + readPos);
    // A length beyond the int range never completes: nothing is allocated from it.
    if (static_cast<int64_t>(writePos) - readPos - 4 < static_cast<int64_t>(n)) break;
    messageQueue.push_back({readPos + 4, static_cast<int>(n)});
    readPos += static_cast<int>(n) + 4;
  }
}

int ReceiveBuffer::PeekBufferLength() const {
  if (messageQueue.empty()) throw KestoEngine::InvalidOperationException("Queue empty.");
  return messageQueue.front().length;
}

int ReceiveBuffer::FetchMessageInQueue(uint8_t* messageBuffer, size_t capacity) {
  if (messageQueue.empty()) throw KestoEngine::InvalidOperationException("Queue empty.");
  const Message m = messageQueue.front();
  if (static_cast<size_t>(m.length) > capacity)
    throw KestoEngine::ArgumentException("The message buffer is shorter than the frame");
  messageQueue.pop_front();
  if (m.length) std::memcpy(messageBuffer, stream.data() + m.offset, static_cast<size_t>(m.length));
  freePos = m.offset + m.length;
  return m.length;
}

void ReceiveBuffer::Dispose() {
  messageQueue.clear();
  std::vector<uint8_t>().swap(stream);
  writePos = readPos = freePos = 0;
}

}  // namespace RazEngine::WebGL
