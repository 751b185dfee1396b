#include "common/PoolSegment.h"

#include <cstring>

namespace Common {

std::uint16_t PoolSegment::read16(const unsigned char* at)
{
    std::uint16_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void PoolSegment::write16(unsigned char* at, std::uint16_t value)
{
    std::memcpy(at, &value, sizeof value);
}

void PoolSegment::setFree(unsigned char* block, std::uint32_t size, std::uint32_t next)
{
    write16(block, static_cast<std::uint16_t>(size));
    write16(block + 2, static_cast<std::uint16_t>(next));
}

unsigned char* PoolSegment::successor(unsigned char* block)
{
    const std::uint16_t next = nextOffset(block);
    return next == 0 ? nullptr : block + next;
}

const unsigned char* PoolSegment::successor(const unsigned char* block)
{
    const std::uint16_t next = nextOffset(block);
    return next == 0 ? nullptr : block + next;
}

std::uint32_t PoolSegment::offsetTo(const unsigned char* from, const unsigned char* to)
{
    return to == nullptr ? 0 : static_cast<std::uint32_t>(to - from);
}

void PoolSegment::format(unsigned char* base)
{
    std::memset(base, 0, SIZE);
    setFree(base, SIZE, 0);
    firstFree = base;
    freeCount = 1;
}

unsigned char* PoolSegment::take(std::uint32_t need)
{
    unsigned char* predecessor = nullptr;
    for (unsigned char* block = firstFree; block != nullptr; block = successor(block)) {
        const std::uint32_t size = freeSize(block);
        if (size == need)
            unlink(predecessor, block);
        else if (size >= need + SMALLEST_BLOCK)
            split(predecessor, block, need);
        else {
            predecessor = block;
            continue;
        }
        std::memset(block, 0, need);
        write16(block, static_cast<std::uint16_t>(need - HEADER_SIZE));
        return block;
    }
    return nullptr;
}

void PoolSegment::unlink(unsigned char* predecessor, unsigned char* block)
{
    unsigned char* next = successor(block);
    if (predecessor == nullptr)
        firstFree = next;
    else
        write16(predecessor + 2, static_cast<std::uint16_t>(offsetTo(predecessor, next)));
    --freeCount;
}

void PoolSegment::split(unsigned char* predecessor, unsigned char* block, std::uint32_t need)
{
    unsigned char* rest = block + need;
    setFree(rest, freeSize(block) - need, offsetTo(rest, successor(block)));
    if (predecessor == nullptr)
        firstFree = rest;
    else
        write16(predecessor + 2, static_cast<std::uint16_t>(offsetTo(predecessor, rest)));
}

bool PoolSegment::give(unsigned char* base, unsigned char* block)
{
    const unsigned char* end = base + SIZE;
    if (block < base || end - block < static_cast<std::ptrdiff_t>(SMALLEST_BLOCK))
        return false;
    const std::uint32_t size = read16(block) + HEADER_SIZE;
    if (size < SMALLEST_BLOCK || static_cast<std::ptrdiff_t>(size) > end - block)
        return false;

    unsigned char* predecessor = nullptr;
    unsigned char* next = firstFree;
    while (next != nullptr && next < block) {
        predecessor = next;
        next = successor(next);
    }
    const bool overlapsPredecessor = predecessor != nullptr && predecessor + freeSize(predecessor) > block;
    const bool overlapsSuccessor = next != nullptr && next < block + size;
    if (overlapsPredecessor || overlapsSuccessor)
        return false;

    std::memset(block, 0, size);
    setFree(block, size, offsetTo(block, next));
    link(predecessor, block);
    mergeFrom(predecessor != nullptr ? predecessor : block);
    return true;
}

void PoolSegment::link(unsigned char* predecessor, unsigned char* block)
{
    if (predecessor == nullptr)
        firstFree = block;
    else
        write16(predecessor + 2, static_cast<std::uint16_t>(offsetTo(predecessor, block)));
    ++freeCount;
}

// A free block whose size equals its next offset touches its successor and absorbs it.
// Starting at the predecessor of a released block, two steps cover the predecessor, the
// block and its successor.
void PoolSegment::mergeFrom(unsigned char* block)
{
    for (int step = 0; step < 2 && block != nullptr; ++step) {
        const std::uint16_t next = nextOffset(block);
        if (next == 0 || freeSize(block) != next) {
            block = successor(block);
            continue;
        }
        const unsigned char* absorbed = block + next;
        const std::uint16_t absorbedNext = nextOffset(absorbed);
        setFree(block, freeSize(block) + freeSize(absorbed), absorbedNext == 0 ? 0 : next + absorbedNext);
        --freeCount;
    }
}

} // namespace Common
