#include "diagnostics/BusParametersBlocks.h"

#include "diagnostics/DumpDecorations.h"
#include "diagnostics/DumpDriveMaps.h"
#include "diagnostics/DumpReplyFields.h"
#include "diagnostics/EnclosureModuleStatusNames.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/records/DeviceAssociations.h"
#include "diagnostics/records/ValueFormatters.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/DriveBoxDumpNames.h"
#include "interface/StorageEnclosureDiagnosticNames.h"

#include <algorithm>

namespace Diagnostics {

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
namespace Enclosure = Interface::DiagnosticMod::StorageEnclosure;

constexpr const char BYTE_ARRAY[] = "BYTE []";

// SENSE_BUS_PARAMETERS: the fields that locate the blocks.
constexpr std::uint32_t EXTENDED_INSTALLED_DRIVE_MAP_OFFSET = 405;
constexpr std::uint32_t EXTENDED_BUS_MAP_OFFSET = 407;
constexpr std::uint32_t TOTAL_STRUCTURE_LENGTH = 412;
constexpr std::uint32_t ELEMENT_TYPE_MODULES_OFFSET = 416;

// The module block: 16 bytes of counts (fans first, then power supplies), then one status byte
// per fan module and one per power-supply module.
constexpr std::uint32_t MODULE_COUNT_BYTES = 16;

// The bytes of an array that lie inside the reply, at most `count` of them.
std::uint32_t bytesInside(std::uint32_t delivered, std::uint32_t offset, std::uint32_t count)
{
    return offset >= delivered ? 0 : std::min(count, delivered - offset);
}

void publishModuleCounts(const DumpRecord& structure, std::uint8_t fans, std::uint8_t powerSupplies)
{
    const std::pair<const char*, std::uint8_t> counts[] = {{Enclosure::ATTR_NAME_FAN_MODULE_COUNT, fans},
                                                            {Enclosure::ATTR_NAME_POWER_SUPPLY_MODULE_COUNT, powerSupplies}};
    for (std::uint8_t index = 0; index < std::size(counts); ++index) {
        AttributeMap map;
        map[Names::ATTR_NAME_VALUE] = Core::AttributeValue(index);
        map[Names::ATTR_NAME_META_VALUE] =
            Core::AttributeValue(MetaValue(Common::string(counts[index].first), Core::AttributeValue(counts[index].second)));
        findStructureMember(structure, "pbModuleCount")->PublishAttributeComposite(makeRecord(Names::ATTR_NAME_INDEX, map));
    }
}

// One status array of the module block: its explicit member and one index entry per module.
void publishModuleStates(const DumpRecord& structure, const char* member, const char* attribute,
                         const char* (*stateName)(std::uint8_t), const std::uint8_t* reply, std::uint32_t delivered,
                         std::uint32_t offset, std::uint8_t count)
{
    const std::uint32_t inside = bytesInside(delivered, offset, count);
    const std::uint8_t* bytes = reply + std::min(offset, delivered);
    appendExplicitMember(structure, BYTE_ARRAY, Core::AttributeValue(static_cast<std::uint8_t>(inside)),
                         Core::AttributeValue(offset), member, formatByteArray(bytes, &inside));
    for (std::uint16_t i = 0; i < inside; ++i) {
        const MetaValue state = metaValue(attribute, stateName(bytes[i]));
        attachIndexEntry(structure, member, i, nullptr, &state);
    }
}

template <class Map>
void publishExtendedMap(const DumpRecord& structure, TOLKDevice& device, const char* member, std::uint32_t offsetField,
                        const std::uint8_t* reply, std::uint32_t delivered)
{
    const Map map(device, reply, delivered);
    if (map.loadFailed()) {
        return;
    }
    const std::uint32_t length = map.getByteCount();
    appendExplicitMember(structure, BYTE_ARRAY, length * 8, Core::AttributeValue(littleEndianWord(reply, delivered, offsetField)),
                         member, formatByteArray(map.bytes().data(), &length));
    for (std::uint32_t drive = 0; drive < length * 8; ++drive) {
        if (!map.isDriveSet(drive)) {
            continue;
        }
        const auto number = static_cast<std::uint16_t>(drive);
        AttributeMap entry;
        entry[Names::ATTR_NAME_VALUE] = Core::AttributeValue(number);
        entry[Names::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(makePhysicalDriveAssociation(number));
        findStructureMember(structure, member)->PublishAttributeComposite(makeRecord(Names::ATTR_NAME_BIT_POSITION, entry));
    }
}

} // namespace

void publishEnclosureModules(const DumpRecord& structure, const std::uint8_t* reply, std::uint32_t delivered)
{
    const std::uint16_t block = littleEndianWord(reply, delivered, ELEMENT_TYPE_MODULES_OFFSET);
    const std::uint32_t total = littleEndianDWord(reply, delivered, TOTAL_STRUCTURE_LENGTH);
    if (block == 0 || block >= total || !replyHolds(delivered, block, MODULE_COUNT_BYTES)) {
        return;
    }
    const std::uint32_t countBytes = MODULE_COUNT_BYTES;
    appendExplicitMember(structure, BYTE_ARRAY, Core::AttributeValue(static_cast<std::uint8_t>(countBytes)),
                         Core::AttributeValue(block), "pbModuleCount", formatByteArray(reply + block, &countBytes));
    const std::uint8_t fans = reply[block];
    const std::uint8_t powerSupplies = reply[block + 1];
    publishModuleCounts(structure, fans, powerSupplies);
    const std::uint32_t fanStates = block + MODULE_COUNT_BYTES;
    publishModuleStates(structure, "pbFanModuleStatus", Enclosure::ATTR_NAME_FAN_MODULE_STATUS, fanModuleStatusName,
                        reply, delivered, fanStates, fans);
    publishModuleStates(structure, "pbPowerSupplyModuleStatus", Enclosure::ATTR_NAME_POWER_SUPPLY_MODULE_STATUS,
                        powerSupplyModuleStatusName, reply, delivered, fanStates + fans, powerSupplies);
}

void publishExtendedBusMaps(const DumpRecord& structure, TOLKDevice& device, const std::uint8_t* reply,
                            std::uint32_t delivered)
{
    if (device.getMaxPhysicalDrives() <= TOLKDevice::PHYSICAL_DRIVE_THRESHOLD) {
        return;
    }
    publishExtendedMap<DumpDriveMaps::InstalledDriveMap>(structure, device, "bExtendedInstalledDriveMap",
                                                         EXTENDED_INSTALLED_DRIVE_MAP_OFFSET, reply, delivered);
    if (device.getMaxPhysicalDrives() <= TOLKDevice::PHYSICAL_DRIVE_THRESHOLD) {
        return;
    }
    publishExtendedMap<DumpDriveMaps::BusDriveMap>(structure, device, "bExtendedBusMap", EXTENDED_BUS_MAP_OFFSET,
                                                   reply, delivered);
}

} // namespace Diagnostics
