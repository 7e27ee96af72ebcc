// Counts the program's heap allocations, for the benchmark's allocations-per-frame figure.
#pragma once

#include <cstdint>

namespace zv {

// Allocations made through operator new since the program started, on every thread.
[[nodiscard]] uint64_t AllocationCount();

}  // namespace zv
