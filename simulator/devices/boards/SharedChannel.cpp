#include "simulator/devices/boards/SharedChannel.h"

#include <atomic>
#include <cstring>

#include <sys/mman.h>

namespace Simulator::Boards {

namespace {

constexpr std::uint32_t MOST_DESCRIPTORS = 4096;
constexpr std::uint32_t LARGEST_DESCRIPTOR = 4096;
constexpr std::uint32_t SMALLEST_DESCRIPTOR = 128;
constexpr std::uint32_t STATUS_DESCRIPTOR_COUNT = 5;
constexpr std::uint32_t STATUS_DESCRIPTOR_SIZE = 6;
constexpr std::uint32_t STATUS_NO_MEMORY = 14;
constexpr std::size_t ALIGNMENT = 128;
constexpr std::size_t HEADER = 384;
constexpr std::size_t ENTRY_COUNT = 0;
constexpr std::size_t INDEX_MASK = 8;
constexpr std::size_t MERGE_BITS = 16;
constexpr std::size_t RESET_FLAG = 24;
constexpr std::size_t HEAD = 128;
constexpr std::size_t TAIL = 256;
constexpr std::uint64_t VALUE_BITS = 0x3FFFFF;
constexpr std::uint64_t READY = 0x400000;
constexpr std::uint64_t OCCUPIED = 0x800000;
constexpr std::uint32_t PLAIN_MERGE = 0x800000;

std::uint64_t slotCount(std::uint32_t count)
{
    std::uint64_t slots = 1;
    while (slots < count + 1ULL)
        slots *= 2;
    return slots;
}

unsigned shiftOf(std::uint32_t size)
{
    unsigned shift = 0;
    while ((1U << shift) < std::max(size, SMALLEST_DESCRIPTOR))
        ++shift;
    return shift;
}

std::atomic_ref<std::uint64_t> word64(std::uint8_t* at) { return std::atomic_ref<std::uint64_t>(*reinterpret_cast<std::uint64_t*>(at)); }

std::uint64_t* entries(const SharedChannel::Side& side) { return reinterpret_cast<std::uint64_t*>(side.header + HEADER); }

std::atomic_ref<std::uint64_t> slot(const SharedChannel::Side& side, std::uint64_t index)
{
    return std::atomic_ref<std::uint64_t>(entries(side)[index & side.mask]);
}

std::uint64_t units(std::size_t bytes) { return (bytes + 7) / 8; }

void put32(std::uint8_t* at, std::uint32_t value) { std::memcpy(at, &value, sizeof value); }
void put64(std::uint8_t* at, std::uint64_t value) { std::memcpy(at, &value, sizeof value); }
std::uint32_t get32(const std::uint8_t* at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Replaces an entry's value and flags, keeping its sequence count.
bool markReady(const SharedChannel::Side& side, std::uint64_t index, std::uint64_t entry, std::uint32_t descriptor, std::size_t bytes)
{
    const std::uint64_t ready = (entry & ~(VALUE_BITS | READY | OCCUPIED)) | OCCUPIED | READY |
                                (static_cast<std::uint64_t>(descriptor) << 10) | units(bytes);
    return slot(side, index).compare_exchange_strong(entry, ready);
}

} // namespace

SharedChannel::~SharedChannel()
{
    if (m_memory != nullptr)
        ::munmap(m_memory, m_length);
}

void SharedChannel::layOut(Side& side, std::uint8_t*& memory, std::uint32_t count, std::uint32_t size, bool offered)
{
    side.count = count;
    side.size = size;
    side.shift = shiftOf(size);
    const std::uint64_t slots = slotCount(count);
    side.mask = slots - 1;
    side.header = memory;
    memory += (HEADER + 8 * slots + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
    side.pool = memory;
    memory += static_cast<std::size_t>(count) << side.shift;
    put32(side.header + ENTRY_COUNT, count);
    put32(side.header + INDEX_MASK, static_cast<std::uint32_t>(side.mask));
    put32(side.header + MERGE_BITS, PLAIN_MERGE);
    // Every descriptor starts in the FIFO: the send side offers them to the host (ready),
    // the receive side holds them for the board to fill (occupied, not ready).
    for (std::uint32_t i = 0; i < count; ++i)
        entries(side)[i] = OCCUPIED | (offered ? READY : 0) | (static_cast<std::uint64_t>(i) << 10) | units(size);
    put64(side.header + HEAD, 0);
    put64(side.header + TAIL, count);
    side.next = offered ? count : 0;
}

std::uint32_t SharedChannel::create(std::uint8_t* record, std::uint32_t channelNumber, bool reset)
{
    const std::uint32_t sendCount = get32(record + ChannelRecord::sendCount);
    const std::uint32_t sendSize = get32(record + ChannelRecord::sendSize);
    const std::uint32_t receiveCount = get32(record + ChannelRecord::receiveCount);
    const std::uint32_t receiveSize = get32(record + ChannelRecord::receiveSize);
    if (sendCount == 0 || receiveCount == 0 || sendCount > MOST_DESCRIPTORS || receiveCount > MOST_DESCRIPTORS)
        return STATUS_DESCRIPTOR_COUNT;
    if (sendSize > LARGEST_DESCRIPTOR || receiveSize > LARGEST_DESCRIPTOR)
        return STATUS_DESCRIPTOR_SIZE;
    const auto sideBytes = [](std::uint32_t count, std::uint32_t size) {
        return (HEADER + 8 * slotCount(count) + ALIGNMENT) + (static_cast<std::size_t>(count) << shiftOf(size));
    };
    m_length = sideBytes(sendCount, sendSize) + sideBytes(receiveCount, receiveSize) + ALIGNMENT;
    void* memory = ::mmap(nullptr, m_length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        m_memory = nullptr;
        return STATUS_NO_MEMORY;
    }
    m_memory = static_cast<std::uint8_t*>(memory);
    std::uint8_t* at = m_memory;
    layOut(m_send, at, sendCount, sendSize, true);
    layOut(m_receive, at, receiveCount, receiveSize, false);
    m_doorbell = reinterpret_cast<std::uint32_t*>(at);
    put32(m_send.header + RESET_FLAG, reset ? 1 : 0);
    put32(m_receive.header + RESET_FLAG, reset ? 1 : 0);
    const auto control = [](unsigned shift, std::uint32_t count, std::uint64_t mask) {
        return static_cast<std::uint64_t>(shift | mask << 4 | static_cast<std::uint64_t>(count - 1) << 18);
    };
    std::uint8_t* block = record + ChannelRecord::control;
    put64(block + 0x00, reinterpret_cast<std::uintptr_t>(m_send.header + HEADER));
    put64(block + 0x08, reinterpret_cast<std::uintptr_t>(m_send.pool));
    put64(block + 0x10, control(m_send.shift, sendCount, m_send.mask));
    put64(block + 0x18, reinterpret_cast<std::uintptr_t>(m_receive.header + HEADER));
    put64(block + 0x20, reinterpret_cast<std::uintptr_t>(m_receive.pool));
    put64(block + 0x28, control(m_receive.shift, receiveCount, m_receive.mask));
    put64(block + 0x30, reinterpret_cast<std::uintptr_t>(m_doorbell));
    put64(block + 0x38, 0);
    put32(record + ChannelRecord::key, channelNumber);
    return 0;
}

bool SharedChannel::answerWaits() const
{
    return m_memory != nullptr && (slot(m_receive, word64(m_receive.header + HEAD).load()).load() & READY) != 0;
}

void SharedChannel::serve(VykBoardSession& session)
{
    if (m_memory == nullptr)
        return;
    // The host's posted messages, in order, each given back to it as a free descriptor.
    for (;;) {
        const std::uint64_t entry = slot(m_send, m_send.next).load();
        if ((entry & OCCUPIED) == 0 || (entry & READY) != 0 || m_send.next >= word64(m_send.header + TAIL).load())
            break;
        const auto descriptor = static_cast<std::uint32_t>(entry >> 10 & 0xFFF);
        if (descriptor >= m_send.count)
            break;
        const std::size_t bytes = std::min<std::size_t>((entry & 0x3FF) * 8, m_send.size);
        const std::string message(reinterpret_cast<const char*>(m_send.pool + (static_cast<std::size_t>(descriptor) << m_send.shift)), bytes);
        if (!markReady(m_send, m_send.next, entry, descriptor, m_send.size))
            continue;
        ++m_send.next;
        // The packet is as long as its header says, within the descriptor.
        if (bytes < 8)
            continue;
        const std::size_t length = std::min<std::size_t>(static_cast<std::uint8_t>(message[0]) | static_cast<std::uint8_t>(message[1]) << 8, bytes);
        session.receive(message.substr(0, length));
    }
    if (m_doorbell != nullptr)
        std::atomic_ref<std::uint32_t>(*m_doorbell).store(0);
    // The board's answers, into the free receive descriptors the host posted back.
    while (session.hasAnswer()) {
        const std::uint64_t entry = slot(m_receive, m_receive.next).load();
        if ((entry & OCCUPIED) == 0 || (entry & READY) != 0 || m_receive.next >= word64(m_receive.header + TAIL).load())
            return;
        const auto descriptor = static_cast<std::uint32_t>(entry >> 10 & 0xFFF);
        if (descriptor >= m_receive.count)
            return;
        std::string answer = session.takeAnswer();
        answer.resize(std::min<std::size_t>(answer.size(), m_receive.size));
        std::memcpy(m_receive.pool + (static_cast<std::size_t>(descriptor) << m_receive.shift), answer.data(), answer.size());
        if (!markReady(m_receive, m_receive.next, entry, descriptor, answer.size())) {
            session.putBack(answer);
            continue;
        }
        ++m_receive.next;
    }
}

} // namespace Simulator::Boards
