#pragma once
// Counts the game's heap allocations: every operator new of the program, which is the game's
// code and the C++ libraries it uses. The C libraries under SDL (the GL driver, the X client)
// allocate with malloc and are not counted here.

#include <cstdint>

uint64_t HeapAllocations();
// Those made by the calling thread.
uint64_t HeapAllocationsOnThisThread();
