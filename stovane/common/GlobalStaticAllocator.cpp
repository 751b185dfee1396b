#include "common/GlobalStaticAllocator.h"

#include "common/DebugLog.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using Common::GlobalStaticAllocator;
using Common::PoolSegment;
using PoolLock = Common::Synchronization::ScopedMutexLock<Common::Synchronization::ProcessMutex>;

// The largest request a segment can hold: a whole segment minus the block header.
constexpr std::size_t LARGEST_REQUEST = PoolSegment::SIZE - PoolSegment::HEADER_SIZE;
// Pooled objects are aligned for any type. A pooled object lies this many bytes (or
// fewer) after the start of its pool memory, and the byte just before the object holds
// how far it lies.
constexpr std::size_t OBJECT_ALIGNMENT = alignof(std::max_align_t);

bool s_poolCreated = false;

// The pool lock exists as soon as anything needs it, whatever the order of the static
// initialisers; it is never freed.
Common::Synchronization::ProcessMutex& poolMutex()
{
    static auto* mutex = new Common::Synchronization::ProcessMutex;
    return *mutex;
}

// The untried segment with the fewest free blocks; ties go to the lowest index.
std::uint32_t fewestFreeUntried(const bool (&tried)[GlobalStaticAllocator::SEGMENT_COUNT])
{
    const PoolSegment* segments = GlobalStaticAllocator::sm_segmentInfo;
    std::uint32_t chosen = GlobalStaticAllocator::SEGMENT_COUNT;
    for (std::uint32_t i = 0; i < GlobalStaticAllocator::SEGMENT_COUNT; ++i) {
        if (tried[i])
            continue;
        if (chosen == GlobalStaticAllocator::SEGMENT_COUNT || segments[i].freeCount < segments[chosen].freeCount)
            chosen = i;
    }
    return chosen;
}

void appendElement(std::string& text, const char* name, std::uintmax_t value)
{
    char cell[128];
    std::snprintf(cell, sizeof cell, "<%s>0x%" PRIxMAX "</%s>", name, value, name);
    text += cell;
}

void appendSegmentLayout(std::string& text, std::uint32_t index)
{
    const PoolSegment& segment = GlobalStaticAllocator::sm_segmentInfo[index];
    const unsigned char* address = GlobalStaticAllocator::sm_pMemoryPool + index * PoolSegment::SIZE;
    text += "<Segment>";
    appendElement(text, "Index", index);
    appendElement(text, "Address", reinterpret_cast<std::uintptr_t>(address));
    appendElement(text, "FreeListCount", segment.freeCount);
    std::uint16_t freeSpace = 0;
    segment.forEachFree([&](std::uint16_t size, std::uint16_t nextOffset) {
        text += "<FreeListNode>";
        appendElement(text, "Size", size);
        appendElement(text, "NextOffset", nextOffset);
        text += "</FreeListNode>";
        freeSpace = static_cast<std::uint16_t>(freeSpace + size);
    });
    appendElement(text, "FreeSpace", freeSpace);
    text += "</Segment>";
}

// Allocates and frees blocks of many sizes through the pool and the global heap, in
// interleaved orders. One request is larger than a segment and fails; one takes a whole
// segment.
void exercisePool()
{
    constexpr std::size_t sizes[] = {0, 1, 2, 3, 17, 64, 100, 1000, 4096, 65635, 65533, 250};
    constexpr std::size_t count = sizeof sizes / sizeof sizes[0];
    void* pooled[count] = {};
    void* global[count] = {};
    for (std::size_t i = 0; i < count; ++i) {
        pooled[i] = GlobalStaticAllocator::allocate(sizes[i]);
        global[i] = ::operator new(sizes[i]);
    }
    for (std::size_t i = 0; i < count; i += 2) {
        GlobalStaticAllocator::deallocate(pooled[i]);
        ::operator delete(global[count - 1 - i]);
    }
    for (std::size_t i = 1; i < count; i += 2) {
        ::operator delete(global[count - 1 - i]);
        GlobalStaticAllocator::deallocate(pooled[i]);
    }
    GlobalStaticAllocator::operator delete(GlobalStaticAllocator::operator new(sizes[count - 1]));
}

} // namespace

Common::Synchronization::ProcessMutex* pgsaMutex = &poolMutex();

