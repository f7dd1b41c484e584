// The platform client WebSocket on libwebsockets: each connection has its own context and
// service thread; the blocking operations meet that thread under one mutex and wake it with
// lws_cancel_service. Pings are answered by the library, which also pings a quiet peer and hangs
// up on one that stays silent (its idle policy); the handshake has a bound of our own.
#include <libwebsockets.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "net/ClientWebSocket.h"

namespace RazEngine::WebGL {
namespace {

// Received bytes held for the reader before the socket stops reading (flow control).
constexpr size_t kPauseAbove = 4u << 20;
// Far below the pause mark, so reading does not stop and start with each part: paused just above 4
// MiB, it resumes once less than 1 MiB is held.
constexpr size_t kResumeBelow = 1u << 20;

// Read once by each Connect, so a change leaves existing connections as they are.
std::atomic<int> silenceLimit{ClientWebSocket::kDefaultSilenceSeconds};

// A function static is built at first use, so the authorities can be set even while other globals
// are being constructed.
std::mutex& AuthorityMutex() {
  static std::mutex m;
  return m;
}
std::string& AuthorityFile() {
  static std::string file;
  return file;
}

// One received fragment. It stays at the front of the queue, with consumed moving forward, until
// the reader has taken all its bytes.
struct Part {
  std::vector<uint8_t> bytes;
  size_t consumed = 0;
  bool final = false;
  bool binary = true;
};

class LwsClientWebSocket final : public ClientWebSocket {
 public:
  // The service thread uses this object and must be joined first; destroying a joinable
  // std::thread would end the process.
  ~LwsClientWebSocket() override { Dispose(); }

  void Connect(const std::string& uri) override;
  bool IsOpen() const override {
    std::lock_guard lock(m_);
    return state_ == State::Open;
  }
  void Send(const uint8_t* data, size_t length) override;
  void CloseOutput(uint16_t status, const std::string& description) override;
  ReceiveResult Receive(uint8_t* segment, size_t capacity) override;
  void Dispose() override;

  static int Callback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len);

 private:
  // The state only moves forward. Connect leaves Idle once, and Closed can follow any of the
  // states after it.
  enum class State { Idle, Connecting, Open, CloseSent, Closed };

  int OnEvent(lws* wsi, lws_callback_reasons reason, void* in, size_t len);
  // Runs inside OnEvent with m_ held; a nonzero result makes the library drop the connection.
  int OnWritable(lws* wsi);
  // Wake and Ended expect the caller to hold m_.
  void Wake();
  void Ended(std::string cause);

