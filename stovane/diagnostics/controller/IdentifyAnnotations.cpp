/*
 * Adds entries to an already published identify structure, so that each set bit in its drive maps
 * names the drive it stands for. Maps in the fixed part are found as existing members, while
 * extended maps are located through offset words in the reply and appended as new members. Flag
 * annotations are published between the fixed maps. The extended maps come last and only for a
 * controller whose drive maximum exceeds the threshold.
 */
#include "diagnostics/controller/IdentifyAnnotations.h"

#include "diagnostics/DriveIndexAssociation.h"
#include "diagnostics/DumpDecorations.h"
#include "diagnostics/HandBuiltMembers.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/controller/ControllerReplyBytes.h"
#include "diagnostics/controller/IdentifyFlagAnnotations.h"
#include "diagnostics/records/DeviceAssociations.h"
#include "diagnostics/records/ValueFormatters.h"
#include "interface/DiagnosticRecordNames.h"
#include "transport/TOLKDevice.h"

#include <vector>

namespace Diagnostics {

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;

// A map of one generation in the identify reply.
struct FixedMap {
    // The member name must match one in the published structure, because the entries are attached
    // to the member found under it. Offset and size are in bytes.
    const char* member;
    std::uint32_t offset;
    std::uint32_t bytes;
};

constexpr FixedMap PRESENT_MAP{"dwDrivePresentMap", 18, 4};
constexpr FixedMap EXTERNAL_MAP{"dwExternalDriveMap", 22, 4};
constexpr FixedMap NON_DISK_MAP{"dwNonDiskMap", 31, 4};
// Each of these maps has 16 bytes and so covers drives 0 to 127. They lie one after another, from
// byte 54 up to byte 101.
constexpr FixedMap BIG_MAPS[] = {
    {"pbBigDrivePresentMap", 54, 16},
    {"pbBigExternalDriveMap", 70, 16},
    {"pbBigNonDiskMap", 86, 16},
};

// An extended map: its member name and the offset word that locates it.
struct ExtendedMap {
    const char* member;
    std::uint32_t offsetWord;
};

constexpr ExtendedMap EXTENDED_MAPS[] = {
    {"bExtendedDrivePresentMap", 162},
    {"bExtendedExternalDriveMap", 164},
    {"bExtendedNonDiskMap", 166},
};
constexpr ExtendedMap ZONED_IN_MAP{"bExtendedZonedInDriveMap", 238};

// Bits are counted from the lowest bit of the first byte: bit 10 is mask 0x04 in byte 1. The
// caller keeps the bit inside the map.
bool bitSet(const std::uint8_t* map, std::uint32_t bit)
{
    return (map[bit / 8] & (1u << (bit % 8))) != 0;
}

std::uint16_t wordAt(std::span<const std::uint8_t> reply, std::uint32_t offset)
{
    return static_cast<std::uint16_t>(replyField(reply, offset, 2));
}

void attachDriveBit(const DumpRecord& member, std::uint16_t bit, const AttributeMap& association)
{
    AttributeMap map;
    map[Names::ATTR_NAME_VALUE] = Core::AttributeValue(bit);
    map[Names::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(association);
    member->PublishAttributeComposite(makeRecord(Names::ATTR_NAME_BIT_POSITION, map));
}

// The bits of a map in the fixed part, each drive named through its legacy index (the 32-bit
// maps) or by its device number (the others).
void attachFixedMap(const DumpRecord& dump, std::span<const std::uint8_t> reply, const FixedMap& map,
                    const Common::shared_ptr<Core::Device>& controller, bool legacyIndex)
{
    // A map that is not wholly inside the reply is left out altogether, which keeps the bit tests
    // below within the delivered bytes.
    if (map.offset + map.bytes > reply.size()) {
        return;
    }
    const DumpRecord member = findStructureMember(dump, map.member);
    for (std::uint32_t bit = 0; bit < map.bytes * 8; ++bit) {
        if (!bitSet(reply.data() + map.offset, bit)) {
            continue;
        }
        // The bit number is published as it stands in both cases; the legacy choice changes only
        // how the associated drive is found, which for the 32-bit maps also needs the controller.
        const auto index = static_cast<std::uint16_t>(bit);
        attachDriveBit(member, index,
                       legacyIndex ? makePhysicalDriveAssociationFromDriveIndex(index, controller)
                                   : makePhysicalDriveAssociation(index));
    }
}

void attachExtendedMap(const DumpRecord& dump, std::span<const std::uint8_t> reply, const ExtendedMap& map,
                       std::uint16_t maximumDrives)
{
    const std::uint16_t offset = wordAt(reply, map.offsetWord);
    // Rounds up to whole bytes: a maximum of 130 drives needs 17 bytes, and the loop below then
    // covers all 136 bits.
    const std::uint32_t length = (static_cast<std::uint32_t>(maximumDrives) + 7) / 8;
    const std::vector<std::uint8_t> bytes = replyBytesInside(reply, offset, length);
    // Nothing is appended when the map reaches past the delivered bytes, so a missing map leaves
    // no empty member.
    if (bytes.empty()) {
        return;
    }
    const DumpRecord member = appendExplicitMember(dump, MemberTypeName::BYTES, length * 8,
                                                   Core::AttributeValue(offset), map.member,
                                                   formatByteArray(bytes.data(), &length));
    for (std::uint32_t bit = 0; bit < length * 8; ++bit) {
        if (bitSet(bytes.data(), bit)) {
            attachDriveBit(member, static_cast<std::uint16_t>(bit),
                           makePhysicalDriveAssociation(static_cast<std::uint16_t>(bit)));
        }
    }
}

// A device without the TOLK interface reports 0 drives, which stays below the threshold and so
// skips the extended maps.
std::uint16_t maximumPhysicalDrives(Core::Device& controller)
{
    auto* tolk = dynamic_cast<TOLKDevice*>(&controller);
    return tolk != nullptr ? tolk->getMaxPhysicalDrives() : 0;
}

} // namespace

void annotateIdentify(const DumpRecord& dump, std::span<const std::uint8_t> reply, Core::Device& controller)
{
    const Common::shared_ptr<Core::Device> self = controller.GetSharedPtr();
    const IdentifyFlagFields flags(reply);
    // The fixed maps are handled in the order of their offsets. The last argument is true for the
    // three 32-bit maps, whose bits are legacy drive indexes, and false for the big maps, whose
    // bits are device numbers.
    attachFixedMap(dump, reply, PRESENT_MAP, self, true);
    attachFixedMap(dump, reply, EXTERNAL_MAP, self, true);
    annotateSwappedCableFlags(dump, flags);
    attachFixedMap(dump, reply, NON_DISK_MAP, self, true);
    annotateControllerFlags(dump, flags);
    annotateExpandDisableCode(dump, flags);
    for (const FixedMap& map : BIG_MAPS) {
        attachFixedMap(dump, reply, map, self, false);
    }
    annotateControllerModes(dump, flags);
    annotateMoreSwappedCableFlags(dump, flags);
    annotateMoreControllerFlags(dump, flags);
    annotateYetMoreControllerFlags(dump, flags);
    annotateYetMoreSwappedCableFlags(dump, flags);
    annotateEvenMoreControllerFlags(dump, flags);
    const std::uint16_t maximumDrives = maximumPhysicalDrives(controller);
    // Exactly at the threshold the extended maps are still skipped; one drive more is needed
    // before they are read.
    if (maximumDrives <= TOLKDevice::PHYSICAL_DRIVE_THRESHOLD) {
        return;
    }
    for (const ExtendedMap& map : EXTENDED_MAPS) {
        attachExtendedMap(dump, reply, map, maximumDrives);
    }
    // This map is optional. Its offset word reads as 0 when it is zero in the reply or when the
    // reply ends before byte 240, and without this test offset 0 would present the start of the
    // reply as a drive map.
    if (wordAt(reply, ZONED_IN_MAP.offsetWord) != 0) {
        attachExtendedMap(dump, reply, ZONED_IN_MAP, maximumDrives);
    }
}

} // namespace Diagnostics
