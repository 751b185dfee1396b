#include "cli/options/StorageUTILS.h"

#include <cerrno>

#include <sys/stat.h>

#include "common/RemovableMedia.h"
#include "platform/Host.h"

namespace {

constexpr const char MOUNT_FILE_SYSTEM[] = "vfat";
constexpr const char NO_MOUNT_POINT[] = "ERROR: could not create temporary mount point";
constexpr const char NO_MOUNT[] = "ERROR could not mount device";

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// A mount point that is a symbolic link, or a directory that another user owns (and so
// could replace by a link), would let the mount land somewhere else.
bool isOwnDirectory(const std::string& mountPoint)
{
    Platform::HostIo& host = Platform::host();
    const std::string path = withoutTrailingSlashes(mountPoint);
    struct stat status {};
    return host.lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == host.geteuid();
}

} // namespace

bool StorageUTILS::mountRemovableDevice(const std::string& devicePath, const std::string& mountPoint)
{
    bool mounted = false;
    return mountRemovableDevice(devicePath, mountPoint, mounted);
}

// A device that is already mounted (EBUSY) counts as success, but only a mount made here
// sets `mounted`, so that the caller releases nothing it did not mount.
bool StorageUTILS::mountRemovableDevice(const std::string& devicePath, const std::string& mountPoint, bool& mounted)
{
    mounted = false;
    if (!Common::createDirectories(mountPoint) || !isOwnDirectory(mountPoint)) {
        m_printer.printLine(NO_MOUNT_POINT);
        return false;
    }
    if (Platform::host().mount(devicePath.c_str(), mountPoint.c_str(), MOUNT_FILE_SYSTEM, 0, nullptr) == 0) {
        mounted = true;
        return true;
    }
    const int error = errno;
    if (error == EBUSY) {
        return true;
    }
    m_printer.printLine(NO_MOUNT);
    m_printer.printLine("errno=" + std::to_string(error));
    return false;
}
