/*
 * Keeps one process-wide map of typed values in memory and mirrors it to a single file in a chosen
 * directory. SetDirectory() fills the map by running the file's bytes through Parser; the getters
 * and setters then work on the map alone, and a change to it sets a dirty flag. Save() turns the
 * whole map into text and swaps that in for the old file, clearing the flag only once the write
 * has worked. With no directory set, the values stay in memory and the disk is not touched.
 */
#include "kesto/base/StoredSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <variant>

#include <fmt/format.h>

#include "kesto/base/Log.h"

namespace KestoEngine {
namespace {

// The file: a header line, then per key "<kind> <key bytes> <value bytes>\n<key><value>\n" with
// kind i, f or s, then "end <count>\n". Lengths make any byte safe in keys and texts; the end
// line tells a cut-off file from a whole one. Keys are in byte order, so equal stores give equal
// files.
constexpr std::string_view kHeader = "corvath stored settings 1\n";

using Value = std::variant<int32_t, float, std::string>;
using Store = std::map<std::string, Value, std::less<>>;

struct Settings {
  std::string directory;
  Store values;
  bool dirty = false;
  bool lastWriteFailed = false;  // logs a failing disk once, not every frame
};

Settings& State() {
  static Settings settings;
  return settings;
}

std::string FilePath(const Settings& s) {
  return (std::filesystem::path(s.directory) / StoredSettings::kFileName).string();
}

// The letters follow the order of the alternatives in Value, so a type added or moved there needs
// this string and Decode() changed with it.
char KindOf(const Value& v) { return "ifs"[v.index()]; }

std::string ValueText(const Value& v) {
  if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) return fmt::format("{}", *f);  // shortest exact form
  return std::get<std::string>(v);
}

// An int 7 under the key "volume" becomes "i 6 1", a line break, "volume7" and another line break.
// The value's text is made first because its length is written ahead of it.
std::string Serialise(const Store& values) {
  std::string out(kHeader);
  for (auto& [key, value] : values) {
    std::string text = ValueText(value);
    out += fmt::format("{} {} {}\n", KindOf(value), key.size(), text.size());
    out += key;
    out += text;
    out += '\n';
  }
  out += fmt::format("end {}\n", values.size());
  return out;
}

// A reader over the file's bytes that fails with a reason.
class Parser {
 public:
  explicit Parser(std::string_view bytes) : rest_(bytes) {}

  std::optional<Store> Parse(std::string& why) {
    // Take()'s own reason is replaced here: a file shorter than the header and one that starts
    // with other bytes both count as a foreign file.
    if (!Take(kHeader.size(), why, "header") || taken_ != kHeader) {
      why = "not a stored-settings file";
      return std::nullopt;
    }
    Store store;
    for (;;) {
      std::string line;
      if (!Line(line, why)) return std::nullopt;
      // An entry line has a space as its second character, so it cannot be mistaken for the end
      // line.
      if (line.rfind("end ", 0) == 0) {
        size_t count;
        // Entry() refuses repeated keys, so the store's size equals the number of entries read.
        // Bytes left over after the end line fail the file too.
        if (!Number(line.substr(4), count) || count != store.size() || !rest_.empty()) {
          why = "the entry count does not match";
          return std::nullopt;
        }
        return store;
      }
      if (!Entry(line, store, why)) return std::nullopt;
    }
  }

 private:
  bool Take(size_t n, std::string& why, const char* what) {
    if (rest_.size() < n) {
      why = std::string("cut off in the ") + what;
      return false;
    }
    // taken_ is a view into the bytes given to the constructor, and the next successful Take()
    // replaces it.
    taken_ = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return true;
  }

  bool Line(std::string& line, std::string& why) {
    size_t end = rest_.find('\n');
    if (end == std::string_view::npos) {
      why = "cut off before the end line";
      return false;
    }
    line = std::string(rest_.substr(0, end));
    rest_.remove_prefix(end + 1);
    return true;
  }

  // from_chars ignores the locale and skips no leading spaces. The whole text must be used up, so
  // "12x" and an empty text both fail.
  template <class N>
  static bool Number(std::string_view text, N& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
  }

  bool Entry(const std::string& line, Store& store, std::string& why) {
    char kind = line.empty() ? '?' : line[0];
    // In "i 6 1" this finds the space at index 3, which gives a key of 6 bytes and a value of 1.
    // The shortest valid line has five characters, as in "s 0 0"; that length is tested first so
    // that line[1] exists.
    size_t space = line.find(' ', 2);
    size_t keySize = 0, valueSize = 0;
    if (line.size() < 5 || line[1] != ' ' || space == std::string::npos ||
        !Number(std::string_view(line).substr(2, space - 2), keySize) ||
        !Number(std::string_view(line).substr(space + 1), valueSize)) {
      why = "a malformed entry line";
      return false;
    }
    if (!Take(keySize, why, "a key")) return false;
    // Copied out now, because taking the value below points taken_ elsewhere.
    std::string key(taken_);
    // One byte more than the value, for the line break that closes the entry. The value may hold
    // line breaks itself, since its end is found by length and not by searching.
    if (!Take(valueSize + 1, why, "a value")) return false;
    std::string_view text = taken_.substr(0, valueSize);
    if (taken_.back() != '\n') {
      why = "an entry not ended by a line break";
      return false;
    }
    Value value;
    if (!Decode(kind, text, value)) {
      why = "a bad value for key '" + key + "'";
      return false;
    }
    if (!store.emplace(std::move(key), std::move(value)).second) {
      why = "a key given twice";
      return false;
    }
    return true;
  }

