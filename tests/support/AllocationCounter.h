// Counts heap allocations made on this thread while an AllocationCounter lives. The whole test
// program's global operator new is replaced to make this possible.
#pragma once

namespace corvath_test {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;
  // Allocations since construction.
  long Count() const;

 private:
  long start_;
  bool wasCounting_;
};

}  // namespace corvath_test
