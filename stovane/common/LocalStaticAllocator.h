#pragma once

#include <cstdint>

namespace Common {

// What a local allocator does when its capacity is used up. Every user of the template
// passes USE_GLOBAL_HEAP: objects come from the global heap whatever the capacity.
enum EnLocalMemFullAllocPolicy : std::uint32_t {
    USE_GLOBAL_HEAP = 8,
};

// Common base of the local allocators; it contributes no data and no operations.
class LocalAllocatorImpl {
protected:
    LocalAllocatorImpl() = default;
    ~LocalAllocatorImpl() = default;
};

// Base class of the device classes and a few core classes, naming the class, a capacity and
// a policy. It contributes no data and no operations: objects of those classes are created
// and destroyed with the global operators.
template <typename Derived, std::uint32_t Capacity, EnLocalMemFullAllocPolicy Policy>
class LocalStaticAllocator : public LocalAllocatorImpl {
protected:
    LocalStaticAllocator() = default;
    ~LocalStaticAllocator() = default;
};

} // namespace Common
