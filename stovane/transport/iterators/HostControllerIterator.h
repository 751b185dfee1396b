#pragma once

#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "transport/IMHandle.h"
#include "transport/iterators/IMHandleIterator.h"

#include <cstdint>
#include <map>
#include <string>

// The host bus adapters that the program presents: host controllers of the library's
// "HostSCSI" class on the PCI bus whose subsystem identifier is one of the supported models
// (SupportedHostAdapters.h), with their host-device record and name.
class HostControllerIterator : public IMHandleIterator {
public:
    HostControllerIterator();

    // For a handle that was not listed a zero-filled record, or an empty name, is inserted
    // and returned.
    ReveVad::REVEVAD_HOST_DEVICE_INFO& getHostDeviceInfo(const IMHandle& handle);
    std::string& getName(const IMHandle& handle);

    static bool isSupportedAdapter(std::uint32_t subsystemId);

private:
    std::map<IMHandle, std::string> m_names;
    std::map<IMHandle, ReveVad::REVEVAD_HOST_DEVICE_INFO> m_hostRecords;
};
