#include "kesto/web/WebDownload.h"

#include "kesto/assets/AssetBundle.h"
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

}  // namespace

void WebForm::AddField(std::string name, std::string value) {
  fields_.emplace_back(std::move(name), std::move(value));
}

std::vector<uint8_t> WebForm::GetData() const {
  std::string text;
  for (const auto& [name, value] : fields_) {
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
  if (!bundleTried_ && IsDone() && request_->GetResult() == WebRequestResult::Success) {
    bundleTried_ = true;
    bundle_ = AssetBundle::LoadFromMemory(request_->GetData(), 0, request_->GetUrl());
  }
  return bundle_.get();
}

void WebDownload::Dispose() { request_->Dispose(); }

}  // namespace KestoEngine
