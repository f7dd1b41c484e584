// The scripts' simple download: made by New (a GET, or a POST of a form or of bytes), read as
// properties; the body also as a texture or an audio clip.
#include <map>
#include <string>
#include <vector>

#include "kesto/assets/AssetBundle.h"
#include "kesto/audio/AudioClip.h"
#include "kesto/gfx/textures/Image.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/scene/Application.h"
#include "kesto/web/WebDownload.h"
#include "script/registry/Wraps.h"
#include "tolk/Collections.h"
#include "tolk/binding/Binder.h"

namespace Corvath {

namespace {

using KestoEngine::Ref;
using KestoEngine::WebDownload;

// Keeps only the pairs whose key and value are both strings: {"A": "1", "B": 2} gives just "A".
// Numbers are skipped, not converted, so a script must pass a numeric header value as text. A null
// dictionary gives an empty map.
std::map<std::string, std::string> Headers(tolk::ScriptDictionary* d) {
  std::map<std::string, std::string> out;
  if (!d) return out;
  for (auto& [k, v] : d->Entries())
    if (k.kind == tolk::Variant::Kind::String && v.kind == tolk::Variant::Kind::String)
      out[k.text] = v.text;
  return out;
}

// Serves both texture properties, which therefore behave alike. Every read of either one runs the
// decode again, so a script that needs the texture more than once should keep the first result.
Ref<KestoEngine::Texture2D> Texture(WebDownload& w, bool readable) {
  // Null means not finished or no body, so a script can't tell the two apart by this alone; isDone
  // and error can.
  if (!w.IsDone() || w.GetBytes().empty()) return nullptr;
  auto t = KestoEngine::Texture2D::Decode(w.GetBytes(), w.GetUrl());
  (void)readable;  // every texture of this engine keeps its pixels
  return t;
}

// The downloaded sound, whole or streamed as it plays. Its format is read from the bytes, so
// the audio type a script names is not needed; a clip carries no 3D switch of its own (a source's
// spatial blend places it).
Ref<KestoEngine::AudioClip> Clip(WebDownload& w, bool stream = false) {
  if (!w.IsDone() || w.GetBytes().empty()) return nullptr;
  if (stream) {
    // A streamed clip is decoded while it plays, which can be after the download is gone, so it is
    // given its own copy of the body. The whole decode below works straight from the download's
    // bytes.
    auto bytes = w.GetBytes();
    return KestoEngine::AudioClip::DecodeStreamed(w.GetUrl(), {bytes.begin(), bytes.end()});
  }
  return KestoEngine::AudioClip::Decode(w.GetUrl(), w.GetBytes());
}

}  // namespace

// Each list of names covers the longest overload, and the shorter ones use its first names.
// Unnamed lambda parameters are accepted so that existing script calls fit, then ignored: the "e"
// of the two URL functions, threeD and audioType. GetAudioClip(true, true, 3) thus ends as Clip(w,
// true). Of the properties, only threadPriority has a setter.
void KestoEngine_WebDownloadWrap::Register(tolk::Binder& b) {
  using W = WebDownload;
  // The argument called "post" is either a form or raw bytes, and its type picks the overload.
  b.Class<W, KestoEngine::Object>("WebDownload", "KestoEngine.WebDownload")
      .Constructor<[](std::string url) { return W::Create(url); },
                   [](std::string url, KestoEngine::WebForm* form) { return W::Create(url, form); },
                   [](std::string url, std::vector<uint8_t> bytes) {
                     return W::Create(url, std::move(bytes));
                   },
                   [](std::string url, std::vector<uint8_t> bytes,
                      tolk::ScriptDictionary* headers) {
                     // Headers go with the bytes overload only; a form can't be combined with
                     // them. A null dictionary becomes an empty map.
                     return W::Create(url, std::move(bytes), Headers(headers));
                   }>({"url", "post", "headers"})
      .Function<[](std::string text) { return W::EscapeURL(text); },
                [](std::string text, KestoEngine::Object*) { return W::EscapeURL(text); }>(
          "EscapeURL", {"s", "e"})
      .Function<[](std::string text) { return W::UnEscapeURL(text); },
                [](std::string text, KestoEngine::Object*) { return W::UnEscapeURL(text); }>(
          "UnEscapeURL", {"s", "e"})
      .Function<[](std::string url, int32_t version) {
        // A version number is turned into decimal text and takes the place of the hash, so version
        // 7 and the hash "7" make the same call.
        return W::LoadFromCacheOrDownload(url, std::to_string(version));
      },
                [](std::string url, int32_t version, uint32_t crc) {
                  return W::LoadFromCacheOrDownload(url, std::to_string(version), crc);
                },
                [](std::string url, std::string hash) {
                  return W::LoadFromCacheOrDownload(url, hash);
                },
                [](std::string url, std::string hash, uint32_t crc) {
                  return W::LoadFromCacheOrDownload(url, hash, crc);
                }>("LoadFromCacheOrDownload", {"url", "version", "crc"})
      .Function<[](W& w, KestoEngine::Texture2D* tex) {
        // Until the download is done, or when its body is empty, the script's texture is left as
        // it was and no error is raised.
        if (!tex || !w.IsDone() || w.GetBytes().empty()) return;
        // The decoded picture goes into the texture the script already holds, so whatever refers
        // to that texture keeps its reference.
        tex->SetPixels(KestoEngine::Image::Decode(w.GetBytes(), w.GetUrl()));
      }>("LoadImageIntoTexture", {"tex"})
      .Function<&W::Dispose>("Dispose")
      .Function<[](W& w) { return Clip(w); }, [](W& w, bool) { return Clip(w); },
                [](W& w, bool, bool stream) { return Clip(w, stream); },
                [](W& w, bool, bool stream, int32_t) { return Clip(w, stream); }>(
          "GetAudioClip", {"threeD", "stream", "audioType"})
      .Function<[](W& w) { return Clip(w); }, [](W& w, bool) { return Clip(w); },
                [](W& w, bool, int32_t) { return Clip(w); }>("GetAudioClipCompressed",
                                                             {"threeD", "audioType"})
      .Variable<[](W& w) { return w.GetAssetBundle(); }>("assetBundle")
      .Variable<[](W& w) {
        // Scripts get their own copy of the body, so changing the array doesn't change the
        // download. The copy is made on each read, which is costly inside a loop over a large
        // body.
        auto bytes = w.GetBytes();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
      }>("bytes")
      .Variable<[](W& w) { return static_cast<int32_t>(w.GetBytesDownloaded()); }>(
          "bytesDownloaded")
      .Variable<[](W& w) { return w.GetError(); }>("error")
      .Variable<[](W& w) { return w.IsDone(); }>("isDone")
      .Variable<[](W& w) { return w.GetProgress(); }>("progress")
      .Variable<[](W& w) {
        // A new dictionary is filled on each read; what a script changes in it does not reach the
        // download.
        auto d = KestoEngine::MakeRef<tolk::ScriptDictionary>();
        for (auto& [k, v] : w.GetResponseHeaders()) d->Set(tolk::Variant(k), tolk::Variant(v));
        return d;
      }>("responseHeaders")
      .Variable<[](W& w) { return w.GetText(); }>("text")
      .Variable<[](W& w) { return Texture(w, true); }>("texture")
      .Variable<[](W& w) { return Texture(w, false); }>("textureNonReadable")
      .Variable<[](W& w) { return w.GetUploadProgress(); }>("uploadProgress")
      .Variable<[](W& w) { return w.GetUrl(); }>("url")
      .Variable<[](W& w) { return w.KeepWaiting(); }>("keepWaiting")
      .Variable<
          [](W& w) { return static_cast<KestoEngine::ThreadPriority>(w.GetThreadPriority()); },
          [](W& w, KestoEngine::ThreadPriority p) { w.SetThreadPriority(static_cast<int>(p)); }>(
          "threadPriority");
}

}  // namespace Corvath
