#pragma once
// Counts every heap allocation of a benchmark program, for the allocations-per-operation figures.
// Include it from the program's one source file only: it replaces the global operator new.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace zvbench {

inline std::atomic<uint64_t> g_Allocations{0};

// Heap allocations made so far by the whole program.
inline uint64_t AllocationCount() {
    return g_Allocations.load(std::memory_order_relaxed);
}

}  // namespace zvbench

// The replacements pair malloc with free themselves, which GCC cannot see through once they are
// inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    zvbench::g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
