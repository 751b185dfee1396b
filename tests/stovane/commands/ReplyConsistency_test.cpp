/*
 * Builds sample controller and enclosure replies, changes one thing in a copy, and compares the
 * verdict of a ReplyConsistency check with the expected one. A maker function fills a structure or
 * byte buffer that holds together; changed or changedReply wraps it with an edit, and the
 * resulting bytes go to the check as a pointer and a length. The table-driven suite runs a fresh
 * reply per case, so cases share no state. A second suite feeds scrambled and zero-filled records
 * to the checks, and a last test gives them a reply of six bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/ChassisSerialNumberCommands.h"
#include "commands/DeviceInventoryCommands.h"
#include "commands/EnclosureDiagnosticCommands.h"
#include "commands/ReplyConsistency.h"
#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "support/ByteFields.h"

// The checks that tell a reply holding together as its record from one whose bytes were
// changed on the way: each rule refuses the reply that breaks it and passes the whole one.
namespace {

using ReplyConsistency::Check;
using TestSupport::putBig;
using TestSupport::putText;

// Replies as a controller sends them, each with the fields the checks look at filled in.
IDENTIFY_CONTROLLER identify()
{
    // The braces zero the fields that are not set below. That matters for the verdict: a text left
    // out is empty, and an offset left out is 0, which the checks accept in a reply that otherwise
    // holds together.
    IDENTIFY_CONTROLLER r{};
    putText(r.sRAMFirmwareRev, "6.60");
    putText(r.sROMFirmwareRev, "6.60");
    putText(r.sVendorID, "TARSEL  ");
    putText(r.sProductID, "MUNDAL          ");
    // The fixed part ends at sizeof r and the whole reply 96 bytes later. The three maps start 0,
    // 32 and 64 bytes into that tail, so the last still has 32 bytes before the total. The cases
    // break this by making the fixed length one more than the total, or by moving an offset to
    // 0xC3F0; setting both lengths to 0 is accepted.
    r.dwFixedStructureLength = sizeof r;
    r.dwTotalStructureLength = sizeof r + 96;
    r.wOffsetToExtendedDrivePresentMap = sizeof r;
    r.wOffsetToExtendedExternalDriveMap = sizeof r + 32;
    r.wOffsetToExtendedNonDiskMap = sizeof r + 64;
    return r;
}

SUBSYSTEM_PARAMETERS subsystem()
{
    // The three serial numbers and the product ID are plain ASCII, as the check demands. One case
    // overwrites the controller serial number with 32 bytes of 0xE3 and expects a refusal.
    SUBSYSTEM_PARAMETERS r{};
    putText(r.sChassisSerialNumber, "PDNMF0ARH8Q4L1");
    putText(r.sControllerSerialNumber, "PDNMF0ARH8Q4L1");
    putText(r.sCacheSerialNumber, "CPDNMF0ARH8Q4L1");
    putText(r.sProductID, "MUNDAL");
    // The counts decide how many table entries are judged. With one external port, a control
    // character in externalPortInfo[0] is refused, while the same byte in externalPortInfo[5]
    // passes because that entry is not counted. A count of 9 is refused as more than the table
    // holds.
    r.bInternalPortCount = 1;
    r.bExternalPortCount = 1;
    putText(r.internalPortInfo[0].sPhysicalPort, "1I");
    putText(r.externalPortInfo[0].sPhysicalPort, "2E");
    r.dwTotalStructureLength = sizeof r;
    return r;
}

REDUNDANT_CONTROLLER_PARAMETERS redundant()
{
    REDUNDANT_CONTROLLER_PARAMETERS r{};
    putText(r.sCurrentControllerIdentifier, "2S6520B123");
    r.bCurrentControllerMode = 0x08;
    // The 8 bytes after the fixed part hold two ownership maps, one at sizeof r and one 4 bytes
    // further on. The case that moves the first offset to 2048 relies on this total being small
    // enough for 2048 to fall outside the structure, so keep that in mind if the record grows.
    r.dwFixedStructureLength = sizeof r;
    r.dwTotalStructureLength = sizeof r + 8;
    r.wOffsetToExtendedCurrentLunOwnership = sizeof r;
    r.wOffsetToExtendedPreferedLunOwnership = sizeof r + 4;
    return r;
}

CACHE_CONFIG_STATUS cache()
{
    CACHE_CONFIG_STATUS r{};
    // Each read and write pair adds up to 100, the most the check allows. The cases go over it
    // with 60 + 50 = 110 in the current pair and 25 + 80 = 105 in the default pair, and with a
    // read share of 207 on its own. A pair of zeros passes, as in the reply without a board.
    r.bPercentReadCache = 10;
    r.bPercentWriteCache = 90;
    r.bDefaultPercentReadCache = 25;
    r.bDefaultPercentWriteCache = 75;
    // The status words carry one bit per battery, so two batteries may use bits 0 and 1, which
    // gives 0x0003. Bit 2 (0x0004) among the failed ones or bit 15 (0x8003) in the status names a
    // battery beyond the count and is refused. Sixteen batteries with 0xFFFF fill the word and
    // pass; a count of 17 has no bit left.
    r.wBatteryCount = 2;
    r.wBatteryStatus = 0x0003;
    r.bBoardPresent = 1;
    r.dwFixedStructureLength = sizeof r;
    r.dwTotalStructureLength = sizeof r + 8;
    // Only one of the map offsets is given, 8 bytes before the total. The failure map's offset
    // stays 0 and the reply still passes; the case that sets it to 0x4000 is refused.
    r.wOffsetToExtendedCacheDisabledMap = sizeof r;
    return r;
}

CONTROLLER_PARAMETERS parameters()
{
    CONTROLLER_PARAMETERS r{};
    // The texts are shorter than their fields on purpose. "HOST-A" ends after index 5, so the case
    // that puts 0xFF at index 10 of sAccessID changes a byte behind the text, and the check must
    // let it pass.
    putText(r.sHardwareName, "lab box 3");
    putText(r.sAccessID, "HOST-A");
    r.bRebuildPriority = 0;
    return r;
}

SURFACE_STATUS surface()
{
    SURFACE_STATUS r{};
    r.wSurfaceDelay = 30;
    // The tail is 256 bytes, split in two halves of 128. An area starting right at the total is
    // refused, and so is the controller's surface analysis area when only 32 bytes are left for
    // it: its whole length has to fit and not just its start.
    r.dwFixedStructureLength = sizeof r;
    r.dwTotalStructureLength = sizeof r + 256;
    r.dwOffsetToExtendedCurrentBlock = sizeof r;
    r.dwOffsetToControllerSurfaceAnalysis = sizeof r + 128;
    return r;
}

MNP_STATUS mnp()
{
    MNP_STATUS r{};
    // The delay is the one field filled in, and the reserved bytes stay zero because the check
    // refuses a reply with one of them set. The limit for the delay is tried on both sides: 1440,
    // the minutes of a day, passes and 1441 does not.
    r.wMNPDelay = 60;
    return r;
}

// An erase progress report of a controller of 8 drives and 4 logical drives: drive 3 being
// erased (state 2, pattern bits 0x40, 40 percent), logical drive 1 with its erase completed.
constexpr std::uint32_t PHYSICAL_ERASE_WORDS = 24;
// Each drive takes two bytes, so the 8 physical drives fill bytes 24 to 39 and the logical drives'
// words start right behind them at 40.
constexpr std::uint32_t LOGICAL_ERASE_WORDS = 40;

ERASE_STATE eraseReport()
{
    ERASE_STATE r{};
    r.wOffsetToPhysicalDriveEraseState = PHYSICAL_ERASE_WORDS;
    r.wOffsetToLogicalDriveEraseState = LOGICAL_ERASE_WORDS;
    // These maximums size the two tables. The 4 logical drives end at 40 + 4 * 2 = 48, exactly the
    // total length set below. Raising the maximum to 5 ends them at 50, which the check refuses as
    // running past the structure.
    r.wMaximumPhysicalDevicesSupported = 8;
    r.wMaximumLogicalDevicesSupported = 4;
    // The fixed part ends at 22, ahead of the first table at 24. An offset of 8 would put a table
    // inside the fixed part and is refused, as is a fixed length of 12, which is too short for the
    // record's own fields. As with the other records, both lengths at 0 are accepted.
    r.dwFixedStructureLength = 22;
    r.dwTotalStructureLength = 48;
    // The words are placed by byte offset, as the offsets in the reply itself describe them, and
    // not through a named member. The highest index written below is 42, so ERASE_STATE has to
    // stay longer than that or the writes would leave r.
    auto* bytes = reinterpret_cast<std::uint8_t*>(&r);
    // Drive 3 has its word at 24 + 3 * 2 = 30: the low byte holds state and pattern bits together,
    // 0x40 | 0x02 = 0x42, and byte 31 the percentage, 0x28 = 40. Logical drive 1 has its word at
    // 40 + 1 * 2 = 42.
    bytes[PHYSICAL_ERASE_WORDS + 3 * 2] = 0x42;
    bytes[PHYSICAL_ERASE_WORDS + 3 * 2 + 1] = 0x28;
    bytes[LOGICAL_ERASE_WORDS + 1 * 2] = 0x03;
    return r;
}

// An enclosure on a SAS port, reached over two paths.
SENSE_BUS_PARAMETERS bus()
{
    SENSE_BUS_PARAMETERS r{};
    putText(r.boxInquiryData.sVendorID, "TARSEL  ");
    putText(r.boxInquiryData.sProductID, "D2600 ENCLOSURE ");
    putText(r.boxInquiryData.sProductRevision, "0100");
    // This flag switches on the check of the three inquiry texts. With it at 1 a byte of 0xE1 in
    // the vendor ID is refused; with it at 0 the same byte passes, since the record itself calls
    // the inquiry data invalid. The port names and the serial number are outside that block.
    r.bInquiryValid = 1;
    putText(r.sPhysicalPort, "2E");
    putText(r.sChassisSerialNumber, "ENC2E0001");
    r.bSEPCount = 1;
    r.wSEPDeviceNumbers[0] = 1025;
    r.bRedundantPathPresentMap = 0x03;
    // Two path names go with the two bits of the map 0x03, and the remaining path names stay
    // empty. An unused name is still read: the case that puts 0x9A into sMultiPathPort8 is refused
    // although the map does not mark an eighth path.
    putText(r.sMultiPathPort1, "2E");
    putText(r.sMultiPathPort2, "3E");
    r.dwFixedStructureLength = sizeof r;
    r.dwTotalStructureLength = sizeof r + 64;
    r.wOffsetToExtendedBusMap = sizeof r;
    return r;
}

// A disk in bay 3 of box 1 on port 1I.
PHYSICAL_DRIVE_STATUS drive()
{
    PHYSICAL_DRIVE_STATUS r{};
    r.wBlockSize = 512;
    r.dwTotalBlocks = 1171875000;
    // The model text is 19 characters long, which the cases depend on: a control character at
    // index 9 lies inside the text and is refused, while 0x90 at index 30 lies behind its end and
    // passes. Changing this text means looking at both indexes again.
    putText(r.sDriveModel, "TARSEL  EG0600FBDSR");
    putText(r.sDriveSerialNumber, "6SL5XYZ0");
    putText(r.sDriveFirmwareRevision, "HPD4");
    putText(r.sPhysicalPort, "1I");
    r.bPhysicalBox = 1;
    r.bPhysicalBay = 3;
    r.wPHYCount = 2;
    putText(r.sMultiPathPort1, "1I");
    putText(r.sMinimumGoodFirmwareRevision, "HPD2");
    return r;
}

// A 745 GB logical drive with its label and page 83 identifier.
IDENTIFY_LOGICAL_DRIVE logicalDrive()
{
    IDENTIFY_LOGICAL_DRIVE r{};
    // The check takes a power of two from 512 upwards, or 0 for a size not given. So 4096 and 0
    // pass, while 256 and 0x8E37 are refused. With 512 the drive holds 1562566656 * 512 bytes, or
    // 745 units of 2^30.
    r.wBlockSize = 512;
    // The two counts must agree while the big one fits 32 bits: 1562566655 here against 1562566656
    // below is refused, and so is 0xFFFFFFFF. For a big count of 0x180000000 the small one has to
    // be 0xFFFFFFFF. A big count of 0 means the firmware does not give it, and the small one
    // stands alone.
    r.dwBlocksOnVolume = 1562566656;
    r.qwBigBlocksInLogicalDrive = 1562566656;
    r.bFaultToleranceMode = 3;
    // The label ends after 15 characters, so the case that changes index 40 touches a byte behind
    // the text and passes, while changes at index 0 and index 4 are refused. An empty label is
    // accepted too.
    putText(r.sVolumeLabel, "database volume");
    r.bPage83Identifier[0] = 0x60;
    r.bPage83Identifier[15] = 0x01;
    return r;
}

// A drive's error log of three failed reads: a medium error at a block, a hardware error and an
// aborted command.
template <class Log>
Log errorLog()
{
    // One template serves the serial and the parallel log, which share these member names but
    // differ in the number of entries they hold. The reserved bytes must stay zero, since the
    // check refuses a log with one of them set.
    Log r{};
    r.bEntrySize = sizeof(PHYSICAL_DRIVE_ERROR_LOG_ENTRY);
    // The count, the index of the next free entry and the number of errors logged all say three,
    // matching the three entries the loop fills. Adding a sense key to the list below means
    // raising them as well.
    r.wEntryCount = 3;
    r.bNextEntryOffset = 3;
    r.dwErrorsLogged = 3;
    r.dwReferenceTime = 86400;
    const std::uint8_t senseKeys[] = {0x03, 0x04, 0x0B};
    // Entry i gets type i + 1 and the time 3600 * (i + 1), so the entries are stamped 3600, 7200
    // and 10800, in rising order and before the log's own reference time of 86400.
    for (std::size_t i = 0; i < std::size(senseKeys); ++i) {
        PHYSICAL_DRIVE_ERROR_LOG_ENTRY& entry = r.PhysicalDriveErrorLogEntries[i];
        entry.bErrorType = static_cast<std::uint8_t>(i + 1);
        entry.bSCSIOperationCode = 0x28;
        entry.bSCSIStatus = 0x02;
        entry.bSenseKey = senseKeys[i];
        entry.dwReferenceTime = static_cast<std::uint32_t>(3600 * (i + 1));
    }
    // Only the first entry, the medium error, belongs to a place on the disk, so only it has a
    // block number and the flag that says the number counts.
    r.PhysicalDriveErrorLogEntries[0].bBlockValid = 1;
    r.PhysicalDriveErrorLogEntries[0].dwBlock = 123456;
    return r;
}

// The capacity is read from the array in the layout, so the cases for a full log and for one entry
// too many follow the record if its array changes. A full log passes even though the entries after
// the third are all zero.
constexpr std::uint16_t SERIAL_LOG_ENTRIES = std::size(SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG{}.PhysicalDriveErrorLogEntries);
constexpr std::uint16_t PARALLEL_LOG_ENTRIES = std::size(PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG{}.PhysicalDriveErrorLogEntries);

// A storage system's enclosure status: two fans and two power supplies working, a sensor at
// its temperature, and the box's inquiry data.
EXTERNAL_BOX_PARAMETERS boxStatus()
{
    // Zeroing counts here, because the check looks at the reserved bytes between and behind the
    // fields. The cases set reserved2, among the temperatures, or byte 431 of reserved1, and each
    // single byte is enough for a refusal.
    EXTERNAL_BOX_PARAMETERS r{};
    r.bFanStatus[0] = r.bFanStatus[1] = 1;
    r.bPowerSupplyStatus[0] = r.bPowerSupplyStatus[1] = 1;
    r.bTemperatureTripPoint = 65;
    r.bTemperatureAlarmPoint = 60;
    r.bTemperatureHysteresis = 5;
    r.wTemperatureSensorStatus[0] = 1;
    putText(r.boxInquiryData.sVendorID, "TARSEL  ");
    putText(r.boxInquiryData.sProductID, "TRIVANE EL      ");
    return r;
}

// The list of the devices behind a controller: a disk, an expander and an enclosure processor.
std::vector<std::uint8_t> lunList(std::size_t entries = 3)
{
    // The size comes from the layout, but the cases in the table write to fixed positions: they
    // take 8 bytes for the header, 24 for an entry and 16 for the place of the device type. Those
    // numbers have to change with the record.
    constexpr std::size_t ENTRY = sizeof(PHYSICAL_LUN_ENTRY);
    std::vector<std::uint8_t> reply(ReportPhysicalLunsType2::HEADER_LENGTH + ENTRY * entries, 0);
    // The length in the header counts the entries alone, so three of them give 72 and the whole
    // reply has 80 bytes. The check goes by this length: lowered to 48, it covers two entries, and
    // a bad type byte at 8 + 48 + 16 = 72 in the third is not looked at. A bare header that
    // announces 72 bytes passes too, but one cut to 6 bytes does not.
    putBig(reply, 0, ENTRY * entries, 4);
    reply[ReportPhysicalLunsType2::REPLY_TYPE_OFFSET] = ReportPhysicalLunsType2::REPLY_TYPE;
    const std::uint8_t types[] = {0, PHYSICAL_LUN_ENTRY::TYPE_EXPANDER, PHYSICAL_LUN_ENTRY::TYPE_ENCLOSURE_PROCESSOR};
    for (std::size_t entry = 0; entry < entries; ++entry) {
        const std::size_t start = ReportPhysicalLunsType2::HEADER_LENGTH + ENTRY * entry;
        reply[start + 3] = 0x40;
        reply[start + 6] = static_cast<std::uint8_t>(entry);
        reply[start + 7] = 1;
        // The types repeat after three entries, so a longer list still holds only values the check
        // accepts. A type of 0x20 in the second entry, at byte 8 + 24 + 16 = 48, is refused.
        reply[start + offsetof(PHYSICAL_LUN_ENTRY, bDeviceType)] = types[entry % std::size(types)];
    }
    return reply;
}

using Bytes = std::vector<std::uint8_t>;
using BytesChange = std::function<void(Bytes&)>;

// The reply the maker gives, with the change made.
std::function<Bytes()> changedReply(std::function<Bytes()> make, BytesChange change)
{
    // Both functions are captured by value, because the parameters are gone by the time the
    // returned function is called. Each call makes a new reply and changes that one, so an edit
    // cannot reach another case.
    return [make, change] {
        Bytes reply = make();
        change(reply);
        return reply;
    };
}

std::function<Bytes()> changedList(BytesChange change)
{
    // The lambda is needed because a default argument is not part of a function's type: lunList
    // itself could not be used as a maker that takes no arguments. The makers without parameters
    // are handed over directly.
    return changedReply([] { return lunList(); }, change);
}

// An enclosure processor's buffer of versions: the length of its three descriptors, then the
// descriptors of the processor, the backplane and a power supply.
std::vector<std::uint8_t> versionBuffer()
{
    // The buffer keeps its full length however many descriptors are listed, and the rest stays
    // zero. One case fills 20 descriptors, up to byte 4 + 20 * 8 = 164, so DATA_LENGTH may not be
    // less than that.
    std::vector<std::uint8_t> reply(ReadEnclosureSubcomponentVersions::DATA_LENGTH, 0);
    // The list length sits in bytes 2 and 3 and counts descriptor bytes only: 3 * 8 = 24. It has
    // to match the descriptors present, so 16 and 32 are refused, as is 28, which is no multiple
    // of 8. A length of 168 reaches beyond the buffer.
    putBig(reply, 2, 24, 2);
    const struct {
        std::uint8_t type;
        const char* version;
    } descriptors[] = {{0, "0150"}, {1, "1.10"}, {6, "1.60"}};
    for (std::size_t i = 0; i < std::size(descriptors); ++i) {
        std::uint8_t* descriptor = reply.data() + 4 + 8 * i;
        // A first byte other than zero marks a descriptor as present. With a list length of 16 the
        // third one is still found behind the list and the reply is refused, whereas the case that
        // fills bytes 29 to 35 leaves byte 28 at zero and passes.
        descriptor[0] = 0x10;
        descriptor[2] = descriptors[i].type;
        // Copies the four characters without the terminating zero; the version field is exactly
        // the last four bytes of the 8-byte descriptor.
        std::memcpy(descriptor + 4, descriptors[i].version, 4);
    }
    return reply;
}

std::function<Bytes()> changedVersions(BytesChange change)
{
    return changedReply(versionBuffer, change);
}

// An enclosure's chassis record: bytes around the serial number's field that no rule reads.
std::vector<std::uint8_t> chassisRecord()
{
    // The filler 0xA7 is not ASCII, so a check that read outside the serial number's field would
    // refuse the unchanged record and fail the first chassis case.
    std::vector<std::uint8_t> reply(ReadChassisSerialNumber::DATA_LENGTH, 0xA7);
    // The field is bytes 2 to 25, 24 characters. The number takes bytes 2 to 12 and zeros must
    // follow: a letter at byte 20 is refused, unlike in the drive's and logical drive's texts,
    // where bytes behind the end are ignored. A number of 24 characters fills the field without a
    // terminating zero and passes.
    std::fill(reply.begin() + 2, reply.begin() + 26, 0);
    std::memcpy(reply.data() + 2, "2S6520B123E", 11);
    return reply;
}

std::function<Bytes()> changedChassis(BytesChange change)
{
    return changedReply(chassisRecord, change);
}

template <class Record>
std::vector<std::uint8_t> bytesOf(const Record& record)
{
    // Copies the record as it lies in memory, so multi-byte fields keep the byte order of the
    // machine running the test. This needs a plain structure without pointers or owned memory. The
    // vector is a copy of its own, so the record may be a temporary.
    const auto* first = reinterpret_cast<const std::uint8_t*>(&record);
    return std::vector<std::uint8_t>(first, first + sizeof record);
}

// One row of the rule table. The reply is kept as a function and not as bytes, so it is built only
// when its test runs; holds is the verdict expected from the check.
struct RuleCase {
    const char* name;
    Check check;
    std::function<std::vector<std::uint8_t>()> reply;
    bool holds;
};

// GoogleTest finds this overload by the type of its argument and uses it to show the case in a
// failure message. Without it the raw bytes of the structure would be printed. It has to stay in
// the namespace of RuleCase to be found.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

// The record type is written out at each call because a lambda with an auto parameter gives the
// compiler nothing to deduce it from. Naming the type also picks the right instance of errorLog,
// which is passed as a template name.
template <class Record>
std::function<std::vector<std::uint8_t>()> changed(Record (*make)(), std::function<void(Record&)> change)
{
    return [make, change] {
        Record record = make();
        change(record);
        return bytesOf(record);
    };
}

// The rows are grouped by check, and each group starts with the unchanged reply, which must pass.
// That way a refusal in a later row can be put down to the change it makes. The names become test
// names, so they must be unique and made of letters, digits and underscores. A new row is picked
// up without further code.
const RuleCase RULE_CASES[] = {
    {"IdentifyAsSent", ReplyConsistency::identifyController, changed<IDENTIFY_CONTROLLER>(identify, [](auto&) {}), true},
    {"IdentifyOfFirmwareWithoutLengths", ReplyConsistency::identifyController,
     changed<IDENTIFY_CONTROLLER>(identify, [](auto& r) { r.dwTotalStructureLength = r.dwFixedStructureLength = 0; }), true},
    {"IdentifyFirmwareRevisionWithAControlCharacter", ReplyConsistency::identifyController,
     changed<IDENTIFY_CONTROLLER>(identify, [](auto& r) { r.sRAMFirmwareRev[1] = 0x07; }), false},
    {"IdentifyProductIdOutsideAscii", ReplyConsistency::identifyController,
     changed<IDENTIFY_CONTROLLER>(identify, [](auto& r) { r.sProductID[3] = static_cast<char>(0xC5); }), false},
    {"IdentifyLongerThanAnyTransfer", ReplyConsistency::identifyController,
     changed<IDENTIFY_CONTROLLER>(identify, [](auto& r) { r.dwTotalStructureLength = 0x00100000; }), false},
    {"IdentifyFixedPartBeyondTheTotal", ReplyConsistency::identifyController,
     changed<IDENTIFY_CONTROLLER>(identify, [](auto& r) { r.dwFixedStructureLength = r.dwTotalStructureLength + 1; }), false},
    {"IdentifyMapOutsideTheStructure", ReplyConsistency::identifyController,
     changed<IDENTIFY_CONTROLLER>(identify, [](auto& r) { r.wOffsetToExtendedNonDiskMap = 0xC3F0; }), false},

    {"SubsystemAsSent", ReplyConsistency::subsystemParameters, changed<SUBSYSTEM_PARAMETERS>(subsystem, [](auto&) {}), true},
    {"SubsystemSerialNumberOfRawBytes", ReplyConsistency::subsystemParameters,
     changed<SUBSYSTEM_PARAMETERS>(subsystem, [](auto& r) { std::memset(r.sControllerSerialNumber, 0xE3, 32); }), false},
    {"SubsystemMorePortsThanItsTable", ReplyConsistency::subsystemParameters,
     changed<SUBSYSTEM_PARAMETERS>(subsystem, [](auto& r) { r.bExternalPortCount = 9; }), false},
    {"SubsystemCountedPortWithAGarbledName", ReplyConsistency::subsystemParameters,
     changed<SUBSYSTEM_PARAMETERS>(subsystem, [](auto& r) { r.externalPortInfo[0].sPhysicalPort[1] = 0x1B; }), false},
    {"SubsystemUncountedPortEntryIsNotLookedAt", ReplyConsistency::subsystemParameters,
     changed<SUBSYSTEM_PARAMETERS>(subsystem, [](auto& r) { r.externalPortInfo[5].sPhysicalPort[0] = 0x1B; }), true},
    {"SubsystemLongerThanAnyTransfer", ReplyConsistency::subsystemParameters,
     changed<SUBSYSTEM_PARAMETERS>(subsystem, [](auto& r) { r.dwTotalStructureLength = 0x9C958887; }), false},

    {"RedundancyAsSent", ReplyConsistency::redundantControllerParameters,
     changed<REDUNDANT_CONTROLLER_PARAMETERS>(redundant, [](auto&) {}), true},
    {"RedundancyIdentifierOutsideAscii", ReplyConsistency::redundantControllerParameters,
     changed<REDUNDANT_CONTROLLER_PARAMETERS>(redundant, [](auto& r) { r.sLinkedControllerIdentifier[0] = static_cast<char>(0x85); }),
     false},
    {"RedundancyOwnershipMapOutsideTheStructure", ReplyConsistency::redundantControllerParameters,
     changed<REDUNDANT_CONTROLLER_PARAMETERS>(redundant, [](auto& r) { r.wOffsetToExtendedCurrentLunOwnership = 2048; }), false},

    {"CacheAsSent", ReplyConsistency::cacheConfigStatus, changed<CACHE_CONFIG_STATUS>(cache, [](auto&) {}), true},
    {"CacheWithoutABoard", ReplyConsistency::cacheConfigStatus,
     changed<CACHE_CONFIG_STATUS>(cache, [](auto& r) { r = CACHE_CONFIG_STATUS{}; }), true},
    {"CacheRatioAboveTheWhole", ReplyConsistency::cacheConfigStatus,
     changed<CACHE_CONFIG_STATUS>(cache, [](auto& r) { r.bPercentReadCache = 60; r.bPercentWriteCache = 50; }), false},
    {"CacheReadPercentageAboveAHundred", ReplyConsistency::cacheConfigStatus,
     changed<CACHE_CONFIG_STATUS>(cache, [](auto& r) { r.bPercentReadCache = 207; r.bPercentWriteCache = 0; }), false},
    {"CacheDefaultRatioAboveTheWhole", ReplyConsistency::cacheConfigStatus,
     changed<CACHE_CONFIG_STATUS>(cache, [](auto& r) { r.bDefaultPercentWriteCache = 80; }), false},
    {"CacheMoreBatteriesThanItsWordsHold", ReplyConsistency::cacheConfigStatus,
     changed<CACHE_CONFIG_STATUS>(cache, [](auto& r) { r.wBatteryCount = 17; }), false},
    {"CacheFailedBatteryBeyondTheCount", ReplyConsistency::cacheConfigStatus,
     changed<CACHE_CONFIG_STATUS>(cache, [](auto& r) { r.wFailedBatteries = 0x0004; }), false},
    {"CacheChargedBatteryBeyondTheCount", ReplyConsistency::cacheConfigStatus,
     changed<CACHE_CONFIG_STATUS>(cache, [](auto& r) { r.wBatteryStatus = 0x8003; }), false},
    {"CacheSixteenBatteries", ReplyConsistency::cacheConfigStatus,
     changed<CACHE_CONFIG_STATUS>(cache, [](auto& r) { r.wBatteryCount = 16; r.wBatteryStatus = 0xFFFF; }), true},
    {"CacheMapOutsideTheStructure", ReplyConsistency::cacheConfigStatus,
     changed<CACHE_CONFIG_STATUS>(cache, [](auto& r) { r.wOffsetToExtendedCacheFailureMap = 0x4000; }), false},

    {"ParametersAsSent", ReplyConsistency::controllerParameters, changed<CONTROLLER_PARAMETERS>(parameters, [](auto&) {}), true},
    {"ParametersHardwareNameOfRawBytes", ReplyConsistency::controllerParameters,
     changed<CONTROLLER_PARAMETERS>(parameters, [](auto& r) { r.sHardwareName[2] = static_cast<char>(0xF1); }), false},
    {"ParametersSoftwareNameWithAControlCharacter", ReplyConsistency::controllerParameters,
     changed<CONTROLLER_PARAMETERS>(parameters, [](auto& r) { putText(r.sSoftwareName, "server\x01"); }), false},
    {"ParametersTextPastItsEndIsNotLookedAt", ReplyConsistency::controllerParameters,
     changed<CONTROLLER_PARAMETERS>(parameters, [](auto& r) { r.sAccessID[10] = static_cast<char>(0xFF); }), true},

    {"SurfaceAsSent", ReplyConsistency::surfaceStatus, changed<SURFACE_STATUS>(surface, [](auto&) {}), true},
    {"SurfaceAreaOutsideTheStructure", ReplyConsistency::surfaceStatus,
     changed<SURFACE_STATUS>(surface, [](auto& r) { r.dwOffsetToExtendedCurrentBlock = r.dwTotalStructureLength; }), false},
    {"SurfaceSettingsRunningPastTheStructure", ReplyConsistency::surfaceStatus,
     changed<SURFACE_STATUS>(surface, [](auto& r) { r.dwOffsetToControllerSurfaceAnalysis = r.dwTotalStructureLength - 32; }), false},
    {"SurfaceLongerThanAnyTransfer", ReplyConsistency::surfaceStatus,
     changed<SURFACE_STATUS>(surface, [](auto& r) { r.dwTotalStructureLength = 70000; }), false},

    {"EraseAsSent", ReplyConsistency::eraseProgress, changed<ERASE_STATE>(eraseReport, [](auto&) {}), true},
    {"EraseOfFirmwareWithoutLengths", ReplyConsistency::eraseProgress,
     changed<ERASE_STATE>(eraseReport, [](auto& r) { r.dwTotalStructureLength = r.dwFixedStructureLength = 0; }), true},
    {"EraseFixedPartShorterThanItsFields", ReplyConsistency::eraseProgress,
     changed<ERASE_STATE>(eraseReport, [](auto& r) { r.dwFixedStructureLength = 12; }), false},
    {"EraseLongerThanAnyTransfer", ReplyConsistency::eraseProgress,
     changed<ERASE_STATE>(eraseReport, [](auto& r) { r.dwTotalStructureLength = 0x8F3C2A11; }), false},
    {"EraseWordsInsideTheFixedPart", ReplyConsistency::eraseProgress,
     changed<ERASE_STATE>(eraseReport, [](auto& r) { r.wOffsetToLogicalDriveEraseState = 8; }), false},
    {"EraseWordsRunningPastTheStructure", ReplyConsistency::eraseProgress,
     changed<ERASE_STATE>(eraseReport, [](auto& r) { r.wMaximumLogicalDevicesSupported = 5; }), false},
    {"EraseWithEveryByteChanged", ReplyConsistency::eraseProgress, [] {
         // This row works on the bytes directly, since it alters the reply as a whole and not one
         // named field.
         std::vector<std::uint8_t> reply = bytesOf(eraseReport());
         // The mask starts at 0xA5 and grows by 7 with each byte; the cast keeps its low 8 bits.
         // Byte 1 is mixed with 0xAC, and at byte 20 the sum 165 + 140 = 305 leaves 0x31.
         for (std::size_t i = 0; i < reply.size(); ++i)
             reply[i] = static_cast<std::uint8_t>(reply[i] ^ (0xA5 + 7 * i));
         return reply;
     },
     false},

    {"MonitoringAsSent", ReplyConsistency::mnpStatus, changed<MNP_STATUS>(mnp, [](auto&) {}), true},
    {"MonitoringLongestDelay", ReplyConsistency::mnpStatus, changed<MNP_STATUS>(mnp, [](auto& r) { r.wMNPDelay = 1440; }), true},
    {"MonitoringDelayBeyondADay", ReplyConsistency::mnpStatus, changed<MNP_STATUS>(mnp, [](auto& r) { r.wMNPDelay = 1441; }), false},
    {"MonitoringReservedByteSet", ReplyConsistency::mnpStatus, changed<MNP_STATUS>(mnp, [](auto& r) { r.reserved[100] = 1; }), false},

    {"SerialErrorLogAsSent", ReplyConsistency::serialDriveErrorLog,
     changed<SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG>(errorLog, [](auto&) {}), true},
    {"SerialErrorLogFull", ReplyConsistency::serialDriveErrorLog,
     changed<SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG>(errorLog, [](auto& r) { r.wEntryCount = SERIAL_LOG_ENTRIES; }), true},
    {"SerialErrorLogOfOneEntryMoreThanItHolds", ReplyConsistency::serialDriveErrorLog,
     changed<SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG>(errorLog, [](auto& r) { r.wEntryCount = SERIAL_LOG_ENTRIES + 1; }), false},
    {"SerialErrorLogReservedByteSet", ReplyConsistency::serialDriveErrorLog,
     changed<SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG>(errorLog, [](auto& r) { r.reserved[243] = 0x5A; }), false},
    {"ParallelErrorLogAsSent", ReplyConsistency::parallelDriveErrorLog,
     changed<PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG>(errorLog, [](auto&) {}), true},
    {"ParallelErrorLogFull", ReplyConsistency::parallelDriveErrorLog,
     changed<PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG>(errorLog, [](auto& r) { r.wEntryCount = PARALLEL_LOG_ENTRIES; }), true},
    {"ParallelErrorLogOfOneEntryMoreThanItHolds", ReplyConsistency::parallelDriveErrorLog,
     changed<PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG>(errorLog, [](auto& r) { r.wEntryCount = PARALLEL_LOG_ENTRIES + 1; }), false},
    {"ParallelErrorLogReservedByteSet", ReplyConsistency::parallelDriveErrorLog,
     changed<PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG>(errorLog, [](auto& r) { r.reserved[0] = 0x01; }), false},

    {"BoxStatusAsSent", ReplyConsistency::externalBoxParameters, changed<EXTERNAL_BOX_PARAMETERS>(boxStatus, [](auto&) {}), true},
    {"BoxStatusReservedByteAmongTheTemperaturesSet", ReplyConsistency::externalBoxParameters,
     changed<EXTERNAL_BOX_PARAMETERS>(boxStatus, [](auto& r) { r.reserved2 = 0xA5; }), false},
    {"BoxStatusReservedAreaAfterTheInquirySet", ReplyConsistency::externalBoxParameters,
     changed<EXTERNAL_BOX_PARAMETERS>(boxStatus, [](auto& r) { r.reserved1[431] = 0x01; }), false},

    {"BusAsSent", ReplyConsistency::busParameters, changed<SENSE_BUS_PARAMETERS>(bus, [](auto&) {}), true},
    {"BusOfFirmwareWithoutLengths", ReplyConsistency::busParameters,
     changed<SENSE_BUS_PARAMETERS>(bus, [](auto& r) { r.dwTotalStructureLength = r.dwFixedStructureLength = 0; }), true},
    {"BusInquiryItCallsInvalidIsNotLookedAt", ReplyConsistency::busParameters,
     changed<SENSE_BUS_PARAMETERS>(bus, [](auto& r) { r.bInquiryValid = 0; r.boxInquiryData.sVendorID[2] = static_cast<char>(0xE1); }),
     true},
    {"BusVendorOfRawBytesInAValidInquiry", ReplyConsistency::busParameters,
     changed<SENSE_BUS_PARAMETERS>(bus, [](auto& r) { r.boxInquiryData.sVendorID[2] = static_cast<char>(0xE1); }), false},
    {"BusProductWithAControlCharacter", ReplyConsistency::busParameters,
     changed<SENSE_BUS_PARAMETERS>(bus, [](auto& r) { r.boxInquiryData.sProductID[5] = 0x0D; }), false},
    {"BusRevisionOutsideAscii", ReplyConsistency::busParameters,
     changed<SENSE_BUS_PARAMETERS>(bus, [](auto& r) { r.boxInquiryData.sProductRevision[0] = static_cast<char>(0xA5); }), false},
    {"BusPortWithAControlCharacter", ReplyConsistency::busParameters,
     changed<SENSE_BUS_PARAMETERS>(bus, [](auto& r) { r.sPhysicalPort[1] = 0x1B; }), false},
    {"BusSerialNumberOfRawBytes", ReplyConsistency::busParameters,
     changed<SENSE_BUS_PARAMETERS>(bus, [](auto& r) { std::memset(r.sChassisSerialNumber, 0xC7, 12); }), false},
    {"BusPathPortOutsideAscii", ReplyConsistency::busParameters,
     changed<SENSE_BUS_PARAMETERS>(bus, [](auto& r) { r.sMultiPathPort8[0] = static_cast<char>(0x9A); }), false},
    {"BusLongerThanAnyTransfer", ReplyConsistency::busParameters,
     changed<SENSE_BUS_PARAMETERS>(bus, [](auto& r) { r.dwTotalStructureLength = 0x00A00000; }), false},
    {"BusFixedPartBeyondTheTotal", ReplyConsistency::busParameters,
     changed<SENSE_BUS_PARAMETERS>(bus, [](auto& r) { r.dwFixedStructureLength = r.dwTotalStructureLength + 4; }), false},

    {"DriveAsSent", ReplyConsistency::identifyPhysicalDrive, changed<PHYSICAL_DRIVE_STATUS>(drive, [](auto&) {}), true},
    {"DriveModelWithAControlCharacter", ReplyConsistency::identifyPhysicalDrive,
     changed<PHYSICAL_DRIVE_STATUS>(drive, [](auto& r) { r.sDriveModel[9] = 0x07; }), false},
    {"DriveSerialNumberOutsideAscii", ReplyConsistency::identifyPhysicalDrive,
     changed<PHYSICAL_DRIVE_STATUS>(drive, [](auto& r) { r.sDriveSerialNumber[0] = static_cast<char>(0x84); }), false},
    {"DriveFirmwareRevisionOfRawBytes", ReplyConsistency::identifyPhysicalDrive,
     changed<PHYSICAL_DRIVE_STATUS>(drive, [](auto& r) { std::memset(r.sDriveFirmwareRevision, 0xF5, 4); }), false},
    {"DrivePortOutsideAscii", ReplyConsistency::identifyPhysicalDrive,
     changed<PHYSICAL_DRIVE_STATUS>(drive, [](auto& r) { r.sPhysicalPort[0] = static_cast<char>(0x84); }), false},
    {"DrivePathPortWithAControlCharacter", ReplyConsistency::identifyPhysicalDrive,
     changed<PHYSICAL_DRIVE_STATUS>(drive, [](auto& r) { r.sMultiPathPort1[1] = 0x02; }), false},
    {"DriveMinimumFirmwareOutsideAscii", ReplyConsistency::identifyPhysicalDrive,
     changed<PHYSICAL_DRIVE_STATUS>(drive, [](auto& r) { r.sMinimumGoodFirmwareRevision[1] = static_cast<char>(0xFF); }), false},
    {"DriveKeyNameWithAControlCharacter", ReplyConsistency::identifyPhysicalDrive,
     changed<PHYSICAL_DRIVE_STATUS>(drive, [](auto& r) { putText(r.sEncryptionKeyName, "key\x1f"); }), false},
    {"DriveModelPastItsEndIsNotLookedAt", ReplyConsistency::identifyPhysicalDrive,
     changed<PHYSICAL_DRIVE_STATUS>(drive, [](auto& r) { r.sDriveModel[30] = static_cast<char>(0x90); }), true},

    {"LogicalDriveAsSent", ReplyConsistency::identifyLogicalDrive, changed<IDENTIFY_LOGICAL_DRIVE>(logicalDrive, [](auto&) {}), true},
    {"LogicalDriveWithoutALabel", ReplyConsistency::identifyLogicalDrive,
     changed<IDENTIFY_LOGICAL_DRIVE>(logicalDrive, [](auto& r) { std::memset(r.sVolumeLabel, 0, sizeof r.sVolumeLabel); }), true},
    {"LogicalDriveOfFirmwareWithoutTheBigCount", ReplyConsistency::identifyLogicalDrive,
     changed<IDENTIFY_LOGICAL_DRIVE>(logicalDrive, [](auto& r) { r.qwBigBlocksInLogicalDrive = 0; }), true},
    {"LogicalDriveTooBigForTheSmallCount", ReplyConsistency::identifyLogicalDrive,
     changed<IDENTIFY_LOGICAL_DRIVE>(logicalDrive, [](auto& r) { r.qwBigBlocksInLogicalDrive = 0x180000000ULL; r.dwBlocksOnVolume = 0xFFFFFFFF; }),
     true},
    {"LogicalDriveWithoutABlockSize", ReplyConsistency::identifyLogicalDrive,
     changed<IDENTIFY_LOGICAL_DRIVE>(logicalDrive, [](auto& r) { r.wBlockSize = 0; }), true},
    {"LogicalDriveOfFourKilobyteBlocks", ReplyConsistency::identifyLogicalDrive,
     changed<IDENTIFY_LOGICAL_DRIVE>(logicalDrive, [](auto& r) { r.wBlockSize = 4096; }), true},
    {"LogicalDriveLabelWithAControlCharacter", ReplyConsistency::identifyLogicalDrive,
     changed<IDENTIFY_LOGICAL_DRIVE>(logicalDrive, [](auto& r) { r.sVolumeLabel[4] = 0x1B; }), false},
    {"LogicalDriveLabelOutsideAscii", ReplyConsistency::identifyLogicalDrive,
     changed<IDENTIFY_LOGICAL_DRIVE>(logicalDrive, [](auto& r) { r.sVolumeLabel[0] = static_cast<char>(0x85); }), false},
    {"LogicalDriveLabelPastItsEndIsNotLookedAt", ReplyConsistency::identifyLogicalDrive,
     changed<IDENTIFY_LOGICAL_DRIVE>(logicalDrive, [](auto& r) { r.sVolumeLabel[40] = static_cast<char>(0x85); }), true},
    {"LogicalDriveBlockSizeBelowASector", ReplyConsistency::identifyLogicalDrive,
     changed<IDENTIFY_LOGICAL_DRIVE>(logicalDrive, [](auto& r) { r.wBlockSize = 256; }), false},
    {"LogicalDriveBlockSizeOfNoPowerOfTwo", ReplyConsistency::identifyLogicalDrive,
     changed<IDENTIFY_LOGICAL_DRIVE>(logicalDrive, [](auto& r) { r.wBlockSize = 0x8E37; }), false},
    {"LogicalDriveCountsThatDisagree", ReplyConsistency::identifyLogicalDrive,
     changed<IDENTIFY_LOGICAL_DRIVE>(logicalDrive, [](auto& r) { r.dwBlocksOnVolume = 1562566655; }), false},
    {"LogicalDriveBigCountAboveTheSmallOneThatFits", ReplyConsistency::identifyLogicalDrive,
     changed<IDENTIFY_LOGICAL_DRIVE>(logicalDrive, [](auto& r) { r.qwBigBlocksInLogicalDrive = 0x180000000ULL; }), false},
    {"LogicalDriveSmallCountOfAllOnesForABigCountThatFits", ReplyConsistency::identifyLogicalDrive,
     changed<IDENTIFY_LOGICAL_DRIVE>(logicalDrive, [](auto& r) { r.dwBlocksOnVolume = 0xFFFFFFFF; }), false},

    {"LunListAsSent", ReplyConsistency::physicalLunList, [] { return lunList(); }, true},
    {"LunListWithoutEntries", ReplyConsistency::physicalLunList, [] { return lunList(0); }, true},
    {"LunListHeaderAloneAnnouncingEntries", ReplyConsistency::physicalLunList, changedList([](auto& r) { r.resize(8); }),
     true},
    {"LunListOfAnotherReplyType", ReplyConsistency::physicalLunList, changedList([](auto& r) { r[4] = 0x01; }), false},
    {"LunListShorterThanItsHeader", ReplyConsistency::physicalLunList, changedList([](auto& r) { r.resize(6); }), false},
    {"LunListLongerThanAnyList", ReplyConsistency::physicalLunList,
     changedList([](auto& r) { putBig(r, 0, 24 * (ReportPhysicalLunsType2::MAX_ENTRIES + 1), 4); }), false},
    {"LunListOfTheLongestList", ReplyConsistency::physicalLunList,
     changedList([](auto& r) { putBig(r, 0, 24 * ReportPhysicalLunsType2::MAX_ENTRIES, 4); }), true},
    {"LunListEntryOfNoPeripheralDeviceType", ReplyConsistency::physicalLunList,
     changedList([](auto& r) { r[8 + 24 + 16] = 0x20; }), false},
    {"LunListEntryPastTheListLengthIsNotLookedAt", ReplyConsistency::physicalLunList,
     changedList([](auto& r) { putBig(r, 0, 48, 4); r[8 + 48 + 16] = 0xC4; }), true},
    {"LunListWithEveryByteChanged", ReplyConsistency::physicalLunList, changedList([](auto& r) {
         // Here the mask is zero for the first time at index 204, well past the 80 bytes of this
         // list, so each byte really changes. The length 72 in bytes 0 to 3 becomes 0x3C475215 and
         // the reply type in byte 4 is mixed with 0x68; either is enough for a refusal.
         for (std::size_t i = 0; i < r.size(); ++i)
             r[i] = static_cast<std::uint8_t>(r[i] ^ (0x3C + 11 * i));
     }),
     false},

    {"VersionsAsSent", ReplyConsistency::subcomponentVersionBuffer, [] { return versionBuffer(); }, true},
    {"VersionsWithoutDescriptors", ReplyConsistency::subcomponentVersionBuffer,
     changedVersions([](auto& r) { std::fill(r.begin(), r.end(), 0); }), true},
    {"VersionsOfTwentyDescriptors", ReplyConsistency::subcomponentVersionBuffer, changedVersions([](auto& r) {
         // The longest list that fits: 20 * 8 = 160 bytes behind the 4 of the header. Length and
         // descriptors have to be raised together, or the check would refuse the mismatch.
         putBig(r, 2, 160, 2);
         // Keeps the three descriptors already there and writes the other 17. The literal is split
         // before "1.62" because "\01" would be read as one octal character, which would shift the
         // text and shorten the 8 bytes being copied.
         for (std::size_t i = 3; i < 20; ++i)
             std::memcpy(r.data() + 4 + 8 * i, "\x10\0\x06\0" "1.62", 8);
     }),
     true},
    {"VersionsOfAnUnknownTypeHold", ReplyConsistency::subcomponentVersionBuffer,
     changedVersions([](auto& r) { r[4 + 8 + 2] = 0x29; }), true},
    {"VersionsPastTheListAreNotLookedAt", ReplyConsistency::subcomponentVersionBuffer,
     changedVersions([](auto& r) { std::memset(r.data() + 4 + 24 + 1, 0xE9, 7); }), true},
    {"VersionsLengthOfFewerDescriptorsThanListed", ReplyConsistency::subcomponentVersionBuffer,
     changedVersions([](auto& r) { putBig(r, 2, 16, 2); }), false},
    {"VersionsLengthOfMoreDescriptorsThanListed", ReplyConsistency::subcomponentVersionBuffer,
     changedVersions([](auto& r) { putBig(r, 2, 32, 2); }), false},
    {"VersionsLengthOfNoWholeDescriptor", ReplyConsistency::subcomponentVersionBuffer,
     changedVersions([](auto& r) { putBig(r, 2, 28, 2); }), false},
    {"VersionsLengthBeyondTheBuffer", ReplyConsistency::subcomponentVersionBuffer,
     changedVersions([](auto& r) { putBig(r, 2, 168, 2); }), false},
    {"VersionsOfRawBytes", ReplyConsistency::subcomponentVersionBuffer,
     changedVersions([](auto& r) { std::memset(r.data() + 4 + 8 + 4, 0xC3, 4); }), false},
    {"VersionsWithEveryByteChanged", ReplyConsistency::subcomponentVersionBuffer, changedVersions([](auto& r) {
         // The change shows up first in the list length: bytes 2 and 3 hold 0x0018 and are mixed
         // with 0xB3 and 0xBA, which gives 0xB3A2, or 45986, far more than the buffer holds.
         for (std::size_t i = 0; i < r.size(); ++i)
             r[i] = static_cast<std::uint8_t>(r[i] ^ (0xA5 + 7 * i));
     }),
     false},

    {"ChassisAsSent", ReplyConsistency::chassisSerialRecord, [] { return chassisRecord(); }, true},
    {"ChassisWithoutSerialNumber", ReplyConsistency::chassisSerialRecord,
     changedChassis([](auto& r) { std::fill(r.begin() + 2, r.begin() + 26, 0); }), true},
    {"ChassisSerialNumberFillingItsField", ReplyConsistency::chassisSerialRecord,
     changedChassis([](auto& r) { std::memcpy(r.data() + 2, "ABCDEFGHIJKLMNOPQRSTUVWX", 24); }), true},
    {"ChassisSerialNumberWithAControlCharacter", ReplyConsistency::chassisSerialRecord,
     changedChassis([](auto& r) { r[5] = 0x0B; }), false},
    {"ChassisSerialNumberOfRawBytes", ReplyConsistency::chassisSerialRecord,
     changedChassis([](auto& r) { std::memset(r.data() + 2, 0xD1, 11); }), false},
    {"ChassisBytesAfterTheSerialNumber", ReplyConsistency::chassisSerialRecord,
     changedChassis([](auto& r) { r[20] = 'Q'; }), false},
    {"ChassisWithEveryByteChanged", ReplyConsistency::chassisSerialRecord, changedChassis([](auto& r) {
         // The first character of the serial number, '2' or 0x32 at byte 2, is mixed with 0xB3 and
         // becomes 0x81, which lies outside ASCII.
         for (std::size_t i = 0; i < r.size(); ++i)
             r[i] = static_cast<std::uint8_t>(r[i] ^ (0xA5 + 7 * i));
     }),
     false},
};

// Adds nothing to the GoogleTest base; the name ties the test body below to the rows it is run
// with.
class ReplyRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ReplyRule, RefusesTheReplyThatBreaksItAndPassesTheWholeOne)
{
    const RuleCase& c = GetParam();
    // The reply is kept in a variable because the check gets only a pointer and a length, and the
    // bytes must live until it returns.
    const std::vector<std::uint8_t> reply = c.reply();
    EXPECT_EQ(c.check(reply.data(), reply.size()), c.holds);
}

// The generator runs the test once per row, and the function at the end replaces the default
// numbering with the name of the row, so a single case can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Records, ReplyRule, ::testing::ValuesIn(RULE_CASES),
                         [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// Holds finished bytes and no expected verdict: the test derives both of its inputs from this one
// reply, and the outcome is the same for each record.
struct RecordCase {
    const char* name;
    Check check;
    std::vector<std::uint8_t> reply;
};

void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }

// Replaces each byte by itself mixed with a pseudo-random byte, as a faulty path would.
std::vector<std::uint8_t> scrambled(std::vector<std::uint8_t> reply)
{
    // The fixed start makes the garbling the same in each run, so a refusal does not depend on
    // chance. Another value gives other bytes, and whether each check still refuses them would
    // have to be tried again.
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : reply) {
        // A linear congruential step; the unsigned 32-bit product wraps around by definition, so
        // no overflow handling is needed. From 12345 the first state is 3554416254.
        state = state * 1103515245U + 12345U;
        // Uses bits 16 to 23 because the low bits of such a generator repeat after a few steps,
        // the lowest one simply alternating. The first state shifted by 16 is 0xD3DC, so the first
        // byte is mixed with 0xDC.
        byte = static_cast<std::uint8_t>(byte ^ (state >> 16));
    }
    return reply;
}

class ScrambledRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(ScrambledRecord, IsRefusedAndAZeroFilledOneIsNot)
{
    const RecordCase& c = GetParam();
    // The parameter is shared and constant, so scrambled takes its argument by value and garbles a
    // copy.
    const std::vector<std::uint8_t> garbled = scrambled(c.reply);
    EXPECT_FALSE(c.check(garbled.data(), garbled.size()));
    // Same length as the record but all zeros: lengths of 0 and empty texts mean nothing was
    // reported. The check must let this pass, or a controller that leaves a record blank would be
    // taken for a faulty path.
    const std::vector<std::uint8_t> zeros(c.reply.size(), 0);
    EXPECT_TRUE(c.check(zeros.data(), zeros.size())) << "a controller that reports nothing is no fault";
}

// A record fits in this list only if its check accepts a full-length reply of zeros and has enough
// rules to notice the scrambling. Both halves of the test apply to each entry.
INSTANTIATE_TEST_SUITE_P(
    Records, ScrambledRecord,
    ::testing::Values(RecordCase{"Identify", ReplyConsistency::identifyController, bytesOf(identify())},
                      RecordCase{"Subsystem", ReplyConsistency::subsystemParameters, bytesOf(subsystem())},
                      RecordCase{"Redundancy", ReplyConsistency::redundantControllerParameters, bytesOf(redundant())},
                      RecordCase{"Cache", ReplyConsistency::cacheConfigStatus, bytesOf(cache())},
                      RecordCase{"Parameters", ReplyConsistency::controllerParameters, bytesOf(parameters())},
                      RecordCase{"Surface", ReplyConsistency::surfaceStatus, bytesOf(surface())},
                      RecordCase{"Monitoring", ReplyConsistency::mnpStatus, bytesOf(mnp())},
                      RecordCase{"EraseProgress", ReplyConsistency::eraseProgress, bytesOf(eraseReport())},
                      RecordCase{"BusParameters", ReplyConsistency::busParameters, bytesOf(bus())},
                      RecordCase{"DriveIdentity", ReplyConsistency::identifyPhysicalDrive, bytesOf(drive())},
                      RecordCase{"LogicalDriveIdentity", ReplyConsistency::identifyLogicalDrive, bytesOf(logicalDrive())},
                      RecordCase{"SubcomponentVersions", ReplyConsistency::subcomponentVersionBuffer, versionBuffer()},
                      RecordCase{"ChassisSerialNumber", ReplyConsistency::chassisSerialRecord, chassisRecord()}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

// A reply shorter than its record is judged on the bytes it has: no check reads past its end.
TEST(ReplyConsistency, AReplyShorterThanItsRecordIsReadNoFurtherThanItsEnd)
{
    // Six bytes end before most fields of these records, so a check has to compare the length with
    // a field's position before it reads the field.
    constexpr std::size_t LENGTH = 6;
    // An array of exactly this length, zeroed by make_unique, and not a vector, which may own more
    // memory than its size. A read past byte 5 then leaves the allocation, where a tool such as
    // AddressSanitizer can report it; the verdict alone would not show it.
    const std::unique_ptr<std::uint8_t[]> reply = std::make_unique<std::uint8_t[]>(LENGTH);
    // The check of the LUN list is not in this loop because it follows another rule: the table
    // expects a list cut to six bytes, shorter than its header, to be refused.
    for (const Check check : {ReplyConsistency::identifyController, ReplyConsistency::subsystemParameters,
                              ReplyConsistency::redundantControllerParameters, ReplyConsistency::cacheConfigStatus,
                              ReplyConsistency::controllerParameters, ReplyConsistency::surfaceStatus,
                              ReplyConsistency::mnpStatus, ReplyConsistency::eraseProgress, ReplyConsistency::busParameters,
                              ReplyConsistency::identifyPhysicalDrive, ReplyConsistency::identifyLogicalDrive,
                              ReplyConsistency::subcomponentVersionBuffer, ReplyConsistency::chassisSerialRecord})
        EXPECT_TRUE(check(reply.get(), LENGTH));
}

} // namespace
