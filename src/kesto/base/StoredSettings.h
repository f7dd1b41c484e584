// The engine's key-value store of settings that outlive the process: whole numbers, floats and
// texts by key, in one file of the persistent data directory. A change marks the store dirty and
// the frame loop's EndFrame() writes it the same frame, atomically (a temporary file, flushed to
// disk, then renamed over the old one), so a crash leaves the old file or the new one, never half
// of one. A damaged file loads as an empty store, with one logged error.
//
// Process-wide; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace KestoEngine {

class StoredSettings {
 public:
  // The file's name inside the directory.
  static constexpr const char* kFileName = "settings.kvs";

  // Where the file lives; the app sets it at start-up. Loads the file found there (none: an
  // empty store), replacing whatever the store held. Before any directory is set the store
  // lives in memory only.
  static void SetDirectory(const std::string& directory);
  static const std::string& Directory();

  // A key holds one kind of value; a Get of another kind (or of a missing key) gives fallback.
  static int32_t GetInt(std::string_view key, int32_t fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0.0f);
  static std::string GetString(std::string_view key, std::string_view fallback = {});
  // Setting replaces the key's value, whatever its kind.
  static void SetInt(std::string_view key, int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes now when there are unsaved changes. Returns false when the write failed (logged);
  // the changes stay unsaved and the next call tries again.
  static bool Save();
  // The frame loop's end-of-frame call: Save() when dirty.
  static void EndFrame();
  static bool Dirty();

  // An empty in-memory store with no directory; kesto's shutdown calls it (unsaved changes are
  // dropped: the frame loop's last EndFrame has already written them).
  static void Reset();
};

}  // namespace KestoEngine
