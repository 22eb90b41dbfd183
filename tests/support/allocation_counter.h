#pragma once
// Counts heap allocations made by this process. Link tests/support/allocation_counter.cpp
// into a test binary of its own (it replaces the global operator new), then compare
// AllocationCount() before and after the code under test.

#include <cstdint>

namespace kestrune::testing {

int64_t AllocationCount();

}  // namespace kestrune::testing
