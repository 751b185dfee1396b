#include "transport/iterators/HostBusAdapterIterator.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "transport/iterators/EnumerationWalk.h"

HostBusAdapterIterator::HostBusAdapterIterator()
{
    EnumerationWalk::walkClass(ReveVad::ObjectType::fibreChannel, [this](IMHandle child) {
        ReveVad::REVEVAD_HOST_DEVICE_INFO host;
        ReveVad::REVEVAD_FIBRE_DEVICE_INFO fibre;
        if (!EnumerationWalk::readInfo(child, ReveVad::InfoCode::hostDeviceInfo, host) ||
            !EnumerationWalk::readInfo(child, ReveVad::InfoCode::fibreDeviceInfo, fibre))
            return;
        addHandle(child);
        m_fibreRecords[child] = fibre;
        m_hostRecords[child] = host;
    });
}

ReveVad::REVEVAD_HOST_DEVICE_INFO& HostBusAdapterIterator::getHostDeviceInfo(const IMHandle& handle)
{
    return m_hostRecords[handle];
}

ReveVad::REVEVAD_FIBRE_DEVICE_INFO& HostBusAdapterIterator::getFibreDeviceInfo(const IMHandle& handle)
{
    return m_fibreRecords[handle];
}
