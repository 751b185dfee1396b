#include "libtrsimgr/HARDWARE/DiskExtent.h"

#include <algorithm>
#include <cstring>

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

namespace Hardware {

namespace {

// The record holds one name slot.
constexpr std::uint32_t nameSlots = 1;

} // namespace

DefaultDiskExtent::DefaultDiskExtent(RequestChainNode::Sp next, std::uint32_t number, std::uint64_t offset,
                                     std::uint64_t size, std::vector<std::string> names)
    : RequestChainNode({}, std::move(next)), m_number(number), m_offset(offset), m_size(size), m_names(std::move(names))
{
}

std::uint32_t DefaultDiskExtent::read(void*, std::string* identifier)
{
    *identifier = "extent " + std::to_string(static_cast<int>(m_number));
    return ReveVad::Result::success;
}

std::uint32_t DefaultDiskExtent::read(void*, ReveVad::REVEVAD_DISK_EXTENT_INFO* info)
{
    info->extentIndex = m_number;
    info->startOffset = m_offset;
    info->extentSize = m_size;
    const std::uint32_t room = std::min(info->mountPointCount, nameSlots);
    const auto copied = static_cast<std::uint32_t>(std::min<std::size_t>(room, m_names.size()));
    for (std::uint32_t i = 0; i < copied; ++i) {
        char* slot = info->mountPoint + i * sizeof info->mountPoint;
        const std::size_t length = std::min(m_names[i].size(), sizeof info->mountPoint - 1);
        std::memset(slot, 0, sizeof info->mountPoint);
        std::memcpy(slot, m_names[i].data(), length);
    }
    info->mountPointCount = copied;
    return ReveVad::Result::success;
}

} // namespace Hardware
