// The host-side exceptions of the binding runtime: a Lua error that came back from a call into
// Lua, and an error that a wrapper raises itself with the Lua traceback appended.
#pragma once

#include <string>

#include "kesto/base/Exceptions.h"

namespace tolk {

// A Lua error raised while the host called into Lua. `what()` is the Lua message followed by a
// newline and the traceback; the two parts are also kept apart.
class LuaException : public KestoEngine::Exception {
 public:
  LuaException(std::string luaMessage, std::string traceback);
  const char* TypeName() const noexcept override { return "LuaException"; }
  const std::string& LuaMessage() const noexcept { return luaMessage_; }
  const std::string& Traceback() const noexcept { return traceback_; }

 private:
  std::string luaMessage_;
  std::string traceback_;
};

// An error a wrapper raises by its own checks (invalid arguments, event misuse). The message
// already carries the traceback of the Lua call that reached the wrapper.
class LuaScriptException : public KestoEngine::Exception {
 public:
  using Exception::Exception;
  const char* TypeName() const noexcept override { return "LuaScriptException"; }
};

}  // namespace tolk
