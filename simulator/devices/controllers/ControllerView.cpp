/*
 * Answers questions about the described machine that several replies share: which controller a
 * path or disk key leads to, which addresses and identifiers its devices carry, and which disks
 * the operating system sees. Nothing is cached; each answer is worked out from the description, so
 * it follows changes there. Identifiers are hashed from serial numbers and therefore repeat from
 * run to run. Remote controllers are counted from 0 in paths and volumes, but from 1 in device
 * keys and logical drive addresses, where 0 means the host itself.
 */
#include "simulator/devices/controllers/ControllerView.h"

#include <algorithm>

#include <sys/sysmacros.h>

#include "platform/kernel/VorkDriverInterface.h"
#include "simulator/machine/TextEncoding.h"

namespace Simulator {

namespace {

// Mixes in each byte by XOR and then multiplies, letting the 64-bit product wrap. The made-up
// identifiers rest on this value, so changing a constant or the order of the two steps renames
// those devices.
std::uint64_t fnv1a(const std::string& text)
{
    std::uint64_t hash = 1469598103934665603ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

// Appends the lowest count bytes of the value, most significant first; higher bytes are dropped.
// The value 0x600508B1 with count 4 gives 60 05 08 B1.
void appendBig(std::string& bytes, std::uint64_t value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        bytes += static_cast<char>(value >> (8 * i));
}

// The block majors of the SCSI disk driver, sixteen disks each.
constexpr unsigned diskMajors[] = {8, 65, 66, 67, 68, 69, 70, 71, 128, 129, 130, 131, 132, 133, 134, 135};
constexpr unsigned DISKS_PER_MAJOR = 16;

} // namespace

const ControllerDescription* controllerAt(const Machine& machine, const ControllerPath& path)
{
    if (path.index >= machine.controllers.size())
        return nullptr;
    const ControllerDescription& host = machine.controllers[path.index];
    if (!path.remote)
        return &host;
    // The remote index counts from 0 here, so it must be below the number of remote controllers.
    return *path.remote < host.remoteControllers.size() ? &host.remoteControllers[*path.remote] : nullptr;
}

ControllerDescription* controllerAt(Machine& machine, const ControllerPath& path)
{
    // Casting const away is sound because the machine came in as non-const; the lookup itself
    // stays in one place.
    return const_cast<ControllerDescription*>(controllerAt(static_cast<const Machine&>(machine), path));
}

// For remote 0 a SAS-family host gives 01 00 00 01 00 00 00 00, and an older one 00 00 00 01 00 00
// 00 01.
std::string remoteControllerLun(const ControllerDescription& host, unsigned remote)
{
    std::string lun(8, '\0');
    const auto bus = static_cast<char>(remote + 1);
    lun[3] = bus;
    if (host.isSas())
        lun[0] = bus;
    else
        lun[7] = 1;
    return lun;
}

std::string controllerWorldWideId(const ControllerDescription& controller)
{
    std::string bytes;
    // The mask keeps 36 bits of the hash, which leaves the leading hex digits 5001438 of the
    // identifier fixed.
    appendBig(bytes, 0x5001438000000000ULL | (fnv1a(controller.serialNumber) & 0xFFFFFFFFFULL), 8);
    return bytes;
}

std::string controllerProduct(const ControllerDescription& controller)
{
    const std::size_t space = controller.model.find(' ');
    return space == std::string::npos ? controller.model : controller.model.substr(space + 1);
}

std::optional<std::string> remoteVolumeIdentifier(const ControllerDescription& host, const RemoteVolume& volume)
{
    // The indexing further down has no bounds check of its own and relies on this lookup finding
    // nothing for a remote controller that does not exist.
    const std::optional<LogicalDriveAt> at = remoteLogicalDrive(host, volume);
    if (!at)
        return std::nullopt;
    return logicalDriveIdentifier(host.remoteControllers[volume.controller], *at->drive);
}

// Compares against the same identifiers that remoteVolumeIdentifier hands out, made-up ones
// included. If two drives carry the same identifier, the first in controller order wins.
std::optional<RemoteVolume> remoteVolumeIdentified(const ControllerDescription& host, const std::string& identifier)
{
    for (unsigned r = 0; r < host.remoteControllers.size(); ++r) {
        const ControllerDescription& remote = host.remoteControllers[r];
        for (const LogicalDriveAt& at : logicalDrivesOf(remote)) {
            if (logicalDriveIdentifier(remote, *at.drive) == identifier)
                return RemoteVolume{r, at.drive->number};
        }
    }
    return std::nullopt;
}

std::vector<ExternalLogicalDrive> externalLogicalDrivesOf(const ControllerDescription& host)
{
    std::vector<ExternalLogicalDrive> drives;
    if (!host.isSas())
        return drives;
    for (std::size_t r = 0; r < host.remoteControllers.size(); ++r) {
        for (const LogicalDriveAt& at : logicalDrivesOf(host.remoteControllers[r]))
            drives.push_back({static_cast<unsigned>(r), at});
    }
    return drives;
}

const ControllerDescription* volumeHolder(const Machine& machine, const DeviceKey& key)
{
    // The non-const overload only looks things up, and its result becomes const again on return.
    return volumeHolder(const_cast<Machine&>(machine), key);
}

ControllerDescription* volumeHolder(Machine& machine, const DeviceKey& key)
{
    if (key.controller >= machine.controllers.size())
        return nullptr;
    return volumeHolderIn(machine.controllers[key.controller], key.remote);
}

// Here remote counts from 1, so the last valid value equals the number of remote controllers.
ControllerDescription* volumeHolderIn(ControllerDescription& host, unsigned remote)
{
    if (remote == 0)
        return &host;
    return remote <= host.remoteControllers.size() ? &host.remoteControllers[remote - 1] : nullptr;
}

std::pair<unsigned, unsigned> usageKeyOf(const DeviceKey& key)
{
    // Own drive 3 gives 3, and drive 3 of remote 1 gives 65539. The two ranges stay apart as long
    // as drive numbers are below 65536.
    return {key.controller, key.remote << 16 | key.logicalDrive};
}

// The drive number goes in low byte first: own drive 258 gives 02 01 00 40 00 00 00 00. Drive 3 of
// remote 1 gives 03 00 01 40 01 00 00 00.
std::string logicalDriveLun(unsigned remote, unsigned number)
{
    std::string lun(8, '\0');
    lun[0] = static_cast<char>(number);
    lun[1] = static_cast<char>(number >> 8);
    lun[3] = static_cast<char>(LOGICAL_ADDRESS);
    if (remote != 0) {
        lun[2] = static_cast<char>(remote);
        lun[4] = static_cast<char>(EXTERNAL_VOLUME);
    }
    return lun;
}

std::string logicalDriveIdentifier(const ControllerDescription& controller, const LogicalDriveDescription& drive)
{
    // A given identifier counts only if it decodes to exactly 16 bytes; otherwise one is made up
    // of 4 + 8 + 4 bytes, which keeps the length the same.
    if (const std::optional<std::string> given = fromHex(drive.uniqueId); given && given->size() == 16)
        return *given;
    std::string bytes;
    appendBig(bytes, 0x600508B1, 4);
    appendBig(bytes, fnv1a(controller.serialNumber), 8);
    appendBig(bytes, drive.number, 4);
    return bytes;
}

std::string driveWorldWideId(const PhysicalDriveDescription& drive)
{
    std::string bytes;
    // Forty hash bits follow the fixed digits 5000C5. Tapes use another prefix, so a tape and a
    // drive with the same serial number still differ.
    appendBig(bytes, 0x5000C50000000000ULL | (fnv1a(drive.serialNumber) & 0xFFFFFFFFFFULL), 8);
    return bytes;
}

std::string tapeWorldWideId(const TapeDriveDescription& tape)
{
    std::string bytes;
    appendBig(bytes, 0x5000E10000000000ULL | (fnv1a(tape.serialNumber) & 0xFFFFFFFFFFULL), 8);
    return bytes;
}

std::uint64_t logicalDriveBlocks(const LogicalDriveDescription& drive) { return drive.sizeBytes / BLOCK_BYTES; }

const ArrayDescription* arrayHolding(const ControllerDescription& controller, const std::string& location, bool& spare)
{
    for (const ArrayDescription& array : controller.arrays) {
        const auto has = [&](const std::vector<std::string>& list) {
            return std::find(list.begin(), list.end(), location) != list.end();
        };
        // Spares are tested first, so a location listed both ways is reported as a spare.
        spare = has(array.spares);
        if (spare || has(array.drives))
            return &array;
    }
    // Needed for a controller without arrays, where the loop never writes the caller's variable.
    spare = false;
    return nullptr;
}

std::string diskName(unsigned index)
{
    std::string letters;
    // Letters work as digits without a zero, hence the shift by one. Index 25 becomes 26 and gives
    // sdz; index 26 becomes 27 and gives sda followed by a second a, sdaa.
    unsigned value = index + 1;
    while (value > 0) {
        letters.insert(letters.begin(), static_cast<char>('a' + (value - 1) % 26));
        value = (value - 1) / 26;
    }
    return "sd" + letters;
}

// As the kernel numbers its SCSI disks: sixteen disks to a major over the sixteen majors,
// then round again from the first major with the minor numbers above those of the round before.
dev_t diskNumber(unsigned index, unsigned partition)
{
    const unsigned disksPerRound = DISKS_PER_MAJOR * static_cast<unsigned>(std::size(diskMajors));
    const unsigned group = index / DISKS_PER_MAJOR % static_cast<unsigned>(std::size(diskMajors));
    const unsigned minorsPerMajor = DISKS_PER_MAJOR * DISK_MINORS;
    // Disk 17, partition 2 falls in the second group: major 65, minor 16 + 2 = 18. Disk 256 starts
    // the second round at major 8, minor 256.
    return makedev(diskMajors[group],
                   index / disksPerRound * minorsPerMajor + index % DISKS_PER_MAJOR * DISK_MINORS + partition);
}

std::optional<DiskPlace> diskPlaceOf(dev_t number)
{
    const auto group = std::find(std::begin(diskMajors), std::end(diskMajors), major(number));
    if (group == std::end(diskMajors))
        return std::nullopt;
    const unsigned disksPerRound = DISKS_PER_MAJOR * static_cast<unsigned>(std::size(diskMajors));
    const unsigned minorsPerMajor = DISKS_PER_MAJOR * DISK_MINORS;
    const unsigned low = minor(number);
    const unsigned within = low % minorsPerMajor;
    // Undoes diskNumber term by term: major 65, minor 18 gives 0 + 16 + 1 = disk 17, with
    // partition 2 left over.
    return DiskPlace{low / minorsPerMajor * disksPerRound +
                         static_cast<unsigned>(group - std::begin(diskMajors)) * DISKS_PER_MAJOR + within / DISK_MINORS,
                     within % DISK_MINORS};
}

unsigned vorkMajorOf(unsigned controller)
{
    unsigned major = Kernel::Vork::FIRST_MAJOR + controller;
    // Each disk major at or below the candidate pushes it up by one, which works only while the
    // table is in ascending order. With a first major of 127, controller 1 would start at 128 and
    // be pushed past 135 to 136.
    for (const unsigned disks : diskMajors) {
        if (disks >= Kernel::Vork::FIRST_MAJOR && disks <= major)
            ++major;
    }
    return major;
}

std::optional<unsigned> vorkControllerOf(unsigned major)
{
    if (major < Kernel::Vork::FIRST_MAJOR || std::count(std::begin(diskMajors), std::end(diskMajors), major) != 0)
        return std::nullopt;
    // Takes out the disk majors that vorkMajorOf stepped over, so the two must skip the same ones.
    const auto below = std::count_if(std::begin(diskMajors), std::end(diskMajors), [&](unsigned disks) {
        return disks >= Kernel::Vork::FIRST_MAJOR && disks < major;
    });
    return major - Kernel::Vork::FIRST_MAJOR - static_cast<unsigned>(below);
}

std::string vorkNameOf(unsigned controller, unsigned place)
{
    return "c" + std::to_string(controller) + "d" + std::to_string(place);
}

std::vector<DiskEntry> disksOf(const Machine& machine)
{
    std::vector<DiskEntry> disks;
    for (std::size_t c = 0; c < machine.controllers.size(); ++c) {
        unsigned place = 0;
        const auto add = [&](const LogicalDriveDescription& drive, unsigned remote) {
            // A hidden drive returns before the place is counted, so it leaves no gap in the block
            // driver's names. Own and external drives share the one counter.
            if (!drive.visible)
                return;
            DiskEntry disk;
            disk.key.kind = DeviceKey::Kind::logicalDrive;
            disk.key.controller = static_cast<unsigned>(c);
            disk.key.logicalDrive = drive.number;
            disk.key.remote = remote;
            disk.vorkName = vorkNameOf(static_cast<unsigned>(c), place++);
            disk.blocks = logicalDriveBlocks(drive);
            disks.push_back(disk);
        };
        for (const LogicalDriveAt& at : logicalDrivesOf(machine.controllers[c]))
            add(*at.drive, 0);
        for (const ExternalLogicalDrive& external : externalLogicalDrivesOf(machine.controllers[c]))
            add(*external.at.drive, external.remote + 1);
    }
    for (const RemovableMediumDescription& medium : machine.removableMedia) {
        DiskEntry disk;
        disk.key.kind = DeviceKey::Kind::disk;
        disk.key.medium = true;
        disk.blocks = medium.sizeBytes / BLOCK_BYTES;
        disks.push_back(disk);
    }
    // Names and indexes come last because they number the finished list across controllers and
    // media; hiding one drive shifts every later disk.
    for (std::size_t i = 0; i < disks.size(); ++i) {
        disks[i].key.disk = static_cast<unsigned>(i);
        disks[i].name = diskName(static_cast<unsigned>(i));
    }
    return disks;
}

} // namespace Simulator
