#pragma once

#include <cstdint>
#include <map>

#include "transport/IMHandle.h"

namespace Operations {

// The information-manager handles of a controller's drives by the index the controller
// addresses them with, built in one pass over the iterator (the first handle of an index wins).
template <class Iterator>
std::map<std::uint32_t, IMHandle> handlesByIndex(Iterator& drives)
{
    std::map<std::uint32_t, IMHandle> byIndex;
    for (const IMHandle& handle : drives) {
        if (handle != 0) {
            byIndex.emplace(drives.getInfo(handle).driveIndex, handle);
        }
    }
    return byIndex;
}

// The index by which the controller addresses drive number n: n itself on a SAS controller,
// n + 128 on a parallel SCSI controller (16-bit).
inline std::uint16_t driveIndex(std::uint16_t number, bool sas)
{
    constexpr std::uint16_t PARALLEL_SCSI_BASE = 128;
    return sas ? number : static_cast<std::uint16_t>(number + PARALLEL_SCSI_BASE);
}

inline IMHandle handleOf(const std::map<std::uint32_t, IMHandle>& byIndex, std::uint32_t index)
{
    const auto found = byIndex.find(index);
    return found != byIndex.end() ? found->second : 0;
}

}  // namespace Operations
