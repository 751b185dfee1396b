#include "libtrsimgr/LINUXOS/RomBuffer.h"

#include <sys/mman.h>

namespace OperatingSystem {

RomBuffer::RomBuffer(std::size_t size) : m_data(nullptr), m_size(size)
{
    void* mapped = ::mmap(nullptr, size == 0 ? 1 : size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT,
                          -1, 0);
    if (mapped != MAP_FAILED)
        m_data = mapped;
}

RomBuffer::~RomBuffer()
{
    if (m_data != nullptr)
        ::munmap(m_data, m_size == 0 ? 1 : m_size);
}

std::uint32_t RomBuffer::address() const
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(m_data));
}

} // namespace OperatingSystem
