/*
 * Finds script files by walking the search paths in order and taking the first file that opens.
 * The process-wide current reader is a plain pointer that is not owned here; while it is null, a
 * default reader built on first use answers instead.
 */
#include "tolk/state/ScriptFileReader.h"

#include <fstream>
#include <sstream>

#include "tolk/state/LuaException.h"

namespace tolk {
namespace {
ScriptFileReader* current = nullptr;

ScriptFileReader& DefaultReader() {
  static ScriptFileReader reader;
  return reader;
}

bool EndsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}
}  // namespace

// The base class is built before the members, so both arguments are read for the full message
// before they are moved from.
LuaException::LuaException(std::string luaMessage, std::string traceback)
    : Exception(traceback.empty() ? luaMessage : luaMessage + "\n" + traceback),
      luaMessage_(std::move(luaMessage)),
      traceback_(std::move(traceback)) {}

ScriptFileReader::ScriptFileReader() = default;

ScriptFileReader::~ScriptFileReader() {
  // Clearing only when the pointer is this reader keeps the end of a replaced reader from
  // unseating its successor.
  if (current == this) current = nullptr;
}

void ScriptFileReader::Dispose() {
  if (current == this) current = nullptr;
}

ScriptFileReader& ScriptFileReader::Current() { return current ? *current : DefaultReader(); }

void ScriptFileReader::SetCurrent(ScriptFileReader* reader) { current = reader; }

// With dir "lua", "ui/main" gives "lua/ui/main.lua"; a name that already ends in ".lua" gets no
// second one, and an empty dir adds no slash.
std::string ScriptFileReader::PathFor(const std::string& dir, const std::string& fileName) const {
  std::string path = dir.empty() || dir.back() == '/' ? dir + fileName : dir + "/" + fileName;
  if (!EndsWith(path, ".lua")) path += ".lua";
  return path;
}

const char* ScriptFileReader::ReadFile(const std::string& fileName, size_t& length) {
  length = 0;
  for (const std::string& dir : searchPaths_) {
    std::ifstream in(PathFor(dir, fileName), std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    buffer_ = text.str();
    length = buffer_.size();
    return buffer_.data();
  }
  return nullptr;
}

std::string ScriptFileReader::FindFileError(const std::string& fileName) {
  std::string text;
  for (const std::string& dir : searchPaths_)
    text += "\n\tno file '" + PathFor(dir, fileName) + "'";
  return text;
}

}  // namespace tolk
