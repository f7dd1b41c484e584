// The game-message client the scripts use: one WebSocket by host, port and ws/wss; each
// outgoing payload travels as one length-prefixed frame; received frames are handed to the
// receive handlers once per engine tick, oldest first, within a per-frame dispatch budget.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/scheduler/SchedulerPass.h"
#include "kesto/base/Callback.h"
#include "kesto/base/objects/Object.h"
#include "net/MessageBuffer.h"
#include "net/ReceiveBuffer.h"
#include "net/WebSocket.h"

namespace RazEngine::WebGL {

class WebSocketNetClient final : public KestoEngine::Object {
  KESTO_TYPE(WebSocketNetClient, KestoEngine::Object)

 public:
  struct ConnectTag {};
  struct ReceiveTag {};
  struct DisconnectTag {};
  using ConnectDelegate = KestoEngine::Callback<ConnectTag, void(bool)>;
  // The reused payload array and the frame's length.
  using ReceiveDelegate = KestoEngine::Callback<ReceiveTag, void(MessageBytes, int32_t)>;
  using DisconnectDelegate = KestoEngine::Callback<DisconnectTag, void()>;

  static constexpr int minReadMsgCountPerFrame = 10;
  static constexpr int maxReadMsgCountPerFrame = 200;
  static constexpr size_t kInitialMessageBuffer = 524288;

  WebSocketNetClient();
  ~WebSocketNetClient() override;

  // A second Connect retires the earlier listener and socket first; the handlers stay.
  void Connect(const std::string& host, int32_t port, bool isWss,
               ConnectDelegate completeDelegate = nullptr);
  void SendMsg(const std::vector<uint8_t>& data) { SendMsg(&data); }
  // Null is no array (a script's nil): ArgumentNullException once a socket is set.
  void SendMsg(const std::vector<uint8_t>* data);
  void Disconnect();
  // Drops the buffer, the listener, every handler and the socket; sends no close.
  void Clear();
  void StartReceive() {}
  void SetReadMsgMaxCount(int32_t msgId, int32_t maxCount);
  void ProcessReadBuffer();

  ReceiveDelegate ReceiveEvent;
  DisconnectDelegate DisconnectEvent;

  WebSocket* GetSocket() const noexcept { return socket.get(); }
  void SetSocket(WebSocket* s) { socket = s; }
  const std::string& Address() const noexcept { return address; }
  ReceiveBuffer* GetReceiveBuffer() const noexcept { return receiveBuffer.get(); }
  size_t MessageBufferSize() const noexcept { return messageBuffer.size(); }

  void OnSocketOpen(WebSocket* sender, const OpenEventArgs& e);
  void OnSocketClose(WebSocket* sender, const CloseEventArgs& e);
  void OnSocketError(WebSocket* sender, const ErrorEventArgs& e);
  void OnSocketMessage(WebSocket* sender, const MessageEventArgs& e);

 private:
  void TickStep();
  void Retire();

  std::string address;
  KestoEngine::Ref<WebSocket> socket;
  ConnectDelegate completeDelegate;
  Corvath::FrameListenerHandle handle;
  KestoEngine::Ref<ReceiveBuffer> receiveBuffer;
  std::vector<uint8_t> messageBuffer;
  std::unordered_map<int32_t, int32_t> msgMaxCountDic;
  std::unordered_map<int32_t, int32_t> msgCountDic;
};

// Script-facing adapters of the client's handlers.
class WebSocketNetClientExtensions {
 public:
  struct ReceiveMessageTag {};
  using ReceiveMessageDelegate =
      KestoEngine::Callback<ReceiveMessageTag, void(MessageBuffer, int32_t)>;

  static WebSocketNetClient::ReceiveDelegate ListenMessage(WebSocketNetClient* client,
                                                           ReceiveMessageDelegate receiveDelegate);
  static WebSocketNetClient::DisconnectDelegate ListenDisconnect(
      WebSocketNetClient* client, WebSocketNetClient::DisconnectDelegate handler);
};

}  // namespace RazEngine::WebGL
