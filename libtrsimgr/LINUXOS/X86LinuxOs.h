#pragma once

#include "libtrsimgr/LINUXOS/DefaultLinux.h"

namespace OperatingSystem {

// What only an x86 server offers the operating-system node: the system ROM services. The
// constructor leaves `ok` as it finds it; when it is true it initialises the ROM services
// once per process (even when a later part of the same object then refuses).
class X86LinuxOs : public virtual DefaultLinux {
public:
    explicit X86LinuxOs(bool& ok);
    ~X86LinuxOs() override;
};

} // namespace OperatingSystem
