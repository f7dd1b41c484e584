/*
 * Runs a loopback HTTP server on a libwebsockets context whose service loop drives everything
 * through one callback. Start resolves the folder, binds the port and stores the server as the
 * context's user pointer, so it must come before Run. A request is answered from a file, or with a
 * text that waits in a per-connection session until the socket is writable. POST bodies collect in
 * the same session until they are complete. The session map is shared by the callbacks and guarded
 * by a mutex.
 */
#include "app/serve/ContentServer.h"

#include <fmt/format.h>
#include <libwebsockets.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "app/serve/Relay.h"
#include "kesto/base/Exceptions.h"

namespace Corvath::App {

namespace fs = std::filesystem;

namespace {

// What one HTTP transaction has received and still has to send.
struct Session {
  std::string body;
  std::string reply;
  bool report = false;
};

// Entries appear on first use through `operator[]` and go when the connection closes. The mutex is
// not recursive, so no caller may hold it while calling Reply, which locks it too.
std::mutex sessionsLock;
std::map<lws*, Session> sessions;

// The user pointer is the `this` that Start put into the context, so the server must stay at its
// address while the context lives.
ContentServer* ServerOf(lws* wsi) {
  return static_cast<ContentServer*>(lws_context_user(lws_get_context(wsi)));
}

// Sends the headers at once and parks the body in the session; the writeable callback sends it
// later. A nonzero result tells lws to close the connection.
int Reply(lws* wsi, unsigned status, const char* type, std::string body) {
  // lws needs LWS_PRE free bytes in front of whatever it sends, so the headers are built behind
  // that gap.
  unsigned char buffer[LWS_PRE + 1024];
  unsigned char *start = buffer + LWS_PRE, *p = start, *end = buffer + sizeof(buffer) - 1;
  if (lws_add_http_common_headers(wsi, status, type, body.size(), &p, end) ||
      lws_finalize_write_http_header(wsi, start, &p, end))
    return 1;
  {
    std::lock_guard lock(sessionsLock);
    sessions[wsi].reply = std::move(body);
  }
  lws_callback_on_writable(wsi);
  return 0;
}

int NotFound(lws* wsi) {
  if (lws_return_http_status(wsi, HTTP_STATUS_NOT_FOUND, nullptr)) return -1;
  // A nonzero result here means the connection cannot be kept for another request, which the
  // callback reports to lws as -1.
  return lws_http_transaction_completed(wsi) ? -1 : 0;
}

// The query, its parameters joined by '&' as they were sent.
std::string Args(lws* wsi) {
  // lws stores the parameters as separate fragments: "a=1" and "b=2" come back as "a=1&b=2". The
  // loop ends at the first index without a fragment.
  std::string out;
  char buffer[2048];
  for (int i = 0;
       lws_hdr_copy_fragment(wsi, buffer, sizeof(buffer), WSI_TOKEN_HTTP_URI_ARGS, i) > 0; ++i)
    out += (i ? "&" : "") + std::string(buffer);
  return out;
}

int OnHttp(lws* wsi, const char* uri) {
  ContentServer* server = ServerOf(wsi);
  const bool post = lws_hdr_total_length(wsi, WSI_TOKEN_POST_URI) > 0;
  const std::string path = uri ? uri : "";
  if (!server->Options().quiet)
    std::fprintf(stderr, "[serve] %s %s%s%s\n", post ? "POST" : "GET", path.c_str(),
                 Args(wsi).empty() ? "" : "?", Args(wsi).c_str());
  if (post) {
    std::lock_guard lock(sessionsLock);
    // Assigned on every POST, so a kept-alive connection does not carry the flag over from an
    // earlier request.
    sessions[wsi].report = path == "/report";
    return 0;  // the body comes next
  }
  if (path == "/init-query.php")
    return Reply(wsi, HTTP_STATUS_OK, "application/json", server->InitReply());
  const std::string file = server->Resolve(path);
  if (file.empty()) return NotFound(wsi);
  const int n = lws_serve_http_file(wsi, file.c_str(), "application/octet-stream", nullptr, 0);
  // Negative is a failure and positive means the transaction can be completed now. With 0 the file
  // is still being sent, and LWS_CALLBACK_HTTP_FILE_COMPLETION finishes it.
  if (n < 0 || (n > 0 && lws_http_transaction_completed(wsi))) return -1;
  return 0;
}

int Callback(lws* wsi, lws_callback_reasons reason, void*, void* in, size_t len) {
  switch (reason) {
    case LWS_CALLBACK_HTTP:
      return OnHttp(wsi, static_cast<const char*>(in));
    case LWS_CALLBACK_HTTP_BODY: {
      std::lock_guard lock(sessionsLock);
      sessions[wsi].body.append(static_cast<const char*>(in), len);
      return 0;
    }
    case LWS_CALLBACK_HTTP_BODY_COMPLETION: {
      Session s;
      {
        std::lock_guard lock(sessionsLock);
        // Copied so that the lock is released before NotFound or Reply runs.
        s = sessions[wsi];
      }
      // A POST to another path is answered with 404 here, once its body has been read.
      if (!s.report) return NotFound(wsi);
      std::fprintf(stderr, "[serve] report: %s\n", PercentDecode(s.body).c_str());
      return Reply(wsi, HTTP_STATUS_OK, "text/plain", "ok");
    }
    case LWS_CALLBACK_HTTP_WRITEABLE: {
      std::string reply;
      {
        std::lock_guard lock(sessionsLock);
        reply = std::move(sessions[wsi].reply);
      }
      std::vector<unsigned char> out(LWS_PRE + reply.size());
      std::memcpy(out.data() + LWS_PRE, reply.data(), reply.size());
      // A short write would leave the client with a truncated body, so it closes the connection.
      if (lws_write(wsi, out.data() + LWS_PRE, reply.size(), LWS_WRITE_HTTP_FINAL) !=
          static_cast<int>(reply.size()))
        return 1;
      return lws_http_transaction_completed(wsi) ? -1 : 0;
    }
    case LWS_CALLBACK_HTTP_FILE_COMPLETION:
      return lws_http_transaction_completed(wsi) ? -1 : 0;
    case LWS_CALLBACK_CLOSED_HTTP:
    case LWS_CALLBACK_HTTP_DROP_PROTOCOL: {
      std::lock_guard lock(sessionsLock);
      // A later connection may get the same address, so a leftover entry would hand it old data.
      sessions.erase(wsi);
      return 0;
    }
    default:
      return lws_callback_http_dummy(wsi, reason, nullptr, in, len);
  }
}

}  // namespace

std::string PercentDecode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // For "a%09b" the escape starts at 1, "09" converts to a tab and `i` moves on to "b". An
    // incomplete or non-hex escape, such as the one in "100%", is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      const std::string hex(text.substr(i + 1, 2));
      char* end = nullptr;
      const long v = std::strtol(hex.c_str(), &end, 16);
      if (end == hex.c_str() + 2) {
        out += static_cast<char>(v);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::vector<lws_protocols> ContentServer::Protocols() {
  return {{"http", Callback, 0, 0, 0, nullptr, 0},
          Serve::RelayProtocol(),
          {nullptr, nullptr, 0, 0, 0, nullptr, 0}};
}

ContentServer::ContentServer(ServeOptions options) : options_(std::move(options)) {}

ContentServer::~ContentServer() {
  if (context_) lws_context_destroy(context_);
}

void ContentServer::Start() {
  std::error_code ec;
  root_ = fs::canonical(options_.folder, ec);
  if (ec || !fs::is_directory(root_))
    throw KestoEngine::IOException(options_.folder.string() + ": no such folder to serve");
  port_ = options_.port > 0 ? options_.port : 0;
  // Static because lws keeps the pointer to this array for as long as the context lives.
  static const std::vector<lws_protocols> protocols = Protocols();
  lws_set_log_level(LLL_ERR, nullptr);
  lws_context_creation_info info{};
  info.port = port_;
  info.iface = "127.0.0.1";
  info.protocols = protocols.data();
  info.user = this;
  info.options = LWS_SERVER_OPTION_DISABLE_IPV6;
  info.pvo = Serve::RelayVhostOptions();  // WebSocket clients name no protocol: the relay's
  info.gid = -1;
  info.uid = -1;
  context_ = lws_create_context(&info);
  // With port 0 the system picks a port, so the real one is read back for BaseUrl. "default" is
  // the name lws gives a vhost created without one.
  if (context_ && port_ == 0)
    port_ = lws_get_vhost_listen_port(lws_get_vhost_by_name(context_, "default"));
  if (!context_)
    throw KestoEngine::IOException(
        fmt::format("cannot serve on 127.0.0.1:{}: the port is taken or "
                    "not allowed; choose another with --port",
                    port_));
}

std::string ContentServer::BaseUrl() const { return fmt::format("http://127.0.0.1:{}", port_); }

void ContentServer::Run() {
  while (!stop_.load() && lws_service(context_, 0) >= 0) {
  }
}

void ContentServer::Stop() {
  // The flag is set before the wake-up; the other way round, the loop could wake, see false and
  // wait again.
  stop_.store(true);
  if (context_) lws_cancel_service(context_);
}

std::string ContentServer::InitReply() const {
  const std::string base = BaseUrl();
  // Doubled braces are literal ones for fmt, and `{0}` inserts the base URL in both places.
  return fmt::format(
      "{{\"param_list\":{{\"update_url\":\"{0}\",\"report_url\":\"{0}/report\",\"agent_id\":"
      "\"local\"}},\"version_info\":{{\"assets_info\":{{\"version\":\"\"}}}}}}",
      base);
}

std::string ContentServer::Resolve(const std::string& uriPath) const {
  if (uriPath.empty() || uriPath[0] != '/' || uriPath.find('\0') != std::string::npos) return "";
  const fs::path relative = fs::path(uriPath.substr(1)).lexically_normal();
  // "/a/../b" normalizes to "b" and goes on, while "/../b" keeps its leading ".." and is refused.
  if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") return "";
  std::error_code ec;
  const fs::path file = fs::canonical(root_ / relative, ec);
  if (ec || !fs::is_regular_file(file, ec)) return "";
  // Links are followed only while they stay inside the folder.
  const auto [r, f] = std::mismatch(root_.begin(), root_.end(), file.begin(), file.end());
  return r == root_.end() ? file.string() : "";
}

}  // namespace Corvath::App
