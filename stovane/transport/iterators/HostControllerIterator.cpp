#include "transport/iterators/HostControllerIterator.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "transport/SupportedHostAdapters.h"
#include "transport/iterators/EnumerationWalk.h"

#include <cstddef>
#include <cstring>

namespace {

// The adapter's name: the text at byte 40 of the host-device record, up to its first NUL.
constexpr std::size_t NAME_OFFSET = 40;

std::string adapterName(const ReveVad::REVEVAD_HOST_DEVICE_INFO& record)
{
    const char* text = reinterpret_cast<const char*>(&record) + NAME_OFFSET;
    return std::string(text, strnlen(text, sizeof(record) - NAME_OFFSET));
}

} // namespace

HostControllerIterator::HostControllerIterator()
{
    EnumerationWalk::walkClass(ReveVad::ObjectType::hostScsi, [this](IMHandle child) {
        ReveVad::REVEVAD_HOST_DEVICE_INFO host;
        if (!EnumerationWalk::readInfo(child, ReveVad::InfoCode::hostDeviceInfo, host) ||
            host.busType != ReveVad::BusType::pci || !isSupportedAdapter(host.boardId))
            return;
        addHandle(child);
        m_names[child] = adapterName(host);
        m_hostRecords[child] = host;
    });
}

ReveVad::REVEVAD_HOST_DEVICE_INFO& HostControllerIterator::getHostDeviceInfo(const IMHandle& handle)
{
    return m_hostRecords[handle];
}

std::string& HostControllerIterator::getName(const IMHandle& handle)
{
    return m_names[handle];
}

bool HostControllerIterator::isSupportedAdapter(std::uint32_t subsystemId)
{
    return SupportedHostAdapters::isSupportedAdapter(subsystemId);
}
