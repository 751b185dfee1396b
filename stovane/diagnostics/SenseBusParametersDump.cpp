/*
 * Reads the bus parameters of one drive box and explains the raw reply with entries attached to
 * its structure record. dumpSenseBusParameters first asks the controller whether it has the SAS
 * features, then has dumpStructure send the sense command and build the record.
 * BusParametersEntries reads the same reply by byte offset and attaches flag meanings, device
 * associations, processor types, failure states and bay zoning to members named by text. The
 * command owns the reply bytes, so it has to live until the last entry is made. When the read
 * fails, no entries follow.
 */
#include "diagnostics/SenseBusParametersDump.h"

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "diagnostics/BusParametersBlocks.h"
#include "diagnostics/DumpDecorations.h"
#include "diagnostics/DumpReplyFields.h"
#include "diagnostics/DumpStatusDecoration.h"
#include "diagnostics/StructureDump.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/records/DeviceAssociations.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/DriveBoxDumpNames.h"
#include "payload_layouts/EnclosureAddress.h"
#include "schema/SEP.h"

namespace Diagnostics {

namespace {

namespace Severity = Interface::DiagnosticMod::AttributeComposite;
namespace Cage = Interface::DiagnosticMod::DriveCage;

constexpr const char STRUCTURE[] = "SENSE_BUS_PARAMETERS";
constexpr const char SEP_TYPE[] = "ATTR_NAME_SEP_TYPE";
constexpr const char* FLAG = Cage::ATTR_NAME_CONNECTION_FLAG;
constexpr const char* CRITICAL = Severity::ATTR_VALUE_STATUS_CRITICAL;
constexpr const char* WARNING = Severity::ATTR_VALUE_STATUS_WARNING;
constexpr const char* INFORMATIONAL = Severity::ATTR_VALUE_STATUS_INFORMATIONAL;

// SENSE_BUS_PARAMETERS fields the entries read.
constexpr std::uint32_t CONNECTION_FLAGS = 128;
constexpr std::uint32_t MORE_CONNECTION_FLAGS = 265;
constexpr std::uint32_t EXPANDER_COUNT = 267;
constexpr std::uint32_t SEP_COUNT = 324;
// One type byte per processor: 16 of them fill bytes 325 to 340, right before the device numbers
// at 341.
constexpr std::uint32_t SEP_DEVICE_TYPES = 325;
// Device numbers are words, so entry i lies at 341 + 2 * i; 16 entries end at byte 372, just
// before the expander numbers at 373.
constexpr std::uint32_t SEP_DEVICE_NUMBERS = 341;
constexpr std::uint32_t EXPANDER_DEVICE_NUMBERS = 373;
constexpr std::uint32_t IO_MODULE_FAILURE_MAP = 422;
constexpr std::uint32_t REDUNDANT_PATH_FAILURE_MAP = 424;
constexpr std::uint32_t ZONED_BAY_MAP = 450;
// At one bit per bay, 128 bays take the 16 bytes from 450 to 465.
constexpr std::uint16_t ZONED_BAYS_DECODED = 128;

// wConnectionFlags: the connectors in use are critical only together.
constexpr std::uint16_t BOTH_CONNECTORS = 0x0003;
// Used when at most one of the two connector bits is set; the entries then carry no severity.
constexpr FlagBit CONNECTORS[] = {
    {0x0001, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_EXTERNAL_CONNECTOR_IS_USED},
    {0x0002, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_INTERNAL_CONNECTOR_IS_USED},
};
constexpr FlagBit BOTH_CONNECTORS_USED[] = {
    {0x0001, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_EXTERNAL_CONNECTOR_IS_USED, CRITICAL},
    {0x0002, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_INTERNAL_CONNECTOR_IS_USED, CRITICAL},
};
constexpr FlagBit CONNECTION_FLAGS_LOW[] = {
    {0x0004, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_DOWNGRADED_FROM_WIDE_TO_NARROW, WARNING},
    {0x0008, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_KELMORAN_STORAGE_DETECTED},
    {0x0010, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_UNSUPPORTED_BACKPLANE_ATTACHED_TO_BUS, WARNING},
    {0x0020, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_ENCLOSURE_INTERRUPT_TEST_FAILED, WARNING},
    {0x0040, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_PROTOCOL_CHIP_NOT_PRESENT, WARNING},
    {0x0080, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_BACKPLANE_SELECTION_ERROR, WARNING},
};
// Bits 8 to 15 for a controller with the SAS features. 0x1000 and 0x8000 also stand in
// PARALLEL_CONNECTION_FLAGS with other meanings, so a reply must be read with one table or the
// other, not both.
constexpr FlagBit SAS_CONNECTION_FLAGS[] = {
    {0x0100, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_PSOC_OUT_OF_REVISION, CRITICAL},
    {0x0200, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_PSOC_ERROR, CRITICAL},
    {0x0400, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_PHY_ERRORS_DETECTED, WARNING},
    {0x0800, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_SGPIO_ERROR, CRITICAL},
    {0x1000, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_SINGLE_PORTED_DEVICE_WHERE_ONLY_IO_MODULE_2_PRESENT, CRITICAL},
    {0x2000, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_REDUNDANT_IO_MODULES_NOT_CABLED_FOR_GOOD_FAULT_TOLERANCE, WARNING},
    {0x4000, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_IO_MODULES_HAVE_MULTIPLE_PATHS_TO_CONTROLLER, WARNING},
    {0x8000, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_BOX_FAILURE_DUE_TO_PRIMARY_IO_MODULE, CRITICAL},
};
constexpr FlagBit PARALLEL_CONNECTION_FLAGS[] = {
    {0x1000, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_TERMINATION_POWER_ERROR, CRITICAL},
    {0x8000, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_CONNECTION_ERROR, CRITICAL},
};

// bMoreConnectionFlags: the numbering bit speaks in either state.
constexpr FlagBit MORE_FLAGS_LOW[] = {
    {0x01, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_RUNNING_IN_LVD_MODE},
    {0x02, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_DAUGHTERCARD_ATTACHED},
};
// This bit needs a text for each state, which a FlagBit entry cannot hold, so it has its own table
// between the two one-way ones.
constexpr TwoWayBit NUMBERING[] = {
    {0x04, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_USING_BAY_NUMBERING, Cage::ATTR_VALUE_CONNECTION_FLAG_USING_ID_NUMBERING},
};
constexpr FlagBit MORE_FLAGS_HIGH[] = {
    {0x08, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_UNSUPPORTED_FLASH_ROM, CRITICAL},
    {0x10, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_U160_DISABLED, CRITICAL},
    {0x20, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_BLINK_NOT_SUPPORTED, INFORMATIONAL},
    {0x40, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_INCORRECT_CABLING, CRITICAL},
    {0x80, FLAG, Cage::ATTR_VALUE_CONNECTION_FLAG_BOX_SUPPORTS_IO_MODULE_REDUNDANCY},
};

// Whether the controller behind the device has the SAS features; not when it does not answer.
bool controllerHasSasFeatures(TOLKDevice& device)
{
    SenseControllerCommand<IdentifyControllerTrait> identify;
    // A failed identify does not stop the dump. It counts as no SAS features, so bit 0x8000 is
    // then explained as a connection error and not as a box failure due to the primary I/O module.
    if (!identify.execute(&device)) {
        return false;
    }
    return identifyReportsSasFeatures(identify.data(), identify.size());
}

// Explains one reply on one structure record. It keeps a reference to the record and a bare
// pointer to the reply and owns neither, so it must not outlive the record or the command that
// holds the bytes. No method relies on another having run; the order of the calls decides the
// order in which entries are attached.
class BusParametersEntries {
public:
    BusParametersEntries(const DumpRecord& structure, const std::uint8_t* reply, std::uint32_t delivered)
        : m_structure(structure)
        , m_reply(reply)
        , m_delivered(delivered)
    {
    }

