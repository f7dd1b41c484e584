// Web requests: GET and form POST over HTTP and HTTPS, and reads of local files through
// "file://" URLs, all driven by the engine's one transfer stack. The stack moves every running
// request forward once a frame without waiting, so a frame never waits for the network.
//
//   Ref<WebRequest> request = WebRequest::Get(url);
//   request->SetTimeout(60);
//   co_await Wait::For(request->SendWebRequest());
//   if (request->GetResult() == WebRequestResult::Success) Use(request->GetText());
//
// TLS peers and their host names are always verified. Redirects are followed, up to
// WebRequest::kMaxRedirects, only to http and https URLs, and never from https to http.
// Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kesto/scene/routines/AsyncOperation.h"
#include "kesto/web/DownloadHandler.h"

namespace KestoEngine {

class WebRequest;
struct WebTransfers;

enum class WebRequestResult : uint8_t {
  InProgress,  // not sent yet, or running
  Success,
  ConnectionError,      // no reply: refused, unreachable, TLS, time-out, abort, refused redirect
  ProtocolError,        // the server answered with a status of 400 or more
  DataProcessingError,  // the reply came but its handler could not use it
};

// The operation of one sending; done in a later frame than the one that sent it.
class WebRequestAsyncOperation final : public AsyncOperation {
  KESTO_TYPE(WebRequestAsyncOperation, AsyncOperation)

 public:
  explicit WebRequestAsyncOperation(Ref<WebRequest> request);
  ~WebRequestAsyncOperation() override;
  WebRequest* GetWebRequest() const noexcept { return request_.get(); }

 private:
  Ref<WebRequest> request_;
};

class WebRequest final : public Object {
  KESTO_TYPE(WebRequest, Object)

 public:
  static constexpr int kMaxRedirects = 10;
  static constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";

  // A GET whose body a DownloadHandlerBuffer keeps.
  static Ref<WebRequest> Get(std::string url);
  // A GET whose body loads as an asset bundle, checked against `crc` (0: not checked).
  static Ref<WebRequest> GetAssetBundle(std::string url, uint32_t crc = 0);
  // A POST of the form text, escaped by EscapeFormText and sent with the content type
  // kFormContentType; the reply's body is kept by a DownloadHandlerBuffer.
  static Ref<WebRequest> Post(std::string url, std::string_view form);
  // A POST of bytes as they are, with that content type ("" sends none of its own).
  static Ref<WebRequest> PostBytes(std::string url, std::vector<uint8_t> body,
                                   std::string contentType);

  ~WebRequest() override;

  const std::string& GetUrl() const noexcept { return url_; }
  // "GET" or "POST".
  const std::string& GetMethod() const noexcept { return method_; }
  // Seconds for the whole request, redirects included; 0 (or less) for no limit. Read when the
  // request is sent.
  int GetTimeout() const noexcept { return timeout_; }
  void SetTimeout(int seconds) noexcept { timeout_ = seconds < 0 ? 0 : seconds; }
  // Adds a request header (before sending; InvalidOperationException after). A name given twice
  // keeps the later value.
  void SetRequestHeader(std::string name, std::string value);
  DownloadHandler* GetDownloadHandler() const noexcept { return handler_.get(); }

  // Starts the request. Throws InvalidOperationException when it was sent before or disposed.
  Ref<WebRequestAsyncOperation> SendWebRequest();
  // Stops a running request: it ends, in a later frame, as a ConnectionError "Request aborted".
  // Does nothing when it is not running.
  void Abort();
  // Aborts and frees the transfer; the results read so far stay readable.
  void Dispose();

  WebRequestResult GetResult() const noexcept { return result_; }
  bool IsDone() const noexcept { return done_; }
  bool IsSent() const noexcept { return sent_; }
  // The last HTTP status received (a redirect's own, when a redirect was refused); 0 before a
  // reply and for file URLs.
  long GetResponseCode() const noexcept { return responseCode_; }
  // "" unless the request failed.
  const std::string& GetError() const noexcept { return error_; }
  // 0..1 of the expected body; 0 while its length is unknown, 1 once done.
  float GetDownloadProgress() const noexcept;
  // Body bytes received for the current (last) URL.
  uint64_t GetDownloadedBytes() const noexcept { return received_; }
  // The handler's body, also after a failure; empty without a handler.
  std::span<const uint8_t> GetData() const noexcept;
  std::string GetText() const;
  // The last reply's headers, names in lower case; a repeated header keeps its last value.
  const std::map<std::string, std::string>& GetResponseHeaders() const noexcept {
    return responseHeaders_;
  }
  // The header's value, "" when absent; the name in any case.
  std::string GetResponseHeader(std::string_view name) const;

  // Trust anchors for TLS: a PEM file that replaces the system's certificates for requests sent
  // from now on; "" restores the system's. For private servers and tests.
  static void SetTrustedCertificates(std::string pemFile);

 private:
  friend struct WebTransfers;
  using Clock = std::chrono::steady_clock;

  WebRequest(std::string url, std::string method);
  void CheckNotSent() const;
  // Sets the easy handle up for the current URL; false when that fails (the error is set).
  bool Configure();
  // From the transfer stack: the current URL's transfer ended with curl code `code`. Returns
  // true when the request goes on with a redirect instead of ending.
  bool TransferEnded(int code);
  bool FollowRedirect();
  void Fail(WebRequestResult result, std::string error);
  // Ends the request: results, handler, operation, callbacks.
  void Finish();
  void ResetReply();
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);

  std::string url_;
  std::string method_;
  std::string body_;  // what a POST sends
  std::string contentType_;
  std::vector<std::pair<std::string, std::string>> requestHeaders_;
  Ref<DownloadHandler> handler_;
  Ref<WebRequestAsyncOperation> operation_;  // while running; dropped when it ends
  void* easy_ = nullptr;                     // the curl easy handle, owned
  void* headerList_ = nullptr;               // curl_slist, owned
  std::string errorBuffer_;                  // curl's error text, CURL_ERROR_SIZE bytes
  int timeout_ = 0;
  Clock::time_point deadline_{};
  int redirects_ = 0;
  int64_t sentInFrame_ = 0;  // the transfer stack's frame count when sent

  WebRequestResult result_ = WebRequestResult::InProgress;
  long responseCode_ = 0;
  std::string statusLine_;
  std::map<std::string, std::string> responseHeaders_;
  std::string error_;
  uint64_t received_ = 0;
  int64_t expected_ = -1;  // the body's announced length; -1 while unknown
  bool sent_ = false;
  bool running_ = false;
  bool aborted_ = false;
  bool done_ = false;
  bool disposed_ = false;
};

}  // namespace KestoEngine
