#include "startup/FilesUtility.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "kesto/base/Log.h"
#include "kesto/scene/Application.h"

namespace RazEngine {

namespace fs = std::filesystem;

void FilesUtility::InsureDirectory(const std::string& path) {
  const fs::path dir = fs::path(path).parent_path();
  std::error_code ec;
  if (!dir.empty() && !fs::exists(dir, ec)) fs::create_directories(dir, ec);
}

bool FilesUtility::IsFileExists(const std::string& filePath) {
  std::error_code ec;
  return fs::is_regular_file(filePath, ec);
}

std::string StreamingAssets::ReadAllText(const std::string& filePath) {
  const fs::path path = fs::path(KestoEngine::Application::StreamingAssetsPath()) / filePath;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    KestoEngine::Log::Error("[StreamingAssets] ReadAllText: cannot read {}", path.string());
    return "";
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (char& c : text)
    if (static_cast<unsigned char>(c) > 127) c = '?';
  return text;
}

}  // namespace RazEngine
