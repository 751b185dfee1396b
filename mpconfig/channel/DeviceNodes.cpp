#include "mpconfig/channel/DeviceNodes.h"

#include <sys/stat.h>

#include "platform/Host.h"

namespace Kelvat {

namespace {

constexpr unsigned typeMask = 0xF000;
constexpr unsigned directoryType = 0x4000;
constexpr unsigned charDeviceType = 0x2000;
constexpr unsigned regularFileType = 0x8000;
constexpr unsigned blockDeviceType = 0x6000;

DeviceNodeLayout makeLayout(const char* directory, const std::string& prefix)
{
    DeviceNodeLayout layout{directory, {}};
    for (std::size_t index = 0; index < deviceNodeCount; ++index)
        layout.nodes.push_back(prefix + std::to_string(index));
    return layout;
}

// The type bits of a path's mode, or -1 when stat fails.
long fileType(const char* path)
{
    struct stat status {};
    if (Platform::host().stat(path, &status) != 0)
        return -1;
    return static_cast<long>(status.st_mode & typeMask);
}

} // namespace

const DeviceNodeLayout& linuxNodeLayout()
{
    static const DeviceNodeLayout layout = makeLayout("/dev/qvvyk", "/dev/qvvyk/d0ccb");
    return layout;
}

const DeviceNodeLayout& hypervisorNodeLayout()
{
    static const DeviceNodeLayout layout =
        makeLayout("/vmfs/devices/char/vmkdriver", "/vmfs/devices/char/vmkdriver/qvvyk-d0ccb");
    return layout;
}

bool IsDirectory(const char* path) { return fileType(path) == directoryType; }

bool IsCharDevice(const char* path) { return fileType(path) == charDeviceType; }

bool IsFileOrDevice(const char* path)
{
    const long type = fileType(path);
    return type == regularFileType || type == charDeviceType || type == blockDeviceType;
}

const std::vector<std::string>* SelectNodeList()
{
    for (const DeviceNodeLayout* layout : {&linuxNodeLayout(), &hypervisorNodeLayout()})
        if (IsDirectory(layout->directory))
            return &layout->nodes;
    return nullptr;
}

} // namespace Kelvat
