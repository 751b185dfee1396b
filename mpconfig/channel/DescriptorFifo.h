#pragma once

#include <cstddef>
#include <cstdint>

#include "mpconfig/channel/TrsCiChannel.h"

namespace Kelvat {

// The shared descriptor FIFOs of a channel in channel-driver mode. A FIFO is named by the
// address of its entry array; its 384-byte header lies right before it. Every change is one
// 64-bit compare-exchange, so the host, the board and other processes share a FIFO lock-free.
namespace Fifo {
inline constexpr std::size_t headerSize = 384;
inline constexpr std::size_t alignment = 128;
// Header fields, in bytes from the header's start.
inline constexpr std::size_t entryCountOffset = 0;
inline constexpr std::size_t indexMaskOffset = 8;
inline constexpr std::size_t mergeBitsOffset = 16;
inline constexpr std::size_t resetFlagOffset = 24;
inline constexpr std::size_t headOffset = 128;
inline constexpr std::size_t tailOffset = 256;
// Entry bits.
inline constexpr std::uint64_t valueMask = 0x3FFFFF;
inline constexpr std::uint64_t readyBit = 0x400000;
inline constexpr std::uint64_t occupiedBit = 0x800000;
inline constexpr std::uint64_t releaseMask = 0xFFFFFF;
inline constexpr std::uint32_t mergeBits = 0x800000;
inline constexpr std::uint32_t readyMergeBits = 0xC00000; // a FIFO laid out with kind 1
// A descriptor entry's value: length in 8-byte units, then the index.
inline constexpr std::uint32_t lengthUnitBits = 10;
inline constexpr std::uint32_t lengthUnitMask = 0x3FF;
inline constexpr std::uint32_t indexMask = 0xFFF;
inline constexpr std::uint32_t lengthUnit = 8;
// Limits of a control block.
inline constexpr std::uint32_t maxDescriptors = 4096;
inline constexpr std::uint32_t maxDescriptorSize = 4096;
inline constexpr std::uint32_t minDescriptorSize = 128;
} // namespace Fifo

// The side of a channel: 0 sends, 1 receives; only the lowest bit counts.
inline constexpr unsigned sendSide = 0;
inline constexpr unsigned recvSide = 1;

// Atomically replaces the word at `address` by `desired` when it holds `expected`.
bool CompareExchange64(std::uint64_t* address, std::uint64_t expected, std::uint64_t desired);

// Bytes to set aside for a FIFO of `count` descriptors (alignment included), and its slots.
std::size_t FifoSize(std::uint32_t count, std::uint32_t* slotCount);

// Lays out an empty FIFO in `memory`; the entry array, or null for count 0.
std::uint64_t* FifoInit(void* memory, std::uint32_t count, std::uint32_t kind);

bool FifoEnqueue(std::uint64_t* fifo, std::uint32_t value);
bool FifoDequeue(std::uint64_t* fifo, std::uint32_t* value);
bool FifoIsEmpty(std::uint64_t* fifo);
bool FifoIsFull(std::uint64_t* fifo);

// The FIFO's reset flag: non-zero once the adapter has reset the channel.
std::uint32_t FifoResetFlag(const std::uint64_t* fifo);

// Dequeues a descriptor from the side's FIFO: its index, its length in bytes and its address.
bool TakeDescriptor(const ChannelControlBlock& control, unsigned side, std::uint32_t* index,
                    std::uint32_t* length, void** address);

// Enqueues the descriptor with its length in bytes on the side's FIFO.
bool PostDescriptor(const ChannelControlBlock& control, unsigned side, std::uint32_t index,
                    std::uint32_t length);

// Fills a control block; a channel status (5 or 6 for counts or sizes beyond the limits).
std::uint32_t BuildChannelControlBlock(ChannelControlBlock* output, std::uint64_t further, void* doorbell,
                                       std::uint64_t* sendFifo, void* sendPool, std::uint32_t sendCount,
                                       std::uint32_t sendSize, std::uint32_t sendFlag,
                                       std::uint64_t* recvFifo, void* recvPool, std::uint32_t recvCount,
                                       std::uint32_t recvSize, std::uint32_t recvFlag);

} // namespace Kelvat
