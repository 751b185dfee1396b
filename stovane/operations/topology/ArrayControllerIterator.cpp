#include "operations/topology/ArrayControllerIterator.h"

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "transport/ConcreteTOLKDevice.h"
#include "transport/iterators/EnumerationWalk.h"

#include <algorithm>
#include <cstring>

namespace {

// The access identifier in the controller-parameters reply: text from this byte on, up to its
// first zero byte, never past the 512-byte structure.
constexpr std::size_t ACCESS_ID_OFFSET = 140;
constexpr std::size_t CONTROLLER_PARAMETERS_SIZE = 512;

// A controller in the server, with the limits discovery assumes before it reads the
// controller's own.
constexpr std::uint8_t LOCATION_IN_SERVER = 0;
constexpr std::uint16_t ASSUMED_MAX_LOGICAL_DRIVES = 32;
constexpr std::uint16_t ASSUMED_MAX_PHYSICAL_DRIVES = 128;

std::string accessIdentifier(const std::uint8_t* reply, std::size_t size)
{
    const std::size_t end = std::min(size, CONTROLLER_PARAMETERS_SIZE);
    if (end <= ACCESS_ID_OFFSET)
        return {};
    const char* text = reinterpret_cast<const char*>(reply + ACCESS_ID_OFFSET);
    return std::string(text, strnlen(text, end - ACCESS_ID_OFFSET));
}

} // namespace

ArrayControllerIterator::ArrayControllerIterator()
{
    EnumerationWalk::walkClass(ReveVad::ObjectType::hostArray, [this](IMHandle child) { addController(child); });
}

void ArrayControllerIterator::addController(const IMHandle& handle)
{
    ReveVad::REVEVAD_HOST_DEVICE_INFO host;
    if (!EnumerationWalk::readInfo(handle, ReveVad::InfoCode::hostDeviceInfo, host)) {
        ++m_unreadCount;
        return;
    }
    if (host.busType != ReveVad::BusType::pci)
        return;
    ConcreteTOLKDevice device(handle, LOCATION_IN_SERVER, ASSUMED_MAX_LOGICAL_DRIVES, ASSUMED_MAX_PHYSICAL_DRIVES);
    SenseControllerCommand<SenseControllerParametersTrait> parameters;
    if (!parameters.execute(&device)) {
        ++m_unreadCount;
        m_unreadRecords.push_back(host);
        return;
    }
    addHandle(handle);
    m_names[handle] = accessIdentifier(parameters.data(), parameters.size());
    m_hostRecords[handle] = host;
}

ReveVad::REVEVAD_HOST_DEVICE_INFO& ArrayControllerIterator::getHostDeviceInfo(const IMHandle& handle)
{
    return m_hostRecords[handle];
}

std::string& ArrayControllerIterator::getName(const IMHandle& handle)
{
    return m_names[handle];
}
