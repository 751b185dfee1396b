#include "operations/controller_settings/CacheConfigStatusRecord.h"

#include "payload_layouts/ControllerLayouts.h"
#include "common/List.h"
#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

#include <cstddef>
#include <cstring>

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::LogicalDrive;

constexpr std::size_t LEGACY_MAP = offsetof(CACHE_CONFIG_STATUS, dwCacheDisabledMap);
constexpr std::size_t LEGACY_MAP_BYTES = sizeof(CACHE_CONFIG_STATUS::dwCacheDisabledMap);
constexpr std::size_t DISABLE_FLAG = offsetof(CACHE_CONFIG_STATUS, bDisableFlag);
constexpr std::size_t EXTENDED_MAP_OFFSET = offsetof(CACHE_CONFIG_STATUS, wOffsetToExtendedCacheDisabledMap);

std::uint16_t extendedMapOffset(const CommandBuffer& record)
{
    std::uint16_t offset = 0;
    std::memcpy(&offset, record.data() + EXTENDED_MAP_OFFSET, sizeof offset);
    return offset;
}

} // namespace

AcceleratorMap emptyAcceleratorMap(TOLKDevice& controller, const CommandBuffer& record)
{
    AcceleratorMap map(controller, record);
    map.allocate();
    return map;
}

bool storeEnabledMap(TOLKDevice& controller, CommandBuffer& record, const DriveMap& enabled)
{
    if (record.size() < sizeof(CACHE_CONFIG_STATUS)) {
        return false;
    }
    CommandBuffer disabled = enabled.bytes();
    for (std::uint8_t& byte : disabled) {
        byte = static_cast<std::uint8_t>(~byte);
    }
    const bool legacy = controller.getMaxLogicalDrives() <= TOLKDevice::LOGICAL_DRIVE_THRESHOLD;
    const std::uint16_t offset = extendedMapOffset(record);
    if (!legacy && (offset == 0 || offset + disabled.size() > record.size())) {
        return false;
    }
    record[DISABLE_FLAG] = enabled.count() == 0 ? 1 : 0;
    if (legacy) {
        if (offset != 0 && offset < record.size()) {
            std::memset(record.data() + EXTENDED_MAP_OFFSET, 0, sizeof offset);
        }
        disabled.resize(LEGACY_MAP_BYTES, 0xFF);
        std::memcpy(record.data() + LEGACY_MAP, disabled.data(), LEGACY_MAP_BYTES);
        return true;
    }
    std::memset(record.data() + LEGACY_MAP, 0, LEGACY_MAP_BYTES);
    std::memcpy(record.data() + offset, disabled.data(), disabled.size());
    return true;
}

void collectAcceleratorEnabledLogicalDrives(const Common::shared_ptr<Core::Device>& device, DriveMap& map)
{
    if (!device) {
        return;
    }
    Core::DeviceFinder finder(device);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    Common::list<Common::shared_ptr<Core::Device>> drives;
    finder.Find(drives, Core::DeviceFinder::DIRECTION_DOWN);
    for (const Common::shared_ptr<Core::Device>& drive : drives) {
        if (!drive->HasAttribute(Drive::ATTR_NAME_DRIVE_NUMBER) ||
            drive->GetValueFor(Drive::ATTR_NAME_ARRAY_ACCELERATOR) != Drive::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED) {
            continue;
        }
        map.setDrive(toNumber<std::uint16_t>(drive->GetValueFor(Drive::ATTR_NAME_DRIVE_NUMBER)));
    }
}

} // namespace Operations
