#pragma once

#include <cstdint>

#include "libtrsimgr/DATA/MemoryManaged.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"

// The records of the CSMI driver that never leave its folder.
namespace CsmiDriver {

// The address of a device behind a CSMI adapter, attached to its node: the very record that
// information code 17 answers (device type, the adapter phy that reaches it, its SAS address,
// the adapter phy and SAS address of the expander it sits behind, and its phy number).
class PhysicalDeviceAddress : public MemoryManaged {
public:
    explicit PhysicalDeviceAddress(const ReveVad::REVEVAD_CSMI_DEVICE_INFO& address) : address(address) {}

    ReveVad::REVEVAD_CSMI_DEVICE_INFO address;
};

// The standard INQUIRY data of an end device as the driver asks for it.
inline constexpr std::size_t BUS_INQUIRY_LENGTH = 116;
using BUS_INQUIRY_DATA = std::uint8_t[BUS_INQUIRY_LENGTH];

} // namespace CsmiDriver
