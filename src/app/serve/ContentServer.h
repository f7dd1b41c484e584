// `corvath serve`: a content server on loopback for a packed game. It answers the init query
// (/init-query.php) with the update URL of its own folder, serves the files of that folder (and
// nothing outside it), takes the start-up step reports (POST /report) and prints them, and relays
// game messages between the WebSocket clients that connect to it. Built on libwebsockets.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

struct lws_context;
struct lws_protocols;

namespace Corvath::App {

struct ServeOptions {
  std::filesystem::path folder;
  int port = 6001;     // 0: any free port
  bool quiet = false;  // no request lines
};

class ContentServer {
 public:
  explicit ContentServer(ServeOptions options);
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  // Binds the port; throws KestoEngine::IOException with the reason when it cannot.
  void Start();
  int Port() const noexcept { return port_; }
  std::string BaseUrl() const;
  // Serves until Stop, which any thread may call.
  void Run();
  void Stop();

  // The init-query reply for this server.
  std::string InitReply() const;
  // Maps a request path to a file inside the folder; "" when it is outside or missing.
  std::string Resolve(const std::string& uriPath) const;
  const ServeOptions& Options() const noexcept { return options_; }

  // The protocols of the server: HTTP first; the list ends with an empty entry.
  static std::vector<lws_protocols> Protocols();

 private:
  ServeOptions options_;
  std::filesystem::path root_;  // canonical
  int port_ = 0;
  lws_context* context_ = nullptr;
  std::atomic<bool> stop_{false};
};

// "a%09b" -> "a\tb": undoes percent escapes.
std::string PercentDecode(std::string_view text);

}  // namespace Corvath::App
