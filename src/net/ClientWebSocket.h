// The platform's client WebSocket, as the game's transport uses it: blocking operations that
// its pool tasks call. Each waits for the network and fails with WebSocketFailure, whose message
// says what went wrong. One object serves one connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace RazEngine::WebGL {

class WebSocketFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class WebSocketMessageType : uint8_t { Text, Binary, Close };

// One received part of a message.
struct ReceiveResult {
  size_t count = 0;           // bytes written to the segment
  bool endOfMessage = false;  // this part ends the message
  WebSocketMessageType messageType = WebSocketMessageType::Binary;
  uint16_t closeStatus = 0;  // for Close: the peer's status, 1005 when it gave none
  std::string closeDescription;
};

class ClientWebSocket {
 public:
  virtual ~ClientWebSocket() = default;
  // Connects to "ws://host:port[/path]" or "wss://..." (certificate and host name verified).
  virtual void Connect(const std::string& uri) = 0;
  virtual bool IsOpen() const = 0;
  // Sends one whole binary message; returns once the bytes are handed to the network.
  virtual void Send(const uint8_t* data, size_t length) = 0;
  // Sends a close frame without waiting for the peer's answer.
  virtual void CloseOutput(uint16_t status, const std::string& description) = 0;
  // Waits for the next part of a message. After the connection ends without a close frame it
  // fails with the cause.
  virtual ReceiveResult Receive(uint8_t* segment, size_t capacity) = 0;
  // Ends the connection at once and releases it; waiting calls fail. Safe to call twice.
  virtual void Dispose() = 0;

  static std::shared_ptr<ClientWebSocket> Make();
  // A PEM file of authorities trusted for wss in place of the system's; empty: the system's.
  static void SetTrustedAuthorities(std::string pemFile);

  // Whole seconds (2 or more; 30 by default) that a connection may wait for the server's
  // handshake, and that an open one may go without hearing from its peer, before it fails: the
  // connect with "...did not answer the WebSocket handshake...", the receive as a connection
  // lost. An open connection pings its peer after a third of that without traffic, so a peer
  // that answers pings is never dropped. Applies to connections made after the call.
  static constexpr int kDefaultSilenceSeconds = 30;
  static void SetSilenceLimit(int seconds);
  static int SilenceLimit();
};

}  // namespace RazEngine::WebGL
