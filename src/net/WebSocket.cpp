/*
 * Runs a client web socket on pool threads and hands its events to the handlers on the thread that
 * calls PumpStep. ConnectAsync starts a task that connects, queues the open event, starts sending
 * what already waits, receives until the connection ends and then gives up the platform socket.
 * Send tasks come and go with the send queue. The tasks hold the shared Core, not the WebSocket,
 * so the object may be destroyed while they still run.
 */
#include "net/WebSocket.h"

#include <set>

#include "kesto/base/Log.h"
#include "net/TaskPool.h"
#include "net/WebSocketManager.h"

namespace RazEngine::WebGL {

KESTO_DEFINE_TYPE(WebSocket)

namespace {

// Close fills code and text, Error only text, Message only data; Open carries nothing.
struct Event {
  enum Kind { Open, Close, Error, Message } kind;
  uint16_t code = 0;
  std::string text;
  std::vector<uint8_t> data;
};

constexpr size_t kSegmentSize = 65536;

}  // namespace

// What the tasks and the main thread share. Locks: sendQueueLock guards the send queue and the
// running flag, eventQueueLock the event queue, socketLock the platform socket; none is held
// with another, and no handler or platform call runs under one.
struct WebSocket::Core {
  // A copy, so that the connect task needs nothing from the WebSocket.
  std::string address;
  std::mutex sendQueueLock;
  std::deque<std::unique_ptr<SendBuffer>> sendQueue;
  // Set by whoever is about to start a send task and cleared by that task as it ends, which keeps
  // sends one at a time and in queue order.
  bool isSendTaskRunning = false;
  std::mutex eventQueueLock;
  std::deque<Event> eventQueue;
  std::mutex socketLock;
  // Shared, so a task inside a platform call keeps its socket after SocketDispose has taken this
  // pointer.
  std::shared_ptr<ClientWebSocket> socket;
  std::atomic<bool> disposed{false};

