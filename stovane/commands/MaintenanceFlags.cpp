#include "commands/MaintenanceFlags.h"

#include "transport/TOLKDevice.h"

#include <algorithm>
#include <cstring>

std::optional<MaintenanceFlags> MaintenanceFlags::read(const std::vector<std::uint8_t>& payload,
                                                       std::uint16_t maxPhysicalDrives, bool wholeLegacyArea)
{
    const auto size = static_cast<std::uint32_t>(payload.size());
    MaintenanceFlags view;
    if (maxPhysicalDrives > TOLKDevice::PHYSICAL_DRIVE_THRESHOLD) {
        view.bind(EXTENDED_OFFSET_FIELD, maxPhysicalDrives, EXTENDED_OFFSET_WIDTH, 1);
        std::uint32_t offset = 0;
        if (!view.resolve(payload.data(), size, offset) || offset < FIRST_EXTENDED_OFFSET)
            return std::nullopt;
    } else {
        view.bind(LEGACY_AREA, wholeLegacyArea ? LEGACY_AREA_BYTES : maxPhysicalDrives, 0, 1);
    }
    if (!view.load(payload.data(), size))
        return std::nullopt;
    return view;
}

std::uint8_t MaintenanceFlags::flagsOf(std::uint32_t drive) const
{
    std::uint64_t value = 0;
    getEntry(drive, value);
    return static_cast<std::uint8_t>(value);
}

bool MaintenanceFlags::setFlags(std::uint32_t drive, std::uint8_t flags)
{
    return setEntry(drive, flags);
}

void MaintenanceFlags::clearAll()
{
    for (std::uint32_t drive = 0; drive < getMaxDrives(); ++drive)
        setEntry(drive, 0);
}

void MaintenanceFlags::writeBack(std::vector<std::uint8_t>& payload) const
{
    const auto size = static_cast<std::uint32_t>(payload.size());
    if (isExtended()) {
        if (size >= LEGACY_AREA + LEGACY_AREA_BYTES)
            std::fill_n(payload.begin() + LEGACY_AREA, LEGACY_AREA_BYTES, std::uint8_t{0});
        store(payload.data(), size);
        return;
    }
    std::uint32_t extended = 0;
    if (resolvePlace(payload.data(), size, EXTENDED_OFFSET_FIELD, EXTENDED_OFFSET_WIDTH, getByteCount(), extended) &&
        extended >= FIRST_EXTENDED_OFFSET && !bytes().empty())
        std::memcpy(payload.data() + extended, bytes().data(), bytes().size());
    store(payload.data(), size);
}
