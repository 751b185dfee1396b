#include "libtrsimgr/LINUXOS/KernelLinuxOs.h"

#include <cstdio>
#include <cstring>

#include <sys/utsname.h>

#include "platform/Host.h"

namespace OperatingSystem {

namespace {

bool readSystemName(struct utsname& name)
{
    return Platform::host().uname(&name) == 0;
}

} // namespace

Kernel24LinuxOs::Kernel24LinuxOs(bool& ok) : DefaultLinux(ok)
{
    struct utsname name {};
    ok = ok && readSystemName(name) && std::strncmp(name.release, "2.4.", 4) == 0;
}

Kernel24LinuxOs::~Kernel24LinuxOs() = default;

Kernel26LinuxOs::Kernel26LinuxOs(bool& ok) : DefaultLinux(ok)
{
    struct utsname name {};
    if (!readSystemName(name))
        return;
    int major = 0;
    int minor = 0;
    std::sscanf(name.release, "%d.%d", &major, &minor);
    ok = ok && (major > 2 || (major == 2 && minor > 5));
}

Kernel26LinuxOs::~Kernel26LinuxOs() = default;

KernelVMLinuxOs::KernelVMLinuxOs(bool& ok) : DefaultLinux(ok), Kernel26LinuxOs(ok)
{
    struct utsname name {};
    ok = readSystemName(name) && std::strcmp(name.sysname, "VMkernel") == 0;
}

KernelVMLinuxOs::~KernelVMLinuxOs() = default;

} // namespace OperatingSystem
