/*
 * Collects a reply's body in memory and lets the handler's type judge it when the request ends.
 * WebRequest calls Begin for each URL it tries, Receive for each piece and End once. End asks the
 * virtual Complete and records its error before it marks the handler done.
 */
#include "kesto/web/DownloadHandler.h"

#include "kesto/assets/AssetBundle.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(DownloadHandler)
KESTO_DEFINE_TYPE(DownloadHandlerBuffer)
KESTO_DEFINE_TYPE(DownloadHandlerAssetBundle)

bool DownloadHandler::Complete(bool, std::string_view, std::string&) { return true; }

void DownloadHandler::Begin() {
  data_.clear();
  error_.clear();
  done_ = false;
}

void DownloadHandler::Receive(std::span<const uint8_t> bytes) {
  data_.insert(data_.end(), bytes.begin(), bytes.end());
}

void DownloadHandler::End(bool transferOk, std::string_view url) {
  std::string error;
  if (!Complete(transferOk, url, error)) error_ = std::move(error);
  done_ = true;
}

DownloadHandlerAssetBundle::DownloadHandlerAssetBundle(uint32_t crc) : crc_(crc) {}
DownloadHandlerAssetBundle::~DownloadHandlerAssetBundle() = default;

AssetBundle* DownloadHandlerAssetBundle::GetAssetBundle() const noexcept { return bundle_.get(); }

bool DownloadHandlerAssetBundle::Complete(bool transferOk, std::string_view url,
                                          std::string& error) {
  // An error page is no bundle: it stays readable, and the request's own error stands.
  if (!transferOk) return true;
  bundle_ = AssetBundle::LoadFromMemory(std::move(Data()), crc_, url);
  // A moved-from vector has unspecified contents; clearing it makes GetData certainly empty.
  Data().clear();
  if (bundle_) return true;
  error = "The downloaded data is not a loadable asset bundle";
  return false;
}

}  // namespace KestoEngine
