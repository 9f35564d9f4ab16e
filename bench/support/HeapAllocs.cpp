/*
 * Replaces the process's C allocation functions with versions that count each call and then
 * forward to glibc's own __libc_ entry points. Forwarding by those names is needed because calling
 * malloc from here would come straight back. The count is of calls, not of live blocks: free
 * leaves it alone, and a realloc adds one even if the block stays in place. Counting and tracing
 * share no lock, only atomics and a per-thread flag.
 */
#include "bench/support/HeapAllocs.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

std::atomic<uint64_t> g_heap{0};
std::atomic<bool> g_tracing{false};
std::atomic<long> g_traceLeft{-1};  // -1: not read from the environment yet
thread_local bool t_inTrace = false;

void Trace() {
  if (!g_tracing.load(std::memory_order_relaxed) || t_inTrace) return;
  long left = g_traceLeft.load(std::memory_order_relaxed);
  // The environment is read on the first traced allocation. With N = 2 the stacks of two calls are
  // printed, then 0 ends it; unset also gives 0.
  if (left < 0) {
    const char* env = std::getenv("SC_BENCH_TRACE_ALLOCS");
    left = env ? std::atol(env) : 0;
    g_traceLeft.store(left);
  }
  if (left == 0) return;
  g_traceLeft.store(left - 1);
  t_inTrace = true;  // backtrace may allocate the first time it runs
  void* frames[24];
  const int n = backtrace(frames, 24);
  static const char kLine[] = "---- allocation\n";
  (void)!write(2, kLine, sizeof(kLine) - 1);
  // This variant writes straight to the descriptor, without allocating the strings.
  backtrace_symbols_fd(frames, n, 2);
  t_inTrace = false;
}

inline void Count() {
  g_heap.fetch_add(1, std::memory_order_relaxed);
  Trace();
}

}  // namespace

uint64_t sc::bench::HeapAllocationCount() { return g_heap.load(std::memory_order_relaxed); }
void sc::bench::TraceHeapAllocations(bool on) { g_tracing.store(on); }

extern "C" {

void* malloc(size_t size) {
  Count();
  return __libc_malloc(size);
}

void* calloc(size_t n, size_t size) {
  Count();
  return __libc_calloc(n, size);
}

void* realloc(void* p, size_t size) {
  Count();
  return __libc_realloc(p, size);
}

void free(void* p) { __libc_free(p); }

void* memalign(size_t align, size_t size) {
  Count();
  return __libc_memalign(align, size);
}

void* aligned_alloc(size_t align, size_t size) {
  Count();
  return __libc_memalign(align, size);
}

// Failure is returned as a code, and *out is left untouched.
int posix_memalign(void** out, size_t align, size_t size) {
  Count();
  void* p = __libc_memalign(align, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

}  // extern "C"
