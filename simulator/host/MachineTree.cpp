/*
 * Turns a machine description and its runtime state into the /dev, /proc, /sys and /etc entries
 * that programs on the simulated host see, and maps device numbers back to devices. The tree is
 * made in parts: fixed folders, one part per controller, the removable media, and a part that
 * lists the whole machine. A disk's index in the disksOf list runs through everything, since it
 * fixes the disk's SCSI device number and its place in DiskTable. buildMachineTree makes all
 * parts; sameTree tells whether a changed machine still has the same tree; updateMachineTree
 * replaces just the parts that a change touches. refreshUsageCount rewrites a single file through
 * the DiskTable, and deviceAt uses the same table to resolve a number.
 */
#include "simulator/host/MachineTree.h"

#include <algorithm>
#include <charconv>

#include <cstdio>

#include <sys/sysmacros.h>

#include "platform/kernel/HealthDriverInterface.h"
#include "platform/kernel/PciFiles.h"
#include "platform/kernel/VorkDriverInterface.h"
#include "simulator/devices/adapters/AdapterView.h"
#include "simulator/devices/boards/BoardNodes.h"
#include "simulator/host/AdapterTree.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/host/PciTopology.h"
#include "simulator/host/ProgramFiles.h"
#include "simulator/host/SerialOutputLogFiles.h"
#include "simulator/machine/MachineFileSplice.h"
#include "simulator/machine/TextEncoding.h"

