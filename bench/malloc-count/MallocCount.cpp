// Counts the C heap calls (malloc, calloc, realloc) of a program it is preloaded into, the main
// thread apart from the others, and prints them at exit. bench/driver-mallocs.py preloads it into
// the game to measure what the libraries under it (the GL driver, the X client, SDL) allocate a
// frame; the game's own allocations go through malloc too and are counted by --stats.
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" {
void* __libc_malloc(size_t size) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* p, size_t size) noexcept;
}

namespace {

uint64_t mainThreadCalls, otherThreadCalls;
thread_local int threadKind;  // 0 unknown, 1 main, 2 other; plain data, safe before any constructor

void Count() {
  if (threadKind == 0) threadKind = syscall(SYS_gettid) == getpid() ? 1 : 2;
  __atomic_add_fetch(threadKind == 1 ? &mainThreadCalls : &otherThreadCalls, 1, __ATOMIC_RELAXED);
}

__attribute__((destructor)) void Report() {
  char line[128];
  int n = std::snprintf(line, sizeof line, "C heap calls: main thread %llu, other threads %llu\n",
                        static_cast<unsigned long long>(mainThreadCalls), static_cast<unsigned long long>(otherThreadCalls));
  if (n > 0 && write(2, line, static_cast<size_t>(n)) < 0) return;
}

}  // namespace

extern "C" {
void* malloc(size_t size) noexcept {
  Count();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) noexcept {
  Count();
  return __libc_realloc(p, size);
}
}  // extern "C"
