// The replaced global allocation operators of the engine's test program.
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

// The replaced operators pair malloc with free; GCC sees only the operator names once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Nesting depth of the open scopes. Being thread_local, it makes a scope count its own thread's
// allocations alone.
thread_local int tOpenScopes = 0;
thread_local long tAllocations = 0;

void* Allocate(std::size_t size) {
    if (tOpenScopes > 0) ++tAllocations;
    // malloc(0) may return null, which would look like running out of memory, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

// Reports failure as null because a throw from a noexcept function would end the program. The
// attempt is counted even if it fails.
void* AllocateOrNull(std::size_t size) noexcept {
    if (tOpenScopes > 0) ++tAllocations;
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace zv::testing_support {

AllocationScope::AllocationScope() {
    // Only the outermost scope resets the count. If the outer scope saw 2 allocations and a nested
    // one sees 1 more, both report 3.
    if (tOpenScopes++ == 0) tAllocations = 0;
}
AllocationScope::~AllocationScope() { --tOpenScopes; }
long AllocationScope::Count() const { return tAllocations; }

}  // namespace zv::testing_support
