/*
 * Routes ioctls, size queries and transfers on the simulated nodes to the code that answers them.
 * deviceIoctl() chooses by the kind of the key, and extentOf() maps a node to its range of blocks
 * for size, geometry and transfers. Logical drives live in the machine of context.store and are
 * changed through its update calls, with the drive looked up anew inside the change. Removable
 * media keep their blocks in context.runtime instead, outside those updates.
 */
#include "simulator/devices/EmulatedDevices.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <linux/fs.h>
#include <linux/hdreg.h>
#include <scsi/scsi.h>
#include <scsi/scsi_ioctl.h>
#include <scsi/sg.h>

#include "platform/kernel/VorkDriverInterface.h"
#include "simulator/devices/AdapterDevices.h"
#include "simulator/devices/PassthroughRequest.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/faults/FaultInjection.h"
#include "simulator/devices/ScsiGenericIo.h"
#include "simulator/devices/WriteThrough.h"
#include "simulator/machine/MachineConsistency.h"

namespace Simulator {

namespace {

namespace Vork = Kernel::Vork;

// The driver's buffer of a big passthrough holds 32 chunks.
constexpr unsigned chunkLimit = 32;
// Size of the two 32-bit lengths in front of the command block.
constexpr std::size_t sendCommandLengths = 8;
// A fixed geometry of 255 * 63 = 16065 blocks a cylinder, whatever the disk's size.
constexpr unsigned heads = 255;
constexpr unsigned sectors = 63;

struct Extent {
    std::uint64_t start = 0; // blocks
    std::uint64_t blocks = 0;
};

// Null when the key names a medium, when no controller holds the volume or when the drive number
// is unknown. The result belongs to the machine in force: use it for looking, and do not keep it
// past an update of the store.
const LogicalDriveDescription* logicalDriveOf(const Machine& machine, const DeviceKey& key)
{
    const ControllerDescription* holder = key.medium ? nullptr : volumeHolder(machine, key);
    if (holder == nullptr)
        return nullptr;
    const std::optional<LogicalDriveAt> at = logicalDriveNumbered(*holder, key.logicalDrive);
    return at ? at->drive : nullptr;
}

const RemovableMediumDescription* mediumOf(const Machine& machine, const DeviceKey& key)
{
    if (!key.medium)
        return nullptr;
    // Media are numbered behind the logical drives: with five disks of which two are media, disk 3
    // is medium 0 and disk 4 medium 1. The lower bound is tested first, since key.disk - logical
    // would wrap for a smaller number.
    const std::size_t logical = disksOf(machine).size() - machine.removableMedia.size();
    if (key.disk < logical || key.disk - logical >= machine.removableMedia.size())
        return nullptr;
    return &machine.removableMedia[key.disk - logical];
}

// Where the node's bytes lie on its disk: the whole disk, or one partition.
bool extentOf(const Machine& machine, const DeviceKey& key, Extent& extent)
{
    std::uint64_t total = 0;
    std::vector<std::uint64_t> parts;
    if (const LogicalDriveDescription* drive = logicalDriveOf(machine, key)) {
        total = logicalDriveBlocks(*drive);
        for (const PartitionDescription& part : drive->partitions)
            parts.push_back(part.sizeBytes / BLOCK_BYTES);
    } else if (const RemovableMediumDescription* medium = mediumOf(machine, key)) {
        total = medium->sizeBytes / BLOCK_BYTES;
        // A medium has one partition, from firstPartitionBlock to its end, and an empty one when
        // it is too small for that.
        parts.push_back(total > firstPartitionBlock ? total - firstPartitionBlock : 0);
    } else {
        return false;
    }
    if (key.partition == 0) {
        extent = {0, total};
        return true;
    }
    // Partitions are counted from 1 and lie back to back, so partition 2 behind one of 1000 blocks
    // starts at firstPartitionBlock + 1000.
    std::uint64_t start = firstPartitionBlock;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        if (p + 1 == key.partition) {
            // The length is cut at the end of the disk; a partition that would start past the end
            // is empty, where a bare subtraction would wrap.
            extent = {start, std::min(parts[p], total > start ? total - start : 0)};
            return true;
        }
        start += parts[p];
    }
    // No partition has that number: blockIoctl() turns this into -ENOTTY and deviceSize() into 0.
    return false;
}

int blockIoctl(DeviceContext& context, const DeviceKey& key, unsigned long request, void* argument)
{
    Extent extent;
    if (!extentOf(context.store.machine(), key, extent))
        return -ENOTTY;
    return blockDeviceIoctl(extent.start, extent.blocks, request, argument);
}

// Finds the logical drive a registration request names on a controller, or none.
using DriveLocator = std::function<LogicalDriveDescription*(ControllerDescription&)>;

// The registration state of one logical drive changes; answers -ENXIO when none matched. The
// drive is looked up first without a change: a drive already registered as asked (the driver
// registers every drive on each start) is answered without copying or touching anything.
int registration(DeviceContext& context, unsigned controller, const DriveLocator& locate, bool visible)
{
    const Machine& current = context.store.machine();
    if (controller >= current.controllers.size())
        return -ENXIO;
    // The locator only looks: the controller in force is not changed.
    const LogicalDriveDescription* found = locate(const_cast<ControllerDescription&>(current.controllers[controller]));
    if (found == nullptr || found->visible == visible)
        return found == nullptr ? -ENXIO : 0;
    // The drive is located again in the controller handed to the change, since `found` belongs to
    // the machine in force. Its state is tested again as well, and `matched` tells the store
    // whether there is a change to keep.
    bool matched = false;
    const bool stored = context.store.updateController(controller, [&](ControllerDescription& changed) {
        LogicalDriveDescription* drive = locate(changed);
        matched = drive != nullptr && drive->visible != visible;
        if (matched)
            drive->visible = visible;
        return matched;
    });
    if (!stored)
        return -EIO;
    return matched ? 0 : -ENXIO;
}

// Serves the four record layouts alike. The record is input and output: on success its error block
// and dataLength are overwritten, while an error return leaves both as they came. A command that
// fails in the controller or the drive still returns 0, with its status in record.error.
template <class Record>
int passthrough(DeviceContext& context, unsigned controller, Record& record, std::uint32_t length)
{
    const std::uint8_t direction = Vork::directionOf(record.request.typeAttributeDirection);
    // The CDB must fit the record's 16-byte array, and of the four values the two direction bits
    // can hold, 3 is refused.
    if (record.request.cdbLength > sizeof record.request.cdb || direction > Vork::DIRECTION_READ)
        return -EINVAL;
    if (length != 0 && record.dataBuffer == 0)
        return -EFAULT;
    ControllerRequest request;
    std::memcpy(request.lun, record.lunAddress, sizeof request.lun);
    request.cdb = record.request.cdb;
    request.cdbLength = record.request.cdbLength;
    request.data = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(record.dataBuffer));
    // Without a direction no data moves, so the length counts as 0 whatever the record said, and
    // no residual is reported for it.
    request.length = direction == Vork::DIRECTION_NONE ? 0 : length;
    request.toDevice = direction == Vork::DIRECTION_WRITE;
    request.legacyMarker = Passthrough::marksLegacy(record.request);
    request.timeoutSeconds = record.request.timeout;
    bool timedOut = false;
    // An outcome from refusedOrAnswered() settles the command without running the emulator.
    const std::optional<CommandOutcome> answered = Passthrough::refusedOrAnswered(record.request, request.length);
    const CommandOutcome outcome = answered ? *answered : ArrayControllerEmulator(context.store, controller).execute(request, timedOut);
    if (timedOut)
        return -ETIMEDOUT;
    record.error = {};
    record.error.scsiStatus = outcome.scsiStatus;
    record.error.commandStatus = outcome.commandStatus;
    // Sense data longer than the 32-byte field is cut, and senseLength gives the bytes stored, not
    // those the command produced.
    record.error.senseLength = static_cast<std::uint8_t>(std::min(outcome.sense.size(), sizeof record.error.senseData));
    std::memcpy(record.error.senseData, outcome.sense.data(), record.error.senseLength);
    // 4096 bytes asked and 512 moved leave 3584. The subtraction is unsigned and relies on
    // transferred not exceeding request.length.
    record.error.residualCount = request.length - outcome.transferred;
    record.dataLength = static_cast<decltype(record.dataLength)>(outcome.transferred);
    return 0;
}