namespace Common {

std::uint32_t s_gTotalHeapMemory = 0;

unsigned char* GlobalStaticAllocator::sm_pMemoryPool = nullptr;
PoolSegment GlobalStaticAllocator::sm_segmentInfo[GlobalStaticAllocator::SEGMENT_COUNT];

void GlobalStaticAllocator::createPoolLocked()
{
    if (s_poolCreated)
        return;
    sm_pMemoryPool = new unsigned char[POOL_SIZE];
    s_gTotalHeapMemory += POOL_SIZE;
    for (std::uint32_t i = 0; i < SEGMENT_COUNT; ++i)
        sm_segmentInfo[i].format(sm_pMemoryPool + i * PoolSegment::SIZE);
    s_poolCreated = true;
}

void GlobalStaticAllocator::initializePool()
{
    PoolLock hold(poolMutex());
    createPoolLocked();
}

void* GlobalStaticAllocator::allocate(std::size_t size)
{
    PoolLock hold(poolMutex());
    createPoolLocked();
    return allocateLocked(size);
}

void* GlobalStaticAllocator::allocateLocked(std::size_t size)
{
    if (size > LARGEST_REQUEST)
        return nullptr;
    const auto need = static_cast<std::uint32_t>(std::max<std::size_t>(size + PoolSegment::HEADER_SIZE, PoolSegment::SMALLEST_BLOCK));
    bool tried[SEGMENT_COUNT] = {};
    for (std::uint32_t attempt = 0; attempt < SEGMENT_COUNT; ++attempt) {
        const std::uint32_t index = fewestFreeUntried(tried);
        tried[index] = true;
        if (unsigned char* block = sm_segmentInfo[index].take(need))
            return block + PoolSegment::HEADER_SIZE;
    }
    return nullptr;
}

void GlobalStaticAllocator::deallocate(void* memory)
{
    PoolLock hold(poolMutex());
    createPoolLocked();
    if (inPool(memory))
        deallocateLocked(static_cast<unsigned char*>(memory) - PoolSegment::HEADER_SIZE);
}

void GlobalStaticAllocator::deallocateLocked(unsigned char* block)
{
    const auto index = static_cast<std::uint32_t>((block - sm_pMemoryPool) / PoolSegment::SIZE);
    if (index < SEGMENT_COUNT)
        sm_segmentInfo[index].give(sm_pMemoryPool + index * PoolSegment::SIZE, block);
}

bool GlobalStaticAllocator::inPool(const void* memory)
{
    const auto address = reinterpret_cast<std::uintptr_t>(memory);
    const auto start = reinterpret_cast<std::uintptr_t>(sm_pMemoryPool);
    return sm_pMemoryPool != nullptr && address >= start + PoolSegment::HEADER_SIZE && address < start + POOL_SIZE;
}

void* GlobalStaticAllocator::allocateObject(std::size_t size) noexcept
{
    if (size > LARGEST_REQUEST - OBJECT_ALIGNMENT)
        return nullptr;
    auto* memory = static_cast<unsigned char*>(allocate(size + OBJECT_ALIGNMENT));
    if (memory == nullptr)
        return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(memory);
    const std::size_t shift = OBJECT_ALIGNMENT - address % OBJECT_ALIGNMENT;
    unsigned char* object = memory + shift;
    object[-1] = static_cast<unsigned char>(shift);
    return object;
}

bool GlobalStaticAllocator::releaseObject(void* object) noexcept
{
    PoolLock hold(poolMutex());
    if (!inPool(object))
        return false;
    auto* start = static_cast<unsigned char*>(object);
    deallocateLocked(start - start[-1] - PoolSegment::HEADER_SIZE);
    return true;
}

void* GlobalStaticAllocator::newObject(std::size_t size)
{
    if (void* object = allocateObject(size))
        return object;
    return std::memset(::operator new(size), 0, size);
}

void* GlobalStaticAllocator::newObjectNoThrow(std::size_t size) noexcept
{
    if (void* object = allocateObject(size))
        return object;
    void* memory = ::operator new(size, std::nothrow);
    return memory == nullptr ? nullptr : std::memset(memory, 0, size);
}

void GlobalStaticAllocator::deleteObject(void* object) noexcept
{
    if (object == nullptr || releaseObject(object))
        return;
    ::operator delete(object);
}

void* GlobalStaticAllocator::operator new(std::size_t size)
{
    return newObject(size);
}

void* GlobalStaticAllocator::operator new[](std::size_t size)
{
    return newObject(size);
}

void* GlobalStaticAllocator::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return newObjectNoThrow(size);
}

void* GlobalStaticAllocator::operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return newObjectNoThrow(size);
}

void GlobalStaticAllocator::operator delete(void* object) noexcept
{
    deleteObject(object);
}

void GlobalStaticAllocator::operator delete[](void* object) noexcept
{
    deleteObject(object);
}

void GlobalStaticAllocator::reportHeapUsage()
{
    DebugLog().printf("Total Heap Usage: %d\n", static_cast<int>(s_gTotalHeapMemory));
}

void GlobalStaticAllocator::getMemoryLayout(MemoryLayoutBuffer& buffer)
{
    std::string text = "<MemoryPool>";
    {
        PoolLock hold(poolMutex());
        createPoolLocked();
        appendElement(text, "Address", reinterpret_cast<std::uintptr_t>(sm_pMemoryPool));
        for (std::uint32_t i = 0; i < SEGMENT_COUNT; ++i)
            appendSegmentLayout(text, i);
    }
    text += "</MemoryPool>";
    const std::size_t length = std::min(text.size(), MEMORY_LAYOUT_SIZE - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

void GlobalStaticAllocator::selfTest()
{
    static MemoryLayoutBuffer layout;
    DebugLog log;
    log.printf("GlobalStaticAllocator UnitTest Begin ... \n");
    exercisePool();
    getMemoryLayout(layout);
    log.printf("XML Memory Layout: %s\n", layout);
    log.printf("GlobalStaticAllocator UnitTest End \n");
}

} // namespace Common
