#pragma once

#include "transport/IMHandle.h"
#include "transport/iterators/IMHandleIterator.h"

#include <cstdint>
#include <map>
#include <string>

// The SAS devices ("CSMI Device") below one host adapter handle, with the CSMI addressing
// record of each. It opens and closes nothing.
class CSMIDeviceIterator : public IMHandleIterator {
public:
#pragma pack(push, 1)
    struct _CSMI_DEVICE_INFO {
        std::uint8_t deviceType;             // 0x10 end device, 0x20/0x30 expander, 0x0D enclosure services
        std::uint8_t portIdentifier;         // the adapter phy that reaches the device (or its expander)
        std::uint8_t expanderPortIdentifier; // the adapter phy that reaches its expander; 0 when direct
        std::uint8_t wwid[8];                // SAS address, most significant byte first
        std::uint8_t expanderWWID[8];        // the expander's; all zero when direct
        std::uint8_t phyIndex;               // entry of the adapter's phy table
    };
#pragma pack(pop)
    static_assert(sizeof(_CSMI_DEVICE_INFO) == 20);

    explicit CSMIDeviceIterator(const IMHandle& parent);

    // One step of the walk: lists the handle when its CSMI record can be read.
    void addDevice(const IMHandle& handle);

    // For a handle that was not listed: 0, an empty text, the buffer untouched.
    std::uint8_t getDeviceType(const IMHandle& handle) const;
    std::uint8_t getPortIdentifier(const IMHandle& handle) const;
    std::uint8_t getExpanderPortIdentifier(const IMHandle& handle) const;
    std::uint8_t getPhyIndex(const IMHandle& handle) const;
    // Sixteen upper-case hexadecimal digits.
    std::string getWWID(const IMHandle& handle) const;
    std::string getExpanderWWID(const IMHandle& handle) const;
    void getWWIDBytes(const IMHandle& handle, std::uint8_t* bytes) const;
    void getExpanderWWIDBytes(const IMHandle& handle, std::uint8_t* bytes) const;

private:
    const _CSMI_DEVICE_INFO* find(const IMHandle& handle) const;
    // One byte of the handle's record; 0 for a handle that was not listed.
    std::uint8_t byteOf(const IMHandle& handle, std::uint8_t _CSMI_DEVICE_INFO::*field) const;

    std::map<IMHandle, _CSMI_DEVICE_INFO> m_devices;
};