template <class Record>
int bigPassthrough(DeviceContext& context, unsigned controller, Record& record)
{
    // Chunks of 4096 bytes allow 131072 bytes of data. The product is taken in 64 bits because 32
    // chunks of 0x08000000 bytes would wrap to 0 in 32. The chunk size matters for this limit
    // alone: passthrough() handles the data in one piece.
    if (record.chunkSize == 0 || record.dataLength > static_cast<std::uint64_t>(record.chunkSize) * chunkLimit)
        return -EINVAL;
    return passthrough(context, controller, record, record.dataLength);
}

// The LUN id the driver reports for a logical drive: the first four bytes of its LUN address.
std::uint32_t lunIdOf(const DeviceKey& key)
{
    const std::string lun = logicalDriveLun(key.remote, key.logicalDrive);
    std::uint32_t id = 0;
    // Runs from byte 3 down to byte 0, so byte 0 ends lowest: 01 00 00 40 gives 0x40000001.
    for (std::size_t b = 4; b-- > 0;)
        id = id << 8 | static_cast<std::uint8_t>(lun[b]);
    return id;
}

// key.controller must lie within the machine's controllers, which deviceIoctl() checks first. The
// request fixes the type behind `argument`: the 32-bit and 64-bit forms of a passthrough share a
// command number and differ by the record size coded into the request.
int vorkIoctl(DeviceContext& context, const DeviceKey& key, unsigned long request, void* argument)
{
    const Machine& machine = context.store.machine();
    const ControllerDescription& controller = machine.controllers[key.controller];
    const bool logical = key.kind == DeviceKey::Kind::logicalDrive;
    switch (request) {
    // The driver takes both layouts of each passthrough: a 32-bit record's buffer address is
    // the low 4 GiB of this process.
    case Vork::PASSTHROUGH: {
        auto& record = *static_cast<Vork::PassthroughCommand*>(argument);
        return passthrough(context, key.controller, record, record.dataLength);
    }
    case Vork::PASSTHROUGH_32: {
        auto& record = *static_cast<Vork::PassthroughCommand32*>(argument);
        return passthrough(context, key.controller, record, record.dataLength);
    }
    case Vork::BIG_PASSTHROUGH:
        return bigPassthrough(context, key.controller, *static_cast<Vork::BigPassthroughCommand*>(argument));
    case Vork::BIG_PASSTHROUGH_32:
        return bigPassthrough(context, key.controller, *static_cast<Vork::BigPassthroughCommand32*>(argument));
    case Vork::GET_DRIVER_VERSION:
        *static_cast<std::uint32_t*>(argument) = machine.system.driverVersion;
        return 0;
    case Vork::GET_PCI_INFORMATION: {
        auto& information = *static_cast<Vork::PciInformation*>(argument);
        information.bus = static_cast<std::uint8_t>(controller.pci.bus);
        // Device 3, function 1 packs to 3 << 3 | 1 = 0x19.
        information.deviceFunction = static_cast<std::uint8_t>(controller.pci.device << 3 | controller.pci.function);
        information.domain = static_cast<std::uint16_t>(controller.pci.domain);
        // The 16-bit halves change places: 0x12345678 is reported as 0x56781234.
        information.boardId = controller.boardId << 16 | controller.boardId >> 16;
        return 0;
    }
    case Vork::GET_LUN_INFORMATION: {
        const LogicalDriveDescription* drive = logical ? logicalDriveOf(machine, key) : nullptr;
        if (drive == nullptr)
            return -EINVAL;
        auto& information = *static_cast<Vork::LunInformation*>(argument);
        const auto open = context.runtime.openCounts.find(usageKeyOf(key));
        // A mount point or a partition counts as one more open, so two open handles on a
        // partitioned drive report 3.
        const bool mounted = !drive->mountPoint.empty() || !drive->partitions.empty();
        information.lunId = lunIdOf(key);
        information.openCount = (open == context.runtime.openCounts.end() ? 0 : open->second) + (mounted ? 1 : 0);
        information.partitionCount = static_cast<std::int32_t>(drive->partitions.size());
        return 0;
    }
    case Vork::REGISTER_DISK: {
        const auto* lun = static_cast<const Vork::LunAddress*>(argument)->bytes;
        const unsigned number = lun[0] | lun[1] << 8;
        // Byte 3 must be exactly 0x40, so the controller's all-zero address and physical drive
        // addresses are turned away.
        if (lun[3] != 0x40)
            return -ENXIO;
        return registration(
            context, key.controller, [&](ControllerDescription& changed) { return logicalDriveToChange(changed, number); },
            true);
    }
    case Vork::REGISTER_NEW_DISKS: {
        // registration() runs this on the machine in force and again inside the change, so it must
        // choose the same way both times: the first hidden drive in array order.
        const auto firstHidden = [](ControllerDescription& changed) -> LogicalDriveDescription* {
            for (ArrayDescription& array : changed.arrays) {
                for (LogicalDriveDescription& drive : array.logicalDrives) {
                    if (!drive.visible)
                        return &drive;
                }
            }
            return nullptr;
        };
        // The result is dropped, so a controller without hidden drives answers 0 and not the
        // -ENXIO of registration().
        registration(context, key.controller, firstHidden, true);
        return 0;
    }
    case Vork::DEREGISTER_DISK: {
        if (!logical)
            return -EINVAL;
        // The volume's holder is found through key.remote, while the update itself goes through
        // key.controller. A missing holder gives null, which registration() answers with -ENXIO.
        const auto named = [&](ControllerDescription& changed) {
            ControllerDescription* holder = volumeHolderIn(changed, key.remote);
            return holder == nullptr ? nullptr : logicalDriveToChange(*holder, key.logicalDrive);
        };
        return registration(context, key.controller, named, false);
    }
    default:
        return logical ? blockIoctl(context, key, request, argument) : -ENOTTY;
    }
}

