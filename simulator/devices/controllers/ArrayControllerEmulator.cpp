#include "simulator/devices/controllers/ArrayControllerEmulator.h"

#include <algorithm>
#include <iterator>

#include "payload_layouts/ScsiOperationCodes.h"
#include "platform/ProductCatalog.h"
#include "simulator/devices/ByteFields.h"
#include "simulator/devices/WriteThrough.h"
#include "simulator/devices/controllers/ConfigurationAreaReplies.h"
#include "simulator/devices/controllers/DriveConditionReplies.h"
#include "simulator/devices/controllers/DriveModePages.h"
#include "simulator/devices/controllers/EnclosureDevices.h"
#include "simulator/devices/controllers/ProcessorReplies.h"
#include "simulator/devices/controllers/SerialOutputReplies.h"
#include "simulator/devices/controllers/ProcessorSettingWrites.h"
#include "simulator/devices/controllers/EnclosurePassThrough.h"
#include "simulator/devices/controllers/TapeModeReplies.h"
#include "simulator/faults/FaultInjection.h"
#include "simulator/devices/controllers/InformationReplies.h"
#include "simulator/devices/controllers/InitiatorReplies.h"
#include "simulator/devices/controllers/LegacyCommandSet.h"
#include "simulator/devices/controllers/AccessControlWrites.h"
#include "simulator/faults/ReplyInjection.h"

