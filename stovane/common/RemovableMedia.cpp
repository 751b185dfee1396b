#include "common/RemovableMedia.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <vector>

#include <sys/stat.h>

#include "common/DirectoryScan.h"
#include "platform/Host.h"

namespace Common {

namespace {

constexpr char deviceFolder[] = "/dev/";
constexpr char floppyPattern[] = "^fd0$";
constexpr char floppyName[] = "fd0";
constexpr char floppyPath[] = "/dev/fd0";
constexpr char floppyLabel[] = "Floppy Disk Drive";

const std::string diskByIdFolder = "/dev/disk/by-id/";
constexpr char usbPattern[] = "^usb-";
constexpr std::size_t usbPrefixLength = 4;
constexpr char partitionSuffix[] = "-part";

// The management processor's internal card and virtual media.
constexpr std::array<const char*, 2> internalDevices = {"QV_Vyk_Internal_SD-CARD", "KVM_vmDisk"};
constexpr char virtualLun[] = "QV_Vyk_LUN_";
constexpr std::array<const char*, 2> virtualMedia = {"_Media_0", "_Media_1"};

constexpr char mountProgram[] = "/bin/mount";
constexpr char unmountProgram[] = "/bin/umount";
constexpr char mountFileSystem[] = "vfat";
constexpr char mountOptions[] = "sync";
constexpr mode_t directoryMode = 0755;

struct Candidate {
    std::string path;
    std::string label;
};

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool isManagementProcessorDevice(const std::string& label)
{
    const auto inLabel = [&label](const char* part) { return contains(label, part); };
    if (std::any_of(internalDevices.begin(), internalDevices.end(), inLabel))
        return true;
    return contains(label, virtualLun) && std::any_of(virtualMedia.begin(), virtualMedia.end(), inLabel);
}

// A partition entry is its disk's name followed by "-part" and the partition number.
bool isPartitionOf(const std::string& path, const std::string& diskPath)
{
    const std::string prefix = diskPath + partitionSuffix;
    return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
}

void addFloppy(std::map<std::string, std::string>& devices)
{
    const std::list<std::string> names = scanDirectory(deviceFolder, floppyPattern);
    if (!names.empty() && names.front() == floppyName)
        devices[floppyPath] = floppyLabel;
}

void addUsbDisks(std::map<std::string, std::string>& devices)
{
    std::optional<Candidate> pending;
    for (const std::string& name : scanDirectory(diskByIdFolder, usbPattern)) {
        Candidate candidate{diskByIdFolder + name, name.substr(usbPrefixLength)};
        if (isManagementProcessorDevice(candidate.label))
            continue;
        std::replace(candidate.label.begin(), candidate.label.end(), '_', ' ');
        if (pending && !isPartitionOf(candidate.path, pending->path))
            devices[pending->path] = pending->label;
        pending = std::move(candidate);
    }
    if (pending)
        devices[pending->path] = pending->label;
}

// A path handed to a command run as root: absolute, no "..", no control characters.
bool isSafePath(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return false;
    if (std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return false;
    const std::string wrapped = path + "/";
    return wrapped.find("/../") == std::string::npos;
}

bool isDirectory(const std::string& path)
{
    struct stat status {};
    return Platform::host().stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool makeDirectory(const std::string& path)
{
    return Platform::host().mkdir(path.c_str(), directoryMode) == 0 || errno == EEXIST;
}

} // namespace

bool getRemovableMediaDevices(std::map<std::string, std::string>& devices)
{
    addFloppy(devices);
    addUsbDisks(devices);
    return !devices.empty();
}

bool createDirectories(const std::string& path)
{
    if (path.empty())
        return false;
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (!makeDirectory(path.substr(0, slash)))
            return false;
    }
    return makeDirectory(path) && isDirectory(path);
}

bool unmountDevice(const std::string& devicePath)
{
    if (!isSafePath(devicePath))
        return false;
    return Platform::host().runProgram({unmountProgram, devicePath}, true) == 0;
}

bool mountDevice(const std::string& devicePath, const std::string& mountPoint)
{
    if (!isSafePath(devicePath) || !isSafePath(mountPoint))
        return false;
    unmountDevice(devicePath);
    unmountDevice(mountPoint);
    if (!createDirectories(mountPoint))
        return false;
    const std::vector<std::string> command = {mountProgram, "-t", mountFileSystem, "-o", mountOptions, devicePath, mountPoint};
    return Platform::host().runProgram(command, false) == 0;
}

} // namespace Common