ScsiIdentity mediumIdentity(const RemovableMediumDescription& medium)
{
    ScsiIdentity identity;
    identity.vendor = "USB";
    // The INQUIRY product field is 16 characters wide; the serial number keeps the full name.
    identity.product = medium.name.substr(0, 16);
    identity.revision = "1.00";
    identity.serialNumber = medium.name;
    identity.blocks = medium.sizeBytes / BLOCK_BYTES;
    return identity;
}

// Runs one SCSI command on the blocks behind a disk node and applies no faults; the callers see to
// those. A command that sends no data to a logical drive works on a local BlockStore, so reads
// need no update of the store.
CommandOutcome diskCommand(DeviceContext& context, const DeviceKey& key, const ScsiCommand& command)
{
    bool written = false;
    if (const RemovableMediumDescription* medium = mediumOf(context.store.machine(), key))
        return answerScsi(mediumIdentity(*medium), &context.runtime.mediumBlocks[key.disk], command, written);
    const Machine& machine = context.store.machine();
    const LogicalDriveDescription* drive = logicalDriveOf(machine, key);
    if (drive == nullptr)
        return invalidOperation();
    if (!command.toDevice) {
        BlockStore blocks = drive->blocks;
        return answerScsi(logicalDriveIdentity(*volumeHolder(machine, key), *drive), &blocks, command, written);
    }
    // The reply is the SCSI answer of the drive the change wrote to.
    CommandOutcome outcome;
    const auto change = [&](ControllerDescription& host) {
        ControllerDescription* holder = volumeHolderIn(host, key.remote);
        LogicalDriveDescription* target = holder == nullptr ? nullptr : logicalDriveToChange(*holder, key.logicalDrive);
        if (target == nullptr)
            return Write::refused;
        // Cleared on entry, so that the result speaks for this run of the change.
        written = false;
        outcome = answerScsi(logicalDriveIdentity(*holder, *target), &target->blocks, command, written);
        return changedIf(written);
    };
    return writeThrough(context.store, ControllerPath{key.controller, {}}, change, outcome, invalidOperation());
}

