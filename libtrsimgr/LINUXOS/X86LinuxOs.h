#pragma once

#include <cstdint>

#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/DATA/ReveVadThreadSafeSharedPtr.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "libtrsimgr/LINUXOS/DefaultLinux.h"
#include "libtrsimgr/LINUXOS/EV.h"

namespace OperatingSystem {

// Where a controller sits on the PCI bus, as its driver reports it.
struct LinuxOsPciAddress {
    std::uint16_t domain;
    std::uint8_t bus;
    std::uint8_t devfn; // device in bits 7-3, function in bits 2-0
};

// What only an x86 server offers the operating-system node: the physical slot and PCI
// identity of a controller (PCI configuration space and the PCI interrupt-routing table),
// and the system environment variables, through a system ROM call or, when selected, the
// health driver. The constructor leaves `ok` as it finds it; when it is true it initialises
// the ROM services once per process (even when a later part of the same object then
// refuses); the destructor finishes them.
class X86LinuxOs : public virtual DefaultLinux,
                   public ReadOp<LinuxOsPciAddress, ReveVad::REVEVAD_HOST_DEVICE_INFO>,
                   public WriteOp<void, ReveVad::SystemEVRequestStruct> {
public:
    explicit X86LinuxOs(bool& ok);
    ~X86LinuxOs() override;

    // Records the PCI location, the slot (when the routing table lists the controller; else the
    // caller's stays) and the PCI identity; always 0.
    std::uint32_t read(LinuxOsPciAddress* address, ReveVad::REVEVAD_HOST_DEVICE_INFO* record) override;
    // Operation 2 writes the named variable, any other reads it into the caller's buffer: 0, or
    // 0x80000004 when it cannot be read or written.
    std::uint32_t write(void* target, ReveVad::SystemEVRequestStruct* request) override;

    // Selects the health-driver path for the variables (the ROM path is the default).
    void useHealthDriver(bool selected) { m_useHealthDriver = selected; }

private:
    std::uint32_t healthDriverRequest(bool writing, ReveVad::REVEVAD_SYSTEM_EV_REQUEST& request);
    std::uint32_t romRequest(bool writing, ReveVad::REVEVAD_SYSTEM_EV_REQUEST& request);

    bool m_useHealthDriver;
};

// The process's one health-driver interface, made on first use. It is kept to the end of the
// process: at exit the host seam it would unload the library through may already be gone.
ReveVadThreadSafeSharedPtr<EV>& m_spEV();

} // namespace OperatingSystem
