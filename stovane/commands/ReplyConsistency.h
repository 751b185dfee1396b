#pragma once

#include <cstddef>
#include <cstdint>

#include "commands/SCSIStatus.h"
#include "commands/TolkTraits.h"
#include "transport/CommandStatus.h"
#include "transport/TOLKDevice.h"

// Whether a controller reply holds together as the record it stands for, judged from the
// record itself: texts made of printable characters, values inside their defined ranges,
// counts that fit their tables, structure lengths no reply could carry, offsets outside the
// structure, reserved bytes that are set. A reply that fails is not taken for the record: its
// bytes were changed on the way or the controller answered something else.
namespace ReplyConsistency {

// The check of one record, over the reply in host order.
using Check = bool (*)(const std::uint8_t* reply, std::size_t size);

bool identifyController(const std::uint8_t* reply, std::size_t size);
bool subsystemParameters(const std::uint8_t* reply, std::size_t size);
bool redundantControllerParameters(const std::uint8_t* reply, std::size_t size);
bool cacheConfigStatus(const std::uint8_t* reply, std::size_t size);
bool controllerParameters(const std::uint8_t* reply, std::size_t size);
bool surfaceStatus(const std::uint8_t* reply, std::size_t size);
bool mnpStatus(const std::uint8_t* reply, std::size_t size);
// The drive erase progress report: a fixed part that holds its own fields (or none given),
// lengths no reply could exceed, and the word arrays of the physical and the logical drives
// past the fixed part and inside the total length, where the report gives its lengths. The
// words themselves are the reader's to decode.
bool eraseProgress(const std::uint8_t* reply, std::size_t size);
// The records whose reserved areas hold zeros and whose lengths and offsets, where they give
// them, fit: a drive's maintenance flags, the expansion ability, the threshold violations, a
// drive's monitor and performance statistics and parameter control, and its error log (with
// no more entries than it holds).
bool maintenanceOperation(const std::uint8_t* reply, std::size_t size);
bool expansionAbility(const std::uint8_t* reply, std::size_t size);
bool mnpViolations(const std::uint8_t* reply, std::size_t size);
bool mnpStatistics(const std::uint8_t* reply, std::size_t size);
bool mnpParameterControl(const std::uint8_t* reply, std::size_t size);
bool serialDriveErrorLog(const std::uint8_t* reply, std::size_t size);
bool parallelDriveErrorLog(const std::uint8_t* reply, std::size_t size);
// A storage system's enclosure status: zeros in its reserved areas.
bool externalBoxParameters(const std::uint8_t* reply, std::size_t size);
// A controller's local NVRAM image of each line: printable host serial numbers and access
// identifier.
bool quorvelLocalNvram(const std::uint8_t* reply, std::size_t size);
bool zemtLocalNvram(const std::uint8_t* reply, std::size_t size);
bool draxenLocalNvram(const std::uint8_t* reply, std::size_t size);
bool plovrinLocalNvram(const std::uint8_t* reply, std::size_t size);
// An enclosure's bus parameters: printable port, serial number and path port names, inquiry
// texts that are printable when the reply calls them valid, and lengths no reply could exceed.
// Counts beyond their tables and map offsets are the readers' to bound.
bool busParameters(const std::uint8_t* reply, std::size_t size);
// A drive's, expander's or enclosure processor's identity: printable model, serial number,
// firmware revisions, port names and key name.
bool identifyPhysicalDrive(const std::uint8_t* reply, std::size_t size);
// A logical drive's identity: a printable label, a block size of none or a power of two of at
// least 512 bytes, and a 32-bit block count that gives the 64-bit count (all ones for one that
// does not fit) wherever the reply gives the 64-bit one.
bool identifyLogicalDrive(const std::uint8_t* reply, std::size_t size);
// The list of the devices behind a controller (REPORT PHYSICAL LUNS, reply type 2), its 8-byte
// header and the whole entries the reply holds: the reply type 2, a list length of no more
// entries than any list has, and each entry's device type a SCSI peripheral device type.
bool physicalLunList(const std::uint8_t* reply, std::size_t size);

// An enclosure processor's buffer of subcomponent versions (buffer 0xD0), as received: its
// length gives whole descriptors, no more than the buffer holds, and exactly as many as its
// marks list (the list ends at the first descriptor without the mark), each listed version a
// printable text.
bool subcomponentVersionBuffer(const std::uint8_t* reply, std::size_t size);
// An enclosure's chassis serial number record, as received: the serial number printable, and
// nothing but zero bytes after it to the end of its field.
bool chassisSerialRecord(const std::uint8_t* reply, std::size_t size);

// Every character before the first NUL of the text field is printable ASCII.
bool isPrintableText(const char* text, std::size_t width);

// A logical drive's configuration record (its configuration, or its original configuration) on
// its controller. A record with assigned drives holds exactly that many in its data-drive map,
// and neither its data nor its spare map names a drive the controller cannot have or lies
// outside the reply; the lengths it gives of itself fit. A record without assigned drives (an
// unconfigured number) holds together. The controller's drive limit places the maps, so this
// check is not one of the traits' checks.
bool logicalDriveConfiguration(TOLKDevice& controller, const std::uint8_t* reply, std::size_t size);

// The unit status codes a logical drive's status record defines: 0 to one below the count.
inline constexpr std::uint8_t UNIT_STATUS_CODE_COUNT = 25;

// A logical drive's status record on its controller: a defined unit status, failed-drive and
// active-spare maps that, where the reply holds them, name no drive the controller cannot have,
// and the lengths and offsets it gives of itself inside the structure.
bool logicalDriveStatus(TOLKDevice& controller, const std::uint8_t* reply, std::size_t size);

// The check of a logical drive's record on its controller, by the trait of the command that
// reads it; only the records that have one name it.
using ControllerCheck = bool (*)(TOLKDevice& controller, const std::uint8_t* reply, std::size_t size);
template <class Trait>
struct LogicalDriveRecordCheck;
template <>
struct LogicalDriveRecordCheck<SenseLogicalDriveConfigurationTrait> {
    static constexpr ControllerCheck CHECK = logicalDriveConfiguration;
};
template <>
struct LogicalDriveRecordCheck<SenseOriginalLogicalDriveConfigurationTrait> {
    static constexpr ControllerCheck CHECK = logicalDriveConfiguration;
};
template <>
struct LogicalDriveRecordCheck<SenseLogicalDriveStatusTrait> {
    static constexpr ControllerCheck CHECK = logicalDriveStatus;
};

// The check of a record that has none of its own: every reply holds.
inline bool anyReply(const std::uint8_t*, std::size_t) { return true; }

// The check of the replies of a command trait; anyReply for a trait whose record has none.
template <class Trait>
inline constexpr Check CHECK_OF = anyReply;
template <>
inline constexpr Check CHECK_OF<IdentifyControllerTrait> = identifyController;
template <>
inline constexpr Check CHECK_OF<SenseSubsystemInformationTrait> = subsystemParameters;
template <>
inline constexpr Check CHECK_OF<SenseRedundantParameterTrait> = redundantControllerParameters;
template <>
inline constexpr Check CHECK_OF<SenseControllerCacheConfigStatusTrait> = cacheConfigStatus;
template <>
inline constexpr Check CHECK_OF<SenseControllerParametersTrait> = controllerParameters;
template <>
inline constexpr Check CHECK_OF<SenseSurfaceStatusTrait> = surfaceStatus;
template <>
inline constexpr Check CHECK_OF<SenseMNPStatusTrait> = mnpStatus;
template <>
inline constexpr Check CHECK_OF<SenseDriveEraseProgressTrait> = eraseProgress;
template <>
inline constexpr Check CHECK_OF<SenseBusParametersTrait> = busParameters;
template <>
inline constexpr Check CHECK_OF<SenseExternalBoxParametersTrait> = externalBoxParameters;
template <>
inline constexpr Check CHECK_OF<SenseMaintenanceTrait> = maintenanceOperation;
template <>
inline constexpr Check CHECK_OF<SenseExpansionAbilityTrait> = expansionAbility;
template <>
inline constexpr Check CHECK_OF<SenseMNPViolationsTrait> = mnpViolations;
template <>
inline constexpr Check CHECK_OF<SenseMNPStatisticsTrait> = mnpStatistics;
template <>
inline constexpr Check CHECK_OF<MNPParameterControlTrait> = mnpParameterControl;
template <>
inline constexpr Check CHECK_OF<GetSerialSCSIPhysicalDriveErrorLogTrait> = serialDriveErrorLog;
template <>
inline constexpr Check CHECK_OF<GetParallelSCSIPhysicalDriveErrorLogTrait> = parallelDriveErrorLog;
template <>
inline constexpr Check CHECK_OF<QuorvelLocalNVRAMTrait> = quorvelLocalNvram;
template <>
inline constexpr Check CHECK_OF<ZemtLocalNVRAMTrait> = zemtLocalNvram;
template <>
inline constexpr Check CHECK_OF<DraxenLocalNVRAMTrait> = draxenLocalNvram;
template <>
inline constexpr Check CHECK_OF<PlovrinLocalNVRAMTrait> = plovrinLocalNvram;
template <>
inline constexpr Check CHECK_OF<IdentifyPhysicalDriveTrait> = identifyPhysicalDrive;
template <>
inline constexpr Check CHECK_OF<IdentifyLogicalDriveTrait> = identifyLogicalDrive;

// What the reply of a command that went through amounts to.
enum class Verdict : std::uint8_t { WHOLE, CUT_SHORT, NOT_VALID };

// A reply the controller ended early is cut short; a reply of a record with a check must pass
// it. The command is a controller command, which knows its trait and owns its reply.
template <class Command>
Verdict verdictOf(Command& command)
{
    if (command.getCommandStatus() == CommandStatus::DATA_UNDERRUN)
        return Verdict::CUT_SHORT;
    return CHECK_OF<typename Command::Trait>(command.data(), command.size()) ? Verdict::WHOLE : Verdict::NOT_VALID;
}

// The same for a command whose reply is in the caller's buffer, by the record's check.
inline Verdict verdictOfReply(const SCSIStatus& command, Check check, const std::uint8_t* reply, std::size_t size)
{
    if (command.getCommandStatus() == CommandStatus::DATA_UNDERRUN)
        return Verdict::CUT_SHORT;
    return check(reply, size) ? Verdict::WHOLE : Verdict::NOT_VALID;
}

} // namespace ReplyConsistency
