/*
 * Carries one request through curl from setup to its final result. SendWebRequest clears the
 * reply, fills the curl handle in Configure and gives the request to WebTransfers; curl then feeds
 * OnHeader and OnBody. TransferEnded turns the outcome into a result or, through FollowRedirect,
 * sets the same handle up for the next URL. Finish settles the handler and the operation, and does
 * so only once. Until an outcome is known result_ stays InProgress, and later steps test it for
 * that.
 */
#include "kesto/web/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "kesto/web/FormEscape.h"
#include "kesto/web/WebTransfers.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(WebRequestAsyncOperation)
KESTO_DEFINE_TYPE(WebRequest)

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// The URL's scheme in lower case; "" when it has none.
std::string Scheme(std::string_view url) {
  const size_t colon = url.find(':');
  return colon == std::string_view::npos ? std::string() : Lower(url.substr(0, colon));
}

bool IsRedirect(long code) {
  return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

CURL* Easy(void* handle) { return static_cast<CURL*>(handle); }

}  // namespace

WebRequestAsyncOperation::WebRequestAsyncOperation(Ref<WebRequest> request)
    : request_(std::move(request)) {}
WebRequestAsyncOperation::~WebRequestAsyncOperation() = default;

WebRequest::WebRequest(std::string url, std::string method)
    : url_(std::move(url)), method_(std::move(method)) {}

WebRequest::~WebRequest() {
  // The handle goes first because it still points at the header list, which curl does not copy.
  if (easy_) curl_easy_cleanup(Easy(easy_));
  curl_slist_free_all(static_cast<curl_slist*>(headerList_));
}

Ref<WebRequest> WebRequest::Get(std::string url) {
  Ref<WebRequest> request(new WebRequest(std::move(url), "GET"));
  request->handler_ = MakeRef<DownloadHandlerBuffer>();
  return request;
}

Ref<WebRequest> WebRequest::GetAssetBundle(std::string url, uint32_t crc) {
  Ref<WebRequest> request(new WebRequest(std::move(url), "GET"));
  request->handler_ = MakeRef<DownloadHandlerAssetBundle>(crc);
  return request;
}

Ref<WebRequest> WebRequest::Post(std::string url, std::string_view form) {
  Ref<WebRequest> request(new WebRequest(std::move(url), "POST"));
  // The whole text is escaped, separators too: "a=1" goes out as "a%3d1". A WebForm escapes its
  // parts itself and is sent through PostBytes, which keeps its "=" and "&".
  request->body_ = EscapeFormText(form);
  request->contentType_ = kFormContentType;
  request->handler_ = MakeRef<DownloadHandlerBuffer>();
  return request;
}

Ref<WebRequest> WebRequest::PostBytes(std::string url, std::vector<uint8_t> body,
                                      std::string contentType) {
  Ref<WebRequest> request(new WebRequest(std::move(url), "POST"));
  request->body_.assign(body.begin(), body.end());
  request->contentType_ = std::move(contentType);
  request->handler_ = MakeRef<DownloadHandlerBuffer>();
  return request;
}

void WebRequest::CheckNotSent() const {
  if (sent_) throw InvalidOperationException("The web request has been sent already");
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  CheckNotSent();
  for (auto& [n, v] : requestHeaders_) {
    // Header names ignore case; the first spelling and position stay, and only the value changes.
    if (Lower(n) != Lower(name)) continue;
    v = std::move(value);
    return;
  }
  requestHeaders_.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetTrustedCertificates(std::string pemFile) {
  WebTransfers::SetTrustFile(std::move(pemFile));
}

Ref<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
  if (disposed_) throw InvalidOperationException("The web request has been disposed");
  CheckNotSent();
  sent_ = true;
  if (timeout_ > 0) deadline_ = Clock::now() + std::chrono::seconds(timeout_);
  // The operation and the request now hold each other, which keeps the request alive without
  // outside references until Finish breaks the ring.
  operation_ = MakeRef<WebRequestAsyncOperation>(Ref<WebRequest>(this));
  Ref<WebRequestAsyncOperation> operation = operation_;
  ResetReply();
  // A failed setup also ends through the transfer stack, so the caller has its operation in hand
  // before the request is done.
  if (Configure())
    WebTransfers::Start(this);
  else
    WebTransfers::EndLater(this);
  return operation;
}