  static bool Decode(char kind, std::string_view text, Value& out) {
    if (kind == 's') {
      out = std::string(text);
      return true;
    }
    if (kind == 'i') {
      int32_t i;
      if (!Number(text, i)) return false;
      out = i;
      return true;
    }
    if (kind == 'f') {
      float f;
      if (!Number(text, f)) return false;
      out = f;
      return true;
    }
    return false;
  }

  std::string_view rest_;
  std::string_view taken_;
};

Store Load(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return {};
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  // A file that exists but could not be opened has its fail state set and ends up here.
  if (!file.good() && !file.eof()) {
    Log::Error("Stored settings: could not read '{}'; starting with empty settings", path);
    return {};
  }
  std::string why;
  // Parser holds views into this string, so it must stay alive until the parse is done.
  std::string contents = bytes.str();
  auto store = Parser(contents).Parse(why);
  if (!store) {
    Log::Error("Stored settings: '{}' is damaged ({}); starting with empty settings", path, why);
    return {};
  }
  return std::move(*store);
}

// write() may accept only part of the bytes, so the loop drops what was taken and offers the rest.
// A call interrupted by a signal is tried again; a result of 0 counts as failure, so the loop
// cannot spin without progress.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Writes bytes to path through a flushed temporary file and a rename. On failure returns the
// reason and leaves the old file as it was.
std::optional<std::string> WriteAtomically(const Settings& s, const std::string& bytes) {
  std::error_code ec;
  // The error code is not looked at: if the directory is still missing, the open() below fails and
  // supplies the reason.
  std::filesystem::create_directories(s.directory, ec);
  std::string path = FilePath(s), temporary = path + ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fmt::format("cannot create '{}': {}", temporary, std::strerror(errno));
  // The data has to be on the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // Saved at once, because close() and unlink() may change errno.
  int error = errno;
  // close() stands first in the condition so that the descriptor is released even when the write
  // failed.
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return fmt::format("cannot write '{}': {}", path, std::strerror(error));
  }
  // The rename itself reaches the disk with the directory.
  int dir = ::open(s.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place by now, so a directory that cannot be opened does not fail
  // the save.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return std::nullopt;
}

// Setting a value equal to the stored one leaves the store clean, so a script that repeats the
// same setting every frame causes no writes. Variants of different kinds compare unequal, so an
// int 1 does replace a float 1.0.
void Put(std::string_view key, Value value) {
  auto& s = State();
  auto it = s.values.find(key);
  if (it == s.values.end()) {
    s.values.emplace(std::string(key), std::move(value));
  } else if (it->second != value) {
    it->second = std::move(value);
  } else {
    return;
  }
  s.dirty = true;
}

// Gives null both for a missing key and for a value of another kind, which is how the getters
// reach their fallback. The pointer leads into the map, so use it before the entry is changed or
// erased.
template <class T>
const T* Find(std::string_view key) {
  auto& s = State();
  auto it = s.values.find(key);
  return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

void StoredSettings::SetDirectory(const std::string& directory) {
  auto& s = State();
  // Set before the load, because FilePath() reads it. Changes not yet saved are dropped with the
  // old values.
  s.directory = directory;
  s.values = directory.empty() ? Store() : Load(FilePath(s));
  s.dirty = false;
  s.lastWriteFailed = false;
}

const std::string& StoredSettings::Directory() { return State().directory; }

int32_t StoredSettings::GetInt(std::string_view key, int32_t fallback) {
  auto* v = Find<int32_t>(key);
  return v ? *v : fallback;
}

float StoredSettings::GetFloat(std::string_view key, float fallback) {
  auto* v = Find<float>(key);
  return v ? *v : fallback;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view fallback) {
  auto* v = Find<std::string>(key);
  return v ? *v : std::string(fallback);
}

void StoredSettings::SetInt(std::string_view key, int32_t value) { Put(key, value); }
void StoredSettings::SetFloat(std::string_view key, float value) { Put(key, value); }
void StoredSettings::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

bool StoredSettings::HasKey(std::string_view key) { return State().values.contains(key); }

void StoredSettings::DeleteKey(std::string_view key) {
  auto& s = State();
  auto it = s.values.find(key);
  // Deleting a missing key does not mark the store dirty, so it causes no write.
  if (it == s.values.end()) return;
  s.values.erase(it);
  s.dirty = true;
}

void StoredSettings::DeleteAll() {
  auto& s = State();
  if (s.values.empty()) return;
  s.values.clear();
  s.dirty = true;
}

bool StoredSettings::Save() {
  auto& s = State();
  if (!s.dirty) return true;
  if (s.directory.empty()) {
    s.dirty = false;  // memory only: there is nowhere to write
    return true;
  }
  if (auto failure = WriteAtomically(s, Serialise(s.values))) {
    // The store stays dirty after a failure, so EndFrame() tries again each frame; the flag keeps
    // a run of failures to one logged error, until a write succeeds.
    if (!s.lastWriteFailed) Log::Error("Stored settings: {}; will retry", *failure);
    s.lastWriteFailed = true;
    return false;
  }
  if (s.lastWriteFailed) Log::Info("Stored settings: written to '{}' again", FilePath(s));
  s.lastWriteFailed = false;
  s.dirty = false;
  return true;
}

void StoredSettings::EndFrame() {
  if (State().dirty) Save();
}

bool StoredSettings::Dirty() { return State().dirty; }

void StoredSettings::Reset() { State() = Settings(); }

}  // namespace KestoEngine
