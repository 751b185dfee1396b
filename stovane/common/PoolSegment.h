#pragma once

#include <cstddef>
#include <cstdint>

namespace Common {

// One segment of the pool: a run of bytes carved into blocks, with a free list kept in
// ascending address order. Every block starts with a 16-bit size. A free block holds, after
// its size, the 16-bit offset from its own start to the next free block (0 for the last);
// a used block holds its size minus 2 and the caller's bytes follow that header.
// Unaligned 16-bit fields are read and written bytewise.
class PoolSegment {
public:
    static constexpr std::uint32_t SIZE = 65535;
    static constexpr std::uint32_t HEADER_SIZE = 2;
    static constexpr std::uint32_t SMALLEST_BLOCK = 4;

    // Makes the segment one free block of its whole size.
    void format(unsigned char* base);

    // Takes the first free block that fits `need` bytes exactly or leaves a remainder of at
    // least the smallest block; returns the block's start, cleared and with its used header
    // written, or null when no block fits.
    unsigned char* take(std::uint32_t need);

    // Gives back the used block at `block` and merges it with free neighbours. A block that
    // does not lie inside the segment, or overlaps a free block (a second release), is
    // ignored; returns whether the block was taken back.
    bool give(unsigned char* base, unsigned char* block);

    // Calls visit(size, nextOffset) for every free block in list order.
    template <typename Visitor>
    void forEachFree(Visitor&& visit) const
    {
        for (const unsigned char* block = firstFree; block != nullptr; block = successor(block))
            visit(freeSize(block), nextOffset(block));
    }

    // First free block, null when the segment has none.
    unsigned char* firstFree = nullptr;
    // Number of free blocks.
    std::uint16_t freeCount = 0;

private:
    static std::uint16_t read16(const unsigned char* at);
    static void write16(unsigned char* at, std::uint16_t value);
    static std::uint16_t freeSize(const unsigned char* block) { return read16(block); }
    static std::uint16_t nextOffset(const unsigned char* block) { return read16(block + 2); }
    static void setFree(unsigned char* block, std::uint32_t size, std::uint32_t next);
    static unsigned char* successor(unsigned char* block);
    static const unsigned char* successor(const unsigned char* block);

    void unlink(unsigned char* predecessor, unsigned char* block);
    void split(unsigned char* predecessor, unsigned char* block, std::uint32_t need);
    // Next offset from `from` to `to`, or 0 when `to` is null.
    static std::uint32_t offsetTo(const unsigned char* from, const unsigned char* to);
    // Puts the free block `block` into the list after `predecessor` (at the head when null).
    void link(unsigned char* predecessor, unsigned char* block);
    void mergeFrom(unsigned char* block);
};

} // namespace Common
