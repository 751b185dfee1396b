#pragma once

#include <cstddef>
#include <new>

namespace Common {

// Node allocator of the containers: memory from the global heap.
class DefaultAllocator {
public:
    void* allocate(std::size_t bytes) { return ::operator new(bytes); }
    void deallocate(void* memory) { ::operator delete(memory); }
};

}  // namespace Common
