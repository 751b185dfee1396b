#include "libtrsimgr/LINUXOS/OsVariants.h"

namespace OperatingSystem {

X86K24RokvaleLinuxOs::X86K24RokvaleLinuxOs(bool& ok)
    : DefaultLinux(ok), RokvaleLinux(ok), X86LinuxOs(ok), Kernel24LinuxOs(ok)
{
}

X86Kernel24LinuxOs::X86Kernel24LinuxOs(bool& ok) : DefaultLinux(ok), X86LinuxOs(ok), Kernel24LinuxOs(ok) {}

X86Kernel26LinuxOs::X86Kernel26LinuxOs(bool& ok) : DefaultLinux(ok), X86LinuxOs(ok), Kernel26LinuxOs(ok) {}

X86KernelVMLinuxOs::X86KernelVMLinuxOs(bool& ok) : DefaultLinux(ok), Kernel26LinuxOs(ok), KernelVMLinuxOs(ok) {}

} // namespace OperatingSystem
