/*
 * Makes a download by wrapping a WebRequest, which the constructor sends at once, so each Create
 * sets the request up fully before wrapping it. LoadFromCacheOrDownload chooses between the kept
 * file and the network and notes the cache path. GetAssetBundle, on its first read after a
 * success, loads the bundle and then writes or deletes the kept copy, so a bundle that nobody
 * reads is not kept.
 */
#include "kesto/web/WebDownload.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "kesto/assets/AssetBundle.h"
#include "kesto/base/Log.h"
#include "kesto/scene/Application.h"
#include "kesto/web/FormEscape.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(WebForm)
KESTO_DEFINE_TYPE(WebDownload)

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// FNV-1a, 64 bits, as 16 hexadecimal digits: a file name that outside text cannot steer.
std::string NameOf(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return fmt::format("{:016x}", h);
}

// Writes beside the file and renames it into place, so a cut write leaves no copy.
void Keep(const std::string& path, std::span<const uint8_t> bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A failure here needs no check of its own: the file below then cannot be opened.
  fs::create_directories(fs::path(path).parent_path(), ec);
  const std::string temp = path + ".part";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The close runs even after a short write, and its result counts because buffered bytes may fail
  // to reach the disk only then.
  ok = std::fclose(f) == 0 && ok;
  if (ok) fs::rename(temp, path, ec);
  if (!ok || ec) {
    fs::remove(temp, ec);
    Log::Warning("[WebDownload] could not keep {}", path);
  }
}

}  // namespace

void WebForm::AddField(std::string name, std::string value) {
  fields_.emplace_back(std::move(name), std::move(value));
}

std::vector<uint8_t> WebForm::GetData() const {
  std::string text;
  for (const auto& [name, value] : fields_) {
    // The text is empty only before the first field, since even an empty name and value add "=".
    if (!text.empty()) text += '&';
    text += EscapeFormText(name);
    text += '=';
    text += EscapeFormText(value);
  }
  return std::vector<uint8_t>(text.begin(), text.end());
}

WebDownload::WebDownload(Ref<WebRequest> request) : request_(std::move(request)) {
  request_->SendWebRequest();
}

// A running request and its operation hold references to each other, so dropping this one alone
// would not end the transfer.
WebDownload::~WebDownload() { Dispose(); }

Ref<WebDownload> WebDownload::Create(std::string url) {
  return Ref<WebDownload>(new WebDownload(WebRequest::Get(std::move(url))));
}

Ref<WebDownload> WebDownload::Create(std::string url, const WebForm* form) {
  if (!form) return Create(std::move(url));
  return Ref<WebDownload>(new WebDownload(WebRequest::PostBytes(
      std::move(url), form->GetData(), std::string(WebRequest::kFormContentType))));
}

Ref<WebDownload> WebDownload::Create(std::string url, std::vector<uint8_t> postBytes,
                                     const std::map<std::string, std::string>& headers) {
  Ref<WebRequest> request = WebRequest::PostBytes(std::move(url), std::move(postBytes), "");
  for (const auto& [name, value] : headers) request->SetRequestHeader(name, value);
  return Ref<WebDownload>(new WebDownload(std::move(request)));
}

Ref<WebDownload> WebDownload::LoadFromCacheOrDownload(std::string url, std::string_view version,
                                                      uint32_t crc) {
  namespace fs = std::filesystem;
  const std::string& root = Application::PersistentDataPath();
  // cachePath_ stays empty on this path, which makes GetAssetBundle skip the cache.
  if (root.empty()) {
    Ref<WebDownload> d = Create(std::move(url));
    d->crc_ = crc;
    return d;
  }
  const fs::path dir = fs::path(root) / "WebCache";
  // Hashes are padded to 16 digits, so the copies of one URL share a prefix of 17 characters. The
  // URL is hashed here because it may be moved into the request below.
  const std::string prefix = NameOf(url) + "_";
  const std::string path = (dir / (prefix + NameOf(version))).string();
  std::error_code ec;
  const bool kept = fs::is_regular_file(path, ec);
  if (!kept) {
    // Copies of this URL's older versions go.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().filename().string().starts_with(prefix)) fs::remove(it->path(), ec);
  }
  Ref<WebDownload> d(new WebDownload(WebRequest::Get(kept ? "file://" + path : std::move(url))));
  d->cachePath_ = path;
  d->fromCache_ = kept;
  d->crc_ = crc;
  return d;
}

std::string WebDownload::EscapeURL(std::string_view text) { return EscapeFormText(text); }

std::string WebDownload::UnEscapeURL(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
      continue;
    }
    // Two characters must follow the percent sign: "%2F" gives 2 * 16 + 15 = 47, a slash, while
    // "%2" at the end of the text is copied as it is.
    const int high = c == '%' && i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
    if (low < 0) {
      out += c;
      continue;
    }
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

AssetBundle* WebDownload::GetAssetBundle() {
  // An early read, before the success, does not use up the single attempt.
  if (!bundleTried_ && IsDone() && request_->GetResult() == WebRequestResult::Success) {
    bundleTried_ = true;
    // The bytes are lent, not moved out of the request, so Keep can still write them below.
    bundle_ = AssetBundle::LoadFromMemory(request_->GetData(), crc_, request_->GetUrl());
    if (!cachePath_.empty()) {
      std::error_code ec;
      if (bundle_ && !fromCache_)
        Keep(cachePath_, request_->GetData());
      else if (!bundle_ && fromCache_)
        std::filesystem::remove(cachePath_, ec);
    }
  }
  return bundle_.get();
}

void WebDownload::Dispose() { request_->Dispose(); }

}  // namespace KestoEngine
