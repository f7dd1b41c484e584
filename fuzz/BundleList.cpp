// The Lua bundle list: "name md5 size count" lines, read as the loader reads them.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "startup/WebGLLoader.h"

using RazEngine::WebGL::WebGLLoader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  WebGLLoader::LuaBundleList list;
  std::string reason;
  const bool ok = WebGLLoader::ParseLuaBundleList(text, list, reason);
  if (ok != reason.empty()) std::abort();  // a failure always says why, a success never
  if (ok && !list.lua.count(WebGLLoader::loginLuaAbName)) std::abort();
  return 0;
}
