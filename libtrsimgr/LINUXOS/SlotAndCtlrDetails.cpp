#include "libtrsimgr/LINUXOS/SlotAndCtlrDetails.h"

#include <algorithm>

#include "libtrsimgr/LINUXOS/PciCall.h"
#include "platform/kernel/SystemRomInterface.h"

namespace OperatingSystem {

namespace {

constexpr long vendorRegister = 0x00;
constexpr long deviceRegister = 0x02;
constexpr long revisionAndClassRegister = 0x08;
constexpr long subsystemVendorRegister = 0x2C;
constexpr long subsystemRegister = 0x2E;
constexpr int routingRoom = 50;

} // namespace

int GetSlotAndCtlrDetails(int domain, int bus, int devfn, CtlrDetails_t* out)
{
    const int device = (devfn & 0xF8) >> 3;
    const int function = devfn & 7;
    std::uint32_t revisionAndClass = 0;
    pci_read_config_word(domain, bus, device, function, vendorRegister, &out->vendorId);
    pci_read_config_word(domain, bus, device, function, deviceRegister, &out->deviceId);
    pci_read_config_dword(domain, bus, device, function, revisionAndClassRegister, &revisionAndClass);
    out->classCode = revisionAndClass >> 8;
    pci_read_config_word(domain, bus, device, function, subsystemVendorRegister, &out->subsystemVendorId);
    pci_read_config_word(domain, bus, device, function, subsystemRegister, &out->subsystemId);
    if (domain != 0 && domain != anyPciDomain)
        return -1;
    Kernel::Rom::RoutingEntry table[routingRoom];
    int count = routingRoom;
    const int result = pci_irq_route_table(table, &count);
    if (result != 0)
        return result;
    for (int i = 0; i < std::min(count, routingRoom); ++i) {
        if (table[i].bus == bus && table[i].deviceFunction >> 3 == device) {
            out->slot = table[i].slot;
            return 0;
        }
    }
    return -1;
}

} // namespace OperatingSystem
