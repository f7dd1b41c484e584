/*
 * Encodes a payload into one contiguous block, so that prefix and payload go to the socket in a
 * single send.
 */
#include "net/SendBuffer.h"

#include <cstring>

namespace RazEngine::WebGL {

std::unique_ptr<SendBuffer> SendBuffer::Alloc(const std::vector<uint8_t>* data, bool isClose) {
  return std::make_unique<SendBuffer>(data, isClose);
}

SendBuffer::SendBuffer(const std::vector<uint8_t>* data, bool isClose) : isClose(isClose) {
  // Without data the stream stays empty: Buffer() is null and BufferLength() is 0.
  if (data) SetData(*data);
}

void SendBuffer::SetData(const std::vector<uint8_t>& data) {
  const uint32_t n = static_cast<uint32_t>(data.size());
  stream.resize(data.size() + 4);
  // A payload of 258 bytes gets the prefix 2, 1, 0, 0 and a buffer length of 262.
  stream[0] = static_cast<uint8_t>(n);
  stream[1] = static_cast<uint8_t>(n >> 8);
  stream[2] = static_cast<uint8_t>(n >> 16);
  stream[3] = static_cast<uint8_t>(n >> 24);
  if (n) std::memcpy(stream.data() + 4, data.data(), data.size());
  bufferLength = static_cast<int>(data.size()) + 4;
}

}  // namespace RazEngine::WebGL
