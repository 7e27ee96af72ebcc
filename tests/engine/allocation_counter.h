// Counts the heap allocations this thread makes while a scope is open, to show that a path allocates nothing.
#pragma once

namespace zv::testing_support {

class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;
    [[nodiscard]] long Count() const;
};

}  // namespace zv::testing_support