// A disk command with the machine's fault for it applied; false when the fault is a
// time-out (the command then never answers).
bool faultedDiskCommand(DeviceContext& context, const DeviceKey& key, const ScsiCommand& command, CommandOutcome& outcome)
{
    CommandIdentity identity;
    identity.scsiCommand = command.cdb[0];
    // Faults are looked up by controller, which a medium does not have.
    const std::optional<FaultDescription> fault =
        key.medium ? std::nullopt : faultFor(context.store.machine(), key.controller, identity);
    // Returning before diskCommand() means that a command that times out has changed no block.
    if (fault && fault->kind == "timeout") {
        applyFault(*fault, outcome, command.data);
        return false;
    }
    outcome = diskCommand(context, key, command);
    if (fault)
        applyFault(*fault, outcome, command.data);
    return true;
}

// The fault lookup is handed to answerScsiGeneric() beside the plain diskCommand(); going through
// faultedDiskCommand() here would bring the fault in twice.
int scsiGeneric(DeviceContext& context, const DeviceKey& key, sg_io_hdr& header)
{
    return answerScsiGeneric(
        header,
        [&](std::uint8_t opcode) {
            CommandIdentity identity;
            identity.scsiCommand = opcode;
            return key.medium ? std::nullopt : faultFor(context.store.machine(), key.controller, identity);
        },
        [&](const ScsiCommand& command) { return diskCommand(context, key, command); });
}

