#include "core/json/JsonElement.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <string_view>

namespace Json::Analysis {

std::size_t JsonString::GetHashCode() const noexcept { return std::hash<const void*>()(this); }

std::size_t JsonNumber::GetHashCode() const noexcept {
  // Every not-a-number value is equal to every other, so they must hash alike.
  if (std::isnan(Value)) return 0x7FF8;
  return std::hash<double>()(Value);
}

std::string JsonNumber::ToString() const { return fmt::format("{}", Value); }

bool JsonNumber::EqualsSameKind(const JsonElement& other) const noexcept {
  const double v = static_cast<const JsonNumber&>(other).Value;
  return v == Value || (std::isnan(v) && std::isnan(Value));
}

std::size_t JsonNull::GetHashCode() const noexcept { return std::hash<std::string_view>()("null"); }

}  // namespace Json::Analysis