  // Where both mutexes are needed, setup_ is taken before m_; the reverse could deadlock Connect
  // and Dispose.
  std::mutex setup_;  // held while Connect makes the context and its thread, and by Dispose
  mutable std::mutex m_;
  std::condition_variable cv_;
  lws_context* context_ = nullptr;
  bool contextLive_ = false;
  lws* wsi_ = nullptr;
  std::thread service_;
  std::atomic<bool> stop_{false};
  State state_ = State::Idle;
  std::string cause_;
  bool peerClosed_ = false;
  uint16_t peerStatus_ = 1005;
  std::string peerReason_;
  uint16_t sentStatus_ = 0;
  std::string sentReason_;
  std::deque<Part> incoming_;
  size_t incomingBytes_ = 0;
  bool rxPaused_ = false;
  std::vector<uint8_t> out_;
  bool outPending_ = false;
  uint64_t written_ = 0;  // messages handed to the library whole
  bool closePending_ = false;
  lws_retry_bo_t idlePolicy_{};  // read by the library for as long as the connection lives
  // The connect, or the peer's last message or pong.
  std::chrono::steady_clock::time_point heard_{};
};

// The empty entry ends the list.
const lws_protocols kProtocols[] = {
    {"corvath-client", &LwsClientWebSocket::Callback, 0, 4096, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0}};

int LwsClientWebSocket::Callback(lws* wsi, lws_callback_reasons reason, void*, void* in,
                                 size_t len) {
  // The object travels as the context's user pointer, so events raised while the context is still
  // being created, before context_ is set, find it too.
  lws_context* context = lws_get_context(wsi);
  auto* self = context ? static_cast<LwsClientWebSocket*>(lws_context_user(context)) : nullptr;
  if (!self) return 0;
  return self->OnEvent(wsi, reason, in, len);
}

void LwsClientWebSocket::Ended(std::string cause) {
  // The first cause wins: a failed write stores its own before the library reports the close, and
  // "connection closed" must not replace it.
  if (cause_.empty()) cause_ = std::move(cause);
  state_ = State::Closed;
  wsi_ = nullptr;
  outPending_ = false;
  closePending_ = false;
  cv_.notify_all();
}

int LwsClientWebSocket::OnEvent(lws* wsi, lws_callback_reasons reason, void* in, size_t len) {
  std::lock_guard lock(m_);
  switch (reason) {
    case LWS_CALLBACK_CLIENT_ESTABLISHED:
      if (state_ != State::Connecting) return -1;  // too late: the connect gave up
      state_ = State::Open;
      wsi_ = wsi;
      cv_.notify_all();
      break;
    case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
      // The library's text may come with a length, without one, or not at all.
      Ended(in && len ? std::string(static_cast<const char*>(in), len)
                      : std::string(in ? static_cast<const char*>(in) : "connection failed"));
      break;
    case LWS_CALLBACK_CLIENT_RECEIVE: {
      heard_ = std::chrono::steady_clock::now();
      Part part;
      part.bytes.assign(static_cast<uint8_t*>(in), static_cast<uint8_t*>(in) + len);
      part.final = lws_is_final_fragment(wsi) != 0;
      part.binary = lws_frame_is_binary(wsi) != 0;
      incomingBytes_ += len;
      incoming_.push_back(std::move(part));
      if (incomingBytes_ > kPauseAbove && !rxPaused_) {
        rxPaused_ = true;
        lws_rx_flow_control(wsi, 0);
      }
      cv_.notify_all();
      break;
    }
    case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE: {
      peerClosed_ = true;
      const auto* p = static_cast<const uint8_t*>(in);
      // The status is two bytes, high byte first, so 0x03 0xE8 is 1000; the reason follows. A
      // close without a body leaves 1005 and an empty reason.
      if (len >= 2) {
        peerStatus_ = static_cast<uint16_t>((p[0] << 8) | p[1]);
        peerReason_.assign(reinterpret_cast<const char*>(p) + 2, len - 2);
      }
      break;
    }
    case LWS_CALLBACK_CLIENT_WRITEABLE:
      return OnWritable(wsi);
    case LWS_CALLBACK_CLIENT_RECEIVE_PONG:
      heard_ = std::chrono::steady_clock::now();
      break;
    // After our own close frame the state is CloseSent, so a long quiet before the end is not
    // reported as silence.
    case LWS_CALLBACK_CLIENT_CLOSED:
      // The library hangs up on a peer that went silent; say so rather than "closed".
      Ended(!peerClosed_ && state_ == State::Open &&
                    std::chrono::steady_clock::now() - heard_ >=
                        std::chrono::seconds(idlePolicy_.secs_since_valid_hangup)
                ? "the peer did not answer for " +
                      std::to_string(idlePolicy_.secs_since_valid_hangup) + " s"
                : "connection closed");
      break;
    // Raised on the service thread after Wake. What other threads left in the flags becomes
    // library calls here, because those calls belong on this thread.
    case LWS_CALLBACK_EVENT_WAIT_CANCELLED:
      if (wsi_ && (outPending_ || closePending_)) lws_callback_on_writable(wsi_);
      if (wsi_ && rxPaused_ && incomingBytes_ < kResumeBelow) {
        rxPaused_ = false;
        lws_rx_flow_control(wsi_, 1);
      }
      break;
    default:
      break;
  }
  return 0;
}

int LwsClientWebSocket::OnWritable(lws* wsi) {
  // A close goes before a waiting message: a Send that came in after CloseOutput is never written
  // and throws once the connection ends.
  if (closePending_) {
    closePending_ = false;
    state_ = State::CloseSent;
    // This only records the status and reason; returning -1 makes the library send them and hang
    // up.
    lws_close_reason(wsi, static_cast<lws_close_status>(sentStatus_),
                     reinterpret_cast<unsigned char*>(sentReason_.data()), sentReason_.size());
    cv_.notify_all();
    return -1;
  }
  if (outPending_) {
    const size_t n = out_.size() - LWS_PRE;
    const int written = lws_write(wsi, out_.data() + LWS_PRE, n, LWS_WRITE_BINARY);
    outPending_ = false;
    cv_.notify_all();
    if (written < static_cast<int>(n)) {
      cause_ = "write failed";
      return -1;
    }
    ++written_;
  }
  return 0;
}

void LwsClientWebSocket::Wake() {
  // The flag falls under m_ when the service loop ends, so no wake can reach a context that
  // Dispose is destroying.
  if (contextLive_) lws_cancel_service(context_);
}

void LwsClientWebSocket::Connect(const std::string& uri) {
  // The parser cuts its input up in place and the results point into it, so this copy must outlive
  // the connect request.
  std::string copy = uri;
  const char* scheme = nullptr;
  const char* address = nullptr;
  const char* path = nullptr;
  int port = 0;
  if (lws_parse_uri(copy.data(), &scheme, &address, &port, &path) ||
      (strcmp(scheme, "ws") != 0 && strcmp(scheme, "wss") != 0) || !*address || port < 1 ||
      port > 65535)  // the library would cut a larger port down to another one
    throw WebSocketFailure("Invalid URI: " + uri);
  const bool tls = strcmp(scheme, "wss") == 0;
  const std::string fullPath = std::string("/") + path;

  // The log level belongs to the whole process, so it is set once for all sockets.
  static std::once_flag quiet;
  std::call_once(quiet, [] { lws_set_log_level(LLL_ERR, nullptr); });
  lws_context_creation_info info{};
  info.port = CONTEXT_PORT_NO_LISTEN;
  info.protocols = kProtocols;
  info.user = this;
  info.gid = -1;
  info.uid = -1;
  // The creation info holds only a pointer to this path; a local copy stays valid if another
  // thread sets a new file meanwhile.
  std::string authorities;
  {
    std::lock_guard lock(AuthorityMutex());
    authorities = AuthorityFile();
  }
  if (tls) info.options |= LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
  if (!authorities.empty()) info.client_ssl_ca_filepath = authorities.c_str();
  // Dispose takes this mutex too: it either comes first, and the check below throws, or waits
  // until there is a context and a thread to tear down.
  std::unique_lock setup(setup_);
  {
    std::lock_guard lock(m_);
    if (stop_ || state_ != State::Idle) throw WebSocketFailure("The socket was disposed");
  }
  // Outside m_: the library calls back into OnEvent while it makes the context.
  lws_context* context = lws_create_context(&info);
  if (!context) throw WebSocketFailure("Could not create the WebSocket context");
  {
    std::lock_guard lock(m_);
    context_ = context;
    contextLive_ = true;
    state_ = State::Connecting;
    // The silence counts from here: the library's own count of it starts no earlier, and may
    // start before the handshake's answer comes (a slow handshake then still reads as silence).
    heard_ = std::chrono::steady_clock::now();
  }
  lws_client_connect_info cc{};
  cc.context = context_;
  cc.address = address;
  cc.port = port;
  cc.path = fullPath.c_str();
  cc.host = address;
  cc.origin = address;
  cc.ssl_connection = tls ? LCCSCF_USE_SSL : 0;
  cc.local_protocol_name = kProtocols[0].name;
  const int limit = silenceLimit.load();
  // With a limit of 30 the library pings after 10 quiet seconds and hangs up at 30. The floor of 1
  // keeps a limit of 2 from giving 0.
  idlePolicy_.secs_since_valid_ping = static_cast<uint16_t>(std::max(1, limit / 3));
  idlePolicy_.secs_since_valid_hangup = static_cast<uint16_t>(limit);
  cc.retry_and_idle_policy = &idlePolicy_;
  // Called without m_, because the library may report a failure through OnEvent before returning.
  // That more exact text then stays as the cause.
  if (!lws_client_connect_via_info(&cc)) {
    std::lock_guard lock(m_);
    Ended("Unable to connect to " + uri);
  }
  // Started only after the request is made, so two threads never drive the library at once. After
  // a failed request it still runs until Dispose.
  service_ = std::thread([this] {
    while (!stop_) lws_service(context_, 0);
    std::lock_guard lock(m_);
    contextLive_ = false;
  });
  // Released before the wait, so that Dispose can cut a pending handshake short.
  setup.unlock();
  std::unique_lock lock(m_);
  // A server that takes the connection and never answers the handshake fails the connect.
  if (!cv_.wait_for(lock, std::chrono::seconds(limit),
                    [&] { return state_ != State::Connecting || stop_; }))
    Ended("the server did not answer the WebSocket handshake within " + std::to_string(limit) +
          " s");
  if (state_ != State::Open)
    throw WebSocketFailure("Unable to connect to " + uri + ": " + (stop_ ? "disposed" : cause_));
}

void LwsClientWebSocket::Send(const uint8_t* data, size_t length) {
  std::unique_lock lock(m_);
  // One message at a time: out_ must stay unchanged until the service thread has written it, so a
  // second sender waits here.
  cv_.wait(lock, [&] { return !outPending_ || state_ != State::Open; });
  if (state_ != State::Open) throw WebSocketFailure("The WebSocket is not open");
  // The library writes the frame header into the LWS_PRE bytes in front of the data.
  out_.resize(LWS_PRE + length);
  if (length) memcpy(out_.data() + LWS_PRE, data, length);
  outPending_ = true;
  const uint64_t before = written_;
  Wake();
  // Success and a lost connection both clear outPending_; only the count in written_ tells them
  // apart.
  cv_.wait(lock, [&] { return !outPending_ || state_ == State::Closed; });
  // A peer may answer and close before this thread wakes: the message still went out.
  if (written_ == before) throw WebSocketFailure("The WebSocket closed while sending");
}

void LwsClientWebSocket::CloseOutput(uint16_t status, const std::string& description) {
  std::unique_lock lock(m_);
  cv_.wait(lock, [&] { return !outPending_ || state_ != State::Open; });
  if (state_ != State::Open) throw WebSocketFailure("The WebSocket is not open");
  sentStatus_ = status;
  // A control frame holds at most 125 bytes, two of them the status, so a 200-byte description is
  // cut to 123.
  sentReason_ = description.substr(0, 123);
  closePending_ = true;
  Wake();
  cv_.wait(lock, [&] { return !closePending_ || state_ == State::Closed; });
}

ReceiveResult LwsClientWebSocket::Receive(uint8_t* segment, size_t capacity) {
  std::unique_lock lock(m_);
  // Parts already queued are handed out even after a close or Dispose; the close or the failure
  // comes after them.
  cv_.wait(lock, [&] { return !incoming_.empty() || state_ == State::Closed || stop_; });
  ReceiveResult r;
  if (!incoming_.empty()) {
    Part& part = incoming_.front();
    // A final part of 10 bytes read with a capacity of 4 gives 4, 4 and 2, and only the last ends
    // the message.
    r.count = std::min(capacity, part.bytes.size() - part.consumed);
    if (r.count) memcpy(segment, part.bytes.data() + part.consumed, r.count);
    part.consumed += r.count;
    r.messageType = part.binary ? WebSocketMessageType::Binary : WebSocketMessageType::Text;
    if (part.consumed == part.bytes.size()) {
      r.endOfMessage = part.final;
      incomingBytes_ -= part.bytes.size();
      incoming_.pop_front();
      // Only wakes the service thread, which turns reading on again itself.
      if (rxPaused_ && incomingBytes_ < kResumeBelow) Wake();
    }
    return r;
  }
  // Nothing is consumed here, so later calls report the same close. After our own close without
  // the peer's frame, the status we sent is returned; a connection that merely broke fails below.
  if (peerClosed_ || (state_ == State::Closed && sentStatus_ && !stop_)) {
    r.messageType = WebSocketMessageType::Close;
    r.endOfMessage = true;
    r.closeStatus = peerClosed_ ? peerStatus_ : sentStatus_;
    r.closeDescription = peerClosed_ ? peerReason_ : sentReason_;
    return r;
  }
  throw WebSocketFailure(stop_ ? "The WebSocket was disposed"
                               : "The remote party closed the WebSocket connection without "
                                 "completing the close handshake (" +
                                     cause_ + ")");
}

void LwsClientWebSocket::Dispose() {
  std::lock_guard setup(setup_);
  {
    std::lock_guard lock(m_);
    // A second call returns here, after waiting on setup_ for the first to finish.
    if (stop_.exchange(true)) return;
    Wake();
    cv_.notify_all();
  }
  // m_ must be free: the service thread locks it to finish an event and to leave its loop, and
  // destroying the context can raise events that lock it too.
  if (service_.joinable()) service_.join();
  if (context_) lws_context_destroy(context_);
  std::lock_guard lock(m_);
  context_ = nullptr;
  contextLive_ = false;
  wsi_ = nullptr;
  // Closed and the notify release a Send or CloseOutput still waiting on a flag that no thread
  // will clear now. A socket never connected stays Idle.
  if (state_ != State::Idle) state_ = State::Closed;
  cv_.notify_all();
}

}  // namespace

std::shared_ptr<ClientWebSocket> ClientWebSocket::Make() {
  return std::make_shared<LwsClientWebSocket>();
}

// The library's policy fields are 16 bits wide, so 70000 becomes 65535 instead of wrapping.
void ClientWebSocket::SetSilenceLimit(int seconds) { silenceLimit = std::clamp(seconds, 1, 65535); }

int ClientWebSocket::SilenceLimit() { return silenceLimit.load(); }

// Read when a connection creates its context, so existing connections keep the file they started
// with.
void ClientWebSocket::SetTrustedAuthorities(std::string pemFile) {
  std::lock_guard lock(AuthorityMutex());
  AuthorityFile() = std::move(pemFile);
}

}  // namespace RazEngine::WebGL
