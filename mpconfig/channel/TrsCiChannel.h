#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace Kelvat {

static_assert(std::endian::native == std::endian::little, "the channel record is little-endian");

#pragma pack(push, 1)

// The shared channel block that the channel driver describes: for each direction a FIFO and a
// descriptor pool with its control word, then the doorbell. Addresses are in this process.
struct ChannelControlBlock {
    std::uint64_t sendFifo = 0;
    std::uint64_t sendPool = 0;
    std::uint64_t sendControl = 0;
    std::uint64_t recvFifo = 0;
    std::uint64_t recvPool = 0;
    std::uint64_t recvControl = 0;
    std::uint64_t doorbell = 0;
    std::uint64_t further = 0;
};
static_assert(sizeof(ChannelControlBlock) == 64);
static_assert(offsetof(ChannelControlBlock, recvFifo) == 0x18);
static_assert(offsetof(ChannelControlBlock, doorbell) == 0x30);

// `TrsCiChannelKey`: filled by the channel driver; in node mode only `node_index` is set.
struct TrsCiChannelKey {
    std::array<std::uint8_t, 56> opaque{};
    std::uint32_t node_index = 0;
    std::array<std::uint8_t, 68> opaqueTail{};
};
static_assert(sizeof(TrsCiChannelKey) == 128);
static_assert(offsetof(TrsCiChannelKey, node_index) == 56);

// `TrsCiChannel`: the channel record. The handle is its address, and the same record is the
// argument of the channel driver's create and open requests, so it is a wire layout.
struct TrsCiChannel {
    std::array<std::uint8_t, 64> reserved0{};
    std::uint32_t option = 0;
    std::uint32_t send_count = 0;
    std::uint32_t send_size = 0;
    std::uint32_t recv_count = 0;
    std::uint32_t recv_size = 0;
    std::uint32_t key_valid = 0;
    TrsCiChannelKey key{};
    ChannelControlBlock control{};
    std::array<std::uint8_t, 64> reserved1{};
    std::uint32_t status = 0;
    std::uint32_t caller_word = 0;
    std::int32_t fd = 0;
};
static_assert(sizeof(TrsCiChannel) == 356);
static_assert(offsetof(TrsCiChannel, option) == 0x040);
static_assert(offsetof(TrsCiChannel, send_count) == 0x044);
static_assert(offsetof(TrsCiChannel, recv_size) == 0x050);
static_assert(offsetof(TrsCiChannel, key_valid) == 0x054);
static_assert(offsetof(TrsCiChannel, key) == 0x058);
static_assert(offsetof(TrsCiChannel, control) == 0x0D8);
static_assert(offsetof(TrsCiChannel, status) == 0x158);
static_assert(offsetof(TrsCiChannel, caller_word) == 0x15C);
static_assert(offsetof(TrsCiChannel, fd) == 0x160);

#pragma pack(pop)

// Requests on the channel driver's node ("/dev/trsci") and on a channel's descriptor.
namespace ChannelRequest {
inline constexpr unsigned long create = 0xC1644300; // read-write, 'C', 0, 356 bytes
inline constexpr unsigned long open = 0xC1644301;   // read-write, 'C', 1, 356 bytes
inline constexpr unsigned long wait = 0xC0044302;   // read-write, 'C', 2, 4 bytes; the time-out by value
inline constexpr unsigned long control = 0x100;
} // namespace ChannelRequest

// The channel driver's node; when it exists the interface works in channel-driver mode.
inline constexpr char channelDriverNode[] = "/dev/trsci";

} // namespace Kelvat
