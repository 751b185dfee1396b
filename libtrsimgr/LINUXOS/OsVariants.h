#pragma once

#include "libtrsimgr/LINUXOS/KernelLinuxOs.h"
#include "libtrsimgr/LINUXOS/RokvaleLinux.h"
#include "libtrsimgr/LINUXOS/X86LinuxOs.h"

// The operating-system variants, one per kind of host. Their parts decide in construction
// order, passing one `ok` flag along: the shared DefaultLinux first (it sets the flag), then
// the other parts in the order of their bases.
namespace OperatingSystem {

// The storage appliance on a 2.4 kernel.
class X86K24RokvaleLinuxOs : public RokvaleLinux, public X86LinuxOs, public Kernel24LinuxOs {
public:
    explicit X86K24RokvaleLinuxOs(bool& ok);
};

class X86Kernel24LinuxOs : public X86LinuxOs, public Kernel24LinuxOs {
public:
    explicit X86Kernel24LinuxOs(bool& ok);
};

class X86Kernel26LinuxOs : public X86LinuxOs, public Kernel26LinuxOs {
public:
    explicit X86Kernel26LinuxOs(bool& ok);
};

// The hypervisor: no x86 part.
class X86KernelVMLinuxOs : public KernelVMLinuxOs {
public:
    explicit X86KernelVMLinuxOs(bool& ok);
};

} // namespace OperatingSystem
