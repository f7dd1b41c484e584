// File and directory tests of the bundle cache, and the reader of text files packed with the
// application, read through the player activity's asset manager.
#pragma once

#include <string>

namespace RazEngine {

class FilesUtility {
 public:
  // Creates the directory part of a file path, with its missing parents, when it is missing.
  static void InsureDirectory(const std::string& path);
  static bool IsFileExists(const std::string& filePath);
};

class StreamingAssets {
 public:
  // A packaged file, relative to the package's assets, decoded as ASCII (a byte above 127 reads
  // as '?'). A missing or unreadable file reads as "", with one error line.
  static std::string ReadAllText(const std::string& filePath);
};

}  // namespace RazEngine