namespace Simulator {

namespace {

constexpr unsigned memoryMajor = 1;
constexpr unsigned memoryMinor = 1;
constexpr unsigned nullMinor = 3;
constexpr unsigned healthMajor = 240;
constexpr unsigned floppyMajor = 2;

// A format that uses just one number ignores the second. Text beyond 127 characters is cut off, so
// longer strings such as model names are appended outside this function.
std::string formatted(const char* format, unsigned first, unsigned second = 0)
{
    char text[128];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

// Appends the number in decimal, right-aligned in `width` characters as printf's "%*u" does.
void appendNumber(std::string& text, std::uint64_t number, std::size_t width = 0)
{
    // The largest 64-bit number has 20 digits, so to_chars cannot run out of room here. It writes
    // no terminating zero, hence the explicit length.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    if (length < width)
        text.append(width - length, ' ');
    text.append(digits, length);
}

std::string lunIdText(const DeviceKey& key) { return "0x" + toHex(logicalDriveLun(key.remote, key.logicalDrive)) + "\n"; }

std::string sizeText(std::uint64_t blocks) { return std::to_string(blocks) + "\n"; }

// The link from a folder two below /sys to a sysfs path.
std::string sysfsLinkTo(std::string_view sysPath) { return std::string("../..").append(sysPath.substr(4)); }

// The sysfs folder of a logical drive of the block driver, below its controller's.
std::string unitFolderOf(unsigned index, const std::string& vorkName) { return "/tvork" + std::to_string(index) + "/" + vorkName; }

// The sysfs folder of one controller after another, made once for all its disks as they come
// controller by controller.
class ControllerFolders {
public:
    // The returned reference is to the one cached path and changes when another index is asked
    // for, so callers must finish with it before that. Going back and forth between controllers
    // stays correct but builds the path anew each time.
    const std::string& of(const Machine& machine, unsigned index)
    {
        // The empty check is needed for the first call: m_index starts at 0, so controller 0 would
        // otherwise look cached.
        if (index != m_index || m_path.empty()) {
            m_index = index;
            m_path = pciDevicePath(machine.controllers[index].pci);
        }
        return m_path;
    }

private:
    unsigned m_index = 0;
    std::string m_path;
};

// A drive with partitions counts as held by the system even when none of them names a mount point.
bool isMounted(const LogicalDriveDescription& drive) { return !drive.mountPoint.empty() || !drive.partitions.empty(); }

// How many users hold the logical drive: its open device nodes, and the system when it is
// mounted.
std::string usageCountText(const RuntimeState& runtime, const DeviceKey& key, bool mounted)
{
    // A drive missing from openCounts has no open nodes. Two open nodes on a mounted drive give
    // "3".
    const auto open = runtime.openCounts.find(usageKeyOf(key));
    const int users = (open == runtime.openCounts.end() ? 0 : open->second) + (mounted ? 1 : 0);
    return std::to_string(users) + "\n";
}

// The parts of the tree: the folders every machine has, each controller's entries with its
// logical drives', the removable media's, and what lists the whole machine.
enum TreePart : unsigned { foldersPart, mediaPart, machinePart, firstControllerPart };

// About how many entries and folders a tree has for each disk and beside them, to make room for.
constexpr std::size_t entriesPerDisk = 16;
constexpr std::size_t entriesBesideDisks = 1024;

// The index of each controller's first disk, and past the last the number of disks.
std::vector<std::size_t> firstDisks(const Machine& machine, const std::vector<DiskEntry>& disks)
{
    // Counts go one slot to the right, so that the running sum turns them into start indexes. Two
    // controllers with 2 and 3 logical drives give {0, 2, 3} and then {0, 2, 5}: controller c owns
    // the disks from first[c] up to, but not including, first[c + 1]. Removable media are not
    // counted, so the last value is the number of logical drives.
    std::vector<std::size_t> first(machine.controllers.size() + 1, 0);
    for (const DiskEntry& disk : disks) {
        if (disk.key.kind == DeviceKey::Kind::logicalDrive)
            ++first[disk.key.controller + 1];
    }
    for (std::size_t c = 1; c < first.size(); ++c)
        first[c] += first[c - 1];
    return first;
}

// The logical drives of one controller after another by number, each controller's sorted
// once: the disks come controller by controller.
class DriveFinder {
public:
    explicit DriveFinder(const Machine& machine) : m_machine(machine) {}

    // Gives null when no controller holds the volume or the holder has no drive of that number.
    // The finder keeps a reference to the machine and a pointer to the last holder, so the machine
    // must outlive it and stay unchanged meanwhile.
    const LogicalDriveDescription* driveOf(const DeviceKey& key)
    {
        const ControllerDescription* holder = volumeHolder(m_machine, key);
        if (holder == nullptr)
            return nullptr;
        // Compared by the holder's address and not by the key's controller index, because the
        // key's remote number also takes part in choosing the holder.
        if (holder != m_holder) {
            m_holder = holder;
            m_drives = logicalDrivesOf(*holder);
        }
        // The binary search needs the list sorted by drive number. It stops at the first number
        // not below the wanted one, so the match still has to be checked.
        const auto found = std::lower_bound(m_drives.begin(), m_drives.end(), key.logicalDrive,
                                            [](const LogicalDriveAt& at, unsigned number) { return at.drive->number < number; });
        return found != m_drives.end() && found->drive->number == key.logicalDrive ? found->drive : nullptr;
    }

private:
    const Machine& m_machine;
    const ControllerDescription* m_holder = nullptr;
    std::vector<LogicalDriveAt> m_drives;
};

// Writes the parts into generated.files while it collects the partition lines and the disk order.
// It refers to the machine, the runtime state and the generated tree without owning them. The
// methods between an openPart and its closePart add to the part that is open, so they are called
// from the build methods below.
struct Builder {
    const Machine& machine;
    const RuntimeState& runtime;
    GeneratedTree& generated;
    FileTree& tree;
    // Must stay declared before firstDisk, whose initializer reads it. The removable media come
    // after the logical drives, which mediumEntries relies on.
    std::vector<DiskEntry> disks;
    // Points into generated and must be set before partitionLine is used. The lines are kept per
    // part so that an update can join /proc/partitions again without rebuilding unchanged
    // controllers.
    std::string* partitions = nullptr; // the lines of /proc/partitions of the part being built
    DriveFinder drives{machine};
    std::string path{}; // the path of the entry being added, built in place
    ControllerFolders controllerFolders{};
    // The index of each controller's first disk, past the last the number of disks.
    std::vector<std::size_t> firstDisk = firstDisks(machine, disks);

    void partitionLine(dev_t number, std::uint64_t blocks, std::string_view name) { appendPartitionLine(*partitions, number, blocks, name); }

    // For disks of kind logicalDrive from this machine's own list: the result is dereferenced
    // unchecked, so callers test the kind first or stay within the ranges of firstDisk.
    const LogicalDriveDescription& driveOf(const DiskEntry& disk) { return *drives.driveOf(disk.key); }

    // The path made of the parts, in the one buffer every entry's path is built in.
    template <typename... Parts>
    const std::string& at(const Parts&... parts)
    {
        // The returned reference is to the shared buffer, which the next call overwrites. A path
        // needed for longer, such as unitPath, is therefore built in a string of its own, and no
        // part passed in may be the buffer itself.
        path.clear();
        (path.append(parts), ...);
        return path;
    }

    // The drives the controller has attached, as its driver lists them: a drive plugged in or
    // pulled changes the entry, which is how the operating system sees the topology change.
    static std::string physicalDriveLines(const ControllerDescription& controller)
    {
        std::string lines = "\nPhysical drives: " + std::to_string(controller.drives.size()) + "\n";
        for (const PhysicalDriveDescription& drive : controller.drives)
            lines += "drive " + drive.location() + " " + drive.serialNumber + "\n";
        return lines;
    }

    void controllerEntries(unsigned index)
    {
        const ControllerDescription& controller = machine.controllers[index];
        const dev_t controllerNode = makedev(vorkMajorOf(index), 0);
        // Minor 0 also lies in the range of the logical drive at place 0. deviceAt therefore
        // resolves this number to that drive when there is one, and to the controller otherwise.
        tree.addDevice(formatted(Kernel::Vork::NODE_FORMAT, index, 0), true, controllerNode, 0660);
        std::string text = formatted("tvork%u: ", index) + controller.model + " Controller\n";
        // The two 16-bit halves of the identifier change places: 0x12345678 is shown as
        // 0x56781234.
        text += formatted("Board ID: 0x%08x\n", controller.boardId << 16 | controller.boardId >> 16);
        text += "Firmware Version: " + controller.firmware + "\n";
        text += formatted("IRQ: %u\n", 32 + index);
        // The drive lines are collected apart because the count stands before them in the text.
        std::string lines;
        unsigned count = 0;
        for (const DiskEntry& disk : disks) {
            if (disk.key.kind != DeviceKey::Kind::logicalDrive || disk.key.controller != index)
                continue;
            ++count;
            const LogicalDriveDescription& drive = driveOf(disk);
            // The size is cut to whole decimal gigabytes and ".00" is fixed text, so 1,999,999,999
            // bytes show as "1.00GB".
            lines += "tvork/" + disk.vorkName + ": " + std::to_string(drive.sizeBytes / 1000000000ULL) + ".00GB RAID " +
                     drive.raid + "\n";
        }
        text += formatted("Logical drives: %u\n", count) + "Sector size: 512\n\n" + lines;
        text += physicalDriveLines(controller);
        tree.addFile(formatted(Kernel::Vork::PROC_ENTRY_FORMAT, index), text);
        // Driver versions before SYSFS_VERSION get the same text a second time, under the older
        // entry's name.
        if (machine.system.driverVersion < Kernel::Vork::SYSFS_VERSION)
            tree.addFile(formatted(Kernel::Vork::OLD_PROC_ENTRY_FORMAT, index), text);
    }

    void logicalDriveEntries(const DiskEntry& disk, unsigned diskIndex)
    {
        const ControllerDescription& controller = machine.controllers[disk.key.controller];
        const LogicalDriveDescription& drive = driveOf(disk);
        // Refers to the folder cache. It stays valid throughout this method because nothing here
        // asks for another controller.
        const std::string& controllerPath = controllerFolders.of(machine, disk.key.controller);
        // Under another driver the logical drive is only a SCSI disk directly below the
        // controller's PCI folder, with no tvork nodes, unit folder or usage count file.
        if (controller.driver != "tvork") {
            diskEntries(disk, diskIndex, controllerPath, drive.partitions);
            return;
        }
        // The same lookup that DriveFinder starts from, so the identifier is computed from the
        // drive together with the controller it was found in.
        const ControllerDescription& holder = *volumeHolder(machine, disk.key);
        // The place is the number after the first 'd' of the name, so a name such as "c0d3" gives
        // 3. It must agree with the order in which DiskTable counts a controller's drives, because
        // deviceAt divides the minor to get back to that count.
        const unsigned place = static_cast<unsigned>(std::stoul(disk.vorkName.substr(disk.vorkName.find('d') + 1)));
        const dev_t vorkNumber = makedev(vorkMajorOf(disk.key.controller), place * Kernel::Vork::MINORS_PER_DISK);
        const std::string vorkName = "tvork/" + disk.vorkName;
        tree.addDevice(at("/dev/", vorkName), true, vorkNumber, 0660);
        partitionLine(vorkNumber, disk.blocks, vorkName);
        for (std::size_t p = 0; p < drive.partitions.size(); ++p) {
            // Partitions take the minors directly after the drive's own: the first partition is
            // one above it. deviceAt gets the partition back as the remainder by MINORS_PER_DISK,
            // where 0 means the whole drive.
            const dev_t partNumber = vorkNumber + static_cast<dev_t>(p + 1);
            const std::string partName = vorkName + "p" + std::to_string(p + 1);
            tree.addDevice(at("/dev/", partName), true, partNumber, 0660);
            partitionLine(partNumber, drive.partitions[p].sizeBytes / BLOCK_BYTES, partName);
        }
        const std::string unitFolder = unitFolderOf(disk.key.controller, disk.vorkName);
        const std::string unitPath = controllerPath + unitFolder;
        tree.addFile(at(unitPath, "/unique_id"), toHex(logicalDriveIdentifier(holder, drive)) + "\n");
        tree.addFile(at(unitPath, "/lunid"), lunIdText(disk.key));
        // usageCountFileOf composes this same path for refreshUsageCount. If one changes without
        // the other, opening and closing a drive no longer updates this file.
        tree.addFile(at(unitPath, "/usage_count"), usageCountText(runtime, disk.key, isMounted(drive)));
        tree.addFile(at(unitPath, "/raid_level"), "RAID " + drive.raid + "\n");
        // The kernel writes '!' for a slash in a block device's sysfs name, since the name has to
        // be a single folder.
        const std::string block = "/sys/block/tvork!" + disk.vorkName;
        tree.addFile(at(block, "/dev"), numberText(vorkNumber));
        tree.addFile(at(block, "/size"), sizeText(disk.blocks));
        tree.addLink(at(block, "/device"), sysfsLinkTo(unitPath));
        diskEntries(disk, diskIndex, unitPath, drive.partitions);
    }

    // Adds a disk as the SCSI layer shows it, for logical drives and removable media alike.
    // `parent` is the sysfs folder its SCSI host hangs from, and `diskIndex` is the index in the
    // whole machine's list, from which the device numbers follow.
    void diskEntries(const DiskEntry& disk, unsigned diskIndex, const std::string& parent,
                     const std::vector<PartitionDescription>& parts)
    {
        const dev_t number = diskNumber(diskIndex, 0);
        tree.addDevice(at("/dev/", disk.name), true, number, 0660);
        partitionLine(number, disk.blocks, disk.name);
        const std::string block = "/sys/block/" + disk.name;
        tree.addFile(at(block, "/dev"), numberText(number));
        tree.addFile(at(block, "/size"), sizeText(disk.blocks));
        const bool logical = disk.key.kind == DeviceKey::Kind::logicalDrive;
        // Media share host 100, apart from the hosts numbered by controller index. The address is
        // host, channel 0, target and unit: drive 2 of controller 1 with remote 0 gives target
        // "1:0:2" and address "1:0:2:0", below "host1/target1:0:2". A medium uses its disk index
        // as the target, so two media never share one.
        const unsigned host = logical ? disk.key.controller : 100;
        std::string target;
        appendNumber(target, host);
        target += ":0:";
        appendNumber(target, logical ? disk.key.logicalDrive : diskIndex);
        std::string address = target + ":";
        appendNumber(address, disk.key.remote);
        std::string scsiPath = parent + "/host";
        appendNumber(scsiPath, host);
        scsiPath.append("/target").append(target).append(1, '/').append(address);
        tree.addFile(at(scsiPath, "/type"), "0\n");
        tree.addFile(at(scsiPath, "/vendor"), logical ? "TARSEL  \n" : "USB     \n");
        // A view into scsiPath without "/sys", beginning with a slash; scsiPath must not change
        // while it is used. The first link below keeps the slash after "../../..", while the
        // second already ends in one and drops it.
        const std::string_view sysPath = std::string_view(scsiPath).substr(4);
        tree.addLink(at("/sys/bus/scsi/devices/", address), std::string("../../..").append(sysPath));
        tree.addLink(at(block, "/device"), std::string("../../").append(sysPath.substr(1)));
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const auto part = static_cast<unsigned>(p + 1);
            const dev_t partNumber = diskNumber(diskIndex, part);
            const std::string name = disk.name + std::to_string(part);
            tree.addDevice(at("/dev/", name), true, partNumber, 0660);
            partitionLine(partNumber, parts[p].sizeBytes / BLOCK_BYTES, name);
        }
    }

    void mediumEntries(const DiskEntry& disk, unsigned diskIndex)
    {
        // The media are the last entries of the disk list, in their own order. With 6 disks of
        // which 2 are media, disk 4 is medium 0 and disk 5 is medium 1.
        const RemovableMediumDescription& medium = machine.removableMedia[diskIndex - (disks.size() - machine.removableMedia.size())];
        // The medium gets one partition as large as itself. The blocks are turned into bytes here
        // because diskEntries divides partition sizes by BLOCK_BYTES again.
        diskEntries(disk, diskIndex, "/sys/devices/pci0000:00/0000:00:1d.0/usb1", {{disk.blocks * BLOCK_BYTES, ""}});
        const std::string id = "/dev/disk/by-id/usb-" + medium.name;
        tree.addLink(id, "../../" + disk.name);
        tree.addLink(id + "-part1", "../../" + disk.name + "1");
    }

    void pciEntries()
    {
        std::string devices;
        for (const PciFunction& function : pciFunctionsOf(machine)) {
            const std::string folder = pciDevicePath(function.address);
            tree.addFile(folder + "/config", function.config, 0644);
            // This link lies three folders below /sys, one deeper than sysfsLinkTo assumes, hence
            // the extra "../".
            tree.addLink(std::string(Kernel::Pci::SYSFS_DEVICES) + "/" + pciName(function.address), "../" + sysfsLinkTo(folder));
            tree.addFile(procPciPath(function.address), function.config, 0644);
            char line[64];
            // The device and function share one byte: device 3, function 1 prints as 19.
            // Configuration space stores the vendor and device identifiers low byte first, so the
            // bytes 34 12 have to print as 1234. The casts keep bytes from 0x80 up from being
            // sign-extended to eight hex digits.
            std::snprintf(line, sizeof line, "%02x%02x\t%02x%02x%02x%02x\n", function.address.bus,
                          function.address.device << 3 | function.address.function, static_cast<unsigned char>(function.config[1]),
                          static_cast<unsigned char>(function.config[0]), static_cast<unsigned char>(function.config[3]),
                          static_cast<unsigned char>(function.config[2]));
            devices += line;
        }
        tree.addFile(std::string(Kernel::Pci::PROC_BUS) + "/devices", devices);
        if (!machine.system.makerRoutingFile)
            return;
        std::string table = "PCI IRQ routing table (\nbus dev  x link bitmap slot\n";
        for (const Kernel::Rom::RoutingEntry& entry : routingTableOf(machine)) {
            char line[64];
            std::snprintf(line, sizeof line, "%02x %02x %02x %02x %04x%2d\n", entry.bus, entry.deviceFunction, 0,
                          entry.intaLink, entry.intaBitmap, entry.slot);
            table += line;
        }
        tree.addFile(Kernel::Pci::MAKER_ROUTING_FILE, table + ")\n");
    }

    void mountTables()
    {
        // Collected first and then used twice: as /etc/fstab by itself and as the middle of the
        // tables of current mounts.
        std::string fstab;
        for (const DiskEntry& disk : disks) {
            if (disk.key.kind != DeviceKey::Kind::logicalDrive)
                continue;
            const LogicalDriveDescription& drive = driveOf(disk);
            // A mounted logical drive is listed under its SCSI disk's name and its block
            // driver node's name, as either driver presents it.
            const auto mountLines = [&](const std::string& device, const std::string& mountPoint) {
                // Partition 1 of a drive yields one line for the disk name followed by "1" and one
                // for the tvork name followed by "p1". An empty `device` stands for the whole
                // drive and adds no "p".
                fstab += "/dev/" + disk.name + device + " " + mountPoint + " ext4 defaults 0 0\n";
                fstab += "/dev/tvork/" + disk.vorkName + (device.empty() ? "" : "p" + device) + " " + mountPoint +
                         " ext4 defaults 0 0\n";
            };
            if (!drive.mountPoint.empty())
                mountLines("", drive.mountPoint);
            for (std::size_t p = 0; p < drive.partitions.size(); ++p) {
                if (!drive.partitions[p].mountPoint.empty())
                    mountLines(std::to_string(p + 1), drive.partitions[p].mountPoint);
            }
        }
        // Mounts made while the machine runs go into /etc/mtab and /proc/mounts but not into
        // /etc/fstab.
        std::string mtab = "proc /proc proc rw 0 0\nsysfs /sys sysfs rw 0 0\n" + fstab;
        for (const MountEntry& mount : runtime.mounts)
            mtab += mount.device + " " + mount.mountPoint + " " + mount.fileSystem + " rw,sync 0 0\n";
        tree.addFile("/etc/fstab", fstab, 0644);
        tree.addFile("/etc/mtab", mtab, 0644);
        tree.addFile("/proc/mounts", mtab);
    }

    void devices()
    {
        tree.addDevice("/dev/mem", false, makedev(memoryMajor, memoryMinor), 0640);
        tree.addDevice("/dev/null", false, makedev(memoryMajor, nullMinor), 0666);
        if (machine.system.healthDriver)
            tree.addDevice(Kernel::Health::NODE_PATH, false, makedev(healthMajor, 0), 0600);
        if (machine.system.floppy)
            tree.addDevice("/dev/fd0", true, makedev(floppyMajor, 0), 0660);
        // Made explicitly so that the folder exists on a machine without removable media too.
        tree.addDirectory("/dev/disk/by-id");
        // The majors in this text repeat memoryMajor, healthMajor and floppyMajor as literals and
        // must be changed together with them.
        std::string list = "Character devices:\n  1 mem\n240 trshealth\n\nBlock devices:\n  2 fd\n  8 sd\n";
        for (std::size_t c = 0; c < machine.controllers.size(); ++c) {
            if (machine.controllers[c].driver == "tvork")
                list += formatted("%3u tvork", vorkMajorOf(static_cast<unsigned>(c))) + std::to_string(c) + "\n";
        }
        tree.addFile("/proc/devices", list);
    }

    void build()
    {
        // Sized before any controller part is built, since buildControllerPart takes the address
        // of its element. An update keeps the vector, and with it the lines of the unchanged
        // controllers.
        generated.partitionLines.assign(machine.controllers.size(), {});
        tree.openPart(foldersPart);
        tree.addDirectory("/proc/driver/tvork");
        tree.addDirectory("/sys/block");
        tree.addDirectory("/etc");
        tree.closePart();
        for (std::size_t c = 0; c < machine.controllers.size(); ++c)
            buildControllerPart(static_cast<unsigned>(c));
        buildMediaPart();
        buildMachinePart();
    }

    void buildControllerPart(unsigned index)
    {
        // Controller parts are numbered after the fixed ones, so updateMachineTree must use the
        // same sum to remove them.
        tree.openPart(firstControllerPart + index);
        partitions = &generated.partitionLines[index];
        // Cleared before the lines are added, as a rebuilt part would otherwise list its disks
        // twice in /proc/partitions.
        partitions->clear();
        // A vanished controller keeps an empty part and no partition lines. Its disks still count
        // in the list, so the names and numbers of the disks after them do not move.
        if (runtime.vanished.count(index) == 0) {
            if (machine.controllers[index].driver == "tvork")
                controllerEntries(index);
            for (std::size_t d = firstDisk[index]; d < firstDisk[index + 1]; ++d)
                logicalDriveEntries(disks[d], static_cast<unsigned>(d));
        }
        tree.closePart();
    }

    void buildMediaPart()
    {
        tree.openPart(mediaPart);
        partitions = &generated.mediaPartitionLines;
        partitions->clear();
        for (std::size_t d = 0; d < disks.size(); ++d) {
            if (disks[d].key.kind != DeviceKey::Kind::logicalDrive)
                mediumEntries(disks[d], static_cast<unsigned>(d));
        }
        tree.closePart();
    }

    // Built after the controller and media parts, because it joins the partition lines they
    // collected.
    void buildMachinePart()
    {
        tree.openPart(machinePart);
        devices();
        std::string table = "major minor  #blocks  name\n\n";
        for (const std::string& lines : generated.partitionLines)
            table += lines;
        tree.addFile("/proc/partitions", table + generated.mediaPartitionLines);
        pciEntries();
        mountTables();
        // /proc/devices and /proc/partitions are already in the tree when the adapters, which have
        // lines of their own in both, are added.
        addAdapterEntries(tree, machine, runtime, disks);
        addProgramFiles(tree, machine);
        addSerialOutputLogFiles(tree, machine);
        Boards::addBoardNodes(tree, machine);
        // Removals follow everything the description yields, or a removed node would come back
        // with each rebuild. The nodes made at run time follow the removals, so a path that was
        // removed and then made again exists.
        for (const std::string& removed : runtime.removedNodes)
            tree.remove(removed);
        for (const auto& [path, node] : runtime.madeNodes)
            tree.addDevice(path, node.block, node.number, node.mode);
        if (machine.system.healthDriver)
            tree.addLink(Kernel::Health::LIBRARY_PATH, "libqvsmonintrfc64.so." + machine.system.healthInterface);
        tree.closePart();
    }
};

} // namespace

// The form of sysfs "dev" files: major 8 and minor 1 give "8:1" and a newline.
std::string numberText(dev_t number) { return std::to_string(major(number)) + ":" + std::to_string(minor(number)) + "\n"; }

// The table counts in units of 1024 bytes, so the number of blocks is halved: 2048 blocks are
// listed as 1024, and an odd last block is dropped.
void appendPartitionLine(std::string& lines, dev_t number, std::uint64_t blocks, std::string_view name)
{
    appendNumber(lines, major(number), 4);
    lines += "  ";
    appendNumber(lines, minor(number), 7);
    lines += ' ';
    appendNumber(lines, blocks / 2, 10);
    lines.append(1, ' ').append(name).append(1, '\n');
}

namespace {

// The controller as its part of the tree sees it.
ControllerDescription treeInputsOf(const ControllerDescription& controller)
{
    // Works on a copy, reduced to what the tree depends on: drives that are not visible and the
    // `blocks` of the others are left out, for the controller and its remote controllers. Changes
    // to these alone thus do not cause a rebuild. Anything newly left out here must not influence
    // an entry.
    ControllerDescription inputs = controller;
    const auto strip = [](ControllerDescription& holder) {
        for (ArrayDescription& array : holder.arrays) {
            auto& drives = array.logicalDrives;
            drives.erase(std::remove_if(drives.begin(), drives.end(),
                                        [](const LogicalDriveDescription& drive) { return !drive.visible; }),
                         drives.end());
            for (LogicalDriveDescription& drive : drives)
                drive.blocks.clear();
        }
    };
    strip(inputs);
    for (ControllerDescription& remote : inputs.remoteControllers)
        strip(remote);
    return inputs;
}

// Whether the controller's part of the tree is the same in both machines.
bool sameControllerPart(const ControllerDescription& before, const ControllerDescription& now)
{
    // Plain equality comes first because it spares the two copies when nothing changed.
    return before == now || treeInputsOf(before) == treeInputsOf(now);
}

// Whether the machines differ at most in their controllers: when the controllers changed are
// known, nothing else changed.
bool onlyControllersMayDiffer(const Machine& built, const Machine& machine, const ChangedControllers& changed)
{
    // A given list is taken at its word, so a caller that leaves out a changed controller or
    // another change keeps a stale tree. Without a list the machines are compared.
    return changed ? built.controllers.size() == machine.controllers.size() : onlyControllersDiffer(built, machine);
}

// Whether the controller may differ between the machines.
bool mayDiffer(const ChangedControllers& changed, std::size_t controller)
{
    // Without a list every controller has to be compared.
    return !changed || std::find(changed->begin(), changed->end(), controller) != changed->end();
}

} // namespace

// Tells whether a tree built for `built` also fits `machine`. Only the descriptions are compared;
// the runtime state is not an input, so its changes are the caller's to follow up.
bool sameTree(const Machine& built, const Machine& machine, const ChangedControllers& changed)
{
    if (!onlyControllersMayDiffer(built, machine, changed))
        return false;
    for (std::size_t c = 0; c < built.controllers.size(); ++c) {
        if (mayDiffer(changed, c) && !sameControllerPart(built.controllers[c], machine.controllers[c]))
            return false;
    }
    return true;
}

GeneratedTree buildMachineTree(const Machine& machine, const RuntimeState& runtime)
{
    GeneratedTree generated;
    // Writes straight into generated.files, so `generated` must stay in place until the builder is
    // done.
    Builder builder{machine, runtime, generated, generated.files, disksOf(machine)};
    generated.files.reserve(entriesPerDisk * builder.disks.size() + entriesBesideDisks);
    builder.build();
    generated.firstDisks = builder.firstDisk;
    // Moves the disks out of the builder, so it has to come after everything that reads them.
    generated.disks = DiskTable(machine, runtime, std::move(builder.disks));
    return generated;
}

// Brings a tree made for `built` up to `machine` in place. A false result means that the tree
// cannot be used for `machine` and a full build is needed. On the first return nothing has been
// touched yet; on the last one the parts have already been replaced.
bool updateMachineTree(GeneratedTree& generated, const Machine& built, const Machine& machine,
                       const RuntimeState& runtime, const ChangedControllers& changedControllers)
{
    if (generated.files.partsOverlap() || !onlyControllersMayDiffer(built, machine, changedControllers))
        return false;
    Builder builder{machine, runtime, generated, generated.files, disksOf(machine)};
    // The start indexes saved with the tree are reused when their number fits the old machine, and
    // otherwise worked out again from it.
    const std::vector<std::size_t> firstBefore = generated.firstDisks.size() == built.controllers.size() + 1
                                                     ? std::move(generated.firstDisks)
                                                     : firstDisks(built, disksOf(built));
    const std::vector<std::size_t>& firstNow = builder.firstDisk;
    generated.firstDisks = firstNow;
    std::vector<unsigned> changed;
    for (std::size_t c = 0; c < machine.controllers.size(); ++c) {
        // A shifted start index alone forces a rebuild, as it changes the names and numbers of the
        // controller's disks. With starts {0, 2, 5}, one more drive on controller 0 gives {0, 3,
        // 6}: controller 1 is unchanged but its first disk moves from index 2 to 3.
        if (firstBefore[c] != firstNow[c] ||
            (mayDiffer(changedControllers, c) && !sameControllerPart(built.controllers[c], machine.controllers[c])))
            changed.push_back(static_cast<unsigned>(c));
    }
    // All outdated parts go before any is built again. A disk name can pass from one controller to
    // another, and building too early would put the same path in two parts.
    for (const unsigned c : changed)
        generated.files.removePart(firstControllerPart + c);
    // These two are replaced unconditionally: media indexes depend on the number of logical
    // drives, and the machine part lists all disks.
    generated.files.removePart(mediaPart);
    generated.files.removePart(machinePart);
    for (const unsigned c : changed)
        builder.buildControllerPart(c);
    builder.buildMediaPart();
    builder.buildMachinePart();
    generated.disks = DiskTable(machine, runtime, std::move(builder.disks));
    return !generated.files.partsOverlap();
}

// Lets a changed open count show without rebuilding the tree. A controller that is out of range or
// vanished, or a drive not in the table, leaves the tree as it is.
void refreshUsageCount(FileTree& tree, const Machine& machine, const RuntimeState& runtime, const DiskTable& table,
                       const DeviceKey& key)
{
    const unsigned controllerIndex = key.controller;
    if (controllerIndex >= machine.controllers.size() || runtime.vanished.count(controllerIndex) != 0)
        return;
    // The partition is not part of the lookup key, so a partition's key leads to the file of its
    // whole drive.
    const auto disk = table.byLogicalDrive.find({controllerIndex, key.remote, key.logicalDrive});
    if (disk == table.byLogicalDrive.end())
        return;
    const UsageCountFile& file = table.usageCountFiles[disk->second];
    // The path is empty for disks without a block-driver unit folder. The mounted state was stored
    // with the table, so the drive need not be looked up again.
    if (!file.path.empty())
        tree.rewrite(file.path, usageCountText(runtime, key, file.mounted));
}

namespace {

// The usage count file of a block-driver logical drive, none for the other disks.
UsageCountFile usageCountFileOf(const Machine& machine, DriveFinder& drives, ControllerFolders& folders, const DiskEntry& disk)
{
    const ControllerDescription& controller = machine.controllers[disk.key.controller];
    if (controller.driver != "tvork")
        return {};
    const LogicalDriveDescription* drive = drives.driveOf(disk.key);
    if (drive == nullptr)
        return {};
    return {folders.of(machine, disk.key.controller) + unitFolderOf(disk.key.controller, disk.vorkName) + "/usage_count",
            isMounted(*drive)};
}

} // namespace

DiskTable::DiskTable() = default;
DiskTable::~DiskTable() = default;
DiskTable::DiskTable(DiskTable&&) noexcept = default;
DiskTable& DiskTable::operator=(DiskTable&&) noexcept = default;

// `disks` must be declared before usageCountFiles in the class, since the latter is sized from the
// member after the argument has been moved away.
DiskTable::DiskTable(const Machine& machine, const RuntimeState& runtime, std::vector<DiskEntry> machineDisks)
    : disks(std::move(machineDisks)), usageCountFiles(disks.size()), scsiDevices(scsiDevicesOf(machine, runtime))
{
    // Counts the drives seen so far per controller: the third drive of a controller gets place 2,
    // whatever its logical drive number.
    std::vector<unsigned> places(machine.controllers.size(), 0);
    DriveFinder drives(machine);
    ControllerFolders folders;
    // The disks come controller by controller in number order: each key goes at the end.
    for (std::size_t d = 0; d < disks.size(); ++d) {
        const DeviceKey& key = disks[d].key;
        // Media get no entry in either map and an empty usage count file; deviceAt finds them by
        // disk index instead.
        if (key.kind != DeviceKey::Kind::logicalDrive)
            continue;
        // The end is only a hint that makes insertion in sorted order cheap. Keys out of order
        // would still be stored correctly, and for equal keys the later disk wins.
        byVorkPlace.insert_or_assign(byVorkPlace.end(), std::pair{key.controller, places[key.controller]++}, d);
        byLogicalDrive.insert_or_assign(byLogicalDrive.end(), std::tuple{key.controller, key.remote, key.logicalDrive}, d);
        usageCountFiles[d] = usageCountFileOf(machine, drives, folders, disks[d]);
    }
}

// Character numbers, tvork numbers and SCSI disk numbers are tried in turn, with the adapters'
// devices as the fallback. A key left at kind none means that no device has the number.
DeviceKey deviceAt(const Machine& machine, const RuntimeState& runtime, const DiskTable& table, bool block, dev_t number)
{
    DeviceKey key;
    const unsigned high = major(number);
    const unsigned low = minor(number);
    if (!block) {
        // Every minor of the memory major other than memoryMinor is treated as the null device.
        if (high == memoryMajor)
            key.kind = low == memoryMinor ? DeviceKey::Kind::memory : DeviceKey::Kind::null;
        else if (high == healthMajor && machine.system.healthDriver)
            key.kind = DeviceKey::Kind::health;
        else
            key = adapterDeviceAt(machine, table.scsiDevices, block, number);
        return key;
    }
    if (const std::optional<unsigned> vork = vorkControllerOf(high); vork && *vork < machine.controllers.size()) {
        const unsigned controller = *vork;
        if (runtime.vanished.count(controller) != 0 || machine.controllers[controller].driver != "tvork")
            return key;
        // Stands when no drive has the place, so the controller's node works on a controller
        // without drives.
        key.kind = DeviceKey::Kind::controller;
        key.controller = controller;
        // The quotient is the drive's place and the remainder its partition: minor 2 *
        // MINORS_PER_DISK + 3 is partition 3 of the drive at place 2.
        const auto disk = table.byVorkPlace.find({controller, low / Kernel::Vork::MINORS_PER_DISK});
        if (disk != table.byVorkPlace.end()) {
            key = table.disks[disk->second].key;
            key.partition = low % Kernel::Vork::MINORS_PER_DISK;
        }
        return key;
    }
    const std::optional<DiskPlace> disk = diskPlaceOf(number);
    if (disk && disk->index < table.disks.size()) {
        key = table.disks[disk->index].key;
        // The rest of the key still names the logical drive or medium; the kind records that it
        // was reached through its SCSI disk node and not through the block driver's.
        key.kind = DeviceKey::Kind::disk;
        key.partition = disk->partition;
    }
    // Numbers beyond the machine's own disks may belong to the adapters' SCSI devices, which are
    // not in table.disks.
    return key.kind == DeviceKey::Kind::none ? adapterDeviceAt(machine, table.scsiDevices, block, number) : key;
}

} // namespace Simulator
