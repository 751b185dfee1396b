#pragma once

#include <cstddef>
#include <cstdint>

namespace OperatingSystem {

// Zero-filled memory below 4 GiB, for what a system ROM service reads or writes: its
// registers and records carry 32-bit linear addresses, so a buffer of this 64-bit process
// must lie where such an address reaches it. The memory is the process's own (an anonymous
// mapping), not the machine's.
class RomBuffer {
public:
    explicit RomBuffer(std::size_t size);
    ~RomBuffer();
    RomBuffer(const RomBuffer&) = delete;
    RomBuffer& operator=(const RomBuffer&) = delete;

    // Null when no memory below 4 GiB could be had.
    void* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    // The 32-bit linear address of the buffer.
    std::uint32_t address() const;

private:
    void* m_data;
    std::size_t m_size;
};

} // namespace OperatingSystem
