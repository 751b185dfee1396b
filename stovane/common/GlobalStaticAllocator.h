#pragma once

#include "common/PoolSegment.h"
#include "common/ProcessMutex.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace Common {

// Bytes taken from the heap for pools: the pool's size once it exists.
extern std::uint32_t s_gTotalHeapMemory;

// Base class whose derived classes are allocated from one process-wide pool of ten
// segments instead of the general heap. Every object starts zero-filled. When the pool
// cannot serve a request (it is full, or the object is larger than a segment), the object
// comes from the global heap, also zero-filled; `operator delete` tells the two apart by
// address, so both kinds are freed correctly.
class GlobalStaticAllocator {
public:
    static constexpr std::uint32_t SEGMENT_COUNT = 10;
    static constexpr std::uint32_t POOL_SIZE = SEGMENT_COUNT * PoolSegment::SIZE;
    // Size of the text buffer that receives the memory layout.
    static constexpr std::size_t MEMORY_LAYOUT_SIZE = 65535;
    using MemoryLayoutBuffer = char[MEMORY_LAYOUT_SIZE];

    static void* operator new(std::size_t size);
    static void* operator new[](std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void* operator new[](std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* object) noexcept;
    static void operator delete[](void* object) noexcept;

    // Zeroed memory of `size` bytes from the pool, or null when no segment has room.
    static void* allocate(std::size_t size);
    // Returns memory from `allocate` to its segment; a pointer outside the pool is ignored.
    static void deallocate(void* memory);
    // Creates and formats the pool on first use; later calls do nothing.
    static void initializePool();
    static void reportHeapUsage();
    // Writes the XML layout of the pool into the buffer, cut to fit.
    static void getMemoryLayout(MemoryLayoutBuffer& buffer);
    // Exercises the pool and writes its layout to the debug log.
    static void selfTest();

    // Start of the pool; segment i starts at pool + i * PoolSegment::SIZE.
    static unsigned char* sm_pMemoryPool;
    static PoolSegment sm_segmentInfo[SEGMENT_COUNT];

protected:
    GlobalStaticAllocator() = default;
    ~GlobalStaticAllocator() = default;

private:
    static void createPoolLocked();
    static void* allocateLocked(std::size_t size);
    static void deallocateLocked(unsigned char* block);
    static bool inPool(const void* memory);
    // An object's memory from the pool, aligned for any type, or null.
    static void* allocateObject(std::size_t size) noexcept;
    // Releases a pooled object; false when the object does not lie in the pool.
    static bool releaseObject(void* object) noexcept;
    static void* newObject(std::size_t size);
    static void* newObjectNoThrow(std::size_t size) noexcept;
    static void deleteObject(void* object) noexcept;
};

} // namespace Common

// Serialises every pool operation; created before main and never freed.
extern Common::Synchronization::ProcessMutex* pgsaMutex;
