// A name that keys a dictionary a script fills: nil is refused as a dictionary refuses a null
// key, with the same argument error, rather than read as the empty name.
#pragma once

#include <optional>
#include <string>

#include "kesto/base/Exceptions.h"

namespace Corvath {

inline std::string DictionaryKey(const std::optional<std::string>& key) {
  if (!key) throw KestoEngine::ArgumentNullException("Value cannot be null. (Parameter 'key')");
  return *key;
}

}  // namespace Corvath
