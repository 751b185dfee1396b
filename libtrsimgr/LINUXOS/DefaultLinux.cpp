#include "libtrsimgr/LINUXOS/DefaultLinux.h"

#include <fcntl.h>

#include "libtrsimgr/LINUXOS/AsynExecutorImpl.h"
#include "libtrsimgr/LINUXOS/MutexImpl.h"
#include "libtrsimgr/LINUXOS/TimeServiceImpl.h"
#include "platform/Host.h"

namespace OperatingSystem {

DefaultLinux::Consts::Consts(std::int32_t first, std::int32_t second, const char* controllerEntryFormat,
                             const char* controllerNodeFormat, const char* logicalDriveNodeFormat)
    : first(first), second(second), controllerEntryFormat(controllerEntryFormat),
      controllerNodeFormat(controllerNodeFormat), logicalDriveNodeFormat(logicalDriveNodeFormat)
{
}

const DefaultLinux::Consts DefaultLinux::standardConsts(16, 21, "/proc/driver/tvork/tvork%d", "/dev/tvork/c%dd0",
                                                        "/dev/tvork/c%dd%d");
const DefaultLinux::Consts DefaultLinux::applianceConsts(1, 16, "/proc/driver/tvork/tvork%d",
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

} // namespace OperatingSystem
