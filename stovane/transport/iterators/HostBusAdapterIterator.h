#pragma once

#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "transport/IMHandle.h"
#include "transport/iterators/IMHandleIterator.h"

#include <map>

// The host controllers of the library's "FibreChannel" class that answer both their
// host-device and their Fibre Channel record, with both records.
class HostBusAdapterIterator : public IMHandleIterator {
public:
    HostBusAdapterIterator();

    // The kept record; for a handle that was not listed a zero-filled record is inserted and
    // returned.
    ReveVad::REVEVAD_HOST_DEVICE_INFO& getHostDeviceInfo(const IMHandle& handle);
    ReveVad::REVEVAD_FIBRE_DEVICE_INFO& getFibreDeviceInfo(const IMHandle& handle);

private:
    std::map<IMHandle, ReveVad::REVEVAD_FIBRE_DEVICE_INFO> m_fibreRecords;
    std::map<IMHandle, ReveVad::REVEVAD_HOST_DEVICE_INFO> m_hostRecords;
};
