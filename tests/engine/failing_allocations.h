// Memory running out, on demand: the engine tests replace the global operator new, so
// that what the engine allocates can be made to fail as on a full machine.
#pragma once

#include <cstddef>

namespace quillo::engine::test {

// While it lives, every operator new of at least `bytes` throws std::bad_alloc. Small
// allocations go on, so that the test itself and Qt keep working.
class FailingLargeAllocations {
 public:
  explicit FailingLargeAllocations(std::size_t bytes);
  ~FailingLargeAllocations();
  FailingLargeAllocations(const FailingLargeAllocations&) = delete;
  FailingLargeAllocations& operator=(const FailingLargeAllocations&) = delete;
};

}  // namespace quillo::engine::test
