// The error types that stand in for a managed runtime's null, range, cast and state errors.
// Each becomes a Lua error inside a script's call and a logged error at the frame loop.
#pragma once

#include <stdexcept>
#include <string>

namespace KestoEngine {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  // The short type name, as logs show it ("InvalidOperationException").
  virtual const char* TypeName() const noexcept { return "Exception"; }
  // "TypeName: message", the full text that logs carry.
  std::string FullText() const;
};

#define KESTO_EXCEPTION(Name, Base)                                  \
  class Name : public Base {                                         \
   public:                                                           \
    using Base::Base;                                                \
    const char* TypeName() const noexcept override { return #Name; } \
  };

KESTO_EXCEPTION(ArgumentException, Exception)
KESTO_EXCEPTION(ArgumentNullException, ArgumentException)
KESTO_EXCEPTION(ArgumentOutOfRangeException, ArgumentException)
// Without a message it carries the one text scripts see for a missing object.
class NullReferenceException : public Exception {
 public:
  NullReferenceException() : Exception("Object reference not set to an instance of an object.") {}
  using Exception::Exception;
  const char* TypeName() const noexcept override { return "NullReferenceException"; }
};
KESTO_EXCEPTION(IndexOutOfRangeException, Exception)
KESTO_EXCEPTION(InvalidCastException, Exception)
KESTO_EXCEPTION(InvalidOperationException, Exception)
KESTO_EXCEPTION(NotSupportedException, Exception)
KESTO_EXCEPTION(FormatException, Exception)
KESTO_EXCEPTION(OverflowException, Exception)
KESTO_EXCEPTION(KeyNotFoundException, Exception)
// Use of an engine object after its destruction.
KESTO_EXCEPTION(DestroyedObjectException, NullReferenceException)
// Bad content: a file or value that a person wrote. The message names the file and the place.
KESTO_EXCEPTION(ContentException, Exception)
KESTO_EXCEPTION(IOException, Exception)

// The full text of any exception: FullText() for ours, "std::exception: what" otherwise.
std::string DescribeException(const std::exception& e);

}  // namespace KestoEngine
