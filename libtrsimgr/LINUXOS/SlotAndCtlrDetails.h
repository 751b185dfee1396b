#pragma once

#include <cstdint>

namespace OperatingSystem {

// The slot and PCI identity of a controller.
struct CtlrDetails_t {
    std::uint32_t slot;
    std::uint16_t vendorId;
    std::uint16_t deviceId;
    std::uint32_t classCode; // configuration bytes 9 to 11
    std::uint16_t subsystemVendorId;
    std::uint16_t subsystemId;
};

// The slot and identity of the PCI function at (domain, bus, devfn): 0 when the routing table
// lists its bus and device (the function is not compared), -1 otherwise, also when no routing
// table can be had; the identity is filled in both cases (all ones where a read failed). The
// routing table has no domain and lists domain 0 alone, so a function of another domain (not
// 0xFFFF, any domain) has no slot there: -1 without the table.
int GetSlotAndCtlrDetails(int domain, int bus, int devfn, CtlrDetails_t* out);

} // namespace OperatingSystem
