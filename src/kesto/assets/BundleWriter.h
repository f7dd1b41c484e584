// Writes asset bundles. The same name and files give the same bytes, whatever the order they
// were added in, the clock or the machine's time zone: files go in path order, each deflated at
// one fixed level, with one fixed time stamp and no extra fields.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace KestoEngine {

class BundleWriter {
 public:
  // `name` is the bundle's name, as FindAsset and "bundle:path" references spell it; stored
  // lower case. Throws ContentException past 65,535 bytes.
  explicit BundleWriter(std::string name);

  // Adds a file. The path is stored lower case, with "/" between folders. Throws
  // ContentException for an empty path, a path given twice (in any case), or past the limits a
  // bundle may hold (BundleLimits).
  void Add(std::string_view path, std::span<const uint8_t> bytes);
  void Add(std::string_view path, std::string_view text);

  // The bundle's bytes.
  std::vector<uint8_t> Finish() const;

  // A bundle of every file under `folder`, at its path relative to the folder. Throws
  // ContentException naming the file when one can't be read or two collide.
  static std::vector<uint8_t> PackFolder(const std::filesystem::path& folder, std::string name);

 private:
  std::string name_;
  std::map<std::string, std::vector<uint8_t>> files_;  // by lower-case path
  uint64_t total_ = 0;
};

}  // namespace KestoEngine
