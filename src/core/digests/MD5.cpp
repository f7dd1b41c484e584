/*
 * Shortens the digest from ComputeMd5 to one 32-bit number, for a text or a file; the file form
 * rethrows standard exceptions as one IOException with a common prefix.
 */
#include "core/digests/MD5.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/digests/Digest.h"
#include "kesto/base/Exceptions.h"

namespace {

uint32_t LeadingWord(const Corvath::Md5Digest& d) {
  // Digest bytes 01 02 03 04 give 0x04030201 on any host, since shifts do not depend on its byte
  // order.
  return uint32_t{d[0]} | uint32_t{d[1]} << 8 | uint32_t{d[2]} << 16 | uint32_t{d[3]} << 24;
}

}  // namespace

uint32_t MD5::GetMD5FromString(std::string_view data) {
  return LeadingWord(Corvath::ComputeMd5(data));
}

uint32_t MD5::GetMD5FromFile(const std::string& filePath) {
  try {
    std::error_code ec;
    // Opening a directory as a stream can succeed on some platforms, so it is refused first. With
    // ec a failed check does not throw, and a missing path goes on to the open error below.
    if (std::filesystem::is_directory(filePath, ec))
      throw KestoEngine::IOException("'" + filePath + "' is a directory, not a file");
    std::ifstream in(filePath, std::ios::binary);
    if (!in)
      throw KestoEngine::IOException("Could not open file '" + filePath +
                                     "': " + std::strerror(errno));
    return LeadingWord(Corvath::ComputeMd5(in));
  } catch (const std::exception& e) {
    throw KestoEngine::IOException(std::string("GetMD5FromFile fail:") + e.what());
  }
}
