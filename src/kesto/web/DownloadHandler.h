// What a web request does with the body it receives: keep it as bytes and text, or load it as
// an asset bundle once the transfer has succeeded. A handler belongs to one request.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/base/objects/Object.h"

namespace KestoEngine {

class AssetBundle;
class WebRequest;

class DownloadHandler : public Object {
  KESTO_TYPE(DownloadHandler, Object)

 public:
  // The body received so far, all of it once the request is done; a failed request's body (an
  // error page) is kept too.
  std::span<const uint8_t> GetData() const noexcept { return data_; }
  // The body as UTF-8 text.
  std::string GetText() const { return std::string(data_.begin(), data_.end()); }
  bool IsDone() const noexcept { return done_; }
  // Why a received body could not be used ("" when it could, or nothing was received).
  const std::string& GetError() const noexcept { return error_; }

 protected:
  DownloadHandler() = default;
  // Called when the request has ended; `transferOk` when the server's reply was a success.
  // Returns false when the body is unusable, with the reason in `error`.
  virtual bool Complete(bool transferOk, std::string_view url, std::string& error);
  std::vector<uint8_t>& Data() noexcept { return data_; }

 private:
  friend class WebRequest;
  // A transfer (or a redirected one) starts: nothing received yet.
  void Begin();
  void Receive(std::span<const uint8_t> bytes);
  void End(bool transferOk, std::string_view url);

  std::vector<uint8_t> data_;
  std::string error_;
  bool done_ = false;
};

// Keeps the body; what GET and POST requests get unless told otherwise.
class DownloadHandlerBuffer final : public DownloadHandler {
  KESTO_TYPE(DownloadHandlerBuffer, DownloadHandler)

 public:
  DownloadHandlerBuffer() = default;
};

// Loads a successful body as an asset bundle. `crc` is the CRC-32 of the whole file (0: not
// checked); a mismatch, like any bad bundle, leaves no bundle and logs one error.
class DownloadHandlerAssetBundle final : public DownloadHandler {
  KESTO_TYPE(DownloadHandlerAssetBundle, DownloadHandler)

 public:
  explicit DownloadHandlerAssetBundle(uint32_t crc = 0);
  ~DownloadHandlerAssetBundle() override;

  uint32_t GetCrc() const noexcept { return crc_; }
  // The loaded bundle; null until done, and null when the transfer or the bundle failed.
  AssetBundle* GetAssetBundle() const noexcept;

 protected:
  // The body goes to the bundle, which adopts the bytes: GetData is empty afterwards.
  bool Complete(bool transferOk, std::string_view url, std::string& error) override;

 private:
  Ref<AssetBundle> bundle_;
  uint32_t crc_;
};

}  // namespace KestoEngine
