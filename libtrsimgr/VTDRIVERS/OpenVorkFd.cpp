#include "libtrsimgr/VTDRIVERS/OpenVorkFd.h"

#include <cstdio>

#include <fcntl.h>
#include <mntent.h>
#include <unistd.h>

#include "libtrsimgr/DATA/Clock.h"
#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/VTDRIVERS/HostTextFiles.h"
#include "platform/Host.h"
#include "platform/kernel/ScsiAttachedControllers.h"
#include "platform/kernel/ScsiSysfs.h"
#include "platform/kernel/VorkDriverInterface.h"

namespace {

using OperatingSystem::DefaultLinux;

constexpr char mountTable[] = "/etc/mtab";
constexpr std::uint64_t retryPauseMicroseconds = 100000;
constexpr int retries = 3;
constexpr std::size_t mountEntryRoom = 4096;

bool exists(const std::string& path)
{
    return Platform::host().access(path.c_str(), F_OK) == 0;
}

} // namespace

OpenVorkFd::OpenVorkFd(std::uint32_t ctrlIndex)
{
    if (!exists(HostText::formatted(DefaultLinux::standardConsts.controllerEntryFormat, ctrlIndex)))
        return;
    // The appliance's nested node names the controller twice; the hypervisor's names its
    // first logical drive.
    const std::string nodes[] = {HostText::formatted(DefaultLinux::applianceConsts.controllerNodeFormat, ctrlIndex, ctrlIndex),
                                 HostText::formatted(Kernel::Vork::HYPERVISOR_NODE_FORMAT, ctrlIndex, 0),
                                 HostText::formatted(DefaultLinux::standardConsts.controllerNodeFormat, ctrlIndex)};
    for (const std::string& node : nodes) {
        if (exists(node)) {
            open(node, O_RDONLY);
            return;
        }
    }
    OperatingSystem::LogLine(__LINE__) << "...descriptor is in an unknown format";
}

OpenVorkFd::OpenVorkFd(const std::string& name)
{
    openRetried(Kernel::Vork::NODE_DIRECTORY + name, O_RDONLY);
}

OpenVorkFd::OpenVorkFd(const std::string& path, bool)
{
    openRetried(path, O_RDWR);
}

OpenVorkFd::OpenVorkFd(const std::string& path, int flags)
{
    open(path, flags);
}

OpenVorkFd::~OpenVorkFd()
{
    delete m_device;
}

void OpenVorkFd::open(const std::string& path, int flags)
{
    delete m_device;
    m_device = new DefaultLinux::OpenLinuxDevice(path.c_str(), flags);
    m_flags = flags;
}

void OpenVorkFd::openExisting(const std::string& path, int flags)
{
    if (exists(path))
        open(path, flags);
}

void OpenVorkFd::openRetried(const std::string& path, int flags)
{
    open(path, flags);
    for (int attempt = 0; attempt < retries && !isValid(); ++attempt) {
        OperatingSystem::clock().wait(retryPauseMicroseconds, nullptr);
        open(path, flags);
    }
}

bool OpenVorkFd::isMounted() const
{
    if (!isValid())
        return false;
    std::FILE* table = Platform::host().fopen(mountTable, "r");
    if (table == nullptr)
        return false;
    const std::string node = path();
    bool mounted = false;
    mntent entry{};
    std::string room(mountEntryRoom, '\0');
    while (!mounted && getmntent_r(table, &entry, room.data(), static_cast<int>(room.size())) != nullptr)
        mounted = std::string(entry.mnt_fsname).rfind(node, 0) == 0 && entry.mnt_dir[0] != '\0';
    std::fclose(table);
    return mounted;
}

OpenNADRforLinux_Fd::OpenNADRforLinux_Fd(std::uint32_t index)
{
    openExisting(HostText::formatted(Kernel::Scsi::GENERIC_NODE_FORMAT, index), O_RDWR);
}

OpenNADRforLinux_Fd::OpenNADRforLinux_Fd(const std::string& path)
{
    openRetried(path, O_RDWR);
}

OpenNADRforESX_Fd::OpenNADRforESX_Fd(std::uint32_t index)
{
    openExisting(HostText::formatted(Kernel::ScsiArray::NADR_NODE_FORMAT, index), O_RDWR);
}

OpenNADRforESX_Fd::OpenNADRforESX_Fd(const std::string& path) : OpenVorkFd(path, true) {}

OpenORMELforESX_Fd::OpenORMELforESX_Fd(std::uint32_t index)
{
    openExisting(HostText::formatted(Kernel::ScsiArray::ORMEL_NODE_FORMAT, index), O_RDWR);
}

OpenORMELforESX_Fd::OpenORMELforESX_Fd(const std::string& path) : OpenVorkFd(path, true) {}
