/*
 * Reads a file's bytes untranslated; a file that cannot be opened looks the same as an empty one.
 */
#include "Files.h"

#include <fstream>
#include <iterator>

namespace corvath_test {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace corvath_test