void WebRequest::Abort() {
  if (!running_) return;
  // Only a mark: Finish turns it into the error, unless an outcome has been set already.
  aborted_ = true;
  WebTransfers::Stop(this);
}

void WebRequest::Dispose() {
  // Stopping comes before the handle is freed, since a running transfer still uses it.
  Abort();
  disposed_ = true;
  if (easy_) curl_easy_cleanup(Easy(easy_));
  easy_ = nullptr;
}

void WebRequest::ResetReply() {
  responseCode_ = 0;
  statusLine_.clear();
  responseHeaders_.clear();
  received_ = 0;
  expected_ = -1;
  if (handler_) handler_->Begin();
}

bool WebRequest::Configure() {
  // Settings that last for the whole request are made once; a redirect reuses the handle and sets
  // only what follows this block.
  if (!easy_) {
    easy_ = curl_easy_init();
    if (!easy_) {
      Fail(WebRequestResult::ConnectionError, "The transfer could not be created");
      return false;
    }
    errorBuffer_.assign(CURL_ERROR_SIZE, '\0');
    CURL* e = Easy(easy_);
    curl_easy_setopt(e, CURLOPT_PRIVATE, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer_.data());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // "file" is allowed for the request's own URL; FollowRedirect refuses it as a redirect's
    // target.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Redirects are checked and followed here, not by curl (FollowRedirect).
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string& trust = WebTransfers::TrustFile();
    if (!trust.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, trust.c_str());
  }
  CURL* e = Easy(easy_);
  errorBuffer_[0] = '\0';
  curl_easy_setopt(e, CURLOPT_URL, url_.c_str());
  if (timeout_ > 0) {
    // The deadline was fixed at sending, so redirects share it: with a timeout of 60 s and a
    // redirect after 15 s, the next transfer gets 45000 ms.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    // curl reads a limit of 0 as no limit, so a deadline that has passed must fail here.
    if (left <= 0) {
      Fail(WebRequestResult::ConnectionError, "Request timeout");
      return false;
    }
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
  }
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : requestHeaders_)
    headers = curl_slist_append(headers, (name + ": " + value).c_str());
  if (method_ == "POST") {
    // A header the caller set wins; an empty one keeps curl from adding its own.
    const bool given = std::any_of(requestHeaders_.begin(), requestHeaders_.end(),
                                   [](const auto& h) { return Lower(h.first) == "content-type"; });
    const std::string type = "Content-Type:" + (contentType_.empty() ? "" : " " + contentType_);
    if (!given) headers = curl_slist_append(headers, type.c_str());
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // The size goes before COPYPOSTFIELDS, which copies that many bytes at once; without it curl
    // would stop at the first zero byte.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body_.data());
  } else {
    // Also turns a handle that has posted back to GET after a redirect.
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  // The handle takes the new list before the old one is freed, so it is not left pointing at freed
  // memory.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
  curl_slist_free_all(static_cast<curl_slist*>(headerList_));
  headerList_ = headers;
  return true;
}

bool WebRequest::TransferEnded(int code) {
  running_ = false;
  CURL* e = Easy(easy_);
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &responseCode_);
  if (code == CURLE_OPERATION_TIMEDOUT) {
    Fail(WebRequestResult::ConnectionError, "Request timeout");
    return false;
  }
  if (code != CURLE_OK) {
    Fail(WebRequestResult::ConnectionError, errorBuffer_[0] != '\0'
                                                ? std::string(errorBuffer_.c_str())
                                                : curl_easy_strerror(static_cast<CURLcode>(code)));
    return false;
  }
  // A redirect status without a target leaves result_ at InProgress and passes the checks below,
  // where it becomes a Success.
  if (IsRedirect(responseCode_) && FollowRedirect()) return true;
  if (result_ != WebRequestResult::InProgress) return false;  // a refused redirect
  if (responseCode_ >= 400) {
    Fail(WebRequestResult::ProtocolError,
         statusLine_.empty() ? "HTTP error " + std::to_string(responseCode_) : statusLine_);
    return false;
  }
  result_ = WebRequestResult::Success;
  return false;
}

