#pragma once

#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "transport/IMHandle.h"
#include "transport/iterators/IMHandleIterator.h"

#include <cstddef>
#include <map>

// The remote array controllers below a host bus adapter or an array controller, with the
// library's remote-device record of each. The walk asks for a rescan of the remote devices
// and opens no class.
class RemoteDeviceIterator : public IMHandleIterator {
public:
    explicit RemoteDeviceIterator(const IMHandle& parent);

    // For a handle that was not listed a zero-filled record is inserted and returned.
    ReveVad::REVEVAD_REMOTE_DEVICE_INFO& getInfo(const IMHandle& handle);
    // The remote devices that could not be listed because their record could not be read: the
    // library lists them but could not identify them. A remote device that has no such record
    // (0x80000004: it is no remote controller) is not counted.
    std::size_t unreadCount() const { return m_unreadCount; }

private:
    std::map<IMHandle, ReveVad::REVEVAD_REMOTE_DEVICE_INFO> m_records;
    std::size_t m_unreadCount = 0;
};
