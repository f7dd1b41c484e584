#include "net/ReceiveBuffer.h"

#include <cstring>

#include "kesto/base/Exceptions.h"

namespace RazEngine::WebGL {

ReceiveBuffer::ReceiveBuffer() { stream.reserve(defaultBufferSize); }

void ReceiveBuffer::Compact() {
  if (freePos >= writePos) {
    writePos = readPos = freePos = 0;
    stream.clear();
    return;
  }
  // Discard what was fetched once it is at least half: every byte moves at most once per
  // doubling, and the stream stays bounded by what is still pending.
  if (freePos == 0 || freePos < writePos - freePos) return;
  std::memmove(stream.data(), stream.data() + freePos, static_cast<size_t>(writePos - freePos));
  for (Message& m : messageQueue) m.offset -= freePos;
  writePos -= freePos;
  readPos -= freePos;
  freePos = 0;
  stream.resize(static_cast<size_t>(writePos));
}

void ReceiveBuffer::WriteBuffer(const uint8_t* data, int length) {
  if (length <= 0) return;
  Compact();
  stream.insert(stream.end(), data, data + length);
  writePos += length;
  while (writePos - readPos >= 4) {
    const uint8_t* p = stream.data() + readPos;
    const uint32_t n = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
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