  std::shared_ptr<ClientWebSocket> Socket() {
    std::lock_guard lock(socketLock);
    return socket;
  }
  void Queue(Event e) {
    if (disposed) return;  // nobody will deliver it
    std::lock_guard lock(eventQueueLock);
    eventQueue.push_back(std::move(e));
  }
  void HandleOpen() { Queue({Event::Open, 0, {}, {}}); }
  void HandleClose(uint16_t code, std::string reason) {
    Queue({Event::Close, code, std::move(reason), {}});
  }
  void HandleError(const std::exception& e) { Queue({Event::Error, 0, e.what(), {}}); }
  void HandleMessage(std::vector<uint8_t> bytes) {
    Queue({Event::Message, 0, {}, std::move(bytes)});
  }
  void SocketDispose();
};

namespace {

// Live platform sockets, so that the engine's shutdown can end their waits before joining.
struct LiveSockets {
  std::mutex m;
  std::set<std::shared_ptr<WebSocket::Core>> cores;
};
LiveSockets& Live() {
  static LiveSockets* live = [] {
    auto* l = new LiveSockets;
    TaskPool::SetAbort([l] {
      std::set<std::shared_ptr<WebSocket::Core>> cores;
      {
        std::lock_guard lock(l->m);
        // Copied because disposing a socket ends its task's wait, and that task then takes this
        // same mutex to remove its core.
        cores = l->cores;
      }
      for (auto& c : cores)
        if (auto s = c->Socket()) s->Dispose();
    });
    return l;
  }();
  return *live;
}

void StartSendTask(std::shared_ptr<WebSocket::Core> core);

void SendLoop(const std::shared_ptr<WebSocket::Core>& core) {
  for (;;) {
    std::unique_ptr<SendBuffer> buffer;
    std::shared_ptr<ClientWebSocket> socket = core->Socket();
    {
      std::lock_guard lock(core->sendQueueLock);
      // The empty check and the clearing of the flag share one lock: a buffer pushed later sees
      // the flag down and starts a new task, so none is stranded between the two. If the socket is
      // not open, the queue is kept for KickQueued.
      if (core->sendQueue.empty() || !socket || !socket->IsOpen()) {
        core->isSendTaskRunning = false;
        return;
      }
      buffer = std::move(core->sendQueue.front());
      core->sendQueue.pop_front();
    }
    try {
      if (buffer->IsClose())
        socket->CloseOutput(1000, "Normal Closure");
      else
        socket->Send(buffer->Buffer(), static_cast<size_t>(buffer->BufferLength()));
    } catch (const std::exception& e) {
      core->HandleError(e);
      // The failed buffer is gone, while those behind it stay queued until another send starts a
      // task or the socket is disposed.
      std::lock_guard lock(core->sendQueueLock);
      core->isSendTaskRunning = false;
      return;
    }
  }
}

void StartSendTask(std::shared_ptr<WebSocket::Core> core) {
  TaskPool::Run([core = std::move(core)] { SendLoop(core); });
}

// Starts a send task for what was queued before the connection opened.
void KickQueued(const std::shared_ptr<WebSocket::Core>& core) {
  bool start = false;
  {
    std::lock_guard lock(core->sendQueueLock);
    // The flag may still be up if a task started before the opening has not finished its check;
    // that task then sees the open socket and sends the queue itself.
    if (!core->sendQueue.empty() && !core->isSendTaskRunning)
      start = core->isSendTaskRunning = true;
  }
  if (start) StartSendTask(core);
}

void ReceiveLoop(const std::shared_ptr<WebSocket::Core>& core,
                 const std::shared_ptr<ClientWebSocket>& socket) {
  uint16_t closeCode = 0;
  std::string closeReason;
  std::vector<uint8_t> segment(kSegmentSize);
  std::vector<uint8_t> message;
  try {
    for (bool closed = false; !closed;) {
      // A message may span segments: 100000 bytes can come as 65536 and then 34464, gathered until
      // endOfMessage.
      ReceiveResult r = socket->Receive(segment.data(), segment.size());
      message.insert(message.end(), segment.begin(),
                     segment.begin() + static_cast<std::ptrdiff_t>(r.count));
      if (!r.endOfMessage) continue;
      // A complete message that is neither binary nor a close is dropped.
      if (r.messageType == WebSocketMessageType::Binary) {
        core->HandleMessage(std::move(message));
      } else if (r.messageType == WebSocketMessageType::Close) {
        closed = true;
        closeCode = r.closeStatus;
        closeReason = r.closeDescription;
      }
      // Starts the next message from a known empty vector, since this one may have been moved
      // from.
      message = {};
    }
  } catch (const std::exception& e) {
    core->HandleError(e);
    // 1006 is the WebSocket code for a connection that ended without a close frame.
    closeCode = 1006;
    closeReason = e.what();
  }
  core->HandleClose(closeCode, closeReason);
}

void ConnectTask(const std::shared_ptr<WebSocket::Core>& core) {
  std::shared_ptr<ClientWebSocket> socket = core->Socket();
  try {
    if (!socket) throw WebSocketFailure("The WebSocket was disposed");
    socket->Connect(core->address);
  } catch (const std::exception& e) {
    core->HandleError(e);
    core->HandleClose(1006, e.what());
    core->SocketDispose();
    return;
  }
  // Queued before the receive loop starts, so the open event precedes every message.
  core->HandleOpen();
  KickQueued(core);
  ReceiveLoop(core, socket);
  core->SocketDispose();
}

}  // namespace

void WebSocket::Core::SocketDispose() {
  {
    std::lock_guard lock(sendQueueLock);
    sendQueue.clear();
  }
  std::shared_ptr<ClientWebSocket> s;
  {
    std::lock_guard lock(socketLock);
    // Moving the pointer out under the lock leaves null behind, so a second call has no socket to
    // dispose.
    s = std::move(socket);
  }
  if (s) s->Dispose();
  std::lock_guard lock(Live().m);
  for (auto it = Live().cores.begin(); it != Live().cores.end(); ++it)
    if (it->get() == this) {
      // This drops only the set's reference; the calling task holds its own, so the core outlives
      // the call.
      Live().cores.erase(it);
      break;
    }
}

WebSocket::WebSocket(std::string address, KestoEngine::Ref<ReceiveBuffer> receiveBuffer)
    : address(std::move(address)),
      receiveBuffer(std::move(receiveBuffer)),
      core(std::make_shared<Core>()) {
  core->address = this->address;
}

// Tasks may still hold the core; the flag makes them drop their further events.
WebSocket::~WebSocket() { core->disposed = true; }

void WebSocket::ConnectAsync() {
  WebSocketManager::Instance()->Add(this);
  {
    std::lock_guard lock(core->socketLock);
    core->socket = ClientWebSocket::Make();
  }
  {
    std::lock_guard lock(Live().m);
    // Registered before the task starts, so that shutdown can already end a wait in Connect.
    Live().cores.insert(core);
  }
  TaskPool::Run([c = core] { ConnectTask(c); });
}

// True once the platform socket is open, not while it is still connecting.
bool WebSocket::isOpening() const {
  auto s = core->Socket();
  return s && s->IsOpen();
}

void WebSocket::SendAsync(const std::vector<uint8_t>& data) {
  // Data sent before the connection is open is dropped without an error.
  if (isOpening()) SendBufferAsync(SendBuffer::Alloc(&data, false));
}

// Not tied to an open socket: a close requested while connecting waits in the queue and goes out
// after the opening. It also follows frames queued earlier.
void WebSocket::CloseAsync() { SendBufferAsync(SendBuffer::Alloc(nullptr, true)); }

void WebSocket::SendBufferAsync(std::unique_ptr<SendBuffer> buffer) {
  bool start = false;
  {
    std::lock_guard lock(core->sendQueueLock);
    core->sendQueue.push_back(std::move(buffer));
    if (!core->isSendTaskRunning) start = core->isSendTaskRunning = true;
  }
  if (start) StartSendTask(core);
}

void WebSocket::Dispose() {
  if (auto* manager = WebSocketManager::Instance()) manager->Remove(this);
  // The exchange lets only the first call go on, so at most one close request comes from here.
  if (core->disposed.exchange(true)) return;
  {
    std::lock_guard lock(core->eventQueueLock);
    core->eventQueue.clear();
  }
  // A socket that never connected, or whose receive loop has ended, has no platform socket.
  if (core->Socket()) CloseAsync();
}

void WebSocket::PumpStep() {
  // A handler may release the last outside reference; this one keeps the object alive until the
  // loop is done.
  KestoEngine::Ref<WebSocket> keep(this);
  for (;;) {
    Event e;
    {
      std::lock_guard lock(core->eventQueueLock);
      // Tested before each event, so a handler that calls Dispose stops the delivery of the rest.
      if (core->eventQueue.empty() || core->disposed) return;
      e = std::move(core->eventQueue.front());
      core->eventQueue.pop_front();
    }
    switch (e.kind) {
      case Event::Close: {
        WebSocketManager::Instance()->Remove(this);
        CloseEventArgs args{e.code, e.text, false};
        // The handler is copied before the call, so it may replace or clear OnClose while it runs.
        // The other events do the same.
        if (auto h = OnClose) h(this, args);
        break;
      }
      case Event::Open:
        if (auto h = OnOpen) h(this, OpenEventArgs{});
        break;
      case Event::Message: {
        // The bytes are cut into frames before OnMessage runs, so the handler can already fetch
        // those they complete.
        if (receiveBuffer)
          receiveBuffer->WriteBuffer(e.data.data(), static_cast<int>(e.data.size()));
        // Points into the local event, so the data is valid only during the handler call.
        MessageEventArgs args{&e.data, Opcode::Binary};
        if (auto h = OnMessage) h(this, args);
        break;
      }
      case Event::Error:
        if (auto h = OnError) h(this, ErrorEventArgs{e.text});
        break;
    }
  }
}

}  // namespace RazEngine::WebGL
