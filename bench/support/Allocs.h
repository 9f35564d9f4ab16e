#pragma once
#include <cstdint>

namespace sc::bench {
// Number of global operator new calls since the benchmark binary started.
uint64_t AllocationCount();
}  // namespace sc::bench
