// The receive stream of one game-message connection: received bytes are appended in arrival
// order and cut into length-prefixed frames (4-byte little-endian length, then the payload) as
// soon as they arrive; the client fetches whole frames, oldest first. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "kesto/base/objects/Ref.h"

namespace RazEngine::WebGL {

class ReceiveBuffer final : public KestoEngine::RefCounted {
 public:
  static constexpr int defaultBufferSize = 1048576;

  struct Message {
    int offset;  // of the payload in the stream, just after its length field
    int length;
  };

  ReceiveBuffer();

  // Appends data[0, length) and queues every frame it completes. Fetched bytes are discarded
  // first when they make up at least half of the stream. Bytes behind a frame whose length
  // cannot be held are not kept, since no frame after it can ever be cut.
  void WriteBuffer(const uint8_t* data, int length);
  int MessageCount() const noexcept { return static_cast<int>(messageQueue.size()); }
  // Payload length of the first queued frame; there must be one.
  int PeekBufferLength() const;
  // Removes the first queued frame and copies its payload to the start of `messageBuffer`,
  // which must hold it; returns its length.
  int FetchMessageInQueue(uint8_t* messageBuffer, size_t capacity);
  const uint8_t* Buffer() const noexcept { return stream.data(); }
  // Bytes held: the stream's size (for tests of its growth).
  size_t StreamSize() const noexcept { return stream.size(); }
  void Dispose();

 private:
  // Discards the fetched bytes: always when `force`, else once they are at least half.
  void Compact(bool force);
  bool HeadNeverCompletes() const;

  std::vector<uint8_t> stream;
  std::deque<Message> messageQueue;
  int writePos = 0;
  int readPos = 0;
  int freePos = 0;
};

}  // namespace RazEngine::WebGL
