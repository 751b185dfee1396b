#pragma once

#include <cstddef>
#include <cstdint>

#include "simulator/devices/boards/VykBoardSession.h"

// The channel driver's side of a channel in shared memory: for each direction a pool of
// descriptors and a FIFO of 64-bit entries naming them, and the doorbell word, laid out in
// the process's memory and described to the host in the channel record's control block.
// The board offers the free send descriptors as ready entries and takes the host's posted
// ones (occupied, not ready); it fills the free receive descriptors the host posted back and
// marks them ready. Every change of a shared word is one atomic operation.
namespace Simulator::Boards {

namespace ChannelRecord {
inline constexpr std::size_t size = 356;
inline constexpr std::size_t sendCount = 0x44;
inline constexpr std::size_t sendSize = 0x48;
inline constexpr std::size_t receiveCount = 0x4C;
inline constexpr std::size_t receiveSize = 0x50;
inline constexpr std::size_t key = 0x58;
inline constexpr std::size_t control = 0xD8;
inline constexpr std::size_t status = 0x158;
} // namespace ChannelRecord

namespace ChannelRequest {
inline constexpr unsigned long create = 0xC1644300;
inline constexpr unsigned long open = 0xC1644301;
inline constexpr unsigned long wait = 0xC0044302;
} // namespace ChannelRequest

class SharedChannel {
public:
    SharedChannel() = default;
    ~SharedChannel();
    SharedChannel(const SharedChannel&) = delete;
    SharedChannel& operator=(const SharedChannel&) = delete;

    // Lays out the channel the record asks for and describes it there; the channel status.
    // With `reset` both FIFOs come up marked as reset by the adapter.
    std::uint32_t create(std::uint8_t* record, std::uint32_t channelNumber, bool reset);
    // Hands the host's sent messages to the board and the board's answers to the host.
    void serve(VykBoardSession& session);
    // Whether an answer waits for the host in the receive FIFO.
    bool answerWaits() const;

    struct Side {
        std::uint8_t* header = nullptr; // the FIFO's header; its entries follow 384 bytes on
        std::uint8_t* pool = nullptr;
        std::uint32_t count = 0;
        std::uint32_t size = 0;
        unsigned shift = 0;
        std::uint64_t mask = 0;
        std::uint64_t next = 0; // the board's place in the FIFO
    };

private:
    void layOut(Side& side, std::uint8_t*& memory, std::uint32_t count, std::uint32_t size, bool offered);

    std::uint8_t* m_memory = nullptr;
    std::size_t m_length = 0;
    Side m_send;
    Side m_receive;
    std::uint32_t* m_doorbell = nullptr;
};

} // namespace Simulator::Boards