// The length of a command block, from the group of its operation code.
unsigned commandLength(std::uint8_t opcode)
{
    // Indexed by the top three bits of the opcode, which cannot pass the table's end: 0x28 is
    // group 1 with 10 bytes, 0x88 group 4 with 16, 0xA1 group 5 with 12.
    static constexpr unsigned lengths[8] = {6, 10, 10, 12, 16, 12, 10, 10};
    return lengths[opcode >> 5];
}

// The SCSI layer's send-command request: the input and output data lengths, the command
// block, then the data; the data read comes back behind the two lengths. A command that
// ends with a status other than GOOD answers that status (positive), with as much of its
// sense data as the area behind the lengths holds.
int sendCommand(DeviceContext& context, const DeviceKey& key, std::uint8_t* buffer)
{
    std::uint32_t lengths[2] = {};
    // Copied rather than read in place, as a byte buffer promises no alignment.
    std::memcpy(lengths, buffer, sizeof lengths);
    const unsigned cdbLength = commandLength(buffer[sendCommandLengths]);
    const std::vector<std::uint8_t> cdb(buffer + sendCommandLengths, buffer + sendCommandLengths + cdbLength);
    // One area serves both directions, so it takes the longer length. It starts zeroed, and bytes
    // the command does not fill come back as zero.
    std::vector<std::uint8_t> data(std::max(lengths[0], lengths[1]), 0);
    std::copy_n(buffer + sendCommandLengths + cdbLength, lengths[0], data.begin());
    // Input data makes this a write, and the output length then has no say in the length of the
    // command's data.
    const bool toDevice = lengths[0] > 0;
    const ScsiCommand command{cdb.data(), cdbLength, data.data(), toDevice ? lengths[0] : lengths[1], toDevice};
    CommandOutcome outcome;
    if (!faultedDiskCommand(context, key, command, outcome))
        return -ETIMEDOUT;
    if (outcome.scsiStatus != 0) {
        // The area behind the lengths spans the command block and the longer data: a 6-byte
        // command with 36 bytes of data leaves room for 42 bytes of sense.
        std::copy_n(outcome.sense.begin(), std::min(outcome.sense.size(), cdbLength + data.size()), buffer + sendCommandLengths);
        return outcome.scsiStatus;
    }
    // The data lands on the command block itself, from byte 8 on, not behind it.
    std::copy_n(data.begin(), lengths[1], buffer + sendCommandLengths);
    return 0;
}

int diskIoctl(DeviceContext& context, const DeviceKey& key, unsigned long request, void* argument)
{
    if (request == SG_IO)
        return scsiGeneric(context, key, *static_cast<sg_io_hdr*>(argument));
    if (request == SCSI_IOCTL_SEND_COMMAND)
        return sendCommand(context, key, static_cast<std::uint8_t*>(argument));
    if (request == SCSI_IOCTL_GET_IDLUN) {
        auto* words = static_cast<std::uint32_t*>(argument);
        // Media share host number 100 and use their disk number as the target.
        const unsigned host = key.medium ? 100 : key.controller;
        const unsigned target = key.medium ? key.disk : key.logicalDrive;
        // Drive 2 of controller 1 with remote 0 gives 0x01000002, and words[1] is 2. key.remote
        // fills the LUN byte and the channel byte stays 0.
        words[0] = (target & 0xFF) | (key.remote & 0xFF) << 8 | (host & 0xFF) << 24;
        words[1] = host + 1;
        return 0;
    }
    return blockIoctl(context, key, request, argument);
}

} // namespace

int deviceIoctl(DeviceContext& context, const DeviceKey& key, unsigned long request, void* argument)
{
    // Checked once here so that the handlers can read their record without a test. The two
    // requests let through are plain _IO ones that carry none.
    if (argument == nullptr && request != Vork::REGISTER_NEW_DISKS && request != Vork::DEREGISTER_DISK)
        return -EFAULT;
    switch (key.kind) {
    case DeviceKey::Kind::controller:
    case DeviceKey::Kind::logicalDrive:
        // vorkIoctl() indexes the controllers with this number without another check.
        if (key.controller >= context.store.machine().controllers.size())
            return -ENXIO;
        return vorkIoctl(context, key, request, argument);
    case DeviceKey::Kind::disk:
        return diskIoctl(context, key, request, argument);
    case DeviceKey::Kind::controllerNode:
    case DeviceKey::Kind::plainDrive:
    case DeviceKey::Kind::csmiNode:
        return adapterIoctl(context, key, request, argument);
    default:
        return -ENOTTY;
    }
}

