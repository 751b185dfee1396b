/*
 * Lists the remote devices below a parent handle that pass isListed, keeping the record of each.
 * All the work happens in the constructor, under the transport lock; getInfo afterwards only looks
 * in m_records.
 */
#include "transport/iterators/RemoteDeviceIterator.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "transport/InformationManagerBinding.h"
#include "transport/TransportLock.h"
#include "transport/iterators/EnumerationWalk.h"

#include <cstring>

namespace {

// Remote array controllers answer with this SCSI device type; the ones whose product
// identification is exactly this text are left out.
constexpr std::uint16_t ARRAY_CONTROLLER_DEVICE_TYPE = 12;
constexpr char EXCLUDED_PRODUCT[] = "ARRAY CONTROLLER";

bool isListed(const ReveVad::REVEVAD_REMOTE_DEVICE_INFO& record)
{
    // The text has 16 characters without its NUL; equal sizes keep memcmp within both arrays and
    // make it compare the whole field.
    static_assert(sizeof(EXCLUDED_PRODUCT) - 1 == sizeof(record.productId));
    return record.deviceType == ARRAY_CONTROLLER_DEVICE_TYPE &&
           std::memcmp(record.productId, EXCLUDED_PRODUCT, sizeof(record.productId)) != 0;
}

} // namespace

RemoteDeviceIterator::RemoteDeviceIterator(const IMHandle& parent)
{
    const TransportLock lock;
    // Leaves the list empty and the unread count at 0, the same as for a parent without remote
    // devices.
    if (callReveVadInitStatus() != ReveVad::Result::success)
        return;
    const std::uint32_t type = ReveVad::ObjectType::remoteDevice | ReveVad::rescanFlag;
    EnumerationWalk::walkChildren(parent, type, [this](IMHandle child) {
        ReveVad::REVEVAD_REMOTE_DEVICE_INFO record;
        const std::uint32_t read = EnumerationWalk::readInfoResult(child, ReveVad::InfoCode::remoteDeviceInfo, record);
        if (read != ReveVad::Result::success) {
            // Three children answering success, notSupported and another error raise the count by
            // 1.
            m_unreadCount += read != ReveVad::Result::notSupported ? 1 : 0;
            return;
        }
        if (!isListed(record))
            return;
        addHandle(child);
        m_records[child] = record;
    });
}

ReveVad::REVEVAD_REMOTE_DEVICE_INFO& RemoteDeviceIterator::getInfo(const IMHandle& handle)
{
    return m_records[handle];
}
