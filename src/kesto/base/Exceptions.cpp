/*
 * Builds an exception's log text, with the type name taken from its dynamic type when it is ours.
 */
#include "kesto/base/Exceptions.h"

namespace KestoEngine {

std::string Exception::FullText() const { return std::string(TypeName()) + ": " + what(); }

std::string DescribeException(const std::exception& e) {
  if (auto* ours = dynamic_cast<const Exception*>(&e)) return ours->FullText();
  return std::string("std::exception: ") + e.what();
}

}  // namespace KestoEngine
