/*
 * Creates the child entries that link a member of a structure record to physical drives. The two
 * map functions walk the bits and publish one entry per set bit, while the index function
 * publishes the single entry its caller asks for. Each finds its member by name and uses the
 * result at once, so that member must already be in the structure.
 */
#include "diagnostics/collection/LogicalDriveDriveEntries.h"

#include "diagnostics/DriveIndexAssociation.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/records/DeviceAssociations.h"
#include "interface/DiagnosticRecordNames.h"

namespace Diagnostics {

namespace Records = Interface::DiagnosticMod::AttributeComposite;

bool bitSet(const std::uint8_t* bytes, std::uint32_t byteCount, std::uint32_t bit)
{
    // The range test comes first, so a bit past the end reads as clear without touching memory.
    // Bit 10 is bit 2 of byte 1.
    return bit / 8 < byteCount && (bytes[bit / 8] >> (bit % 8) & 1U) != 0;
}

DumpRecord makeDriveFlagEntry(std::uint16_t position, const AttributeMap& association)
{
    AttributeMap map;
    map[Records::ATTR_NAME_VALUE] = Core::AttributeValue(position);
    map[Records::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(association);
    return makeRecord(Records::ATTR_NAME_BIT_POSITION, map);
}

void attachClassicDriveMap(const DumpRecord& structure, const char* member, std::uint32_t map,
                           const Common::shared_ptr<Core::Device>& drive)
{
    for (std::uint16_t index = 0; index < 32; ++index) {
        if ((map >> index & 1U) == 0) {
            continue;
        }
        const DumpRecord entry = makeDriveFlagEntry(index, makePhysicalDriveAssociationFromDriveIndex(index, drive));
        // The lookup sits inside the loop, so a map without set bits never needs the member.
        findStructureMember(structure, member)->PublishAttributeComposite(entry);
    }
}

void attachDeviceNumberMap(const DumpRecord& structure, const char* member, const std::uint8_t* bytes,
                           std::uint32_t byteCount)
{
    for (std::uint32_t bit = 0; bit < byteCount * 8; ++bit) {
        if (!bitSet(bytes, byteCount, bit)) {
            continue;
        }
        // The narrowing keeps the number intact for maps of up to 8192 bytes.
        const auto number = static_cast<std::uint16_t>(bit);
        const DumpRecord entry = makeDriveFlagEntry(number, makePhysicalDriveAssociation(number));
        findStructureMember(structure, member)->PublishAttributeComposite(entry);
    }
}

void attachDriveIndexEntry(const DumpRecord& structure, const char* member, std::uint16_t index,
                           const AttributeMap& association, bool warning)
{
    AttributeMap map;
    map[Records::ATTR_NAME_VALUE] = Core::AttributeValue(index);
    // Without a warning the entry has no status at all, rather than one saying success.
    if (warning) {
        map[Records::ATTR_NAME_STATUS] = constantText(Records::ATTR_VALUE_STATUS_WARNING);
    }
    map[Records::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(association);
    findStructureMember(structure, member)->PublishAttributeComposite(makeRecord(Records::ATTR_NAME_INDEX, map));
}

} // namespace Diagnostics
