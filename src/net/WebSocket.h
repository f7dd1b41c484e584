// The game's client WebSocket: connects one URL on a pool task (which goes on as the receive
// loop), sends queued frames from at most one send task, and turns what those tasks report into
// events delivered on the main thread by the socket pump (WebSocketManager). The tasks share
// the socket's core, so neither a disposed socket nor a collected client is freed under them.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/base/objects/Object.h"
#include "net/ClientWebSocket.h"
#include "net/ReceiveBuffer.h"
#include "net/SendBuffer.h"

namespace RazEngine::WebGL {

enum class Opcode : uint8_t { Text = 1, Binary = 2, Close = 8 };

struct OpenEventArgs {};
struct CloseEventArgs {
  uint16_t Code = 0;
  std::string Reason;
  bool WasClean = false;
};
struct ErrorEventArgs {
  std::string Message;
};
struct MessageEventArgs {
  const std::vector<uint8_t>* RawData = nullptr;
  Opcode opcode = Opcode::Binary;
};

class WebSocket;
struct WebSocketEventTag {};
template <class A>
using WebSocketHandler = KestoEngine::Callback<WebSocketEventTag, void(WebSocket*, const A&)>;

class WebSocket final : public KestoEngine::Object {
  KESTO_TYPE(WebSocket, KestoEngine::Object)

 public:
  WebSocket(std::string address, KestoEngine::Ref<ReceiveBuffer> receiveBuffer);
  ~WebSocket() override;

  const std::string& Address() const noexcept { return address; }
  WebSocketHandler<OpenEventArgs> OnOpen;
  WebSocketHandler<CloseEventArgs> OnClose;
  WebSocketHandler<ErrorEventArgs> OnError;
  WebSocketHandler<MessageEventArgs> OnMessage;

  // Joins the pump and starts the connect task.
  void ConnectAsync();
  // One frame of data, only while open; otherwise dropped.
  void SendAsync(const std::vector<uint8_t>& data);
  // A close request behind what is queued. Asked while connecting, it is carried out as soon
  // as the connection opens.
  void CloseAsync();
  // Queues a frame or a close request and makes sure one send task runs.
  void SendBufferAsync(std::unique_ptr<SendBuffer> buffer);
  bool isOpening() const;
  // Leaves the pump; events still to come are discarded. Queued sends still go out, then a
  // close request: nobody hears this connection any more, and an open one would keep its
  // platform socket and both tasks until the server ended it (a game's relay socket, at every
  // restart). The receive loop ends on the server's answer and releases the platform socket.
  void Dispose();
  // Delivers the queued events (main thread; the pump calls it every frame).
  void PumpStep();

  struct Core;

 private:
  std::string address;
  KestoEngine::Ref<ReceiveBuffer> receiveBuffer;
  std::shared_ptr<Core> core;
};

}  // namespace RazEngine::WebGL
