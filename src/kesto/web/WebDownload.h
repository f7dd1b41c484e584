// The simple download that scripts make: it starts when it is made, and its outcome reads as
// properties (done, progress, text, bytes, error, the reply's headers, the body as an asset
// bundle). A GET, or a POST of a form or of bytes. It runs on a WebRequest.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kesto/web/WebRequest.h"

namespace KestoEngine {

class AssetBundle;

// Named text fields, posted as "name=value&name=value" with each name and value escaped by
// EscapeFormText and the content type "application/x-www-form-urlencoded".
class WebForm final : public Object {
  KESTO_TYPE(WebForm, Object)

 public:
  WebForm() = default;
  // Fields keep the order they were added in; a name may repeat.
  void AddField(std::string name, std::string value);
  void AddField(std::string name, int value) { AddField(std::move(name), std::to_string(value)); }
  std::vector<uint8_t> GetData() const;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

class WebDownload final : public Object {
  KESTO_TYPE(WebDownload, Object)

 public:
  // A GET of the URL.
  static Ref<WebDownload> Create(std::string url);
  // A POST of the form; a null form makes a GET.
  static Ref<WebDownload> Create(std::string url, const WebForm* form);
  // A POST of the bytes, with the given request headers (a "Content-Type" among them sets it;
  // otherwise none is sent).
  static Ref<WebDownload> Create(std::string url, std::vector<uint8_t> postBytes,
                                 const std::map<std::string, std::string>& headers = {});
  // A download of an asset bundle kept in the persistent data directory under the URL and
  // `version` (a version number or a content hash as text): the same URL and version read the
  // kept copy, a new version downloads again and replaces the copies of older ones. The bundle
  // is checked against `crc` (0: not checked); a copy is kept only once its bundle has loaded,
  // and a kept copy that no longer loads is dropped, so the next call downloads again. Without
  // a persistent data directory nothing is kept.
  static Ref<WebDownload> LoadFromCacheOrDownload(std::string url, std::string_view version,
                                                  uint32_t crc = 0);
  ~WebDownload() override;

  // Text as the engine's form escaping gives it; only UTF-8 text is taken.
  static std::string EscapeURL(std::string_view text);
  // Undoes percent escapes ("%" and two hexadecimal digits, any case) and turns "+" into a
  // space; a "%" without two digits after it stays as it is.
  static std::string UnEscapeURL(std::string_view text);

  const std::string& GetUrl() const noexcept { return request_->GetUrl(); }
  bool IsDone() const noexcept { return request_->IsDone(); }
  // For a routine's wait: true while the download runs.
  bool KeepWaiting() const noexcept { return !IsDone(); }
  float GetProgress() const noexcept { return request_->GetDownloadProgress(); }
  // 0 until the request is done, then 1: what was sent is not counted on the way.
  float GetUploadProgress() const noexcept { return IsDone() ? 1.0f : 0.0f; }
  uint64_t GetBytesDownloaded() const noexcept { return request_->GetDownloadedBytes(); }
  // "" while running and on success.
  const std::string& GetError() const noexcept { return request_->GetError(); }
  std::string GetText() const { return request_->GetText(); }
  std::span<const uint8_t> GetBytes() const noexcept { return request_->GetData(); }
  const std::map<std::string, std::string>& GetResponseHeaders() const noexcept {
    return request_->GetResponseHeaders();
  }
  // The body loaded as a bundle, on the first read after a successful download; null while
  // running, after a failure, or when the body is not a bundle (logged once).
  AssetBundle* GetAssetBundle();
  // Kept for scripts; downloads all run on the one transfer stack, so it changes nothing.
  int GetThreadPriority() const noexcept { return threadPriority_; }
  void SetThreadPriority(int priority) noexcept { threadPriority_ = priority; }
  WebRequest* GetWebRequest() const noexcept { return request_.get(); }

  // Stops the download if it runs and frees its transfer; what was read stays readable.
  void Dispose();

 private:
  explicit WebDownload(Ref<WebRequest> request);

  Ref<WebRequest> request_;
  Ref<AssetBundle> bundle_;
  std::string cachePath_;   // the kept copy of LoadFromCacheOrDownload; "" for other downloads
  bool fromCache_ = false;  // read from cachePath_ rather than downloaded
  uint32_t crc_ = 0;
  int threadPriority_ = 2;  // normal, on the scale low 0 .. high 3
  bool bundleTried_ = false;
};

}  // namespace KestoEngine
