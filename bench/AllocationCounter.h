#pragma once
// Counts heap allocations by replacing the global operator new. A benchmark program includes
// this in exactly one of its files and reads HeapAllocations() before and after the work.

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_detail {
inline std::atomic<long long> allocations{0};
}  // namespace bench_detail

inline long long HeapAllocations() { return bench_detail::allocations.load(std::memory_order_relaxed); }

// The replacements pair malloc with free; GCC sees new'd memory reach free() once they are
// inlined and would warn about a mismatch that is not one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  bench_detail::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
