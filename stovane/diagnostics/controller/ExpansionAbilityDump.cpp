/*
 * Publishes the expansion reply and then explains it with entries on its members: one for each
 * support bit, and one for each configured logical drive's capability code. The list of logical
 * drive numbers is gathered once and filters both the fixed and the extended code array. The
 * extended array becomes a member of its own, because the reply only gives its position. Bounds
 * are tested against both the length the reply states and the bytes really delivered.
 */
#include "diagnostics/controller/ExpansionAbilityDump.h"

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "diagnostics/DumpDecorations.h"
#include "diagnostics/DumpedDevice.h"
#include "diagnostics/HandBuiltMembers.h"
#include "diagnostics/StructureDump.h"
#include "diagnostics/controller/ControllerReplyBytes.h"
#include "diagnostics/records/DeviceAssociations.h"
#include "diagnostics/records/ValueFormatters.h"
#include "interface/ControllerVisitNames.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/StorageModNames.h"

namespace Diagnostics {

namespace {

namespace Flags = Interface::DiagnosticMod::ArrayController;
namespace Severity = Interface::DiagnosticMod::AttributeComposite;
namespace Volume = Interface::StorageMod::LogicalDrive;

constexpr char SENSE_EXPANSION_ABILITY[] = "SENSE_EXPANSION_ABILITY";
constexpr char SUPPORT_FLAGS_MEMBER[] = "dwSupportFlags";
constexpr char FIXED_STATUS_MEMBER[] = "pbTransformationCapabilityStatus";
constexpr char EXTENDED_STATUS_MEMBER[] = "bExtendedTransformationCapabilityStatus";
// The fixed codes fill bytes 8 to 39, one byte per logical drive, and the word that locates the
// extended array follows directly at byte 40.
constexpr std::uint32_t FIXED_STATUS_OFFSET = 8;
constexpr std::uint32_t FIXED_STATUS_COUNT = 32;
constexpr std::uint32_t EXTENDED_OFFSET_FIELD = 40;
constexpr std::uint32_t MAXIMUM_LOGICAL_FIELD = 42;
constexpr std::uint32_t TOTAL_LENGTH_FIELD = 44;

// A support bit's meaning in each state, with the severity of each.
struct SupportBit {
    // Each mask must have exactly one bit set, since the bit position is derived from it. A null
    // severity means that the clear state is published without one.
    std::uint32_t mask;
    const char* whenSet;
    const char* whenClear;
    const char* clearSeverity;
};

constexpr SupportBit SUPPORT_BITS[] = {
    {0x01, Flags::ATTR_VALUE_SUPPORT_FLAG_VOLUME_EXPANSION_SUPPORTED,
     Flags::ATTR_VALUE_SUPPORT_FLAG_VOLUME_EXPANSION_NOT_SUPPORTED, Severity::ATTR_VALUE_STATUS_INFORMATIONAL},
    {0x02, Flags::ATTR_VALUE_SUPPORT_FLAG_STRIPE_SIZE_MIGRATION_SUPPORTED,
     Flags::ATTR_VALUE_SUPPORT_FLAG_STRIPE_SIZE_MIGRATION_NOT_SUPPORTED, Severity::ATTR_VALUE_STATUS_INFORMATIONAL},
    {0x04, Flags::ATTR_VALUE_SUPPORT_FLAG_RAID_LEVEL_MIGRATION_SUPPORTED,
     Flags::ATTR_VALUE_SUPPORT_FLAG_RAID_LEVEL_MIGRATION_NOT_SUPPORTED, Severity::ATTR_VALUE_STATUS_INFORMATIONAL},
    {0x08, Flags::ATTR_VALUE_SUPPORT_FLAG_LOGICAL_DRIVE_EXTENSION_SUPPORTED,
     Flags::ATTR_VALUE_SUPPORT_FLAG_LOGICAL_DRIVE_EXTENSION_NOT_SUPPORTED, Severity::ATTR_VALUE_STATUS_INFORMATIONAL},
    {0x10, Flags::ATTR_VALUE_SUPPORT_FLAG_EXPANSION_MEMORY_SIZE_FIELD_APPLICABLE,
     Flags::ATTR_VALUE_SUPPORT_FLAG_EXPANSION_MEMORY_SIZE_FIELD_NOT_APPLICABLE, nullptr},
};

// The meaning of a transformation-capability code: codes above 1 are informational, those
// past the known ones read as OK.
constexpr const char* CAPABILITY_TEXTS[] = {
    Volume::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK,
    Volume::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_DRIVE_NOT_CONFIGURED,
    Volume::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_DRIVE_FAILED,
    Volume::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_NO_RESERVED_SECTORS,
};

void attachSupportBits(const DumpRecord& dump, std::uint32_t flags)
{
    for (const SupportBit& bit : SUPPORT_BITS) {
        const bool set = (flags & bit.mask) != 0;
        // The count of trailing zeros turns a mask into its bit position: 0x08 gives 3 and 0x10
        // gives 4.
        const auto position = static_cast<std::uint8_t>(std::countr_zero(bit.mask));
        findStructureMember(dump, SUPPORT_FLAGS_MEMBER)
            ->PublishAttributeComposite(makeBitEntry(position,
                                                     metaValue(Flags::ATTR_NAME_SUPPORT_FLAG,
                                                               set ? bit.whenSet : bit.whenClear),
                                                     set ? nullptr : bit.clearSeverity));
    }
}

void attachCapability(const DumpRecord& member, std::uint16_t drive, std::uint8_t code)
{
    // The text and the status are chosen separately. Code 1 gets the not-configured text without a
    // status, code 2 gets the failed text marked informational, and code 9 falls back to the OK
    // text but is still marked informational. The size test also keeps the index inside the table.
    const char* text = code < std::size(CAPABILITY_TEXTS) ? CAPABILITY_TEXTS[code] : CAPABILITY_TEXTS[0];
    AttributeMap map;
    map[Severity::ATTR_NAME_VALUE] = Core::AttributeValue(drive);
    map[Severity::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(makeLogicalDriveAssociation(drive));
    map[Severity::ATTR_NAME_META_VALUE] =
        Core::AttributeValue(metaValue(Volume::ATTR_NAME_TRANSFORMATION_CAPABILITY_STATUS, text));
    if (code > 1) {
        map[Severity::ATTR_NAME_STATUS] = constantText(Severity::ATTR_VALUE_STATUS_INFORMATIONAL);
    }
    member->PublishAttributeComposite(makeRecord(Severity::ATTR_NAME_INDEX, map));
}

// One entry per logical drive of the controller among the codes.
void attachCapabilities(const DumpRecord& member, std::span<const std::uint8_t> codes,
                        const Common::CompoundAttributeValue& drives)
{
    // The position in the array is the logical drive number, so codes of numbers the controller
    // does not list are passed over. The 0xFFFF limit keeps the cast to 16 bits from losing
    // anything.
    for (std::uint32_t drive = 0; drive < codes.size() && drive <= 0xFFFF; ++drive) {
        if (holdsNumber(drives, drive)) {
            attachCapability(member, static_cast<std::uint16_t>(drive), codes[drive]);
        }
    }
}

void attachExtendedCapabilities(const DumpRecord& dump, std::span<const std::uint8_t> reply,
                                std::uint16_t maximumLogical, const Common::CompoundAttributeValue& drives)
{
    const std::uint32_t offset = replyField(reply, EXTENDED_OFFSET_FIELD, 2);
    const std::uint32_t announced = replyField(reply, MAXIMUM_LOGICAL_FIELD, 2);
    // Up to 32 drives the fixed array is enough. An offset of 0 means no array, which also covers
    // a reply too short to hold the field. The last test uses the reply's own figures: offset 48
    // with 64 announced drives needs a total length of at least 112.
    if (maximumLogical <= FIXED_STATUS_COUNT || offset == 0 ||
        offset + announced > replyField(reply, TOTAL_LENGTH_FIELD, 4)) {
        return;
    }
    // This second test uses the delivered bytes and the controller's maximum instead of the
    // announced count, so a reply that overstates its total length still cannot cause a read past
    // its end.
    const std::vector<std::uint8_t> codes = replyBytesInside(reply, offset, maximumLogical);
    if (codes.empty()) {
        return;
    }
    const std::uint32_t length = maximumLogical;
    const DumpRecord member = appendExplicitMember(dump, MemberTypeName::BYTES, length,
                                                   Core::AttributeValue(static_cast<std::uint16_t>(offset)),
                                                   EXTENDED_STATUS_MEMBER, formatByteArray(codes.data(), &length));
    // The extended codes also start at drive 0, so a listed drive below 32 gets an entry on both
    // the fixed and the extended member.
    attachCapabilities(member, codes, drives);
}

} // namespace

void dumpExpansionAbility(TOLKDevice& controller, const DumpRecord& parent)
{
    const Common::CompoundAttributeValue drives = logicalDriveNumbersBelow(owningControllerOf(controller));
    SenseControllerCommand<SenseExpansionAbilityTrait> command;
    const DumpRecord dump = dumpStructure(command, controller, SENSE_EXPANSION_ABILITY, parent);
    // An empty record means that the read failed, so there are no members to attach entries to.
    if (!dump) {
        return;
    }
    const std::span<const std::uint8_t> reply(command.data(), command.size());
    attachSupportBits(dump, replyField(reply, 0, 4));
    // The view needs a reply of at least 40 bytes, as subspan does not test its range.
    attachCapabilities(findStructureMember(dump, FIXED_STATUS_MEMBER),
                       reply.subspan(FIXED_STATUS_OFFSET, FIXED_STATUS_COUNT), drives);
    attachExtendedCapabilities(dump, reply, controller.getMaxLogicalDrives(), drives);
}

} // namespace Diagnostics
