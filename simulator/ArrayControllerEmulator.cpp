/*
 * Answers one command sent to an emulated array controller. execute() looks for a fault, then
 * hands the command to legacy() when it is one of the controller's own wrappers, or to scsi(),
 * which decodes the LUN address and answers for the controller, a physical drive or a logical
 * drive. The report builders and targetOf() share one address coding, so an address taken from a
 * report leads back to the same drive. The machine is read through the store, and a SCSI command
 * that sends data to a logical drive runs inside an update of it.
 */
#include "simulator/ArrayControllerEmulator.h"

#include <algorithm>

#include "simulator/ByteFields.h"
#include "simulator/ControllerView.h"
#include "simulator/FaultInjection.h"
#include "simulator/InformationReplies.h"

namespace Simulator {

namespace {

constexpr std::uint8_t LEGACY_READ = 0x26;
constexpr std::uint8_t LEGACY_WRITE = 0x27;
constexpr std::uint8_t REPORT_LUNS = 0xA0;
constexpr std::uint8_t REPORT_LOGICAL_LUNS = 0xC2;
constexpr std::uint8_t REPORT_PHYSICAL_LUNS = 0xC3;
constexpr std::uint8_t CONTROLLERS_ONLY = 0x40;
// Both are bits of CDB byte 1, but the bit that asks for extended entries differs between the
// physical and the logical report.
constexpr std::uint8_t EXTENDED_ENTRIES_PHYSICAL = 0x02;
constexpr std::uint8_t EXTENDED_ENTRIES_LOGICAL = 0x01;
constexpr std::size_t extendedEntrySize = 24;
constexpr std::size_t plainEntrySize = 8;

enum class TargetKind { controller, logicalDrive, physicalDrive, none };

struct Target {
    TargetKind kind = TargetKind::none;
    // The logical drive's number, or the physical drive's index in ControllerDescription::drives.
    unsigned number = 0;
};

bool isZero(const std::uint8_t* bytes, std::size_t count)
{
    return std::all_of(bytes, bytes + count, [](std::uint8_t b) { return b == 0; });
}

// Decodes an 8-byte LUN address by the top two bits of byte 3: 01 with bytes 4-7 zero is a logical
// drive, 11 with a nonzero byte 7 a physical one. The all-zero address is the controller, and
// other patterns give none. The number is not checked here against the drives that exist.
Target targetOf(const ControllerDescription& controller, const std::uint8_t* lun)
{
    if (isZero(lun, 8))
        return {TargetKind::controller, 0};
    if ((lun[3] & 0xC0) == 0x40 && isZero(lun + 4, 4))
        return {TargetKind::logicalDrive, static_cast<unsigned>(lun[0] | lun[1] << 8)};
    if ((lun[3] & 0xC0) == 0xC0 && lun[7] != 0) {
        // Byte 7 counts from 1. Byte 6 = 4 with byte 7 = 2 is drive 1 * 16 + 4 = 20 on the older
        // family and drive 4 | 1 << 8 = 260 on SAS.
        const unsigned high = lun[7] - 1U;
        // The older family addresses a drive by bus and target, the SAS family by number.
        const unsigned number = controller.isSas() ? (lun[6] | high << 8) : (high * 16 + lun[6]);
        return {TargetKind::physicalDrive, number};
    }
    return {};
}

// Writes bytes 0, 1 and 3 and leaves the rest, so the caller must pass a zeroed address:
// targetOf() wants bytes 4-7 zero.
void lunOfLogicalDrive(std::uint8_t* lun, unsigned number)
{
    lun[0] = static_cast<std::uint8_t>(number);
    lun[1] = static_cast<std::uint8_t>(number >> 8);
    lun[3] = 0x40;
}

// The inverse of targetOf(), also on a zeroed address. Drive 20 becomes bytes 6 and 7 = 4, 2 on
// the older family and 20, 1 on SAS.
void lunOfPhysicalDrive(const ControllerDescription& controller, std::uint8_t* lun, unsigned number)
{
    lun[3] = 0xC0;
    lun[6] = static_cast<std::uint8_t>(controller.isSas() ? number : number % 16);
    lun[7] = static_cast<std::uint8_t>((controller.isSas() ? number >> 8 : number / 16) + 1);
}

// The header's first four bytes hold the length of the list without the header: three extended
// entries give 72. The entries must be entrySize bytes long, or that length no longer matches the
// list.
std::string lunReport(std::size_t entrySize, const std::vector<std::string>& entries, std::uint8_t flags)
{
    std::string report(8, '\0');
    auto* header = reinterpret_cast<std::uint8_t*>(report.data());
    Bytes::putBig32(header, static_cast<std::uint32_t>(entries.size() * entrySize));
    header[4] = flags;
    for (const std::string& entry : entries)
        report += entry;
    return report;
}

std::string physicalLunReport(const ControllerDescription& controller, std::uint8_t flags)
{
    if ((flags & CONTROLLERS_ONLY) != 0)
        return lunReport(plainEntrySize, {}, CONTROLLERS_ONLY);
    const bool extended = (flags & EXTENDED_ENTRIES_PHYSICAL) != 0;
    std::vector<std::string> entries;
    for (std::size_t n = 0; n < controller.drives.size(); ++n) {
        std::string entry(extended ? extendedEntrySize : plainEntrySize, '\0');
        lunOfPhysicalDrive(controller, reinterpret_cast<std::uint8_t*>(entry.data()), static_cast<unsigned>(n));
        if (extended)
            entry.replace(8, 8, driveWorldWideId(controller.drives[n]));
        entries.push_back(entry);
    }
    return lunReport(extended ? extendedEntrySize : plainEntrySize, entries, flags & EXTENDED_ENTRIES_PHYSICAL);
}

// withController puts the controller's all-zero address first. That entry has the plain size, so
// it goes with flags that lack the extended bit; scsi() passes 0.
std::string logicalLunReport(const ControllerDescription& controller, std::uint8_t flags, bool withController)
{
    const bool extended = (flags & EXTENDED_ENTRIES_LOGICAL) != 0;
    std::vector<std::string> entries;
    if (withController)
        entries.emplace_back(plainEntrySize, '\0');
    for (const LogicalDriveAt& at : logicalDrivesOf(controller)) {
        std::string entry(extended ? extendedEntrySize : plainEntrySize, '\0');
        lunOfLogicalDrive(reinterpret_cast<std::uint8_t*>(entry.data()), at.drive->number);
        if (extended)
            entry.replace(8, 16, logicalDriveIdentifier(controller, *at.drive));
        entries.push_back(entry);
    }
    return lunReport(extended ? extendedEntrySize : plainEntrySize, entries, flags & EXTENDED_ENTRIES_LOGICAL);
}

// The copy stops at the smaller of the caller's buffer and the CDB's allocation length, while the
// report's header keeps the full list length. A caller can thus ask for 8 bytes first and learn
// how much room the list needs.
CommandOutcome deliverReport(const std::string& report, const ControllerRequest& request, std::uint32_t allocation)
{
    CommandOutcome outcome;
    outcome.transferred = Bytes::deliver(report, request.data, std::min(request.length, allocation));
    return outcome;
}

ScsiIdentity controllerIdentity(const ControllerDescription& controller)
{
    ScsiIdentity identity;
    identity.peripheralType = 0x0C;
    identity.vendor = "TARSEL";
    identity.product = controller.model.substr(controller.model.find(' ') == std::string::npos ? 0 : controller.model.find(' ') + 1);
    identity.revision = controller.firmware;
    identity.serialNumber = controller.serialNumber;
    return identity;
}

// Splits the model at its first space into vendor and product. A model without a space becomes the
// product whole, with the vendor ATA that SCSI translation layers report for SATA disks.
ScsiIdentity physicalDriveIdentity(const PhysicalDriveDescription& drive)
{
    ScsiIdentity identity;
    const std::size_t space = drive.model.find(' ');
    identity.vendor = space == std::string::npos ? "ATA" : drive.model.substr(0, space);
    identity.product = space == std::string::npos ? drive.model : drive.model.substr(space + 1);
    identity.revision = driveFirmware(drive);
    identity.serialNumber = drive.serialNumber;
    identity.identifier = driveWorldWideId(drive) + std::string(8, '\0');
    identity.blocks = drive.sizeBytes / BLOCK_BYTES;
    return identity;
}

} // namespace

// The disk nodes use this too, so a logical drive identifies itself alike on both paths. The drive
// number keeps the serial numbers of one controller's drives apart: drive 2 of controller "S1" is
// "S1-2".
ScsiIdentity logicalDriveIdentity(const ControllerDescription& controller, const LogicalDriveDescription& drive)
{
    ScsiIdentity identity;
    identity.vendor = "TARSEL";
    identity.product = "LOGICAL VOLUME";
    identity.revision = controller.firmware;
    identity.identifier = logicalDriveIdentifier(controller, drive);
    identity.serialNumber = controller.serialNumber + "-" + std::to_string(drive.number);
    identity.blocks = logicalDriveBlocks(drive);
    return identity;
}

ArrayControllerEmulator::ArrayControllerEmulator(MachineStore& store, unsigned index) : m_store(store), m_index(index) {}

CommandOutcome ArrayControllerEmulator::execute(const ControllerRequest& request, bool& timedOut)
{
    timedOut = false;
    // Ten bytes are required since legacy() reads up to CDB byte 9.
    const bool isLegacy = request.cdbLength >= 10 && (request.cdb[0] == LEGACY_READ || request.cdb[0] == LEGACY_WRITE) &&
                          isZero(request.lun, 8);
    CommandIdentity identity;
    if (isLegacy)
        identity.controllerCommand = request.cdb[6];
    else if (request.cdbLength > 0)
        identity.scsiCommand = request.cdb[0];
    const FaultDescription* fault = faultFor(m_store.machine(), m_index, identity);
    // A time-out is settled before the command runs, so a command that never answers has changed
    // nothing in the machine.
    if (fault != nullptr && fault->kind == "timeout") {
        CommandOutcome none;
        timedOut = applyFault(*fault, none, request.data);
        return none;
    }
    CommandOutcome outcome = isLegacy ? legacy(request) : scsi(request);
    if (fault != nullptr)
        applyFault(*fault, outcome, request.data);
    return outcome;
}

CommandOutcome ArrayControllerEmulator::legacy(const ControllerRequest& request)
{
    const std::uint8_t* cdb = request.cdb;
    LegacyCommand command{};
    command.opcode = cdb[6];
    command.toController = cdb[0] == LEGACY_WRITE;
    // The unit number is split: byte 1 is the low half and byte 9 the high one, so 2 and 1 there
    // name unit 258.
    command.unit = static_cast<std::uint32_t>(cdb[1] | cdb[9] << 8);
    command.address = Bytes::big32(cdb + 2);
    command.transferLength = Bytes::big16(cdb + 7);
    command.data = request.data;
    command.length = request.length;
    // The wrapper's opcode and the caller's stated direction must agree, or data would move the
    // wrong way through request.data. Without data the direction does not matter.
    if (command.toController != request.toDevice && request.length != 0) {
        CommandOutcome invalid;
        invalid.commandStatus = ControllerStatus::INVALID_COMMAND;
        return invalid;
    }
    return runLegacyCommand(m_store, m_index, command);
}

CommandOutcome ArrayControllerEmulator::scsi(const ControllerRequest& request)
{
    const Machine& machine = m_store.machine();
    if (m_index >= machine.controllers.size() || request.cdbLength == 0)
        return invalidOperation();
    const ControllerDescription& controller = machine.controllers[m_index];
    const Target target = targetOf(controller, request.lun);
    const ScsiCommand command{request.cdb, request.cdbLength, request.data, request.length, request.toDevice};
    bool written = false;
    if (target.kind == TargetKind::controller) {
        const std::uint8_t opcode = request.cdb[0];
        // A shorter CDB has no allocation length at bytes 6-9; 0 then makes deliverReport() copy
        // nothing.
        const std::uint32_t allocation = request.cdbLength >= 10 ? Bytes::big32(request.cdb + 6) : 0;
        if (opcode == REPORT_PHYSICAL_LUNS)
            return deliverReport(physicalLunReport(controller, request.cdb[1]), request, allocation);
        if (opcode == REPORT_LOGICAL_LUNS)
            return deliverReport(logicalLunReport(controller, request.cdb[1], false), request, allocation);
        if (opcode == REPORT_LUNS)
            return deliverReport(logicalLunReport(controller, 0, true), request, allocation);
        return answerScsi(controllerIdentity(controller), nullptr, command, written);
    }
    if (target.kind == TargetKind::physicalDrive && target.number < controller.drives.size()) {
        const PhysicalDriveDescription& drive = controller.drives[target.number];
        // Log commands are tried first; an empty result sends the command on to the common SCSI
        // answers.
        if (const std::optional<CommandOutcome> logs = answerDriveLogs(drive, command))
            return *logs;
        return answerScsi(physicalDriveIdentity(drive), nullptr, command, written);
    }
    // A physical drive number past the end arrives here too and ends, like an unknown logical
    // drive, as INVALID_COMMAND.
    const std::optional<LogicalDriveAt> at = target.kind == TargetKind::logicalDrive
                                                 ? logicalDriveNumbered(controller, target.number)
                                                 : std::nullopt;
    if (!at) {
        CommandOutcome missing;
        missing.commandStatus = ControllerStatus::INVALID_COMMAND;
        return missing;
    }
    // answerScsi() takes a changeable BlockStore, which the const machine cannot offer, so a
    // command that sends no data works on a local one.
    if (!request.toDevice) {
        BlockStore blocks = at->drive->blocks;
        return answerScsi(logicalDriveIdentity(controller, *at->drive), &blocks, command, written);
    }
    // The drive is looked up again in the machine handed to the change, because `at` came from the
    // const one. Returning `written` tells the store whether the command wrote blocks.
    CommandOutcome outcome;
    m_store.update([&](Machine& changed) {
        LogicalDriveDescription* drive = logicalDriveToChange(changed.controllers[m_index], target.number);
        outcome = answerScsi(logicalDriveIdentity(changed.controllers[m_index], *drive), &drive->blocks, command, written);
        return written;
    });
    return outcome;
}

} // namespace Simulator
