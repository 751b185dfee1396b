#include "libtrsimgr/LINUXOS/DefaultLinux.h"

#include <fcntl.h>

#include <cstring>

#include "libtrsimgr/DATA/RequestingDevice.h"
#include "libtrsimgr/HARDWARE/DiskExtent.h"
#include "libtrsimgr/HARDWARE/LogicalDrive.h"
#include "libtrsimgr/LINUXOS/AsynExecutorImpl.h"
#include "libtrsimgr/LINUXOS/ExtentsInfo.h"
#include "libtrsimgr/LINUXOS/MutexImpl.h"
#include "libtrsimgr/LINUXOS/TimeServiceImpl.h"
#include "platform/Host.h"
#include "platform/kernel/VorkDriverInterface.h"

namespace OperatingSystem {

namespace {

// The drive's block device, as the drive itself or the first node of its chain tells it;
// empty when none does.
std::string blockDeviceOf(Hardware::DefaultLogicalDrive* drive)
{
    ReveVad::REVEVAD_DRIVE_INFO info{};
    std::uint32_t result = ReveVad::Result::notSupported;
    if (auto* own = dynamic_cast<ReadOp<void, ReveVad::REVEVAD_DRIVE_INFO>*>(static_cast<RequestChainNode*>(drive)))
        result = own->read(nullptr, &info);
    else if (auto* op = findInChain<ReadOp<Hardware::DefaultLogicalDrive, ReveVad::REVEVAD_DRIVE_INFO>>(drive))
        result = op->read(drive, &info);
    if (result != ReveVad::Result::success)
        return {};
    return std::string(info.deviceNode, strnlen(info.deviceNode, sizeof info.deviceNode));
}

} // namespace

DefaultLinux::Consts::Consts(std::int32_t first, std::int32_t second, const char* controllerEntryFormat,
                             const char* controllerNodeFormat, const char* logicalDriveNodeFormat)
    : first(first), second(second), controllerEntryFormat(controllerEntryFormat),
      controllerNodeFormat(controllerNodeFormat), logicalDriveNodeFormat(logicalDriveNodeFormat)
{
}

const DefaultLinux::Consts DefaultLinux::standardConsts(16, 21, Kernel::Vork::PROC_ENTRY_FORMAT, "/dev/tvork/c%dd0",
                                                        Kernel::Vork::NODE_FORMAT);
const DefaultLinux::Consts DefaultLinux::applianceConsts(1, 16, Kernel::Vork::PROC_ENTRY_FORMAT,
                                                         "/dev/tvork/c%dd0/tvork/c%dd0", "/dev/tvork/c%dd%d/disc");

DefaultLinux::OpenLinuxDevice::OpenLinuxDevice(const char* path, int flags)
    : m_descriptor(Platform::host().open(path, flags)), m_path(path)
{
}

DefaultLinux::OpenLinuxDevice::OpenLinuxDevice(const char* path) : OpenLinuxDevice(path, O_RDONLY) {}

DefaultLinux::OpenLinuxDevice::~OpenLinuxDevice()
{
    if (m_descriptor >= 0)
        Platform::host().close(m_descriptor);
}

DefaultLinux::DefaultLinux(bool& ok)
{
    AddExternalProperty(new Consts(standardConsts));
    ok = true;
}

DefaultLinux::~DefaultLinux() = default;

boost::shared_ptr<Mutex> DefaultLinux::createMutex() const
{
    return boost::shared_ptr<Mutex>(new MutexImpl);
}

ReveVadThreadSafeSharedPtr<AsynExecutor> DefaultLinux::createAsynExecutor() const
{
    return ReveVadThreadSafeSharedPtr<AsynExecutor>(new AsynExecutorImpl);
}

ReveVadThreadSafeSharedPtr<TimeService> DefaultLinux::createTimeService() const
{
    return ReveVadThreadSafeSharedPtr<TimeService>(new TimeServiceImpl);
}

std::uint32_t DefaultLinux::read(void*, std::string* out)
{
    *out = "WindowsOsSingleton";
    return 0;
}

std::uint32_t DefaultLinux::discover(Hardware::DefaultLogicalDrive* drive, std::uint32_t childType,
                                     std::list<ManageableDevice*>& children)
{
    if (childType != ReveVad::ObjectType::diskExtent || drive == nullptr)
        return ReveVad::Result::success;
    const std::string device = blockDeviceOf(drive);
    if (device.empty())
        return ReveVad::Result::success;
    std::vector<LinuxExtentsInfoProvider::ExtentInfo_struct> extents;
    LinuxExtentsInfoProvider().BuildExtentList(device, extents);
    for (const LinuxExtentsInfoProvider::ExtentInfo_struct& extent : extents) {
        const std::string mountPoint(extent.mountPoint, strnlen(extent.mountPoint, sizeof extent.mountPoint));
        const RequestChainNode::Sp node(new Hardware::DefaultDiskExtent(drive->self(), extent.extentNumber,
                                                                        extent.startingOffset, extent.size, {mountPoint}));
        children.push_back(new RequestingDevice<Hardware::DefaultDiskExtent, ReveVad::ObjectType::diskExtent>(node));
    }
    return ReveVad::Result::success;
}

} // namespace OperatingSystem
