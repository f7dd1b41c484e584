/*
 * Stores values by key, sending each call to the mini-game SDK's storage on Weixin and to
 * StoredSettings elsewhere. This layer holds no copy and does not carry values from one store to
 * the other, so a change of platform type changes which values are seen.
 */
#include "platform/web/WebGLPlayerPrefs.h"

#include "kesto/base/StoredSettings.h"
#include "platform/web/MiniGameSdk.h"
#include "platform/web/WebGLChannelAgent.h"

namespace Corvath {

using KestoEngine::StoredSettings;
using RazEngine::WebGL::MiniGameSdk;

KESTO_DEFINE_TYPE(WebGLPlayerPrefs)

namespace {
// Evaluated on each call, so the settings asset must be loaded first: without it even a read with
// a default value throws.
bool Wx() { return WebGLChannelAgent::IsWeixin(); }
}  // namespace

void WebGLPlayerPrefs::SetInt(const std::string& key, int32_t value) {
  // The conditional stands as a statement, which needs both arms to be void; a setter that began
  // to return a value would no longer compile here.
  Wx() ? MiniGameSdk::Current().StorageSetIntSync(key, value) : StoredSettings::SetInt(key, value);
}

int32_t WebGLPlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
  return Wx() ? MiniGameSdk::Current().StorageGetIntSync(key, defaultValue)
              : StoredSettings::GetInt(key, defaultValue);
}

void WebGLPlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Wx() ? MiniGameSdk::Current().StorageSetStringSync(key, value)
       : StoredSettings::SetString(key, value);
}

std::string WebGLPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Wx() ? MiniGameSdk::Current().StorageGetStringSync(key, defaultValue)
              : StoredSettings::GetString(key, defaultValue);
}

void WebGLPlayerPrefs::SetFloat(const std::string& key, float value) {
  Wx() ? MiniGameSdk::Current().StorageSetFloatSync(key, value)
       : StoredSettings::SetFloat(key, value);
}

float WebGLPlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return Wx() ? MiniGameSdk::Current().StorageGetFloatSync(key, defaultValue)
              : StoredSettings::GetFloat(key, defaultValue);
}

void WebGLPlayerPrefs::DeleteAll() {
  // Clears only the store chosen for the current platform type.
  Wx() ? MiniGameSdk::Current().StorageDeleteAllSync() : StoredSettings::DeleteAll();
}

void WebGLPlayerPrefs::DeleteKey(const std::string& key) {
  Wx() ? MiniGameSdk::Current().StorageDeleteKeySync(key) : StoredSettings::DeleteKey(key);
}

bool WebGLPlayerPrefs::HasKey(const std::string& key) {
  return Wx() ? MiniGameSdk::Current().StorageHasKeySync(key) : StoredSettings::HasKey(key);
}

}  // namespace Corvath