// Works from start and size alone, so the drives of plain adapters use it too. The argument must
// not be null for the requests answered here.
int blockDeviceIoctl(std::uint64_t start, std::uint64_t blocks, unsigned long request, void* argument)
{
    switch (request) {
    case BLKGETSIZE64:
        *static_cast<std::uint64_t*>(argument) = blocks * BLOCK_BYTES;
        return 0;
    case BLKGETSIZE:
        *static_cast<unsigned long*>(argument) = static_cast<unsigned long>(blocks);
        return 0;
    case BLKSSZGET:
        *static_cast<int*>(argument) = BLOCK_BYTES;
        return 0;
    case HDIO_GETGEO: {
        auto* geometry = static_cast<hd_geometry*>(argument);
        geometry->heads = heads;
        geometry->sectors = sectors;
        // The field has 16 bits, so larger disks stay at 65535 cylinders. 16,065,000 blocks give
        // 1000; a remainder below one cylinder is dropped.
        geometry->cylinders = static_cast<unsigned short>(std::min<std::uint64_t>(blocks / (heads * sectors), 0xFFFF));
        geometry->start = static_cast<unsigned long>(start);
        return 0;
    }
    default:
        return -ENOTTY;
    }
}

// A result of 0 can mean a node without an extent as well as an empty partition.
std::uint64_t deviceSize(DeviceContext& context, const DeviceKey& key)
{
    Extent extent;
    return extentOf(context.store.machine(), key, extent) ? extent.blocks * BLOCK_BYTES : 0;
}

// Moves a byte range of any alignment through whole blocks in a staging buffer. A range that
// reaches past the end of the extent is cut, and the count returned is the cut one.
ssize_t deviceTransfer(DeviceContext& context, const DeviceKey& key, std::uint64_t offset, void* buffer,
                       std::size_t count, bool write)
{
    Extent extent;
    // The null node has no extent: it swallows writes whole and reads as end of file.
    if (!extentOf(context.store.machine(), key, extent))
        return key.kind == DeviceKey::Kind::null ? (write ? static_cast<ssize_t>(count) : 0) : -ENXIO;
    const std::uint64_t size = extent.blocks * BLOCK_BYTES;
    // At or past the end nothing is moved, for a write as well as for a read.
    if (offset >= size)
        return 0;
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, size - offset));
    // With 512-byte blocks, offset 1000 and count 100 touch blocks 1 and 2 of the extent, and the
    // bytes begin 488 into the staging buffer.
    const std::uint64_t first = extent.start + offset / BLOCK_BYTES;
    const std::uint64_t last = extent.start + (offset + count - 1) / BLOCK_BYTES;
    const auto blocks = static_cast<std::uint32_t>(last - first + 1);
    std::string staging(static_cast<std::size_t>(blocks) * BLOCK_BYTES, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(staging.data());
    const std::size_t within = offset % BLOCK_BYTES;
    const auto change = [&](BlockStore& store) {
        // The blocks are read even for a write, because the first and the last may be covered in
        // part and their other bytes must survive.
        readBlocks(store, first, blocks, bytes);
        if (!write)
            return false;
        std::memcpy(bytes + within, buffer, count);
        return writeBlocks(store, first, blocks, bytes);
    };
    if (key.medium) {
        change(context.runtime.mediumBlocks[key.disk]);
    } else if (write) {
        // The change finds the drive again in the controller it is handed and relies on extentOf()
        // having found it above.
        const bool stored = context.store.updateController(key.controller, [&](ControllerDescription& host) {
            return change(logicalDriveToChange(*volumeHolderIn(host, key.remote), key.logicalDrive)->blocks);
        });
        if (!stored)
            return -EIO;
    } else {
        // The const_cast merely satisfies the parameter type: with `write` false, change() returns
        // after reading.
        change(const_cast<BlockStore&>(logicalDriveOf(context.store.machine(), key)->blocks));
    }
    if (!write)
        std::memcpy(buffer, bytes + within, count);
    return static_cast<ssize_t>(count);
}

} // namespace Simulator
