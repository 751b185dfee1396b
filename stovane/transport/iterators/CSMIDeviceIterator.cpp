#include "transport/iterators/CSMIDeviceIterator.h"

#include "common/HexText.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "transport/InformationManagerBinding.h"
#include "transport/TransportLock.h"
#include "transport/iterators/EnumerationWalk.h"

#include <cstring>

namespace {

constexpr int WWID_SIZE = 8;

CSMIDeviceIterator::_CSMI_DEVICE_INFO rearranged(const ReveVad::REVEVAD_CSMI_DEVICE_INFO& record)
{
    CSMIDeviceIterator::_CSMI_DEVICE_INFO info{};
    info.deviceType = record.deviceType;
    info.portIdentifier = record.phyIdentifier;
    info.expanderPortIdentifier = record.routeByte1;
    std::memcpy(info.wwid, record.sasAddress, WWID_SIZE);
    std::memcpy(info.expanderWWID, record.routeAddress, WWID_SIZE);
    info.phyIndex = record.routeByte2;
    return info;
}

} // namespace

CSMIDeviceIterator::CSMIDeviceIterator(const IMHandle& parent)
{
    const TransportLock lock;
    if (callReveVadInitStatus() != ReveVad::Result::success)
        return;
    EnumerationWalk::walkChildren(parent, ReveVad::ObjectType::csmiDevice, [this](IMHandle child) { addDevice(child); });
}

void CSMIDeviceIterator::addDevice(const IMHandle& handle)
{
    ReveVad::REVEVAD_CSMI_DEVICE_INFO record;
    if (!EnumerationWalk::readInfo(handle, ReveVad::InfoCode::csmiDeviceInfo, record))
        return;
    addHandle(handle);
    m_devices[handle] = rearranged(record);
}

std::uint8_t CSMIDeviceIterator::getDeviceType(const IMHandle& handle) const
{
    return byteOf(handle, &_CSMI_DEVICE_INFO::deviceType);
}

std::uint8_t CSMIDeviceIterator::getPortIdentifier(const IMHandle& handle) const
{
    return byteOf(handle, &_CSMI_DEVICE_INFO::portIdentifier);
}

std::uint8_t CSMIDeviceIterator::getExpanderPortIdentifier(const IMHandle& handle) const
{
    return byteOf(handle, &_CSMI_DEVICE_INFO::expanderPortIdentifier);
}

std::uint8_t CSMIDeviceIterator::getPhyIndex(const IMHandle& handle) const
{
    return byteOf(handle, &_CSMI_DEVICE_INFO::phyIndex);
}

std::string CSMIDeviceIterator::getWWID(const IMHandle& handle) const
{
    const _CSMI_DEVICE_INFO* info = find(handle);
    return info != nullptr ? Common::bytesToHexString(info->wwid, WWID_SIZE, "") : std::string();
}

std::string CSMIDeviceIterator::getExpanderWWID(const IMHandle& handle) const
{
    const _CSMI_DEVICE_INFO* info = find(handle);
    return info != nullptr ? Common::bytesToHexString(info->expanderWWID, WWID_SIZE, "") : std::string();
}

void CSMIDeviceIterator::getWWIDBytes(const IMHandle& handle, std::uint8_t* bytes) const
{
    if (const _CSMI_DEVICE_INFO* info = find(handle))
        std::memcpy(bytes, info->wwid, WWID_SIZE);
}

void CSMIDeviceIterator::getExpanderWWIDBytes(const IMHandle& handle, std::uint8_t* bytes) const
{
    if (const _CSMI_DEVICE_INFO* info = find(handle))
        std::memcpy(bytes, info->expanderWWID, WWID_SIZE);
}

std::uint8_t CSMIDeviceIterator::byteOf(const IMHandle& handle, std::uint8_t _CSMI_DEVICE_INFO::*field) const
{
    const _CSMI_DEVICE_INFO* info = find(handle);
    return info != nullptr ? info->*field : 0;
}

const CSMIDeviceIterator::_CSMI_DEVICE_INFO* CSMIDeviceIterator::find(const IMHandle& handle) const
{
    const auto found = m_devices.find(handle);
    return found != m_devices.end() ? &found->second : nullptr;
}
