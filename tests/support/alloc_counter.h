#pragma once
// Counts heap allocations made through operator new on this thread, for tests that
// assert a tick allocates nothing.
#include <cstddef>

namespace testsupport {

// Number of operator new calls on this thread since the program started.
std::size_t AllocationCount();

// Counts the allocations made between construction and Count().
class AllocationScope {
 public:
  AllocationScope() : start_(AllocationCount()) {}
  std::size_t Count() const { return AllocationCount() - start_; }

 private:
  std::size_t start_;
};

}  // namespace testsupport
