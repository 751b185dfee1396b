#include "mpconfig/channel/DescriptorFifo.h"

#include "mpconfig/channel/ChannelStatus.h"

#include <atomic>
#include <bit>
#include <cstring>

namespace Kelvat {

namespace {

std::uint8_t* headerOf(const std::uint64_t* fifo)
{
    return reinterpret_cast<std::uint8_t*>(const_cast<std::uint64_t*>(fifo)) - Fifo::headerSize;
}

std::uint64_t* word64(const std::uint64_t* fifo, std::size_t offset)
{
    return reinterpret_cast<std::uint64_t*>(headerOf(fifo) + offset);
}

std::uint32_t* word32(const std::uint64_t* fifo, std::size_t offset)
{
    return reinterpret_cast<std::uint32_t*>(headerOf(fifo) + offset);
}

std::uint64_t load64(std::uint64_t* address)
{
    return std::atomic_ref<std::uint64_t>(*address).load(std::memory_order_seq_cst);
}

std::uint32_t load32(std::uint32_t* address)
{
    return std::atomic_ref<std::uint32_t>(*address).load(std::memory_order_seq_cst);
}

void store64(std::uint64_t* address, std::uint64_t value)
{
    std::atomic_ref<std::uint64_t>(*address).store(value, std::memory_order_seq_cst);
}

void store32(std::uint32_t* address, std::uint32_t value)
{
    std::atomic_ref<std::uint32_t>(*address).store(value, std::memory_order_seq_cst);
}

std::uint64_t* slot(std::uint64_t* fifo, std::uint64_t index)
{
    return fifo + (index & load32(word32(fifo, Fifo::indexMaskOffset)));
}

bool occupied(std::uint64_t entry) { return (entry & Fifo::occupiedBit) != 0; }
bool ready(std::uint64_t entry) { return (entry & Fifo::readyBit) != 0; }

// Clears the value and both flags and raises the sequence count by one.
std::uint64_t released(std::uint64_t entry) { return (entry | Fifo::releaseMask) + 1; }

// The words a producer decides on: the tail and the slots at it and after it.
struct TailSnapshot {
    std::uint64_t tail;
    std::uint64_t atTail;
    std::uint64_t afterTail;
    bool operator==(const TailSnapshot&) const = default;
};

TailSnapshot readTail(std::uint64_t* fifo)
{
    const std::uint64_t tail = load64(word64(fifo, Fifo::tailOffset));
    return {tail, load64(slot(fifo, tail)), load64(slot(fifo, tail + 1))};
}

// A snapshot that read the same twice.
TailSnapshot stableTail(std::uint64_t* fifo)
{
    for (;;) {
        const TailSnapshot first = readTail(fifo);
        if (readTail(fifo) == first)
            return first;
    }
}

// The words a consumer decides on: head, tail, the slot before the head and the one at it.
struct HeadSnapshot {
    std::uint64_t head;
    std::uint64_t tail;
    std::uint64_t beforeHead;
    std::uint64_t atHead;
    bool operator==(const HeadSnapshot&) const = default;
};

HeadSnapshot readHead(std::uint64_t* fifo)
{
    const std::uint64_t head = load64(word64(fifo, Fifo::headOffset));
    const std::uint64_t tail = load64(word64(fifo, Fifo::tailOffset));
    return {head, tail, load64(slot(fifo, head - 1)), load64(slot(fifo, head))};
}

HeadSnapshot stableHead(std::uint64_t* fifo)
{
    for (;;) {
        const HeadSnapshot first = readHead(fifo);
        if (readHead(fifo) == first)
            return first;
    }
}

void advanceTail(std::uint64_t* fifo, std::uint64_t from)
{
    CompareExchange64(word64(fifo, Fifo::tailOffset), from, from + 1);
}

// Releases the slot before the head when a consumer took it but has not released it.
void releaseBehindHead(std::uint64_t* fifo, const HeadSnapshot& snapshot)
{
    if (occupied(snapshot.beforeHead))
        CompareExchange64(slot(fifo, snapshot.head - 1), snapshot.beforeHead, released(snapshot.beforeHead));
}

std::uint32_t slotCountFor(std::uint32_t count)
{
    std::uint64_t slots = 1;
    while (slots < static_cast<std::uint64_t>(count) + 1)
        slots *= 2;
    return static_cast<std::uint32_t>(slots);
}

std::uint64_t* sideFifo(const ChannelControlBlock& control, unsigned side)
{
    return reinterpret_cast<std::uint64_t*>((side & 1) == 0 ? control.sendFifo : control.recvFifo);
}

std::uint64_t sideControlWord(const ChannelControlBlock& control, unsigned side)
{
    return (side & 1) == 0 ? control.sendControl : control.recvControl;
}

std::uint64_t sidePool(const ChannelControlBlock& control, unsigned side)
{
    return (side & 1) == 0 ? control.sendPool : control.recvPool;
}

constexpr std::uint32_t shiftBits = 0xF;
constexpr unsigned maskShift = 4;
constexpr unsigned countShift = 18;
constexpr unsigned flagShift = 31;

std::uint64_t controlWord(std::uint32_t count, std::uint32_t size, std::uint32_t flag)
{
    if (count == 0)
        return 0;
    const std::uint32_t rounded = std::bit_ceil(size < Fifo::minDescriptorSize ? Fifo::minDescriptorSize : size);
    const auto shift = static_cast<std::uint32_t>(std::countr_zero(rounded));
    const std::uint32_t word = ((flag & 1U) << flagShift) | ((count - 1) << countShift)
        | ((slotCountFor(count) - 1) << maskShift) | shift;
    return word;
}

} // namespace

bool CompareExchange64(std::uint64_t* address, std::uint64_t expected, std::uint64_t desired)
{
    return std::atomic_ref<std::uint64_t>(*address).compare_exchange_strong(expected, desired,
                                                                            std::memory_order_seq_cst);
}

std::size_t FifoSize(std::uint32_t count, std::uint32_t* slotCount)
{
    const std::uint32_t slots = count == 0 ? 0 : slotCountFor(count);
    if (slotCount != nullptr)
        *slotCount = slots;
    return slots == 0 ? 0 : Fifo::headerSize + Fifo::alignment + sizeof(std::uint64_t) * slots;
}

std::uint64_t* FifoInit(void* memory, std::uint32_t count, std::uint32_t kind)
{
    std::uint32_t slots = 0;
    if (FifoSize(count, &slots) == 0)
        return nullptr;
    const auto start = (reinterpret_cast<std::uintptr_t>(memory) + Fifo::alignment - 1) & ~(Fifo::alignment - 1);
    auto* const fifo = reinterpret_cast<std::uint64_t*>(start + Fifo::headerSize);
    store64(word64(fifo, Fifo::headOffset), 0);
    store64(word64(fifo, Fifo::tailOffset), 0);
    store32(word32(fifo, Fifo::resetFlagOffset), 0);
    store32(word32(fifo, Fifo::entryCountOffset), count);
    store32(word32(fifo, Fifo::indexMaskOffset), slots - 1);
    store32(word32(fifo, Fifo::mergeBitsOffset), kind == 1 ? Fifo::readyMergeBits : Fifo::mergeBits);
    for (std::uint32_t index = 0; index < slots; ++index)
        store64(fifo + index, 0);
    return fifo;
}

bool FifoEnqueue(std::uint64_t* fifo, std::uint32_t value)
{
    const std::uint64_t merge = load32(word32(fifo, Fifo::mergeBitsOffset));
    for (;;) {
        const TailSnapshot snapshot = stableTail(fifo);
        if (occupied(snapshot.atTail)) {
            advanceTail(fifo, snapshot.tail);
            continue;
        }
        if (occupied(snapshot.afterTail))
            return false;
        const std::uint64_t entry = snapshot.atTail | merge | (value & Fifo::valueMask);
        if (!CompareExchange64(slot(fifo, snapshot.tail), snapshot.atTail, entry))
            continue;
        advanceTail(fifo, snapshot.tail);
        return true;
    }
}

bool FifoDequeue(std::uint64_t* fifo, std::uint32_t* value)
{
    for (;;) {
        const HeadSnapshot snapshot = stableHead(fifo);
        releaseBehindHead(fifo, snapshot);
        if (!ready(snapshot.atHead))
            return false;
        if (snapshot.head == snapshot.tail) {
            advanceTail(fifo, snapshot.tail);
            continue;
        }
        if (!CompareExchange64(word64(fifo, Fifo::headOffset), snapshot.head, snapshot.head + 1))
            continue;
        CompareExchange64(slot(fifo, snapshot.head), snapshot.atHead, released(snapshot.atHead));
        *value = static_cast<std::uint32_t>(snapshot.atHead & Fifo::valueMask);
        return true;
    }
}

bool FifoIsEmpty(std::uint64_t* fifo)
{
    for (;;) {
        const HeadSnapshot snapshot = stableHead(fifo);
        releaseBehindHead(fifo, snapshot);
        if (!ready(snapshot.atHead))
            return true;
        if (snapshot.head != snapshot.tail)
            return false;
        advanceTail(fifo, snapshot.tail);
    }
}

bool FifoIsFull(std::uint64_t* fifo)
{
    for (;;) {
        const TailSnapshot snapshot = stableTail(fifo);
        if (!occupied(snapshot.atTail))
            return occupied(snapshot.afterTail);
        advanceTail(fifo, snapshot.tail);
    }
}

std::uint32_t FifoResetFlag(const std::uint64_t* fifo)
{
    return load32(word32(fifo, Fifo::resetFlagOffset));
}

bool TakeDescriptor(const ChannelControlBlock& control, unsigned side, std::uint32_t* index,
                    std::uint32_t* length, void** address)
{
    *length = 0;
    *address = nullptr;
    std::uint32_t value = 0;
    if (!FifoDequeue(sideFifo(control, side), &value))
        return false;
    *index = (value >> Fifo::lengthUnitBits) & Fifo::indexMask;
    *length = (value & Fifo::lengthUnitMask) * Fifo::lengthUnit;
    const auto shift = static_cast<unsigned>(sideControlWord(control, side) & shiftBits);
    *address = reinterpret_cast<void*>(sidePool(control, side) + (static_cast<std::uint64_t>(*index) << shift));
    return true;
}

bool PostDescriptor(const ChannelControlBlock& control, unsigned side, std::uint32_t index,
                    std::uint32_t length)
{
    const std::uint32_t units = length / Fifo::lengthUnit + (length % Fifo::lengthUnit != 0 ? 1 : 0);
    const std::uint32_t value = ((index & Fifo::indexMask) << Fifo::lengthUnitBits) | (units & Fifo::lengthUnitMask);
    return FifoEnqueue(sideFifo(control, side), value);
}

std::uint32_t BuildChannelControlBlock(ChannelControlBlock* output, std::uint64_t further, void* doorbell,
                                       std::uint64_t* sendFifo, void* sendPool, std::uint32_t sendCount,
                                       std::uint32_t sendSize, std::uint32_t sendFlag,
                                       std::uint64_t* recvFifo, void* recvPool, std::uint32_t recvCount,
                                       std::uint32_t recvSize, std::uint32_t recvFlag)
{
    if (sendCount > Fifo::maxDescriptors || recvCount > Fifo::maxDescriptors)
        return TrsCiDescriptorCountUnsupported;
    if (sendSize > Fifo::maxDescriptorSize || recvSize > Fifo::maxDescriptorSize)
        return TrsCiDescriptorSizeUnsupported;
    ChannelControlBlock block;
    block.sendFifo = reinterpret_cast<std::uintptr_t>(sendFifo);
    block.sendPool = reinterpret_cast<std::uintptr_t>(sendPool);
    block.sendControl = controlWord(sendCount, sendSize, sendFlag);
    block.recvFifo = reinterpret_cast<std::uintptr_t>(recvFifo);
    block.recvPool = reinterpret_cast<std::uintptr_t>(recvPool);
    block.recvControl = controlWord(recvCount, recvSize, recvFlag);
    block.doorbell = reinterpret_cast<std::uintptr_t>(doorbell);
    block.further = further;
    std::memcpy(output, &block, sizeof block);
    return TrsCiSuccess;
}

} // namespace Kelvat
