#pragma once
// Every heap allocation in the benchmark process: the binary replaces malloc, calloc, realloc
// and the aligned allocators (forwarding to the C library's own), so allocations made inside
// shared libraries (Bullet, Detour, the C++ runtime) count as well as our operator new.
//
// Setting SC_BENCH_TRACE_ALLOCS=N in the environment prints the call stacks of the first N
// allocations made while tracing is on (TraceHeapAllocations(true)), to find where a steady
// scene still allocates.
#include <cstdint>

namespace sc::bench {

uint64_t HeapAllocationCount();
void TraceHeapAllocations(bool on);

}  // namespace sc::bench
