#pragma once

#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "transport/IMHandle.h"
#include "transport/iterators/IMHandleIterator.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// The array controllers of the library's "HostArray" class that sit on the PCI bus and
// complete a controller-parameters read, with their host-device record and access
// identifier. The read goes through the controller command path, so every listed
// controller has been reached through it once.
class ArrayControllerIterator : public IMHandleIterator {
public:
    ArrayControllerIterator();

    // For a handle that was not listed a zero-filled record, or an empty text, is inserted
    // and returned.
    ReveVad::REVEVAD_HOST_DEVICE_INFO& getHostDeviceInfo(const IMHandle& handle);
    std::string& getName(const IMHandle& handle);
    // The controllers of the class that could not be listed because their host-device record
    // or their controller parameters could not be read (a controller off the PCI bus is not
    // counted: it is left out by design).
    std::size_t unreadCount() const { return m_unreadCount; }
    // The host-device records of those of them whose record could be read: where they sit.
    const std::vector<ReveVad::REVEVAD_HOST_DEVICE_INFO>& unreadRecords() const { return m_unreadRecords; }

private:
    void addController(const IMHandle& handle);

    std::map<IMHandle, std::string> m_names;
    std::map<IMHandle, ReveVad::REVEVAD_HOST_DEVICE_INFO> m_hostRecords;
    std::size_t m_unreadCount = 0;
    std::vector<ReveVad::REVEVAD_HOST_DEVICE_INFO> m_unreadRecords;
};
