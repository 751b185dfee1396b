#include "diagnostics/PerDriveFlags.h"

#include "commands/PayloadByteOrder.h"
#include "diagnostics/records/DeviceAssociations.h"
#include "diagnostics/records/ValueFormatters.h"
#include "schema/ArrayController.h"
#include "schema/OwningController.h"
#include "schema/SASControllerFeatures.h"
#include "transport/TOLKDevice.h"

#include <algorithm>
#include <cstring>

namespace Diagnostics {

namespace {

constexpr std::uint32_t LEGACY_ELEMENTS = 256;
constexpr std::uint16_t LARGE_CONTROLLER_BASE = 128;

void publishElements(const DumpRecord& structure, const char* memberName, const std::uint8_t* bytes,
                     std::uint32_t count, std::uint16_t base, std::span<const FlagBit> bits)
{
    for (std::uint32_t index = 0; index < count; ++index) {
        if (bytes[index] == 0) {
            continue;
        }
        const auto element = static_cast<std::uint16_t>(index);
        const AttributeMap association = makePhysicalDriveAssociation(static_cast<std::uint16_t>(element - base));
        const DumpRecord entry = attachIndexEntry(structure, memberName, element, &association);
        appendSetBits(entry, bytes[index], bits);
    }
}

} // namespace

std::uint16_t deviceNumberBase(const Common::shared_ptr<Core::Device>& owningController)
{
    if (Schema::hasSASControllerFeatures(owningController)) {
        return 0;
    }
    const auto* controller = dynamic_cast<const Schema::ArrayController*>(
        Schema::findArrayController(owningController).get());
    return controller != nullptr && controller->isSmallDriveMapController() != 0 ? 0 : LARGE_CONTROLLER_BASE;
}

void publishPerDriveFlags(const DumpRecord& structure, const std::uint8_t* reply, std::uint32_t delivered,
                          std::uint16_t maximumDrives, std::uint16_t base, const PerDriveFlagArray& array)
{
    if (array.legacyOffset < delivered) {
        const std::uint32_t legacy = std::min(LEGACY_ELEMENTS, delivered - array.legacyOffset);
        publishElements(structure, array.legacyMember, reply + array.legacyOffset, legacy, base, array.bits);
    }
    if (maximumDrives <= TOLKDevice::PHYSICAL_DRIVE_THRESHOLD || array.offsetField + 2 > delivered) {
        return;
    }
    std::uint16_t raw = 0;
    std::memcpy(&raw, reply + array.offsetField, sizeof raw);
    const std::uint16_t offset = hostToLittleEndian16(raw);
    if (offset == 0 || offset >= delivered) {
        return;
    }
    const std::uint32_t count = std::min<std::uint32_t>(maximumDrives, delivered - offset);
    appendExplicitMember(structure, "BYTE []", count, Core::AttributeValue(offset), array.extendedMember,
                         formatByteArray(reply + offset, &count));
    publishElements(structure, array.extendedMember, reply + offset, count, 0, array.bits);
}

} // namespace Diagnostics
