#pragma once

#include "libtrsimgr/LINUXOS/DefaultLinux.h"

// The kernel parts of the operating-system variants. Each constructor is given the `ok`
// flag that the earlier constructors of the same object have set, and decides whether the
// running kernel fits.
namespace OperatingSystem {

// A 2.4 kernel: `ok` stays true only when the release begins with "2.4.".
class Kernel24LinuxOs : public virtual DefaultLinux {
public:
    explicit Kernel24LinuxOs(bool& ok);
    ~Kernel24LinuxOs() override;
};

// A 2.6 or later kernel: when the system's identification can be read, `ok` stays true only
// for a release whose major number is above 2, or is 2 with a minor number above 5; when it
// cannot be read, `ok` is left as it was.
class Kernel26LinuxOs : public virtual DefaultLinux {
public:
    explicit Kernel26LinuxOs(bool& ok);
    ~Kernel26LinuxOs() override;
};

// The hypervisor's kernel: `ok` becomes whether the system name is exactly "VMkernel",
// whatever the release and whatever `ok` was.
class KernelVMLinuxOs : public virtual Kernel26LinuxOs {
public:
    explicit KernelVMLinuxOs(bool& ok);
    ~KernelVMLinuxOs() override;
};

} // namespace OperatingSystem
