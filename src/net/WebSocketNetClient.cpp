#include "net/WebSocketNetClient.h"

#include <fmt/format.h>

#include "engine/RAZScheduler.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"
#include "kesto/base/objects/Handle.h"

namespace RazEngine::WebGL {

KESTO_DEFINE_TYPE(WebSocketNetClient)

WebSocketNetClient::WebSocketNetClient() : messageBuffer(kInitialMessageBuffer) {}

WebSocketNetClient::~WebSocketNetClient() { Retire(); }

void WebSocketNetClient::Connect(const std::string& host, int32_t port, bool isWss,
                                 ConnectDelegate complete) {
  Retire();
  address = fmt::format("{}://{}:{}", isWss ? "wss" : "ws", host, port);
  KestoEngine::Log::Error("[WebSocketNetClient] Connect: {}", address);
  completeDelegate = std::move(complete);
  receiveBuffer = KestoEngine::MakeRef<ReceiveBuffer>();
  socket = KestoEngine::MakeRef<WebSocket>(address, receiveBuffer);
  // The listener and the socket's handlers reach the client through a handle, not owning it:
  // the client retires both when it goes, and a socket that a script took off the client (its
  // `socket` variable is writable) finds the client gone rather than freed. Each call takes a
  // count for its length, so a handler that drops the last other reference cannot free the
  // client under it.
  const KestoEngine::Handle<WebSocketNetClient> self(this);
  handle = Modules::RAZScheduler::Instance().AddFrameListener(KestoEngine::Action([self] {
    if (auto* c = self.TryGet()) KestoEngine::Ref<WebSocketNetClient>(c)->TickStep();
  }));
  socket->OnOpen += WebSocketHandler<OpenEventArgs>([self](WebSocket* s, const OpenEventArgs& e) {
    if (auto* c = self.TryGet()) KestoEngine::Ref<WebSocketNetClient>(c)->OnSocketOpen(s, e);
  });
  socket->OnClose +=
      WebSocketHandler<CloseEventArgs>([self](WebSocket* s, const CloseEventArgs& e) {
        if (auto* c = self.TryGet()) KestoEngine::Ref<WebSocketNetClient>(c)->OnSocketClose(s, e);
      });
  socket->OnError +=
      WebSocketHandler<ErrorEventArgs>([self](WebSocket* s, const ErrorEventArgs& e) {
        if (auto* c = self.TryGet()) KestoEngine::Ref<WebSocketNetClient>(c)->OnSocketError(s, e);
      });
  socket->OnMessage +=
      WebSocketHandler<MessageEventArgs>([self](WebSocket* s, const MessageEventArgs& e) {
        if (auto* c = self.TryGet()) KestoEngine::Ref<WebSocketNetClient>(c)->OnSocketMessage(s, e);
      });
  socket->ConnectAsync();
}

void WebSocketNetClient::Retire() {
  if (handle) {
    Corvath::FrameListenerHandle h = std::move(handle);
    handle = nullptr;
    // A handle whose list was emptied (the facade's shutdown at a restart) is only forgotten.
    if (h->List()) Modules::RAZScheduler::Instance().RemoveFrameListener(h);
  }
  if (receiveBuffer) {
    receiveBuffer->Dispose();
    receiveBuffer = nullptr;
  }
  if (socket) {
    KestoEngine::Ref<WebSocket> s = std::move(socket);
    socket = nullptr;
    s->Dispose();
    s->OnOpen = nullptr;
    s->OnClose = nullptr;
    s->OnError = nullptr;
    s->OnMessage = nullptr;
  }
}

void WebSocketNetClient::SendMsg(const std::vector<uint8_t>* data) {
  if (!socket) {
    KestoEngine::Log::Error("[WebSocketNetClient] SendMsg BigBug!!!");
    return;
  }
  if (!data) throw KestoEngine::ArgumentNullException("Value cannot be null. (Parameter 'data')");
  socket->SendAsync(*data);
}

void WebSocketNetClient::Disconnect() {
  if (socket) socket->CloseAsync();
}

void WebSocketNetClient::Clear() {
  if (receiveBuffer) {
    receiveBuffer->Dispose();
    receiveBuffer = nullptr;
  }
  if (handle) {
    Corvath::FrameListenerHandle h = std::move(handle);
    handle = nullptr;
    // A handle whose list was emptied (the facade's shutdown at a restart) is only forgotten.
    if (h->List()) Modules::RAZScheduler::Instance().RemoveFrameListener(h);
  }
  DisconnectEvent = nullptr;
  ReceiveEvent = nullptr;
  Retire();
}

void WebSocketNetClient::SetReadMsgMaxCount(int32_t msgId, int32_t maxCount) {
  msgMaxCountDic.try_emplace(msgId, maxCount);
}

void WebSocketNetClient::TickStep() {
  msgCountDic.clear();
  ProcessReadBuffer();
}

void WebSocketNetClient::ProcessReadBuffer() {
  KestoEngine::Ref<ReceiveBuffer> buffer = receiveBuffer;
  if (!buffer) return;
  const int n = buffer->MessageCount();
  if (n <= 0) return;
  const int q = n / 5;
  const int count = q < minReadMsgCountPerFrame ? std::min(minReadMsgCountPerFrame, n)
                                                : std::min(q, maxReadMsgCountPerFrame);
  for (int i = 0; i < count; ++i) {
    // A handler that cleared or reconnected the client ends this tick's dispatch.
    if (receiveBuffer != buffer || buffer->MessageCount() == 0) return;
    const int length = buffer->PeekBufferLength();
    if (messageBuffer.size() < static_cast<size_t>(length)) {
      messageBuffer = std::vector<uint8_t>(static_cast<size_t>(length));
      KestoEngine::Log::Error(
          "[WebSocketNetClient] ProcessReadBuffer, receiveBuffer length too long, {} {}",
          messageBuffer.size(), length);
    }
    buffer->FetchMessageInQueue(messageBuffer.data(), messageBuffer.size());
    if (!ReceiveEvent) continue;
    ReceiveDelegate handlers = ReceiveEvent;
    try {
      handlers(MessageBytes{{messageBuffer.data(), messageBuffer.size(), length}}, length);
    } catch (const std::exception& e) {
      KestoEngine::Log::Error("[NetClient]ProcessReadBuffer, Exception, {}",
                              KestoEngine::DescribeException(e));
    }
  }
}

void WebSocketNetClient::OnSocketOpen(WebSocket*, const OpenEventArgs&) {
  if (completeDelegate) {
    ConnectDelegate d = completeDelegate;
    d(true);
  }
}

void WebSocketNetClient::OnSocketClose(WebSocket*, const CloseEventArgs&) {
  if (DisconnectEvent) {
    DisconnectDelegate d = DisconnectEvent;
    d();
  }
}

void WebSocketNetClient::OnSocketError(WebSocket*, const ErrorEventArgs&) {}

void WebSocketNetClient::OnSocketMessage(WebSocket*, const MessageEventArgs&) {
  // After a restart nobody reads this stream: the socket goes, and the stale handle with it.
  if (handle && !handle->List()) Retire();
}

WebSocketNetClient::ReceiveDelegate WebSocketNetClientExtensions::ListenMessage(
    WebSocketNetClient* client, ReceiveMessageDelegate receiveDelegate) {
  if (!client) throw KestoEngine::NullReferenceException("The client is null");
  WebSocketNetClient::ReceiveDelegate d([receiveDelegate](MessageBytes message, int32_t length) {
    if (receiveDelegate) receiveDelegate(message, length);
  });
  client->ReceiveEvent += d;
  return d;
}

WebSocketNetClient::DisconnectDelegate WebSocketNetClientExtensions::ListenDisconnect(
    WebSocketNetClient* client, WebSocketNetClient::DisconnectDelegate handler) {
  if (!client) throw KestoEngine::NullReferenceException("The client is null");
  client->DisconnectEvent += handler;
  return handler;
}

}  // namespace RazEngine::WebGL
