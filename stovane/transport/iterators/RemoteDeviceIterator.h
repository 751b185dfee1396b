#pragma once

#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "transport/IMHandle.h"
#include "transport/iterators/IMHandleIterator.h"

#include <map>

// The remote array controllers below a host bus adapter or an array controller, with the
// library's remote-device record of each. The walk asks for a rescan of the remote devices
// and opens no class.
class RemoteDeviceIterator : public IMHandleIterator {
public:
    explicit RemoteDeviceIterator(const IMHandle& parent);

    // For a handle that was not listed a zero-filled record is inserted and returned.
    ReveVad::REVEVAD_REMOTE_DEVICE_INFO& getInfo(const IMHandle& handle);

private:
    std::map<IMHandle, ReveVad::REVEVAD_REMOTE_DEVICE_INFO> m_records;
};
