// File and directory tests of the bundle cache, and the reader of text files packed with the
// application (its streaming-assets folder, which this build keeps as a plain folder on disk).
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
  // A packaged file, relative to the streaming-assets folder, decoded as ASCII (a byte above 127
  // reads as '?'). A missing or unreadable file reads as "", with one error line.
  static std::string ReadAllText(const std::string& filePath);
};

}  // namespace RazEngine
