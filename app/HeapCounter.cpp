/*
 * Replaces the global operator new and delete with malloc and free, counting each request once for
 * the process and once for its thread. Deletes leave the counts alone, so a caller measures a
 * stretch of work by subtracting two readings.
 */
#include "app/HeapCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> allocations{0};
// Plain data, so it needs no constructor and is safe in any thread at any time.
thread_local uint64_t threadAllocations = 0;
}  // namespace

uint64_t HeapAllocations() { return allocations.load(std::memory_order_relaxed); }
uint64_t HeapAllocationsOnThisThread() { return threadAllocations; }

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  ++threadAllocations;
  // malloc(0) may return null, which would pass for a failure here, so an empty request takes one
  // byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  ++threadAllocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