    void connectionFlags(bool sas) const
    {
        const std::uint16_t flags = hostField<std::uint16_t>(m_reply, m_delivered, CONNECTION_FLAGS);
        // Comparing with the whole mask tells both connectors from either one: 0x0003 picks the
        // critical table, while 0x0001 or 0x0002 picks the one without severity.
        const bool both = (flags & BOTH_CONNECTORS) == BOTH_CONNECTORS;
        attachFlagBits(m_structure, "wConnectionFlags", flags,
                       both ? std::span<const FlagBit>(BOTH_CONNECTORS_USED) : std::span<const FlagBit>(CONNECTORS));
        attachFlagBits(m_structure, "wConnectionFlags", flags, CONNECTION_FLAGS_LOW);
        attachFlagBits(m_structure, "wConnectionFlags", flags,
                       sas ? std::span<const FlagBit>(SAS_CONNECTION_FLAGS) : std::span<const FlagBit>(PARALLEL_CONNECTION_FLAGS));
    }

    // One index entry per device the count byte gives, associated with the device number of
    // the word array (a count above the array's 16 entries reads on into the bytes after it).
    void deviceNumbers(const char* member, std::uint32_t countField, std::uint32_t numbers) const
    {
        const std::uint8_t count = replyByte(m_reply, m_delivered, countField);
        for (std::uint16_t i = 0; i < count; ++i) {
            // Entry 3 of the processors, for example, reads the word at 341 + 6 = 347. The
            // association is a local passed by address, so it lasts only for this iteration.
            const AttributeMap association =
                makePhysicalDriveAssociation(littleEndianWord(m_reply, m_delivered, numbers + 2u * i));
            attachIndexEntry(m_structure, member, i, &association);
        }
    }

