// Allocations that fail on purpose, to show code out of memory keeps its
// state whole: FailingAllocations fail(n) lets the test's thread make n more
// allocations and throws std::bad_alloc from every one after them, until it
// goes out of scope. The test program's operator new is replaced for this
// (failing_allocations.cpp); other threads and unarmed code are not touched.
#pragma once

#include <cstddef>

namespace charvo::test {

class FailingAllocations {
  public:
    explicit FailingAllocations(std::size_t allowed);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
    // Whether an allocation was refused since the start.
    bool Refused() const;
};

}  // namespace charvo::test
