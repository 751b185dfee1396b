#include "transport/iterators/DriveIterators.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "transport/InformationManagerBinding.h"
#include "transport/TransportLock.h"
#include "transport/iterators/EnumerationWalk.h"

template <std::uint32_t ObjectType>
DriveIndexIterator<ObjectType>::DriveIndexIterator(const IMHandle& parent)
{
    const TransportLock lock;
    EnumerationWalk::rescanControllerClasses();
    if (callReveVadInitStatus() != ReveVad::Result::success)
        return;
    EnumerationWalk::walkChildren(parent, ObjectType, [this](IMHandle child) {
        ReveVad::REVEVAD_TOLK_INFO index;
        if (!EnumerationWalk::readInfo(child, ReveVad::InfoCode::tolkInfo, index))
            return;
        addHandle(child);
        m_records[child].driveIndex = index.driveIndex;
    });
}

template <std::uint32_t ObjectType>
DriveIndexRecord& DriveIndexIterator<ObjectType>::getInfo(const IMHandle& handle)
{
    return m_records[handle];
}

template class DriveIndexIterator<ReveVad::ObjectType::physicalDisk>;
template class DriveIndexIterator<ReveVad::ObjectType::tape>;