    void moreConnectionFlags() const
    {
        const std::uint8_t flags = replyByte(m_reply, m_delivered, MORE_CONNECTION_FLAGS);
        // The three calls follow the bit order: 0x01 and 0x02, then the numbering bit 0x04, then
        // 0x08 to 0x80.
        attachFlagBits(m_structure, "bMoreConnectionFlags", flags, MORE_FLAGS_LOW);
        attachTwoWayBits(m_structure, "bMoreConnectionFlags", flags, NUMBERING);
        attachFlagBits(m_structure, "bMoreConnectionFlags", flags, MORE_FLAGS_HIGH);
    }

    void processorTypes() const
    {
        // This is the count that also drives the wSEPDeviceNumbers entries, so both members get
        // the same indexes. A count of 0 attaches nothing.
        const std::uint8_t count = replyByte(m_reply, m_delivered, SEP_COUNT);
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint8_t code = replyByte(m_reply, m_delivered, SEP_DEVICE_TYPES + i);
            const MetaValue type = metaValue(SEP_TYPE, Schema::SEP::decodeSepType(&code));
            attachIndexEntry(m_structure, "bSEPDeviceTypes", i, nullptr, &type);
        }
    }

    // Each map is judged as a whole byte: a single set bit, say 0x04, is enough to mark the member
    // critical, and a zero byte leaves it without a status.
    void failureMaps() const
    {
        if (replyByte(m_reply, m_delivered, IO_MODULE_FAILURE_MAP) != 0) {
            decorateStatus(m_structure, "bIOModuleFailureMap", CRITICAL);
        }
        if (replyByte(m_reply, m_delivered, REDUNDANT_PATH_FAILURE_MAP) != 0) {
            decorateStatus(m_structure, "bRedundantPathFailureMap", CRITICAL);
        }
    }

    // Every one of bays 0 to 127 says whether it is zoned in.
    void zonedBays() const
    {
        namespace Names = Interface::DiagnosticMod::AttributeComposite;
        for (std::uint16_t bay = 0; bay < ZONED_BAYS_DECODED; ++bay) {
            // Bay 13 is bit 5 of byte 451, since 13 / 8 = 1 and 13 % 8 = 5. The shift binds
            // tighter than the &, so the bit is moved down before it is masked.
            const bool zoned = (replyByte(m_reply, m_delivered, ZONED_BAY_MAP + bay / 8u) >> (bay % 8u) & 1u) != 0;
            AttributeMap map;
            map[Names::ATTR_NAME_VALUE] = Core::AttributeValue(bay);
            map[Names::ATTR_NAME_META_VALUE] = Core::AttributeValue(
                metaValue(Cage::ATTR_NAME_ZONED_IN_ENCLOSURE_BAY, zoned ? Cage::ATTR_VALUE_ZONED_IN_ENCLOSURE_BAY_TRUE
                                                                        : Cage::ATTR_VALUE_ZONED_IN_ENCLOSURE_BAY_FALSE));
            // findStructureMember returns a detached record when the member was not published, for
            // instance because the reply ended before it. The call therefore needs no null check,
            // and the entry then does not show in the dump.
            findStructureMember(m_structure, "pbZonedInEnclosureBayMap")
                ->PublishAttributeComposite(makeRecord(Names::ATTR_NAME_BIT_POSITION, map));
        }
    }

private:
    const DumpRecord& m_structure;
    const std::uint8_t* m_reply;
    std::uint32_t m_delivered;
};

} // namespace

void dumpSenseBusParameters(TOLKDevice& device, const DumpRecord& parent, const std::uint8_t& box,
                            const std::uint8_t& bus)
{
    // The address takes the bus first while this function takes the box first. Both are bytes, so
    // swapping them would still compile but address another box.
    const std::uint32_t address = Interface::EnclosureAddress::word(bus, box);
    const bool sas = controllerHasSasFeatures(device);
    SenseControllerCommand<SenseBusParametersTrait> command;
    // The address must be set before dumpStructure, because that call sends the command.
    command.setAddressWord(address);
    const DumpRecord record = dumpStructure(command, device, STRUCTURE, parent);
    // An empty record means that dumpStructure has already put the error record below the parent,
    // so there is nothing to decorate.
    if (!record) {
        return;
    }
    const BusParametersEntries entries(record, command.data(), command.size());
    entries.connectionFlags(sas);
    entries.deviceNumbers("wSEPDeviceNumbers", SEP_COUNT, SEP_DEVICE_NUMBERS);
    entries.deviceNumbers("wExpanderDeviceNumbers", EXPANDER_COUNT, EXPANDER_DEVICE_NUMBERS);
    entries.moreConnectionFlags();
    entries.processorTypes();
    entries.failureMaps();
    entries.zonedBays();
    publishEnclosureModules(record, command.data(), command.size());
    publishExtendedBusMaps(record, device, command.data(), command.size());
}

} // namespace Diagnostics