bool WebRequest::FollowRedirect() {
  char* location = nullptr;
  // curl gives the target as an absolute URL, with a relative Location already resolved. The
  // string belongs to the handle, so it is copied.
  curl_easy_getinfo(Easy(easy_), CURLINFO_REDIRECT_URL, &location);
  if (!location) return false;  // a redirect status without a target is the reply itself
  const std::string to(location);
  const std::string from = Scheme(url_), scheme = Scheme(to);
  if (scheme != "http" && scheme != "https") {
    Fail(WebRequestResult::ConnectionError, "Redirect to a " + scheme + " URL refused");
    return false;
  }
  if (from == "https" && scheme == "http") {
    Fail(WebRequestResult::ConnectionError, "Redirect from https to http refused");
    return false;
  }
  // Counted before the comparison: the tenth redirect is followed, the eleventh refused.
  if (++redirects_ > kMaxRedirects) {
    Fail(WebRequestResult::ConnectionError, "Too many redirects");
    return false;
  }
  // As browsers do: 303 always, and 301 and 302 after a POST, go on as a GET.
  if (responseCode_ == 303 || (method_ == "POST" && responseCode_ != 307 && responseCode_ != 308)) {
    method_ = "GET";
    body_.clear();
  }
  url_ = to;
  ResetReply();
  if (!Configure()) return false;
  running_ = true;
  return true;
}

void WebRequest::Fail(WebRequestResult result, std::string error) {
  result_ = result;
  error_ = std::move(error);
}

void WebRequest::Finish() {
  if (done_) return;
  // Finishing the operation may drop the last reference to this request, so one is held to the end
  // of the function.
  Ref<WebRequest> keep(this);
  if (aborted_ && result_ == WebRequestResult::InProgress)
    Fail(WebRequestResult::ConnectionError, "Request aborted");
  if (handler_) {
    // A handler's error may replace only a success; after a failed transfer the first error stays.
    const bool ok = result_ == WebRequestResult::Success;
    handler_->End(ok, url_);
    if (ok && !handler_->GetError().empty())
      Fail(WebRequestResult::DataProcessingError, handler_->GetError());
  }
  // Set before the operation finishes, so whatever runs then already sees the request as done.
  done_ = true;
  Ref<WebRequestAsyncOperation> operation = std::move(operation_);
  operation_.reset();
  if (operation) operation->Finish();
}

float WebRequest::GetDownloadProgress() const noexcept {
  if (done_) return 1;
  // Covers both an unknown length (-1) and an announced empty body, which would divide by zero.
  if (expected_ <= 0) return 0;
  return std::min(
      1.0f, static_cast<float>(static_cast<double>(received_) / static_cast<double>(expected_)));
}

std::span<const uint8_t> WebRequest::GetData() const noexcept {
  return handler_ ? handler_->GetData() : std::span<const uint8_t>();
}

std::string WebRequest::GetText() const { return handler_ ? handler_->GetText() : std::string(); }

std::string WebRequest::GetResponseHeader(std::string_view name) const {
  auto it = responseHeaders_.find(Lower(name));
  return it == responseHeaders_.end() ? std::string() : it->second;
}

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<WebRequest*>(self);
  const size_t n = size * count;
  request->received_ += n;
  // Asked when body bytes arrive, after the headers are in. curl gives -1 for an unknown length,
  // and the next piece then asks again.
  if (request->expected_ < 0) {
    curl_off_t length = -1;
    curl_easy_getinfo(Easy(request->easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    request->expected_ = length;
  }
  if (request->handler_) request->handler_->Receive({reinterpret_cast<const uint8_t*>(data), n});
  // A smaller count would make curl stop the transfer with a write error.
  return n;
}

size_t WebRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<WebRequest*>(self);
  const size_t n = size * count;
  const std::string_view line = Trim(std::string_view(data, n));
  if (line.starts_with("HTTP/")) {
    // A new reply (after an interim 100 Continue): its headers replace those before.
    request->statusLine_ = std::string(line);
    request->responseHeaders_.clear();
  } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
    // Only the first colon splits the line: "X-Time: 10:30" is stored under "x-time" with the
    // value "10:30".
    request->responseHeaders_[Lower(Trim(line.substr(0, colon)))] =
        std::string(Trim(line.substr(colon + 1)));
  }
  return n;
}

}  // namespace KestoEngine
