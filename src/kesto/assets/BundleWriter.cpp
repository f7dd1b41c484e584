#include "kesto/assets/BundleWriter.h"

#include <fmt/format.h>
#include <zip.h>

#include <fstream>
#include <memory>

#include "kesto/assets/AssetBundle.h"
#include "kesto/base/Exceptions.h"

namespace KestoEngine {
namespace {

// 1980-01-01 00:00:00, the earliest time the format can hold: (year - 1980) << 9 | month << 5 |
// day, and zero for the time of day.
constexpr zip_uint16_t kDosDate = (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;
constexpr zip_uint32_t kFileMode = 0100644;  // a plain file, rw-r--r--
constexpr zip_uint32_t kDeflateLevel = 9;

std::string Normalised(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Throws for a failed step, discarding the archive when there is one.
[[noreturn]] void Fail(std::string_view bundle, zip_t* zip, std::string_view what) {
  std::string why = zip ? zip_strerror(zip) : "out of memory";
  if (zip) zip_discard(zip);
  throw ContentException(fmt::format("Packing the bundle '{}': {} ({}).", bundle, what, why));
}

struct ZipSource {
  zip_source_t* source = nullptr;
  ~ZipSource() {
    if (source) zip_source_free(source);
  }
};

// The bytes an in-memory archive's source holds once the archive is closed.
std::vector<uint8_t> SourceBytes(zip_source_t* source, std::string_view bundle) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(source, &st) != 0 || zip_source_open(source) != 0)
    Fail(bundle, nullptr, "reading the archive back");
  std::vector<uint8_t> bytes(static_cast<size_t>(st.size));
  zip_int64_t n = zip_source_read(source, bytes.data(), bytes.size());
  zip_source_close(source);
  if (n < 0 || static_cast<uint64_t>(n) != bytes.size())
    Fail(bundle, nullptr, "reading the archive back");
  return bytes;
}

// libzip writes nothing for an archive without files; a bundle still needs its end record,
// which carries the name.
std::vector<uint8_t> EmptyArchive(const std::string& name) {
  std::vector<uint8_t> bytes = {'P', 'K', 5, 6};
  bytes.resize(20, 0);  // disk numbers, entry counts, directory size and offset: all zero
  bytes.push_back(static_cast<uint8_t>(name.size() & 0xFF));
  bytes.push_back(static_cast<uint8_t>(name.size() >> 8));
  bytes.insert(bytes.end(), name.begin(), name.end());
  return bytes;
}

}  // namespace

BundleWriter::BundleWriter(std::string name) : name_(Normalised(name)) {
  if (name_.size() > 0xFFFF)  // the archive comment that holds it has a 16-bit length
    throw ContentException(fmt::format("A bundle name of {} bytes is too long.", name_.size()));
}

void BundleWriter::Add(std::string_view path, std::span<const uint8_t> bytes) {
  std::string key = Normalised(path);
  if (key.empty() || key.back() == '/')
    throw ContentException(fmt::format("Bundle '{}': '{}' is no file path.", name_, path));
  if (files_.count(key))
    throw ContentException(fmt::format(
        "Bundle '{}': '{}' is there twice (paths are compared in lower case); rename one.", name_,
        path));
  if (files_.size() >= BundleLimits::kMaxEntries)
    throw ContentException(fmt::format("Bundle '{}': more than {} files; split it.", name_,
                                       BundleLimits::kMaxEntries));
  if (total_ + bytes.size() > BundleLimits::kMaxUnpackedBytes)
    throw ContentException(fmt::format("Bundle '{}': its files pass {} bytes at '{}'; split it.",
                                       name_, BundleLimits::kMaxUnpackedBytes, path));
  total_ += bytes.size();
  files_.emplace(std::move(key), std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void BundleWriter::Add(std::string_view path, std::string_view text) {
  Add(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<uint8_t> BundleWriter::Finish() const {
  if (files_.empty()) return EmptyArchive(name_);
  zip_error_t error;
  zip_error_init(&error);
  ZipSource out{zip_source_buffer_create(nullptr, 0, 0, &error)};
  zip_error_fini(&error);
  if (!out.source) Fail(name_, nullptr, "making the archive");
  zip_source_keep(out.source);  // the archive's close would free it; we read it afterwards
  zip_error_init(&error);
  zip_t* zip = zip_open_from_source(out.source, ZIP_TRUNCATE, &error);
  zip_error_fini(&error);
  if (!zip) {
    zip_source_free(out.source);  // the count zip_source_keep added
    Fail(name_, nullptr, "making the archive");
  }
  for (const auto& [path, bytes] : files_) {
    // The file's bytes live in files_ until zip_close has read them.
    zip_source_t* data = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    zip_int64_t index = data ? zip_file_add(zip, path.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (data) zip_source_free(data);
      Fail(name_, zip, "adding '" + path + "'");
    }
    auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(zip, i, ZIP_CM_DEFLATE, kDeflateLevel) != 0 ||
        zip_file_set_dostime(zip, i, kDosTime, kDosDate, 0) != 0 ||
        zip_file_set_external_attributes(zip, i, 0, ZIP_OPSYS_UNIX, kFileMode << 16) != 0) {
      Fail(name_, zip, "adding '" + path + "'");
    }
  }
  if (!name_.empty() &&
      zip_set_archive_comment(zip, name_.data(), static_cast<zip_uint16_t>(name_.size())) != 0) {
    Fail(name_, zip, "naming the archive");
  }
  if (zip_close(zip) != 0) Fail(name_, zip, "writing the archive");
  return SourceBytes(out.source, name_);
}

std::vector<uint8_t> BundleWriter::PackFolder(const std::filesystem::path& folder,
                                              std::string name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    throw ContentException(fmt::format("Bundle '{}': '{}' is no folder.", name, folder.string()));
  BundleWriter writer(std::move(name));
  fs::recursive_directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // By name below the folder: a linked file keeps its place there, not its target's.
    std::string relative = it->path().lexically_relative(folder).generic_string();
    std::ifstream in(it->path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof())
      throw ContentException(
          fmt::format("Bundle '{}': '{}' can't be read.", writer.name_, it->path().string()));
    writer.Add(relative, std::string_view(bytes));
  }
  if (ec)
    throw ContentException(fmt::format("Bundle '{}': listing '{}' failed: {}.", writer.name_,
                                       folder.string(), ec.message()));
  return writer.Finish();
}

}  // namespace KestoEngine
