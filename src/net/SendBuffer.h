// One outgoing game-message frame (4-byte little-endian length, then the payload), or a
// request to close the socket.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace RazEngine::WebGL {

class SendBuffer {
 public:
  static constexpr int PoolCount = 50;

  // A close request when `isClose`, else one encoded frame of `data`. Sent buffers are not
  // recycled.
  static std::unique_ptr<SendBuffer> Alloc(const std::vector<uint8_t>* data, bool isClose);
  SendBuffer(const std::vector<uint8_t>* data, bool isClose);

  // Encodes one frame of data, reusing the stream.
  void SetData(const std::vector<uint8_t>& data);
  int BufferLength() const noexcept { return bufferLength; }
  const uint8_t* Buffer() const noexcept { return stream.empty() ? nullptr : stream.data(); }
  bool IsClose() const noexcept { return isClose; }

 private:
  std::vector<uint8_t> stream;
  int bufferLength = 0;
  bool isClose = false;
};

}  // namespace RazEngine::WebGL