namespace Simulator {

namespace {

constexpr std::uint8_t LEGACY_READ = 0x26;
constexpr std::uint8_t LEGACY_WRITE = 0x27;
constexpr std::uint8_t REPORT_LUNS = 0xA0;
constexpr std::uint8_t REPORT_LOGICAL_LUNS = 0xC2;
constexpr std::uint8_t CONTROLLERS_ONLY = 0x40;
constexpr std::uint8_t EXTENDED_ENTRIES_PHYSICAL = 0x02;
constexpr std::uint8_t EXTENDED_ENTRIES_LOGICAL = 0x01;
constexpr std::uint8_t PHYSICAL_ADDRESS = 0xC0;
constexpr std::uint8_t ADDRESS_MODE = 0xC0;
constexpr std::uint8_t BUS_BITS = 0x3F;
constexpr std::size_t extendedEntrySize = 24;
constexpr std::size_t plainEntrySize = 8;
constexpr std::size_t LUN_DEVICE_TYPE_OFFSET = 16;

// The legacy commands whose transfer length counts blocks rather than bytes.
constexpr std::uint8_t BLOCK_COMMANDS[] = {READ_LOGICAL_DRIVE_OPCODE, WRITE_LOGICAL_DRIVE_OPCODE};

// A read's transfer length is its allocation: no reply runs past it.
bool cutsAtTransferLength(const LegacyCommand& command)
{
    return !command.toController && command.transferLength != 0 &&
           std::find(std::begin(BLOCK_COMMANDS), std::end(BLOCK_COMMANDS), command.opcode) == std::end(BLOCK_COMMANDS);
}

enum class TargetKind { controller, logicalDrive, externalLogicalDrive, physicalDrive, tapeDrive, none };

// What a LUN address reaches: a controller (the host or a remote controller behind it), or a
// device of the controller `path` names.
struct Target {
    TargetKind kind = TargetKind::none;
    ControllerPath path;
    unsigned number = 0;
};

bool isZero(const std::uint8_t* bytes, std::size_t count)
{
    return std::all_of(bytes, bytes + count, [](std::uint8_t b) { return b == 0; });
}

// The remote controller the host reports on bus `bus` (1, 2, ...).
std::optional<unsigned> remoteOnBus(const ControllerDescription& host, unsigned bus)
{
    if (bus == 0 || bus > host.remoteControllers.size())
        return std::nullopt;
    return bus - 1;
}

// The older family addresses a drive by bus and target, the SAS family by number.
unsigned deviceNumber(const ControllerDescription& host, const std::uint8_t* lun)
{
    const unsigned high = lun[7] - 1U;
    return host.isSas() ? (lun[6] | high << 8) : (high * 16 + lun[6]);
}

Target logicalTarget(const ControllerDescription& host, unsigned index, const std::uint8_t* lun)
{
    const unsigned number = static_cast<unsigned>(lun[0] | lun[1] << 8);
    if (lun[2] == 0)
        return isZero(lun + 4, 4) ? Target{TargetKind::logicalDrive, {index, std::nullopt}, number} : Target{};
    const std::optional<unsigned> remote = remoteOnBus(host, lun[2]);
    if (!remote)
        return {};
    if (!host.isSas())
        return {TargetKind::logicalDrive, {index, remote}, number};
    if (lun[4] == EXTERNAL_VOLUME && lun[5] == 0)
        return {TargetKind::externalLogicalDrive, {index, remote}, number};
    // The SAS family numbers a remote controller's logical drives from 1.
    return number == 0 ? Target{} : Target{TargetKind::logicalDrive, {index, remote}, number - 1};
}

Target targetOf(const ControllerDescription& host, unsigned index, const std::uint8_t* lun)
{
    if (isZero(lun, 8))
        return {TargetKind::controller, {index, std::nullopt}, 0};
    const std::string address(reinterpret_cast<const char*>(lun), 8);
    for (unsigned r = 0; r < host.remoteControllers.size(); ++r) {
        if (address == remoteControllerLun(host, r))
            return {TargetKind::controller, {index, r}, 0};
    }
    const std::uint8_t mode = lun[3] & ADDRESS_MODE;
    if (mode == LOGICAL_ADDRESS)
        return logicalTarget(host, index, lun);
    if (lun[7] == 0)
        return {};
    if (mode == PHYSICAL_ADDRESS) {
        const unsigned bus = lun[3] & BUS_BITS;
        if (bus == 0 && isZero(lun, 3))
            return {TargetKind::physicalDrive, {index, std::nullopt}, deviceNumber(host, lun)};
        if (const std::optional<unsigned> remote = remoteOnBus(host, bus))
            return {TargetKind::physicalDrive, {index, remote}, deviceNumber(host, lun)};
        return {};
    }
    if (mode == 0 && isZero(lun, 6))
        return {TargetKind::tapeDrive, {index, std::nullopt}, deviceNumber(host, lun)};
    return {};
}

void lunOfPhysicalDrive(const ControllerDescription& controller, std::uint8_t* lun, unsigned number)
{
    lun[3] = PHYSICAL_ADDRESS;
    lun[6] = static_cast<std::uint8_t>(controller.isSas() ? number : number % 16);
    lun[7] = static_cast<std::uint8_t>((controller.isSas() ? number >> 8 : number / 16) + 1);
}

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

// One entry: the LUN, then (in the extended form) the identity bytes.
std::string reportEntry(bool extended, const std::string& lun, const std::string& identity)
{
    std::string entry = lun;
    if (extended) {
        entry += identity;
        entry.resize(extendedEntrySize, '\0');
    }
    return entry;
}

std::string physicalLunReport(const ControllerDescription& controller, std::uint8_t flags)
{
    std::vector<std::string> remotes;
    const bool controllersOnly = (flags & CONTROLLERS_ONLY) != 0;
    const bool extended = !controllersOnly && (flags & EXTENDED_ENTRIES_PHYSICAL) != 0;
    for (unsigned r = 0; r < controller.remoteControllers.size(); ++r)
        remotes.push_back(reportEntry(extended, remoteControllerLun(controller, r),
                                      controllerWorldWideId(controller.remoteControllers[r])));
    if (controllersOnly)
        return lunReport(plainEntrySize, remotes, CONTROLLERS_ONLY);
    std::vector<std::string> entries;
    for (std::size_t n = 0; n < controller.drives.size(); ++n) {
        std::string lun(plainEntrySize, '\0');
        lunOfPhysicalDrive(controller, reinterpret_cast<std::uint8_t*>(lun.data()), static_cast<unsigned>(n));
        entries.push_back(reportEntry(extended, lun, driveWorldWideId(controller.drives[n])));
    }
    for (const EnclosureDevices::Device& device : EnclosureDevices::devicesOf(controller)) {
        std::string lun(plainEntrySize, '\0');
        lunOfPhysicalDrive(controller, reinterpret_cast<std::uint8_t*>(lun.data()), device.number);
        std::string identity(LUN_DEVICE_TYPE_OFFSET - plainEntrySize, '\0');
        identity += static_cast<char>(device.lunType());
        entries.push_back(reportEntry(extended, lun, identity));
    }
    entries.insert(entries.end(), remotes.begin(), remotes.end());
    return lunReport(extended ? extendedEntrySize : plainEntrySize, entries, flags & EXTENDED_ENTRIES_PHYSICAL);
}

// The identifier as the host's report lists it: one SAS model reverses the bytes of each of
// its four 32-bit words.
std::string listedIdentifier(const ControllerDescription& host, std::string identifier)
{
    if (host.boardId != ProductCatalog::wordReversedIdentifierBoardId)
        return identifier;
    for (std::size_t word = 0; word < identifier.size(); word += 4)
        std::reverse(identifier.begin() + static_cast<std::ptrdiff_t>(word),
                     identifier.begin() + static_cast<std::ptrdiff_t>(word + 4));
    return identifier;
}

std::string logicalLunReport(const ControllerDescription& controller, std::uint8_t flags, bool withController)
{
    const bool extended = (flags & EXTENDED_ENTRIES_LOGICAL) != 0;
    std::vector<std::string> entries;
    if (withController)
        entries.emplace_back(plainEntrySize, '\0');
    for (const LogicalDriveAt& at : logicalDrivesOf(controller)) {
        entries.push_back(reportEntry(extended, logicalDriveLun(0, at.drive->number),
                                      logicalDriveIdentifier(controller, *at.drive)));
    }
    for (const ExternalLogicalDrive& external : externalLogicalDrivesOf(controller)) {
        const ControllerDescription& remote = controller.remoteControllers[external.remote];
        entries.push_back(reportEntry(extended, logicalDriveLun(external.remote + 1, external.at.drive->number),
                                      listedIdentifier(controller, logicalDriveIdentifier(remote, *external.at.drive))));
    }
    return lunReport(extended ? extendedEntrySize : plainEntrySize, entries, flags & EXTENDED_ENTRIES_LOGICAL);
}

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
    identity.product = controllerProduct(controller);
    identity.revision = controller.firmware;
    identity.serialNumber = controller.serialNumber;
    // Its device identification: the first port's SAS address, or on the older family a
    // 16-byte name made of the serial number.
    if (controller.isSas()) {
        identity.sasAddress = portSasAddress(controller, 0);
    } else {
        identity.identifier = controller.serialNumber.substr(0, 16);
        identity.identifier.resize(16, ' ');
    }
    return identity;
}

// A drive's vendor and product from its model: the maker's word first.
void identifyModel(ScsiIdentity& identity, const std::string& model)
{
    const std::size_t space = model.find(' ');
    identity.vendor = space == std::string::npos ? "ATA" : model.substr(0, space);
    identity.product = space == std::string::npos ? model : model.substr(space + 1);
}

ScsiIdentity physicalDriveIdentity(const PhysicalDriveDescription& drive)
{
    ScsiIdentity identity;
    identifyModel(identity, drive.model);
    identity.revision = driveFirmware(drive);
    identity.serialNumber = drive.serialNumber;
    identity.identifier = driveWorldWideId(drive) + std::string(8, '\0');
    // A SAS drive names its logical unit and the target port it answers on by its world-wide
    // name, as a SAS device on an adapter does.
    if (driveBus(drive) == "sas")
        identity.sasAddress = Bytes::big64(reinterpret_cast<const std::uint8_t*>(driveWorldWideId(drive).data()));
    identity.blocks = drive.sizeBytes / BLOCK_BYTES;
    return identity;
}

ScsiIdentity tapeDriveIdentity(const TapeDriveDescription& tape)
{
    ScsiIdentity identity;
    identity.peripheralType = tapePeripheralType(tape);
    identifyModel(identity, tape.model);
    identity.revision = tapeRevision(tape);
    identity.serialNumber = tape.serialNumber;
    identity.identifier = tapeWorldWideId(tape) + std::string(8, '\0');
    return identity;
}

// An external logical drive shows the storage system that holds it.
ScsiIdentity externalLogicalDriveIdentity(const ControllerDescription& remote, const LogicalDriveDescription& drive)
{
    ScsiIdentity identity = logicalDriveIdentity(remote, drive);
    identity.product = controllerProduct(remote);
    return identity;
}

CommandOutcome missingTarget()
{
    CommandOutcome missing;
    missing.commandStatus = ControllerStatus::INVALID_COMMAND;
    return missing;
}

// What a SCSI command to a controller works on: the store and the target it reaches, the
// controller as the machine holds it, the request and its command.
struct ControllerCall {
    MachineStore& store;
    const Target& target;
    const ControllerDescription& controller;
    const ControllerRequest& request;
    const ScsiCommand& command;
};

// The commands every target answers alike, as the controller answers them.
CommandOutcome controllerAnswer(const ControllerCall& call)
{
    bool written = false;
    return answerScsi(controllerIdentity(call.controller), nullptr, call.command, written);
}

// A LUN report cut at its allocation length.
CommandOutcome report(const ControllerCall& call, const std::string& report)
{
    const ControllerRequest& request = call.request;
    const std::uint32_t allocation = request.cdbLength >= 10 ? Bytes::big32(request.cdb + 6) : 0;
    return deliverReport(report, request, allocation);
}

CommandOutcome physicalLuns(const ControllerCall& call)
{
    return report(call, physicalLunReport(call.controller, call.request.cdb[1]));
}

CommandOutcome logicalLuns(const ControllerCall& call)
{
    return report(call, logicalLunReport(call.controller, call.request.cdb[1], false));
}

CommandOutcome allLuns(const ControllerCall& call) { return report(call, logicalLunReport(call.controller, 0, true)); }

CommandOutcome accessControlIn(const ControllerCall& call) { return answerAccessControlIn(call.controller, call.command); }

CommandOutcome accessControlOut(const ControllerCall& call)
{
    return answerAccessControlOut(call.store, call.target.path, call.command);
}

// A command block too short for an enclosure pass-through, or a READ BUFFER of another mode,
// is one of the commands every target answers.
CommandOutcome enclosurePassThrough(const ControllerCall& call)
{
    const std::optional<CommandOutcome> answered = answerEnclosurePassThrough(call.store, call.target.path, call.command);
    return answered ? *answered : controllerAnswer(call);
}

CommandOutcome serialOutput(const ControllerCall& call)
{
    const std::optional<CommandOutcome> answered = answerSerialOutputRead(call.controller, call.command);
    return answered ? *answered : controllerAnswer(call);
}

// The commands a controller answers beyond the ones every target answers, by operation code.
struct ControllerRoute {
    std::uint8_t opcode;
    CommandOutcome (*handler)(const ControllerCall& call);
};

constexpr ControllerRoute CONTROLLER_ROUTES[] = {
    {ScsiOperationCode::REPORT_PHYSICAL_LUNS, physicalLuns},
    {REPORT_LOGICAL_LUNS, logicalLuns},
    {REPORT_LUNS, allLuns},
    {ScsiOperationCode::ACCESS_CONTROL_IN, accessControlIn},
    {ScsiOperationCode::ACCESS_CONTROL_OUT, accessControlOut},
    {ENCLOSURE_PASS_THROUGH, enclosurePassThrough},
    {ScsiOperationCode::READ_BUFFER, serialOutput},
};

CommandOutcome controllerCommand(const ControllerCall& call)
{
    const auto route = std::find_if(std::begin(CONTROLLER_ROUTES), std::end(CONTROLLER_ROUTES),
                                    [&](const ControllerRoute& candidate) { return candidate.opcode == call.request.cdb[0]; });
    return route != std::end(CONTROLLER_ROUTES) ? route->handler(call) : controllerAnswer(call);
}

CommandOutcome logicalDriveCommand(MachineStore& store, const Target& target, const ControllerRequest& request,
                                   const ScsiCommand& command)
{
    const bool external = target.kind == TargetKind::externalLogicalDrive;
    const auto identityOf = [external](const ControllerDescription& controller, const LogicalDriveDescription& drive) {
        return external ? externalLogicalDriveIdentity(controller, drive) : logicalDriveIdentity(controller, drive);
    };
    const ControllerDescription& controller = *controllerAt(store.machine(), target.path);
    const std::optional<LogicalDriveAt> at = logicalDriveNumbered(controller, target.number);
    if (!at)
        return missingTarget();
    bool written = false;
    if (!request.toDevice) {
        BlockStore blocks = at->drive->blocks;
        return answerScsi(identityOf(controller, *at->drive), &blocks, command, written);
    }
    // The reply is the SCSI answer of the drive the change wrote to.
    CommandOutcome outcome;
    const auto change = [&](Machine& changed) {
        ControllerDescription* holder = controllerAt(changed, target.path);
        LogicalDriveDescription* drive = holder != nullptr ? logicalDriveToChange(*holder, target.number) : nullptr;
        if (drive == nullptr)
            return Write::refused;
        written = false;
        outcome = answerScsi(identityOf(*holder, *drive), &drive->blocks, command, written);
        return changedIf(written);
    };
    return writeThrough(store, change, outcome, missingTarget());
}

// A SCSI command to what the LUN reaches.
CommandOutcome deviceCommand(MachineStore& store, const Target& target, const ControllerRequest& request)
{
    const ControllerDescription* controller = controllerAt(store.machine(), target.path);
    if (controller == nullptr || target.kind == TargetKind::none)
        return missingTarget();
    const ScsiCommand command{request.cdb, request.cdbLength, request.data, request.length, request.toDevice};
    bool written = false;
    switch (target.kind) {
    case TargetKind::controller:
        return controllerCommand({store, target, *controller, request, command});
    case TargetKind::physicalDrive: {
        if (target.number >= controller->drives.size()) {
            if (const std::optional<CommandOutcome> setting = writeProcessorSetting(store, target.path, target.number, command))
                return *setting;
            return answerProcessorDevice(*controller, target.number, command).value_or(missingTarget());
        }
        const PhysicalDriveDescription& drive = controller->drives[target.number];
        if (const std::optional<CommandOutcome> logs = answerDriveLogs(drive, command))
            return *logs;
        if (const std::optional<CommandOutcome> mode = answerDriveModeSense(drive, command))
            return *mode;
        if (const std::optional<CommandOutcome> area = answerConfigurationAreaRead(*controller, target.number, physicalDriveIdentity(drive), command))
            return *area;
        return answerScsi(physicalDriveIdentity(drive), nullptr, command, written);
    }
    case TargetKind::tapeDrive: {
        const std::optional<unsigned> tape = tapeNumbered(*controller, target.number);
        if (!tape)
            return missingTarget();
        if (const std::optional<CommandOutcome> mode = answerTapeMode(store, target.path, *tape, command))
            return *mode;
        return answerScsi(tapeDriveIdentity(controller->tapes[*tape]), nullptr, command, written);
    }
    default:
        return logicalDriveCommand(store, target, request, command);
    }
}

// The legacy command a request carries in its CDB.
LegacyCommand legacyCommandOf(const ControllerRequest& request)
{
    const std::uint8_t* cdb = request.cdb;
    LegacyCommand command{};
    command.opcode = cdb[6];
    command.toController = cdb[0] == LEGACY_WRITE;
    command.unit = static_cast<std::uint32_t>(cdb[1] | cdb[9] << 8);
    command.address = Bytes::big32(cdb + 2);
    command.transferLength = Bytes::big16(cdb + 7);
    command.data = request.data;
    command.length = cutsAtTransferLength(command) ? std::min(request.length, command.transferLength) : request.length;
    return command;
}

// The tape drive of the host controller that a request goes to, by its place in the
// controller's list: the target of a SCSI command, or the device a pass-through inquiry asks of.
std::optional<unsigned> addressedTape(const ControllerDescription& host, const Target& target, const ControllerRequest& request,
                                      bool isLegacy)
{
    if (target.path.remote)
        return std::nullopt;
    if (!isLegacy)
        return target.kind == TargetKind::tapeDrive ? tapeNumbered(host, target.number) : std::nullopt;
    const LegacyCommand command = legacyCommandOf(request);
    if (command.opcode != PASS_THROUGH_SPECIAL_INQUIRY_OPCODE)
        return std::nullopt;
    return tapeNumbered(host, passThroughInquiryPosition(host, command));
}

} // namespace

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
    const Machine& machine = m_store.machine();
    if (m_index >= machine.controllers.size() || request.cdbLength == 0)
        return invalidOperation();
    const Target target = targetOf(machine.controllers[m_index], m_index, request.lun);
    const bool isLegacy = request.legacyMarker && request.cdbLength >= 10 &&
                          (request.cdb[0] == LEGACY_READ || request.cdb[0] == LEGACY_WRITE) && target.kind == TargetKind::controller;
    CommandIdentity identity;
    if (isLegacy)
        identity.controllerCommand = request.cdb[6];
    else
        identity.scsiCommand = request.cdb[0];
    identity.tape = addressedTape(machine.controllers[m_index], target, request, isLegacy);
    if (const std::optional<CommandOutcome> injected = injectedReply(m_index, request, identity))
        return *injected;
    const std::optional<FaultDescription> fault = faultFor(machine, m_index, identity);
    if (fault && fault->kind == "timeout") {
        // The controller gives a hung command up at the request's time-out, counted from when
        // the command reached it: a second after the host's own timer started.
        constexpr unsigned controllerTimerLag = 1;
        FaultDescription hang = *fault;
        if (request.timeoutSeconds != 0)
            hang.seconds = std::min(hang.seconds, request.timeoutSeconds + controllerTimerLag);
        CommandOutcome none;
        timedOut = applyFault(hang, none, request.data);
        return none;
    }
    if (fault && fault->kind == "status") {
        // The controller answers the status instead of carrying the command out: a refused
        // write changes nothing.
        CommandOutcome refused;
        applyFault(*fault, refused, request.data);
        return refused;
    }
    CommandOutcome outcome = isLegacy ? legacy(request, target.path) : deviceCommand(m_store, target, request);
    if (fault)
        applyFault(*fault, outcome, request.data);
    return outcome;
}

CommandOutcome ArrayControllerEmulator::legacy(const ControllerRequest& request, const ControllerPath& path)
{
    const LegacyCommand command = legacyCommandOf(request);
    if (command.toController != request.toDevice && request.length != 0) {
        CommandOutcome invalid;
        invalid.commandStatus = ControllerStatus::INVALID_COMMAND;
        return invalid;
    }
    return runLegacyCommand(m_store, path, command);
}

} // namespace Simulator
